// The background-image editor of the 2D chart in both editions: the dialog's stored layout,
// its four click handlers, the property editor run modally through a designer host of our
// own with scripted input (OK, Cancel, closing), and the palette registration.
#include "orvikon/editions/vcl/rcproped.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/editions/clx/qrchart.h"
#include "orvikon/editions/clx/qrcproped.h"
#include "orvikon/editions/vcl/rchart.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/buttons.h"
#include "orvikon/framework/dialogs.h"
#include "orvikon/framework/extctrls.h"
#include "orvikon/framework/registry.h"
#include "orvikon/framework/screen.h"
#include "orvikon/framework/stdctrls.h"
#include "orvikon/package/register.h"

#include "tests/qt_testutil.h"

namespace orv::test {
namespace {

// Appends the low Bytes bytes of V, least significant first, the order BMP fields use whatever the
// host's own byte order. Put(s, 24, 2) appends 0x18 and then 0x00.
void Put(std::string& S, uint32_t V, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        S.push_back(static_cast<char>((V >> (8 * i)) & 0xFF));
}

// A W x H 24-bit BMP of one grey, written from the file format's layout.
std::string GreyBmp(int32_t W, int32_t H)
{
    // BMP rows are padded to a multiple of 4 bytes. For W = 7 the 21 bytes of pixels become 24, so
    // the 7 x 5 picture has 54 + 24 * 5 = 174 bytes.
    const int32_t stride = (W * 3 + 3) / 4 * 4;
    std::string s = "BM";
    for (uint32_t v :
         {static_cast<uint32_t>(54 + stride * H), 0u, 54u, 40u, static_cast<uint32_t>(W), static_cast<uint32_t>(H)})
        Put(s, v, 4);
    // One plane and 24 bits per pixel are 16-bit fields, unlike their neighbours. The six zero
    // fields after them include the compression, where 0 means uncompressed, and the palette
    // sizes, as there is no palette.
    Put(s, 1, 2);
    Put(s, 24, 2);
    for (int i = 0; i < 6; ++i)
        Put(s, 0, 4);
    // Blue, green and red all get 0x80, which makes the grey; the padding bytes get it too, where
    // the value does not matter.
    s.append(static_cast<size_t>(stride * H), '\x80');
    return s;
}

class RcPropEd : public ::testing::TestWithParam<TEdition> {
protected:
    void SetUp() override
    {
        // The Clx dialogs and charts are built on Qt widgets, which need the application object to
        // exist first.
        if (Clx()) EnsureApplication();
        RegisterPackage();
        // The process id and the edition in the name keep test processes running side by side from
        // deleting each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("rcproped_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
        std::filesystem::create_directories(dir_);
        // The file names keep their case on purpose.
        std::ofstream(Path("Sky.BMP"), std::ios::binary) << GreyBmp(7, 5);
        // The file carries the BMP signature but no usable header, so it fails only once its
        // content is decoded, not on its name.
        std::ofstream(Path("Broken.bmp"), std::ios::binary) << "BM broken";
    }
    void TearDown() override
    {
        // The handler is set for the whole process, so it is removed here, or a later test would
        // get this one's answer. Messages still queued are run before the application is
        // restarted, and the files go last, when nothing can load them any more.
        SetOpenDialogHandler(nullptr);
        Application().ProcessMessages();
        Application().Restart();
        std::filesystem::remove_all(dir_);
    }
    bool Clx() const { return GetParam() == edClx; }
    std::string Path(const std::string& Name) const { return (dir_ / Name).string(); }
    // The dialog gets no owner, so the returned pointer alone decides when it is destroyed.
    std::unique_ptr<TrcBakBMPEditor> NewDialog() const
    {
        if (Clx()) return std::make_unique<clx::TrcBakBMPEditor>(nullptr);
        return std::make_unique<vcl::TrcBakBMPEditor>(nullptr);
    }
    std::unique_ptr<TCustomRChart> NewChart() const
    {
        std::unique_ptr<TCustomRChart> c;
        if (Clx())
            c = std::make_unique<clx::TRChart>(nullptr);
        else
            c = std::make_unique<vcl::TRChart>(nullptr);
        // These tests read stored values, not pixels, so repainting after each change is turned
        // off.
        c->SetAutoRedraw(false);
        return c;
    }
    // Answers the next open dialogs with Name (empty: cancelled), checking what they ask.
    void ChooseFile(const std::string& Name)
    {
        // Name is captured by value because the handler stays installed after ChooseFile has
        // returned. The returned flag plays the part of the dialog's OK, so an empty name counts
        // as cancelled.
        SetOpenDialogHandler([Name](const TOpenDialog& D, std::string& FileName) {
            EXPECT_EQ(D.Filter(), "Bitmap Files|*.bmp");
            EXPECT_EQ(D.FileName(), "*.bmp");
            FileName = Name;
            return !Name.empty();
        });
    }

