// A host program against the installed library: it includes every installed header (the
// list is made from the install tree), checks a few results of different layers, and
// creates every control of the palette in each edition, feeds it and saves its picture.
// Usage: app [picture-folder]
#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "all_headers.h"

namespace {

int failures = 0;

void Check(const char* what, const std::string& got, const std::string& expected)
{
    const bool ok = got == expected;
    std::printf("%s %s: \"%s\"", ok ? "ok  " : "FAIL", what, got.c_str());
    if (!ok) {
        std::printf(", expected \"%s\"", expected.c_str());
        ++failures;
    }
    std::printf("\n");
}

// Gives the controls that draw data something to draw.
void Feed(orv::TComponent& Control)
{
    if (auto* chart = dynamic_cast<orv::TCustomRChart*>(&Control)) {
        chart->MoveTo(0, 0);
        for (int i = 1; i <= 50; ++i)
            chart->DrawTo(i / 50.0, 0.5 + 0.4 * std::sin(i / 5.0));
        chart->ShowGraf();
    } else if (auto* polar = dynamic_cast<orv::TCustomPolChart*>(&Control)) {
        polar->MoveTo(0, 0);
        for (int i = 1; i <= 36; ++i)
            polar->DrawTo(i / 36.0, i * 10.0);
        polar->ShowGraf();
    } else if (auto* points = dynamic_cast<orv::TCustomRot3D*>(&Control)) {
        for (int i = 0; i < 8; ++i)
            points->MarkAt(i & 1, (i >> 1) & 1, (i >> 2) & 1, 3);
        points->MakeVisible();
    } else if (auto* meter = dynamic_cast<orv::TCustomMeter*>(&Control)) {
        meter->SetValue(42);
    } else if (auto* label = dynamic_cast<orv::TCustomNumLab*>(&Control)) {
        label->SetValue(3.25);
    }
}

// Each visual class of the palette page, made by its name in its edition on a form of that
// edition, fed, shown and saved as Folder/<class>-<edition>.bmp; the picture must show more
// than one colour.
void SaveEveryControl(const std::string& Folder)
{
    int controls = 0;
    for (const orv::TClassInfo* info : orv::PaletteClasses("ORV")) {
        if (info->Edition() == orv::edNeutral) continue;
        const bool vcl = info->Edition() == orv::edVcl;
        std::unique_ptr<orv::TForm> form;
        if (vcl)
            form = std::make_unique<orv::vcl::TForm>(nullptr);
        else
            form = std::make_unique<orv::clx::TForm>(nullptr);
        form->SetBounds(0, 0, 320, 240);
        std::unique_ptr<orv::TComponent> made = info->Create(form.get());
        auto* control = dynamic_cast<orv::TControl*>(made.get());
        form->InsertComponent(std::move(made));
        const std::string name = std::string(info->Name()) + (vcl ? "-vcl" : "-clx");
        if (control == nullptr) {
            Check(name.c_str(), "not a control", "a control");
            continue;
        }
        control->SetParent(form.get());
        control->SetBounds(0, 0, 300, 220);
        form->Show();
        orv::Application().ProcessMessages();
        Feed(*control);
        orv::Application().ProcessMessages();
        std::unique_ptr<orv::TBitmap> picture = form->WidgetSet().NewBitmap();
        picture->SetSize(form->Width(), form->Height());
        form->PaintTo(picture->Canvas(), 0, 0, orv::Rect(0, 0, form->Width(), form->Height()));
        picture->SaveToFile(Folder + "/" + name + ".bmp");
        std::set<orv::TColor> colours;
        for (int32_t y = 0; y < control->Height(); y += 3)
            for (int32_t x = 0; x < control->Width(); x += 3)
                colours.insert(picture->Canvas().Pixel(x, y));
        Check((name + " draws").c_str(), colours.size() > 1 ? "several colours" : "one colour", "several colours");
        ++controls;
    }
    Check("controls made and saved", std::to_string(controls), "28");
}

}  // namespace

int main(int argc, char** argv)
{
    // 2.675 is stored as 2.67499999999999982..., so two decimals round down.
    Check("rtl Format", orv::Format("%d|%-3s|%6.2f", {42, "ab", 2.675}), "42|ab |  2.67");
    Check("foundation StripLTBlanks", orv::StripLTBlanks("  a b  "), "a b");

    // | 1 2 |
    // | 3 4 |  has the determinant 1*4 - 2*3 = -2.
    orv::TMatrix m(2, 2);
    m.SetVal(1, 1, 1);
    m.SetVal(2, 1, 2);
    m.SetVal(1, 2, 3);
    m.SetVal(2, 2, 4);
    Check("numerics TMatrix element (2, 1)", std::to_string(m.GetVal(2, 1)), "2.000000");
    Check("numerics Determinant", std::to_string(m.Determinant()), "-2.000000");

    Check("chemistry CElemSymb(26)", orv::CElemSymb(26), "Fe");
    // Water, 7732-18-5: 8*1 + 1*2 + 2*3 + 3*4 + 7*5 + 7*6 = 105, check digit 5.
    Check("chemistry CheckCASNr(7732185)", orv::CheckCASNr(7732185) ? "true" : "false", "true");

    // The library's start-up at load time has registered the package's classes.
    const orv::TClassInfo* fourier = orv::FindClass("TFastFourier");
    Check("package registered TFastFourier", fourier != nullptr ? fourier->Name() : "(none)", "TFastFourier");

    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SaveEveryControl(argc > 1 ? argv[1] : ".");
    return failures == 0 ? 0 : 1;
}
