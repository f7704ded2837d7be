// The editions as service objects: what each widget set answers, controls fixed to their
// edition (an unfixed control takes its parent's, a parent of another edition is refused),
// the edition classes that form files create, and one answer for a CLX system colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <memory>
#include <string>

#include "orvikon/backends/clx/clipboard.h"
#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/clx/qgraphics.h"
#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/metafile.h"
#include "orvikon/framework/printer.h"
#include "orvikon/framework/registry.h"

#include "tests/qt_testutil.h"

namespace {

using namespace orv;

// A control without an edition of its own that fills itself with one colour.
class TSwatch : public TCustomControl {
public:
    TSwatch(TComponent* AOwner, TColor Fill) : TCustomControl(AOwner), fill_(Fill) {}

protected:
    void Paint() override
    {
        Canvas().Brush().SetColor(fill_);
        Canvas().FillRect(ClientRect());
    }

private:
    TColor fill_;
};

uint32_t RGBOf(const QImage& Image, int X, int Y)
{
    const QRgb p = Image.pixel(X, Y);
    return static_cast<uint32_t>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

TEST(WidgetSets, AnswerEveryServiceOfTheirEdition)
{
    EnsureApplication();
    const orv::TWidgetSet& v = vcl::WidgetSet();
    const orv::TWidgetSet& c = clx::WidgetSet();
    EXPECT_EQ(v.Edition(), edVcl);
    EXPECT_EQ(c.Edition(), edClx);
    EXPECT_EQ(v.Capabilities(),
              (TWidgetSetCapabilities{wcMouseEnterLeave, wcWindowMessages, wcPrinting, wcMetafiles, wcCustomCursors}));
    EXPECT_EQ(c.Capabilities(), TWidgetSetCapabilities{});
    EXPECT_NE(dynamic_cast<vcl::TBitmap*>(v.NewBitmap().get()), nullptr);
    EXPECT_NE(dynamic_cast<clx::TBitmap*>(c.NewBitmap().get()), nullptr);
    EXPECT_EQ(v.Printer(), CurrentPrinter());
    EXPECT_NE(v.Printer(), nullptr);
    EXPECT_EQ(c.Printer(), nullptr);
    EXPECT_NE(v.NewMetafileCanvas(10, 10), nullptr);
    EXPECT_EQ(c.NewMetafileCanvas(10, 10), nullptr);
    EXPECT_EQ(&v.Clipboard(), &Clipboard());
    EXPECT_EQ(&c.Clipboard(), static_cast<orv::TClipboard*>(&clx::QtClipboard()));
    EXPECT_EQ(v.SystemBevelColors(), (TBevelColors{clBtnShadow, clBtnHighlight}));
    EXPECT_EQ(c.SystemBevelColors(), (TBevelColors{clx::clDark, clx::clActiveLight}));
    // The classic grey of the button face in the VCL edition, whatever Qt's palette says.
    EXPECT_EQ(v.ColorToRGB(clBtnFace), 0xC0C0C0);
    EXPECT_EQ(v.ColorToRGB(clRed), clRed);
}

// A custom palette: the CLX colour of a role, the framework's ColorToRGB, the widget set's
// answer and the pixel its canvas paints are one value.
TEST(WidgetSets, ClxSystemColourIsThePaintedPixel)
{
    EnsureApplication();
    const QPalette saved = QApplication::palette();
    QPalette custom = saved;
    custom.setColor(QPalette::Active, QPalette::Button, QColor(0x12, 0x34, 0x56));
    custom.setColor(QPalette::Disabled, QPalette::Base, QColor(0xAB, 0xCD, 0xEF));
    QApplication::setPalette(custom);

    struct TCase {
        TColor Code;
        TColor Rgb;  // $00BBGGRR of the palette entry set above
    } cases[] = {
        {clx::clButton, 0x563412}, {clx::clBtnFace, 0x563412}, {clx::ClxSystemColor(9, clx::cloDisabled), 0xEFCDAB}};
    for (const TCase& k : cases) {
        EXPECT_EQ(ColorToRGB(k.Code), k.Rgb) << k.Code;
        EXPECT_EQ(clx::WidgetSet().ColorToRGB(k.Code), k.Rgb) << k.Code;
        clx::TBitmap bmp(4, 4);
        bmp.Canvas().Brush().SetColor(k.Code);
        bmp.Canvas().FillRect(Rect(0, 0, 4, 4));
        EXPECT_EQ(bmp.Canvas().Pixel(2, 2), k.Rgb) << k.Code;
    }

    // And on the screen: a CLX form painted in its button colour.
    clx::TForm form(nullptr);
    form.SetBounds(0, 0, 40, 30);
    form.SetColor(clx::clButton);
    form.Show();
    const QImage shot = clx::WidgetOf(form)->grab().toImage();
    EXPECT_EQ(RGBOf(shot, 20, 15), 0x563412u);
    QApplication::setPalette(saved);
}

TEST(Editions, UnfixedChildTakesTheFormsEditionAndShowsInTheGrab)
{
    EnsureApplication();
    clx::TForm form(nullptr);
    form.SetBounds(0, 0, 60, 40);
    form.SetColor(clWhite);
    auto& swatch = MakeOwned<TSwatch>(form, clRed);
    EXPECT_EQ(swatch.BoundWidgetSet(), nullptr);
    swatch.SetParent(&form);
    swatch.SetBounds(10, 5, 20, 10);
    EXPECT_EQ(swatch.BoundWidgetSet(), &clx::WidgetSet());
    form.Show();
    ASSERT_NE(clx::WidgetOf(swatch), nullptr);
    const QImage shot = clx::WidgetOf(form)->grab().toImage();
    EXPECT_EQ(RGBOf(shot, 15, 10), 0x0000FFu);  // the swatch
    EXPECT_EQ(RGBOf(shot, 29, 14), 0x0000FFu);  // its last pixel
    EXPECT_EQ(RGBOf(shot, 30, 10), 0xFFFFFFu);  // the form beside it
    EXPECT_EQ(RGBOf(shot, 5, 20), 0xFFFFFFu);
}

TEST(Editions, ParentOfAnotherEditionIsRefused)
{
    EnsureApplication();
    clx::TForm form(nullptr);
    form.SetName("Form1");
    vcl::TEdit& edit = MakeOwned<vcl::TEdit>(form);
    edit.SetName("Edit1");
    try {
        edit.SetParent(&form);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(std::string(e.Message()),
                  "Control 'Edit1' of the VCL edition cannot be placed on 'Form1' of the CLX edition");
    }
    EXPECT_EQ(edit.Parent(), nullptr);
    EXPECT_EQ(form.ControlCount(), 0);
    vcl::TMemo unnamed(nullptr);
    try {
        unnamed.SetParent(&form);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(std::string(e.Message()),
                  "Control 'TMemo' of the VCL edition cannot be placed on 'Form1' of the CLX edition");
    }

    // A control without an edition that holds one of the VCL edition is refused as a whole,
    // and stays without an edition.
    auto& panel = MakeOwned<TSwatch>(form, clRed);
    panel.SetName("Panel1");
    edit.SetParent(&panel);
    EXPECT_THROW(panel.SetParent(&form), EInvalidOperation);
    EXPECT_EQ(panel.Parent(), nullptr);
    EXPECT_EQ(panel.BoundWidgetSet(), nullptr);

    // Within one edition all is well.
    vcl::TForm vclForm(nullptr);
    panel.SetParent(&vclForm);
    EXPECT_EQ(panel.BoundWidgetSet(), &vcl::WidgetSet());
    EXPECT_EQ(edit.Parent(), &panel);
}

TEST(Editions, FormFilesCreateTheEditionClassOfTheirEdition)
{
    struct TCase {
        TEdition Edition;
        const orv::TWidgetSet* Set;
    } cases[] = {{edVcl, &vcl::WidgetSet()}, {edClx, &clx::WidgetSet()}};
    for (const char* name :
         {"TForm", "TDrawGrid", "TEdit", "TMemo", "TLabel", "TCheckBox", "TSpeedButton", "TImage", "TBevel"})
        for (const TCase& k : cases) {
            const TClassInfo* info = FindClass(name, k.Edition);
            ASSERT_NE(info, nullptr) << name;
            EXPECT_EQ(info->Edition(), k.Edition) << name;
            std::unique_ptr<TComponent> made = info->Create(nullptr);
            auto* control = dynamic_cast<TControl*>(made.get());
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(control->BoundWidgetSet(), k.Set) << name;
            EXPECT_EQ(&control->ClassInfo(), info) << name;
        }
    // The framework's class stays what an edition-neutral reader finds.
    EXPECT_EQ(FindClass("TForm"), &orv::TForm::StaticClassInfo());
}

}  // namespace