    std::filesystem::path dir_;
};

std::string EditionName(const ::testing::TestParamInfo<TEdition>& Info)
{
    return Info.param == edClx ? "Clx" : "Vcl";
}
INSTANTIATE_TEST_SUITE_P(Editions, RcPropEd, ::testing::Values(edVcl, edClx), EditionName);

// --- The stored layout ------------------------------------------------------------------

struct TPlace {
    const char* Name;
    int32_t Left, Top, Width, Height;
};

TEST_P(RcPropEd, TheLayoutMakesTheControlsOfTheDialogsEdition)
{
    std::unique_ptr<TrcBakBMPEditor> d = NewDialog();
    EXPECT_EQ(d->Name(), "rcBakBMPEditor");
    EXPECT_EQ(d->Caption(), "RChart Background Bitmap");
    EXPECT_EQ(d->Width(), 409);
    EXPECT_EQ(d->Height(), 330);
    EXPECT_EQ(d->Position(), poScreenCenter);
    EXPECT_FALSE(d->Scaled());
    EXPECT_EQ(d->PixelsPerInch(), 120);  // not scaled, so kept
    EXPECT_EQ(d->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(d->Font()->Height(), -13);
    // Image1 sits inside Bevel1 with a margin of 3 pixels on each side: 120 + 3 = 123 and 273 - 2
    // * 3 = 267.
    const TPlace places[] = {
        {"Bevel1", 120, 96, 273, 201},
        {"SBLoadBMP", 264, 40, 129, 33},
        {"SBOK", 8, 264, 97, 33},
        {"SBCancel", 8, 224, 97, 33},
        {"Image1", 123, 99, 267, 195},
        {"LblDims", 120, 78, 137, 16},
        {"CBIncldPath", 120, 40, 113, 17},
        {"CBFillMode", 8, 136, 97, 24},
        {"EdName", 120, 8, 273, 24},
    };
    // The nine controls in the table and Label1, which is checked further down by its caption and
    // font only.
    EXPECT_EQ(d->ComponentCount(), 10);
    for (const TPlace& p : places) {
        SCOPED_TRACE(p.Name);
        auto* c = dynamic_cast<TControl*>(d->FindComponent(p.Name));
        ASSERT_NE(c, nullptr);
        // Both editions share one layout, so this makes sure that each control was created as the
        // class of the dialog's own edition.
        EXPECT_EQ(c->ClassInfo().Edition(), GetParam());
        EXPECT_EQ(c->Parent(), d.get());
        EXPECT_EQ((std::vector<int32_t>{c->Left(), c->Top(), c->Width(), c->Height()}),
                  (std::vector<int32_t>{p.Left, p.Top, p.Width, p.Height}));
    }
    for (TSpeedButton* b : {d->SBLoadBMP, d->SBOK, d->SBCancel}) {
        EXPECT_EQ(b->Glyph().Width(), 21) << b->Name();
        EXPECT_EQ(b->Glyph().Height(), 21) << b->Name();
    }
    EXPECT_EQ(d->SBLoadBMP->Caption(), "Load Bitmap");
    EXPECT_EQ(d->SBOK->Caption(), "OK");
    EXPECT_EQ(d->SBCancel->Caption(), "Cancel");
    EXPECT_EQ(d->CBIncldPath->Caption(), "Include Path");
    EXPECT_EQ(d->Label1->Caption(), "FillMode");
    EXPECT_EQ(d->Label1->Font()->Color(), clNavy);
    EXPECT_EQ(d->Label1->Font()->Style(), TFontStyles{fsBold});
    // This caption, like the texts of CBFillMode and EdName below, is only what the layout stores;
    // ShowValues replaces it before a user sees real values.
    EXPECT_EQ(d->LblDims->Caption(), "10  X  10");
    EXPECT_EQ(d->Bevel1->Shape(), bsFrame);
    EXPECT_EQ(d->Bevel1->Style(), bsRaised);
    EXPECT_EQ(d->CBFillMode->ItemsList(), (std::vector<std::string>{"bfSimple", "bfStretch", "bfTile"}));
    EXPECT_EQ(d->CBFillMode->Text(), "CBFillMode");
    EXPECT_EQ(d->EdName->Text(), "EdName");
    EXPECT_EQ((std::vector<int32_t>{d->CBIncldPath->TabOrder(), d->CBFillMode->TabOrder(), d->EdName->TabOrder()}),
              (std::vector<int32_t>{0, 1, 2}));
}

// --- The handlers -----------------------------------------------------------------------

TEST_P(RcPropEd, AnEmptyImageShowsNoNameNoPreviewAndStretch)
{
    std::unique_ptr<TrcBakBMPEditor> d = NewDialog();
    TBakGndImg b;
    d->ShowValues(b);
    EXPECT_EQ(d->EdName->Text(), "");
    EXPECT_TRUE(d->Image1->Picture()->Empty());
    EXPECT_EQ(d->LblDims->Caption(), "0  X  0");
    // An image whose mode was never set shows as bfStretch, the same mode StoreValues falls back
    // to for a text it does not know.
    EXPECT_EQ(d->CBFillMode->Text(), "bfStretch");
    EXPECT_FALSE(d->CBIncldPath->Checked());
}

TEST_P(RcPropEd, AStoredImageShowsItsNameAndPreview)
{
    std::unique_ptr<TrcBakBMPEditor> d = NewDialog();
    TBakGndImg b;
    // The name is expected back with its directory, so the flag is on before the name goes in.
    b.SetIncludePath(true);
    b.SetName(Path("Sky.BMP"));
    b.SetFillMode(bfTile);
    d->ShowValues(b);
    EXPECT_EQ(d->EdName->Text(), Path("Sky.BMP"));
    EXPECT_EQ(d->BmpFileName(), Path("Sky.BMP"));
    EXPECT_TRUE(d->CBIncldPath->Checked());
    EXPECT_EQ(d->CBFillMode->Text(), "bfTile");
    // The size is that of the file on disk, so ShowValues loads the picture and does not merely
    // copy the name.
    EXPECT_EQ(d->LblDims->Caption(), "7  X  5");
}

TEST_P(RcPropEd, LoadingAFileShowsItsNameAsTheCheckBoxSays)
{
    std::unique_ptr<TrcBakBMPEditor> d = NewDialog();
    d->ShowValues(TBakGndImg());
    ChooseFile(Path("Sky.BMP"));
    d->SBLoadBMPClick(d->SBLoadBMP);
    // BmpFileName keeps the full path even while the box is unchecked and the field shows the bare
    // name. That is what lets the box bring the directory back later.
    EXPECT_EQ(d->BmpFileName(), Path("Sky.BMP"));  // the chosen case
    EXPECT_EQ(d->EdName->Text(), "Sky.BMP");
    EXPECT_EQ(d->LblDims->Caption(), "7  X  5");
    EXPECT_EQ(d->Image1->Picture()->Width(), 7);
    // Checking the box shows the directory; a typed name is overwritten.
    d->EdName->SetText("typed.bmp");
    // The field is refilled from BmpFileName and not from its own text, so toggling the box
    // discards whatever was typed.
    d->CBIncldPath->SetChecked(true);  // fires OnClick
    EXPECT_EQ(d->EdName->Text(), Path("Sky.BMP"));
    d->CBIncldPath->SetChecked(false);
    EXPECT_EQ(d->EdName->Text(), "Sky.BMP");
}

TEST_P(RcPropEd, ACancelledChoiceChangesNothing)
{
    std::unique_ptr<TrcBakBMPEditor> d = NewDialog();
    d->ShowValues(TBakGndImg());
    ChooseFile("");
    d->SBLoadBMPClick(d->SBLoadBMP);
    EXPECT_EQ(d->EdName->Text(), "");
    EXPECT_EQ(d->BmpFileName(), "");
    EXPECT_EQ(d->LblDims->Caption(), "0  X  0");
}

TEST_P(RcPropEd, AFileThatIsNoPictureRaisesAfterTheNamesAreSet)
{
    std::unique_ptr<TrcBakBMPEditor> d = NewDialog();
    d->ShowValues(TBakGndImg());
    // A good file is loaded first so that there is a preview which the failed load could have
    // damaged.
    ChooseFile(Path("Sky.BMP"));
    d->SBLoadBMPClick(d->SBLoadBMP);
    ChooseFile(Path("Broken.bmp"));
    EXPECT_THROW(d->SBLoadBMPClick(d->SBLoadBMP), EInvalidGraphic);
    // The names change before the picture is read. After the exception the dialog therefore names
    // one file while still previewing another, and code that catches it must not take the two as a
    // pair.
    EXPECT_EQ(d->BmpFileName(), Path("Broken.bmp"));
    EXPECT_EQ(d->EdName->Text(), "Broken.bmp");
    // The preview and its size stay those of the last good file.
    EXPECT_EQ(d->Image1->Picture()->Width(), 7);
    EXPECT_EQ(d->LblDims->Caption(), "7  X  5");
}

TEST_P(RcPropEd, TheFillModeTextMapsToAModeOnlyWhenExact)
{
    const struct {
        const char* Text;
        TBkgFill Stored;
    } rows[] = {
        {"bfSimple", bfSimple},
        {"bfTile", bfTile},
        {"bfStretch", bfStretch},
        {"bfsimple", bfStretch},
        {"", bfStretch},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Text);
        std::unique_ptr<TrcBakBMPEditor> d = NewDialog();
        TBakGndImg b;
        // The image starts with bfTile, so in the rows with an unknown text the expected bfStretch
        // must have been written; an untouched mode would show as bfTile.
        b.SetFillMode(bfTile);
        d->ShowValues(b);
        d->CBFillMode->SetText(r.Text);
        d->StoreValues(b);
        EXPECT_EQ(b.FillMode(), r.Stored);
    }
}

// --- The property editor, modal ---------------------------------------------------------

TrcBakBMPEditor* OpenDialog()
{
    // Edit() creates its dialog itself and does not hand it out, so the tests find it among the
    // screen's forms. A null result doubles as the check that no modal dialog is left after
    // Edit().
    for (int i = 0; i < Screen().FormCount(); ++i)
        if (auto* d = dynamic_cast<TrcBakBMPEditor*>(Screen().Forms(i)); d != nullptr && d->Modal()) return d;
    return nullptr;
}

// Centre of a control in its form's client coordinates.
void PostClickOn(TControl& C)
{
    // Left and Top are relative to the parent, so the sum is a position in the form only if the
    // form is the direct parent. For SBOK at 8, 264 with size 97 x 33 the click lands on 56, 280.
    auto* form = dynamic_cast<TForm*>(C.Parent());
    ASSERT_NE(form, nullptr);
    Application().PostClick(*form, C.Left() + C.Width() / 2, C.Top() + C.Height() / 2);
}

struct TEditCase {
    const char* Name;
    // Runs inside the modal dialog.
    std::function<void(TrcBakBMPEditor&)> Script;
    // Whether this way of ending the dialog is expected to write its values to the image.
    bool Stored;
};

TEST_P(RcPropEd, EditWritesBackOnlyOnOk)
{
    const TEditCase cases[] = {
        {"ok", [](TrcBakBMPEditor& d) { PostClickOn(*d.SBOK); }, true},
        {"cancel", [](TrcBakBMPEditor& d) { PostClickOn(*d.SBCancel); }, false},
        {"close", [](TrcBakBMPEditor& d) { d.Close(); }, false},
        {"frame", [](TrcBakBMPEditor& d) { clx::WidgetOf(d)->close(); }, false},
    };
    for (const TEditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Closing through the frame needs a real widget behind the form, which only the Clx
        // edition has.
        if (std::string(c.Name) == "frame" && !Clx()) continue;
        std::unique_ptr<TCustomRChart> chart = NewChart();
        TBakGndImg& b = *chart->BackGroundImg();
        // All three values differ from those entered in the dialog, so both a lost write after OK
        // and a stray one after Cancel would show.
        b.SetIncludePath(true);
        b.SetName("/old/dir/old.bmp");
        b.SetFillMode(bfSimple);
        TDesignerHost designer(nullptr);
        std::unique_ptr<TPropertyEditor> editor =
            GetPropertyEditor(&designer, *chart, *chart->ClassInfo().FindProperty("BackGroundImg"));
        ChooseFile(Path("Sky.BMP"));
        bool shown = false, aborted = false;
        // Edit() does not return until the dialog is closed, so the script is queued beforehand
        // and runs inside the modal loop.
        Application().Post([&] {
            TrcBakBMPEditor* d = OpenDialog();
            ASSERT_NE(d, nullptr);
            shown = d->EdName->Text() == "/old/dir/old.bmp" && d->CBIncldPath->Checked() &&
                    d->CBFillMode->Text() == "bfSimple";
            // Include Path off, a file chosen, the tile mode typed.
            PostClickOn(*d->CBIncldPath);
            PostClickOn(*d->SBLoadBMP);
            // The clicks above are only queued. The text is posted as well, so that it is set
            // after them and before the script that closes the dialog.
            Application().Post([d] { d->CBFillMode->SetText("bfTile"); });
            // By the time this runs the enclosing function has returned, so its local d is
            // captured by value; c and aborted live in the test's loop and can be taken by
            // reference.
            Application().Post([d, &c, &aborted] {
                c.Script(*d);
                // Ends a loop that the script left running (dropped with the dialog).
                Application().Post(
                    [d, &aborted] {
                        // Getting here means the script did not end the modal loop. The abort lets
                        // Edit() return, so the test fails on the flag instead of hanging.
                        aborted = true;
                        d->SetModalResult(mrAbort);
                    },
                    d);
            });
        });
        editor->Edit();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(aborted);
        EXPECT_EQ(OpenDialog(), nullptr);
        if (c.Stored) {
            EXPECT_FALSE(b.IncludePath());
            // The click on the box turned Include Path off, so the chosen file is stored without
            // its directory but with its case kept.
            EXPECT_EQ(b.Name(), "Sky.BMP");
            EXPECT_EQ(b.FillMode(), bfTile);
            // The designer is told once for the whole edit, although three values change.
            EXPECT_EQ(designer.Modifications(), 1);
        } else {
            EXPECT_TRUE(b.IncludePath());
            EXPECT_EQ(b.Name(), "/old/dir/old.bmp");
            EXPECT_EQ(b.FillMode(), bfSimple);
            EXPECT_EQ(designer.Modifications(), 0);
        }
    }
}

TEST_P(RcPropEd, OkWithTheBoxUncheckedCutsTheStoredDirectory)
{
    std::unique_ptr<TCustomRChart> chart = NewChart();
    TBakGndImg& b = *chart->BackGroundImg();
    b.SetIncludePath(true);
    b.SetName("/pics/sky.bmp");
    TDesignerHost designer(nullptr);
    std::unique_ptr<TPropertyEditor> editor =
        GetPropertyEditor(&designer, *chart, *chart->ClassInfo().FindProperty("BackGroundImg"));
    Application().Post([] {
        TrcBakBMPEditor* d = OpenDialog();
        ASSERT_NE(d, nullptr);
        d->CBIncldPath->SetChecked(false);  // the name field keeps the stored text here
        // The directory is put in the field explicitly, so the bare name expected below must come
        // from storing on OK and not from the check box's handler.
        d->EdName->SetText("/pics/sky.bmp");
        PostClickOn(*d->SBOK);
    });
    editor->Edit();
    EXPECT_FALSE(b.IncludePath());
    EXPECT_EQ(b.Name(), "sky.bmp");
}

TEST_P(RcPropEd, TheChartsImageGetsTheEditorWithSubPropertiesAndADialog)
{
    std::unique_ptr<TCustomRChart> chart = NewChart();
    TDesignerHost designer(nullptr);
    std::unique_ptr<TPropertyEditor> editor =
        GetPropertyEditor(&designer, *chart, *chart->ClassInfo().FindProperty("BackGroundImg"));
    const bool ours = Clx() ? dynamic_cast<clx::TBakGndFileProperty*>(editor.get()) != nullptr
                            : dynamic_cast<vcl::TBakGndFileProperty*>(editor.get()) != nullptr;
    EXPECT_TRUE(ours);
    EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paSubProperties, paDialog}));
    std::vector<std::string> subs;
    // Each sub-editor is handed over by value and dies at the end of the callback, so only its
    // name is kept.
    editor->GetProperties([&](std::unique_ptr<TPropertyEditor> E) { subs.push_back(E->GetName()); });
    EXPECT_EQ(subs, (std::vector<std::string>{"Name", "IncludePath", "FillMode"}));
}

TEST(RcPropEdRegister, BothChartsAreOnThePalettePage)
{
    RegisterPackage();
    const std::vector<const TClassInfo*> page = PaletteClasses(PackagePalettePage);
    // Both charts are called TRChart, so they are matched by the address of their class info.
    // Since each fixture's SetUp registers the package too, a count of 1 also requires that
    // repeated registration in one process adds no second entry.
    for (const TClassInfo* chart : {&vcl::TRChart::StaticClassInfo(), &clx::TRChart::StaticClassInfo()})
        EXPECT_EQ(std::count(page.begin(), page.end(), chart), 1) << chart->Name();
}

}  // namespace
}  // namespace orv::test
