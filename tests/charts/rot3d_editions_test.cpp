// The 3D point display in each edition: the published set, registration, a stored form,
// the mouse through the application's queue (rotate, zoom, pan), the nearest-item searches,
// exports, and pictures of a cube with items from several views.
#include "orvikon/charts/rot3d.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qrot3d.h"
#include "orvikon/editions/vcl/rot3d.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"

#include "tests/control_editions_testutil.h"
#include "tests/golden_testutil.h"
#include "tests/played_picture_testutil.h"
#include "tests/recording_testutil.h"
#include "tests/tempdir_testutil.h"

namespace orv {
namespace {

using R = TCustomRot3D;
using Editions = orvtest::TControlEditions<R, vcl::TRot3D, clx::TRot3D>;

int32_t Int32At(const std::string& Bytes, size_t Offset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(Bytes[Offset + i]);
    return static_cast<int32_t>(v);
}

// The mouse handler of the VCL display, to be called on a control of no size.
class TProbe : public vcl::TRot3D {
public:
    using TCustomRot3D::MouseMove;
    using TRot3D::TRot3D;
};

TEST(Rot3DMouse, NoStepOnAControlOfNoSize)
{
    TProbe r(nullptr);
    r.SetBounds(0, 0, 0, 0);
    r.MouseMove(TShiftState{}, 0, 0);
    r.MouseMove(TShiftState{ssLeft}, 0, 0);
    EXPECT_EQ(r.ViewAngleX(), 60);
    EXPECT_EQ(r.ViewAngleY(), 45);
    r.SetMouseAction(R::maZoom);
    r.MouseMove(TShiftState{ssLeft}, 0, 0);
    EXPECT_EQ(r.ZoomDivisor(), 3000);
}

class Rot3DEditions : public ::testing::TestWithParam<orvtest::TControlEdition> {
protected:
    const TClassInfo& Info() const
    {
        return GetParam().Edition == edVcl ? vcl::TRot3D::StaticClassInfo() : clx::TRot3D::StaticClassInfo();
    }
    void Mouse(TInputKind Kind, int32_t X, int32_t Y, TMouseButton Button = mbLeft)
    {
        orvtest::PostMouse(*p.Form, Kind, X, Y, Button);
        Application().ProcessMessages();
    }
    // A free move to (X0, Y0), press, moves with the button held, release.
    void Drag(int32_t X0, int32_t Y0, std::initializer_list<TPoint> Moves, TMouseButton Button = mbLeft)
    {
        Mouse(ikMouseMove, X0, Y0);
        Mouse(ikMouseDown, X0, Y0, Button);
        TPoint last{X0, Y0};
        for (TPoint m : Moves) {
            Mouse(ikMouseMove, m.X, m.Y, Button);
            last = m;
        }
        Mouse(ikMouseUp, last.X, last.Y, Button);
    }
    orvtest::TPlaced<R> p = Editions::Place(GetParam(), 450, 300);
};
INSTANTIATE_TEST_SUITE_P(, Rot3DEditions, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

TEST_P(Rot3DEditions, PublishesThePropertySet)
{
    const char* own[] = {"CentX",
                         "CentY",
                         "ColorFrame",
                         "ColorChart",
                         "ColorScheme",
                         "ColorCubeFrame",
                         "ColorCubeHidLin",
                         "ColorCubeFaceLow",
                         "ColorCubeFaceHigh",
                         "IsoMetric",
                         "AutoOrigin",
                         "AutoScale",
                         "FrameStyle",
                         "Magnification",
                         "MouseAction",
                         "BoundBoxStyle",
                         "BoundBoxSize",
                         "AxDir",
                         "AxSize",
                         "AxNameX",
                         "AxNameY",
                         "AxNameZ",
                         "ShowAxes",
                         "TextFontStyle",
                         "TextMarkSize",
                         "ViewAngleX",
                         "ViewAngleY",
                         "ViewAngleZ",
                         "OriginX",
                         "OriginY",
                         "OriginZ"};
    const char* inherited[] = {"Font",
                               "Align",
                               "Visible",
                               "ShowHint",
                               "PopupMenu",
                               "OnClick",
                               "OnDblClick",
                               "OnMouseMove",
                               "OnMouseDown",
                               "OnMouseUp"};
    const TClassInfo& info = Info();
    EXPECT_EQ(info.Name(), "TRot3D");
    EXPECT_EQ(info.Edition(), GetParam().Edition);
    for (const char* name : own) {
        const TPropInfo* prop = info.FindProperty(name);
        ASSERT_NE(prop, nullptr) << name;
        // Only the two chart colours declare defaults: forms store the others always.
        const bool declared = std::string(name) == "ColorFrame" || std::string(name) == "ColorChart";
        EXPECT_EQ(prop->OrdDefault.has_value(), declared) << name;
        EXPECT_FALSE(prop->FloatDefault) << name;
    }
    for (const char* name : inherited)
        EXPECT_NE(info.FindProperty(name), nullptr) << name;
    for (const char* name : {"DataColor", "DataTag", "ScaleFactX", "OnChange"})
        EXPECT_EQ(info.FindProperty(name), nullptr) << name;
    EXPECT_EQ(info.FindProperty("MouseAction")->ValueNames.size(), 5u);
    EXPECT_EQ(info.FindProperty("AxDir")->ValueNames.size(), 2u);
}

TEST_P(Rot3DEditions, RegisteredOnThePalette)
{
    EXPECT_EQ(FindClass("TRot3D", GetParam().Edition), &Info());
    const std::vector<const TClassInfo*> page = PaletteClasses(PackagePalettePage);
    EXPECT_NE(std::find(page.begin(), page.end(), &Info()), page.end());
}

// A new display says csSystem but draws its bevel grey and white; only a change to csBWG
// and back brings the edition's system colours.
TEST_P(Rot3DEditions, FrameColoursOfTheColourScheme)
{
    const auto frameColours = [&] {
        orvtest::TRecordingCanvas c;
        p->ConstructFrame(c);
        std::vector<TColor> colours;
        for (const orvtest::TCanvasCall& call : c.Calls)
            if (std::find(colours.begin(), colours.end(), call.PenColor) == colours.end())
                colours.push_back(call.PenColor);
        std::sort(colours.begin(), colours.end());
        return colours;
    };
    EXPECT_EQ(frameColours(), (std::vector<TColor>{0x000000, 0x808080, 0xFFFFFF}));
    p->SetColorScheme(csBWG);
    p->SetColorScheme(csSystem);
    std::vector<TColor> system = GetParam().Edition == edVcl
                                     ? std::vector<TColor>{0x000000, TColor(0x80000010), TColor(0x80000014)}
                                     : std::vector<TColor>{0x000000, TColor(-99), TColor(-5)};
    std::sort(system.begin(), system.end());
    EXPECT_EQ(frameColours(), system);
}

TEST_P(Rot3DEditions, FormFileRoundTrip)
{
    p.Form->SetName("Form1");
    p->SetName("View1");
    p->SetViewAngles(10, 20, 30);
    p->SetAxNameX("east");
    p->SetAxDir(adRightHanded);
    p->SetMouseAction(R::maPan);
    p->SetBoundBoxSize(600);
    p->SetTextFontStyle(TFontStyles{fsBold});
    p->SetMagnification(2);
    p->SetColorScheme(csBWG);
    p->SetBounds(0, 0, 600, 400);
    p->SetCentX(550);  // beyond the start width: the stored width must come first
    const std::string text = WriteComponentText(*p.Form);
    for (const char* line : {"ViewAngleZ = 30",
                             "AxNameX = 'east'",
                             "AxDir = adRightHanded",
                             "MouseAction = maPan",
                             "BoundBoxSize = 600",
                             "TextFontStyle = [fsBold]",
                             "Magnification = 2",
                             "ColorScheme = csBWG"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("ColorFrame"), std::string::npos);
    EXPECT_EQ(text.find("ColorChart"), std::string::npos);
    std::unique_ptr<TComponent> read = orvtest::ReadInEdition(text, GetParam().Edition);
    EXPECT_EQ(WriteComponentText(*read), text);
    auto& view = dynamic_cast<R&>(*read->FindComponent("View1"));
    EXPECT_EQ(view.RotMatrix(), p->RotMatrix());
    EXPECT_EQ(view.ZoomDivisor(), 1000);
    EXPECT_EQ(view.CentX(), 550);
}

// 450 x 300 from the last free position (100, 100): 45 pixels right turn x by -36 degrees,
// and y gains a full turn: 45 + (300 - 100 + 100) x 360 / 300.
TEST_P(Rot3DEditions, MouseRotatesFromTheReferences)
{
    Drag(100, 100, {{145, 100}});
    EXPECT_DOUBLE_EQ(p->ViewAngleX(), 24);
    EXPECT_DOUBLE_EQ(p->ViewAngleY(), 405);
    const R::TRotMatrix once = p->RotMatrix();
    // 20 and then 25 more pixels in one drag end where one step of 45 does.
    p->SetViewAngles(60, 45, 90);
    Drag(100, 100, {{120, 100}, {145, 100}});
    EXPECT_DOUBLE_EQ(p->ViewAngleX(), 24);
    EXPECT_DOUBLE_EQ(p->ViewAngleY(), 405);
    EXPECT_EQ(p->RotMatrix(), once);
    // Outside the control nothing moves; on its right edge it still does.
    p->SetViewAngles(60, 45, 90);
    Drag(100, 100, {{-1, 100}});
    EXPECT_EQ(p->ViewAngleX(), 60);
    Drag(0, 100, {{450, 100}});
    EXPECT_DOUBLE_EQ(p->ViewAngleX(), 60 - 360);
    p->SetMouseAction(R::maNone);
    Drag(100, 100, {{145, 120}});
    EXPECT_DOUBLE_EQ(p->ViewAngleX(), 60 - 360);
}

// Reference magnification 2000 / 3000, H = 300: up by 100 adds 4.9 x 100 / 300.
TEST_P(Rot3DEditions, MouseZooms)
{
    p->SetMouseAction(R::maZoom);
    Drag(200, 200, {{200, 100}});
    EXPECT_EQ(p->ZoomDivisor(), 870);  // Round(2000 / 2.3)
    p->SetMagnification(2000.0 / 3000);
    Drag(200, 299, {{200, 0}});  // 0.667 + 4.88 stops at 5
    EXPECT_EQ(p->ZoomDivisor(), 400);
    p->SetMagnification(2000.0 / 3000);
    Drag(200, 0, {{200, 100}});  // 0.667 - 1.633 stops at 0.1
    EXPECT_EQ(p->ZoomDivisor(), 20000);
    // Rotate-and-zoom zooms with the right button and rotates with the left.
    p->SetMagnification(2000.0 / 3000);
    p->SetMouseAction(R::maRotAndZoom);
    Drag(200, 200, {{200, 100}}, mbRight);
    EXPECT_EQ(p->ZoomDivisor(), 870);
    EXPECT_EQ(p->ViewAngleX(), 60);
    Drag(100, 100, {{145, 100}});
    EXPECT_DOUBLE_EQ(p->ViewAngleX(), 24);
    EXPECT_EQ(p->ZoomDivisor(), 870);
}

TEST_P(Rot3DEditions, MousePansWithoutClamping)
{
    p->SetMouseAction(R::maPan);
    Drag(100, 100, {{110, 90}});
    EXPECT_EQ(p->CentX(), 235);
    EXPECT_EQ(p->CentY(), 140);
    Drag(440, 290, {{0, 0}});
    EXPECT_EQ(p->CentX(), 235 - 440);
    EXPECT_EQ(p->CentY(), 140 - 290);
}

// A lone one-pixel mark is drawn at the centre and nowhere else.
TEST_P(Rot3DEditions, OnePixelMarkAtTheCentre)
{
    p->SetBoundBoxStyle(bbNone);
    p->SetShowAxes(false);
    p->SetFrameStyle(fsNone);
    p->SetDataColor(0x0000FF);
    p->MarkAt(5, 5, 5, 0);
    p->MakeVisible();
    std::unique_ptr<TBitmap> shot = orvtest::Snapshot(*p);
    int32_t marked = 0;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 450; ++x)
            if (shot->Canvas().Pixel(x, y) != clWhite) ++marked;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(shot->Canvas().Pixel(225, 150), TColor(0x0000FF));
}

TEST_P(Rot3DEditions, NearestItemInTheWorld)
{
    p->MarkAt(0, 0, 0, 1);
    p->Line(3, 4, 0, 100, 100, 100);
    p->MarkAt(3, 4, 24, 2);  // as far from (3, 4, 12) as the line's first end
    std::vector<R::TDrawCan*> items;
    for (R::TDrawCan* i = p->GetFirstItemLL(); i->ItemType != R::tkNone; i = i->Next)
        items.push_back(i);
    double dist = 0;
    EXPECT_EQ(p->FindNearestItemReal(3, 4, 12, R::tkEverything, dist), items[1]);
    EXPECT_DOUBLE_EQ(dist, 12);
    EXPECT_EQ(p->FindNearestItemReal(3, 4, 12, R::tkMarkAt, dist), items[2]);
    EXPECT_DOUBLE_EQ(dist, 12);
    EXPECT_EQ(p->FindNearestItemReal(0, 0, 1, R::tkMarkAt, dist), items[0]);
    EXPECT_DOUBLE_EQ(dist, 1);
    EXPECT_EQ(p->FindNearestItemReal(0, 0, 0, R::tkNone, dist), nullptr);
    EXPECT_DOUBLE_EQ(dist, std::sqrt(1.7e308));
    EXPECT_EQ(p->FindNearestItemReal(0, 0, 0, R::tkMoveto, dist), nullptr);
}

// After MakeVisible the entries (-500, -500, -500) and (500, 500, 500) are drawn at
// (195, 11) and (255, 289) in the start view.
TEST_P(Rot3DEditions, NearestItemOnTheScreen)
{
    p->MarkAt(0, 0, 0, 1);
    p->Line(10, 20, 40, 0, 0, 0);
    p->MarkAt(10, 20, 40, 2);
    p->MakeVisible();
    std::vector<R::TDrawCan*> items;
    for (R::TDrawCan* i = p->GetFirstItemLL(); i->ItemType != R::tkNone; i = i->Next)
        items.push_back(i);
    double dist = 0;
    EXPECT_EQ(p->FindNearestItemScreen(198, 15, R::tkEverything, dist), items[0]);
    EXPECT_DOUBLE_EQ(dist, 5);
    // The line's second end lies on the first mark: the line is found there too.
    EXPECT_EQ(p->FindNearestItemScreen(198, 15, R::tkLine, dist), items[1]);
    // The line's first entry comes before the second mark's.
    EXPECT_EQ(p->FindNearestItemScreen(255, 280, R::tkEverything, dist), items[1]);
    EXPECT_DOUBLE_EQ(dist, 9);
    EXPECT_EQ(p->FindNearestItemScreen(255, 280, R::tkMarkAt, dist), items[2]);
    EXPECT_EQ(p->FindNearestItemScreen(255, 280, R::tkNone, dist), nullptr);
    EXPECT_DOUBLE_EQ(dist, std::sqrt(1.7e308));
    // Panned by the mouse, the search follows the picture.
    p->SetMouseAction(R::maPan);
    Drag(100, 100, {{110, 100}});
    EXPECT_EQ(p->FindNearestItemScreen(205, 11, R::tkMarkAt, dist), items[0]);
    EXPECT_DOUBLE_EQ(dist, 0);
    // Items added since are not found; removed ones never are.
    p->MarkAt(-1000, -1000, -1000, 1);
    EXPECT_EQ(p->FindNearestItemScreen(0, 0, R::tkMarkAt, dist), items[0]);
    p->RemoveFirstItem();
    EXPECT_EQ(p->FindNearestItemScreen(205, 11, R::tkMarkAt, dist), items[2]);
    p->Clear();
    EXPECT_EQ(p->FindNearestItemScreen(205, 11, R::tkEverything, dist), nullptr);
}

TEST_P(Rot3DEditions, Exports)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rot3d_export_" + std::string(GetParam().Name));
    std::filesystem::create_directories(dir);
    p->MarkAt(0, 0, 0, 24);
    p->MarkAt(1, 1, 1, 24);
    p->MakeVisible();
    p->CopyToBMP((dir / "cube.final.dat").string());
    std::unique_ptr<TBitmap> back = p->WidgetSet().LoadPictureFile((dir / "cube.bmp").string(), pkBMP);
    EXPECT_EQ(back->Width(), 450);
    EXPECT_EQ(back->Height(), 300);
    EXPECT_TRUE(orvtest::SamePictures(*back, *orvtest::Snapshot(*p)));
    p->CopyToClipboard();
    std::unique_ptr<TBitmap> pasted = p->WidgetSet().NewBitmap();
    ASSERT_TRUE(p->WidgetSet().Clipboard().GetBitmap(*pasted));
    EXPECT_TRUE(orvtest::SamePictures(*pasted, *back));
    const bool metafiles = p->WidgetSet().Has(wcMetafiles);
    EXPECT_EQ(p->CopyToWMF((dir / "cube.x").string()), metafiles);
    EXPECT_EQ(std::filesystem::exists(dir / "cube.wmf"), metafiles);
    if (metafiles) {
        // The frame in 0.01 mm at 96 pixels per inch: 449 x 2540 / 96 and 299 x 2540 / 96.
        const std::string emf = orv::test::FileBytes((dir / "cube.wmf").string());
        ASSERT_GE(emf.size(), 44u);
        EXPECT_EQ(Int32At(emf, 40), 0x464D4520);  // " EMF"
        EXPECT_EQ(Int32At(emf, 32), 11880);
        EXPECT_EQ(Int32At(emf, 36), 7911);
        // Far items must not cover a player's page beyond the picture: a clip of 450 x 300
        // (record type 30, its rectangle after type and size).
        std::vector<int32_t> clip;
        for (size_t at = 0; at + 8 <= emf.size() && clip.empty();) {
            const int32_t type = Int32At(emf, at), size = Int32At(emf, at + 4);
            if (size < 8) break;
            if (type == 30 && at + 24 <= emf.size())
                clip = {Int32At(emf, at + 8), Int32At(emf, at + 12), Int32At(emf, at + 16), Int32At(emf, at + 20)};
            at += static_cast<size_t>(size);
        }
        EXPECT_EQ(clip, (std::vector<int32_t>{0, 0, 450, 300}));
    }
    p->WidgetSet().Clipboard().Clear();
    EXPECT_EQ(p->CopyToClipboardWMF(), metafiles);
    EXPECT_EQ(!p->WidgetSet().Clipboard().Metafile().empty(), metafiles);
    // The CLX edition has no printer export.
    if (GetParam().Edition == edClx) {
        EXPECT_FALSE(p->Printit(1, false));
    }
    std::filesystem::remove_all(dir);
}

// A cube with axes, names, coloured lines and marks of several kinds.
void FillScene(R& r)
{
    r.Font()->SetName("Liberation Sans");
    r.Font()->SetSize(10);
    r.SetAxNameX("east");
    r.SetAxNameY("north");
    r.SetAxNameZ("up");
    r.SetDataColor(0xC00000);  // blue ($BBGGRR)
    r.Moveto(0, 0, 0);
    r.Drawto(4, 0, 0);
    r.Drawto(4, 4, 0);
    r.Drawto(0, 4, 0);
    r.Drawto(0, 0, 0);
    r.SetDataColor(0x008000);
    r.Line(0, 0, 0, 4, 4, 4);
    r.SetDataColor(0x0000C0);  // red
    for (int i = 0; i <= 4; ++i)
        r.MarkAt(i, 4 - i, i, static_cast<uint8_t>(i * 6 + 3));
    r.SetDataColor(0x8000A0);
    r.MarkAt(4, 4, 4, 'Q');
    r.MarkAt(0, 4, 4, 24);
}

TEST(Rot3DPictures, CubeFromSeveralViews)
{
    struct TView {
        double X, Y, Z;
        TAxDir Dir;
        const char* Name;
    } views[] = {
        {60, 45, 90, adLeftHanded, "start"},
        {20, -30, 75, adLeftHanded, "tilted"},
        {0, 0, 0, adLeftHanded, "front"},
        {60, 45, 90, adRightHanded, "right-handed"},
    };
    for (const TView& v : views) {
        SCOPED_TRACE(v.Name);
        std::vector<orvtest::TControlEdition> editions = orvtest::ControlEditions();
        orvtest::TPlaced<R> vp = Editions::Place(editions[0], 450, 300);
        orvtest::TPlaced<R> cp = Editions::Place(editions[1], 450, 300);
        for (R* r : {vp.Control, cp.Control}) {
            FillScene(*r);
            r->SetAxDir(v.Dir);
            r->SetViewAngles(v.X, v.Y, v.Z);
            r->MakeVisible();
        }
        std::unique_ptr<TBitmap> shot = orvtest::Snapshot(*vp);
        EXPECT_TRUE(orvtest::MatchesGolden(*shot, std::string("rot3d/") + v.Name));
        EXPECT_TRUE(orvtest::SamePictures(*shot, *orvtest::Snapshot(*cp)));
    }
}

// LibreOffice plays the metafile; the page, cut to the picture and brought to the display's
// size, shows the screen's picture rather than the same scene from another view.
TEST(Rot3DMetafile, LibreOfficePlaysThePicture)
{
    if (!orvtest::HasLibreOffice()) GTEST_SKIP() << "soffice not found";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rot3d_played_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    orvtest::TPlaced<R> vp = Editions::Place(orvtest::ControlEditions()[0], 450, 300);
    R& r = *vp.Control;
    ASSERT_TRUE(r.WidgetSet().Has(wcMetafiles));
    FillScene(r);
    r.SetColorChart(0x80FFFF);  // light yellow: the outline the page is cut to
    r.MakeVisible();
    ASSERT_TRUE(r.CopyToWMF((dir / "cube").string()));
    std::filesystem::rename(dir / "cube.wmf", dir / "cube.emf");
    const QImage page = orvtest::PlayedPage(dir, "cube.emf");
    ASSERT_FALSE(page.isNull());
    const QImage played = orvtest::PlayedPicture(page, r.Width(), r.Height());
    ASSERT_FALSE(played.isNull());
    if (const char* out = std::getenv("ORV_EXPORT_OUT")) played.save(QString(out) + "/rot3d-played.png");

    const QImage screen = orvtest::ImageOf(*orvtest::Snapshot(r));
    r.SetViewAngles(20, -30, 75);
    r.MakeVisible();
    const QImage other = orvtest::ImageOf(*orvtest::Snapshot(r));
    orvtest::ExpectPlayedAs(played, screen, other);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orv
