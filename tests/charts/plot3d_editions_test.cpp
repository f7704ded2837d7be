// The surface plot in each edition: the published set, stored forms whose ranges and colour
// scales the setters alone would spoil, registration, the mouse through the application's
// queue (rotate, zoom, pan, the node picker), exports, and pictures of a small surface.
#include "orvikon/charts/plot3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qplot3d.h"
#include "orvikon/editions/vcl/plot3d.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/graphics.h"
#include "orvikon/framework/registry.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/rtl/stream.h"

#include "tests/control_editions_testutil.h"
#include "tests/golden_testutil.h"

namespace orv {
namespace {

using Editions = orvtest::TControlEditions<TCustomPlot3D, vcl::TPlot3D, clx::TPlot3D>;

std::vector<char> FileBytes(const std::filesystem::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int32_t Int32At(const std::vector<char>& Bytes, size_t Offset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(Bytes[Offset + i]);
    return static_cast<int32_t>(v);
}

// The mouse handler of the VCL plot, to be called on a control of no size.
class TProbePlot : public vcl::TPlot3D {
public:
    using TCustomPlot3D::MouseMove;
    using TCustomPlot3D::WMMouseMoveOverPlot;
    using TPlot3D::TPlot3D;
};

// A control of no size has no drag step to measure: the angles stay finite and unchanged.
TEST(Plot3DMouse, NoStepOnAControlOfNoSize)
{
    TProbePlot plot(nullptr);
    plot.SetBounds(0, 0, 0, 0);
    plot.MouseMove(TShiftState{}, 0, 0);
    plot.MouseMove(TShiftState{ssLeft}, 0, 0);
    EXPECT_EQ(plot.ViewAngleX(), 60);
    EXPECT_EQ(plot.ViewAngleZ(), 15);
    plot.SetMouseAction(TCustomPlot3D::maZoom);
    plot.MouseMove(TShiftState{ssLeft}, 0, 0);
    EXPECT_EQ(plot.Magnification(), 1);
}

// Stretched by 1e6 the four nodes of a 2 x 2 grid project to the pixel limits (+-30000 in x
// and y). A pointer at (-16000, -16000) is 46000 pixels off in x and y from the node at
// (30000, 30000): the squared distance, 4.2e9, is beyond 32 bits, and no node is near.
TEST(Plot3DMouse, PickerDistancesBeyond32Bits)
{
    TProbePlot plot(nullptr);
    plot.SetSuppressPaint(true);
    ASSERT_TRUE(plot.GridMat()->Resize(2, 2));
    plot.SetSuppressPaint(false);
    plot.SetScaleFactX(1e6);
    plot.SetScaleFactY(1e6);
    ASSERT_EQ(plot.ScrXMat().GetVal(2, 2), 30000);
    ASSERT_EQ(plot.ScrYMat().GetVal(2, 2), 30000);
    std::vector<std::string> log;
    plot.OnMouseMoveOverPlot = [&](TObject*, bool Over, TShiftState, int32_t C, int32_t R) {
        log.push_back((Over ? "over " : "off ") + std::to_string(C) + "," + std::to_string(R));
    };
    plot.WMMouseMoveOverPlot(TShiftState{}, -16000, -16000);
    plot.WMMouseMoveOverPlot(TShiftState{}, -29990, -29995);
    EXPECT_EQ(log, (std::vector<std::string>{"off 0,0", "over 1,1"}));
}

class Plot3DEditions : public ::testing::TestWithParam<orvtest::TControlEdition> {
protected:
    const TClassInfo& Info() const
    {
        return GetParam().Edition == edVcl ? vcl::TPlot3D::StaticClassInfo() : clx::TPlot3D::StaticClassInfo();
    }
    void Mouse(TInputKind Kind, int32_t X, int32_t Y, TMouseButton Button = mbLeft)
    {
        orvtest::PostMouse(*p.Form, Kind, X, Y, Button);
        Application().ProcessMessages();
    }
    // Press at (X0, Y0), move to (X1, Y1), release.
    void Drag(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, TMouseButton Button = mbLeft)
    {
        Mouse(ikMouseMove, X0, Y0);
        Mouse(ikMouseDown, X0, Y0, Button);
        Mouse(ikMouseMove, X1, Y1, Button);
        Mouse(ikMouseUp, X1, Y1, Button);
    }
    orvtest::TPlaced<TCustomPlot3D> p = Editions::Place(GetParam(), 650, 500);
};
INSTANTIATE_TEST_SUITE_P(, Plot3DEditions, ::testing::ValuesIn(orvtest::ControlEditions()),
                         orvtest::ControlEditionName);

TEST_P(Plot3DEditions, PublishesThePropertySet)
{
    const char* own[] = {"BoundBoxStyle", "CentX",          "CentY",           "ColorFrame",       "ColorBakGnd",
                         "ColorCodeAvg",  "ColorCubeFrame", "ColorCubeHidLin", "ColorCubeFaceLow", "ColorCubeFaceHigh",
                         "ColorXCoords",  "ColorYCoords",   "ColorZCoords",    "ColorMesh",        "ColorHigh",
                         "ColorMid",      "ColorLow",       "ColorScaleHigh",  "ColorScaleLow",    "ColorCodingMode",
                         "ColorScheme",   "DecPlaceX",      "DecPlaceY",       "DecPlaceZ",        "FrameStyle",
                         "MeshVisible",   "Magnification",  "MouseAction",     "MinTickX",         "MinTickY",
                         "MinTickZ",      "RangeXLow",      "RangeXHigh",      "RangeYLow",        "RangeYHigh",
                         "RangeZLow",     "RangeZHigh",     "ScaleFactX",      "ScaleFactY",       "ScaleFactZ",
                         "ViewAngleX",    "ViewAngleZ",     "VisibleXCoords",  "VisibleYCoords",   "VisibleZCoords"};
    const char* inherited[] = {"Align",
                               "ParentShowHint",
                               "PopupMenu",
                               "ShowHint",
                               "Visible",
                               "OnClick",
                               "OnDblClick",
                               "OnMouseDown",
                               "OnMouseMove",
                               "OnMouseUp",
                               "OnBeforeDrawScaleLabel",
                               "OnBeforeRenderPolygon",
                               "OnDataRendered",
                               "OnMouseAction",
                               "OnMouseMoveOverPlot"};
    const TClassInfo& info = Info();
    EXPECT_EQ(info.Name(), "TPlot3D");
    EXPECT_EQ(info.Edition(), GetParam().Edition);
    for (const char* name : own) {
        const TPropInfo* prop = info.FindProperty(name);
        ASSERT_NE(prop, nullptr) << name;
        // Only ColorFrame declares a default: forms store the others whatever their value.
        EXPECT_EQ(prop->OrdDefault.has_value(), std::string(name) == "ColorFrame") << name;
        EXPECT_FALSE(prop->FloatDefault) << name;
    }
    for (const char* name : inherited)
        EXPECT_NE(info.FindProperty(name), nullptr) << name;
    EXPECT_EQ(info.FindProperty("MouseAction")->ValueNames.size(), 7u);
}

TEST_P(Plot3DEditions, RegisteredOnThePalette)
{
    EXPECT_EQ(FindClass("TPlot3D", GetParam().Edition), &Info());
    const std::vector<const TClassInfo*> page = PaletteClasses(PackagePalettePage);
    EXPECT_NE(std::find(page.begin(), page.end(), &Info()), page.end());
}

// Ranges (1, 5) and (-3, -1) and colour scales (150, 200) and (-50, -10), each pair in both
// orders: whichever bound the reader meets first, the form loads as it was written.
TEST_P(Plot3DEditions, StoredRangesAndColourScalesLoadUnchanged)
{
    struct TRow {
        const char* Lines;
        double XLow, XHigh, ZLow, ZHigh, CLow, CHigh;
    } rows[] = {
        {"RangeXLow = 1\nRangeXHigh = 5\nRangeZLow = -3\nRangeZHigh = -1\n"
         "ColorScaleLow = 150\nColorScaleHigh = 200\n",
         1,
         5,
         -3,
         -1,
         150,
         200},
        {"RangeXHigh = 5\nRangeXLow = 1\nRangeZHigh = -1\nRangeZLow = -3\n"
         "ColorScaleHigh = -10\nColorScaleLow = -50\n",
         1,
         5,
         -3,
         -1,
         -50,
         -10},
        {"RangeXLow = -3\nRangeXHigh = -1\nRangeZHigh = 5\nRangeZLow = 1\n"
         "ColorScaleLow = -50\nColorScaleHigh = -10\n",
         -3,
         -1,
         1,
         5,
         -50,
         -10},
        {"RangeXHigh = -1\nRangeXLow = -3\nColorScaleHigh = 200\nColorScaleLow = 150\n", -3, -1, -1, 1, 150, 200},
    };
    for (const TRow& r : rows) {
        const std::string form =
            std::string("object Form1: TForm\n  object Plot1: TPlot3D\n") + r.Lines + "  end\nend\n";
        TFormReadOptions options;
        options.Edition = GetParam().Edition;
        std::unique_ptr<TComponent> read = ReadComponentText(form, options);
        auto& plot = dynamic_cast<TCustomPlot3D&>(*read->FindComponent("Plot1"));
        SCOPED_TRACE(r.Lines);
        EXPECT_EQ(plot.RangeXLow(), r.XLow);
        EXPECT_EQ(plot.RangeXHigh(), r.XHigh);
        EXPECT_EQ(plot.RangeZLow(), r.ZLow);
        EXPECT_EQ(plot.RangeZHigh(), r.ZHigh);
        EXPECT_EQ(plot.ColorScaleLow(), r.CLow);
        EXPECT_EQ(plot.ColorScaleHigh(), r.CHigh);
        EXPECT_DOUBLE_EQ(plot.ZScale(), 300 / (r.ZHigh - r.ZLow));
    }
}

// An equal stored pair (range or colour scale) is pulled apart once loaded, by 1 or, where 1
// is below the spacing of doubles (16 at 1e17), by one step of doubles.
TEST_P(Plot3DEditions, EqualStoredBoundsLoadApart)
{
    const struct {
        const char* Value;
        double High;
    } rows[] = {{"5.0", 6}, {"1.0E17", 1e17 + 16}};
    for (const auto& r : rows) {
        const std::string form = std::string("object Form1: TForm\n  object Plot1: TPlot3D\n") +
                                 "RangeZLow = " + r.Value + "\nRangeZHigh = " + r.Value +
                                 "\nColorScaleLow = " + r.Value + "\nColorScaleHigh = " + r.Value + "\n  end\nend\n";
        TFormReadOptions options;
        options.Edition = GetParam().Edition;
        std::unique_ptr<TComponent> read = ReadComponentText(form, options);
        auto& plot = dynamic_cast<TCustomPlot3D&>(*read->FindComponent("Plot1"));
        EXPECT_EQ(plot.RangeZHigh(), r.High) << r.Value;
        EXPECT_EQ(plot.ZScale(), 300 / (r.High - plot.RangeZLow())) << r.Value;
        EXPECT_EQ(plot.ColorScaleHigh(), r.High) << r.Value;
    }
}

TEST_P(Plot3DEditions, FormFileRoundTrip)
{
    p.Form->SetName("Form1");
    p->SetName("Plot1");
    p->SetRange(1, 5, -3, -1, 0, 2);
    p->SetColorScaleHigh(200);
    p->SetColorScaleLow(150);
    p->SetViewAngles(30, 250);
    p->SetMouseAction(TCustomPlot3D::maPan);
    p->SetColorCodingMode(ccmThreeColors);
    p->SetBoundBoxStyle(bbFrame);
    p->SetColorScheme(csSystem);
    p->SetDecPlaceY(-2);
    const std::string text = WriteComponentText(*p.Form);
    for (const char* line : {"RangeXLow = 1",
                             "ColorScaleLow = 150",
                             "MouseAction = maPan",
                             "ColorCodingMode = ccmThreeColors",
                             "BoundBoxStyle = bbFrame",
                             "ViewAngleZ = 250"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("ColorFrame"), std::string::npos);
    TFormReadOptions options;
    options.Edition = GetParam().Edition;
    std::unique_ptr<TComponent> read = ReadComponentText(text, options);
    EXPECT_EQ(WriteComponentText(*read), text);
}

// 650 x 500: 65 pixels across turn the azimuth by 36 degrees, 50 pixels up the elevation.
TEST_P(Plot3DEditions, MouseRotates)
{
    Drag(300, 200, 235, 150);
    EXPECT_DOUBLE_EQ(p->ViewAngleZ(), 51);
    EXPECT_DOUBLE_EQ(p->ViewAngleX(), 96);
    p->SetMouseAction(TCustomPlot3D::maRotXOnly);
    Drag(300, 200, 300, 150);
    EXPECT_DOUBLE_EQ(p->ViewAngleX(), 60);
    p->SetMouseAction(TCustomPlot3D::maRotZOnly);
    p->SetViewAngleZ(350);
    Drag(300, 200, 300 - 650 / 18, 100);  // 36 pixels: 19.94 degrees
    EXPECT_NEAR(p->ViewAngleZ(), 350 + 36 * 360.0 / 650 - 360, 1e-9);
    EXPECT_DOUBLE_EQ(p->ViewAngleX(), 60);
}

// A handler's angles are kept, wrapped into 0..360.
TEST_P(Plot3DEditions, MouseActionHandlerCorrectsTheStep)
{
    int calls = 0;
    p->OnMouseAction = [&](TObject*, int32_t&, int32_t&, double& RotX, double& RotZ, double&, TShiftState) {
        ++calls;
        RotX = 30;
        RotZ = -20;
    };
    Drag(300, 200, 235, 150);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p->ViewAngleX(), 30);
    EXPECT_EQ(p->ViewAngleZ(), 340);
}

TEST_P(Plot3DEditions, MouseZoomsAndPans)
{
    p->SetMouseAction(TCustomPlot3D::maZoom);
    Drag(300, 300, 300, 250);  // 2.999 x 50 / 500 / 2
    EXPECT_DOUBLE_EQ(p->Magnification(), 1.14995);
    p->SetMagnification(2.9);
    Drag(300, 400, 300, 10);
    EXPECT_EQ(p->Magnification(), 3);
    for (int i = 0; i < 3; ++i)  // 2.999 x 480 / 1000 = 1.4395 down per drag
        Drag(300, 10, 300, 490);
    EXPECT_DOUBLE_EQ(p->Magnification(), 0.001);
    p->SetMouseAction(TCustomPlot3D::maPan);
    p->SetCentX(1200);
    Drag(100, 100, 650, 120);  // past 2 x Width, which only the setter enforces
    EXPECT_EQ(p->CentX(), 1750);
    EXPECT_EQ(p->CentY(), 270);
    p->SetMouseAction(TCustomPlot3D::maNone);
    Drag(100, 100, 300, 300);
    EXPECT_EQ(p->CentX(), 1750);
}

TEST_P(Plot3DEditions, RightButtonZoomsInRotAndZoom)
{
    p->SetMouseAction(TCustomPlot3D::maRotAndZoom);
    Drag(300, 300, 300, 250, mbRight);
    EXPECT_DOUBLE_EQ(p->Magnification(), 1.14995);
    EXPECT_EQ(p->ViewAngleX(), 60);
}

// The VCL edition picks the node under the pointer, also in the last column and row; the
// CLX edition has no raw mouse messages and never reports.
TEST_P(Plot3DEditions, NodePicker)
{
    p->SetSuppressPaint(true);
    ASSERT_TRUE(p->GridMat()->Resize(4, 3));
    p->SetSuppressPaint(false);
    p->SetViewAngles(0, 0);  // from above: all nodes at the same depth, 100 x 150 apart
    std::vector<std::string> log;
    p->OnMouseMoveOverPlot = [&](TObject*, bool Over, TShiftState, int32_t C, int32_t R) {
        log.push_back((Over ? "over " : "off ") + std::to_string(C) + "," + std::to_string(R));
    };
    const int32_t x43 = p->ScrXMat().GetVal(4, 3), y43 = p->ScrYMat().GetVal(4, 3);
    EXPECT_EQ(x43, 475);
    EXPECT_EQ(y43, 400);
    Mouse(ikMouseMove, x43 - 3, y43 + 2);
    Mouse(ikMouseMove, p->ScrXMat().GetVal(2, 1) + 10, p->ScrYMat().GetVal(2, 1) - 13);  // 269 < 300
    Mouse(ikMouseMove, p->ScrXMat().GetVal(2, 1) + 10, p->ScrYMat().GetVal(2, 1) - 14);  // 296 < 300
    Mouse(ikMouseMove, p->ScrXMat().GetVal(2, 1) + 11, p->ScrYMat().GetVal(2, 1) - 14);  // 317
    if (GetParam().Edition == edClx) {
        EXPECT_TRUE(log.empty());
        return;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"over 4,3", "over 2,1", "over 2,1", "off 0,0"}));
}

// A grid of one column has no cells, yet its nodes are recorded: seen from above they lie at
// x 325 and y 100, 250, 400, and the picker never reports an unwritten entry at (0, 0).
TEST_P(Plot3DEditions, NodePickerOnAGridWithoutCells)
{
    p->SetSuppressPaint(true);
    ASSERT_TRUE(p->GridMat()->Resize(1, 3));
    p->SetViewAngles(0, 0);
    p->SetSuppressPaint(false);
    std::vector<std::string> log;
    p->OnMouseMoveOverPlot = [&](TObject*, bool Over, TShiftState, int32_t C, int32_t R) {
        log.push_back((Over ? "over " : "off ") + std::to_string(C) + "," + std::to_string(R));
    };
    Mouse(ikMouseMove, 2, 2);
    Mouse(ikMouseMove, 327, 251);
    Mouse(ikMouseMove, 320, 398);
    EXPECT_EQ(p->ScrXMat().GetVal(1, 1), 325);
    EXPECT_EQ(p->ScrYMat().GetVal(1, 1), 100);
    if (GetParam().Edition == edClx) {
        EXPECT_TRUE(log.empty());  // no raw mouse messages, no picker
        return;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"off 0,0", "over 1,2", "over 1,3"}));
}

TEST_P(Plot3DEditions, ExportsTheCompletePicture)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plot3d_export_" + std::string(GetParam().Name));
    std::filesystem::create_directories(dir);
    p->SetSuppressPaint(true);
    int rendered = 0;
    p->OnDataRendered = [&](TObject*, TCanvas*&) { ++rendered; };
    p->CopyToBMP((dir / "surface.old.png").string());
    EXPECT_EQ(rendered, 1);
    std::unique_ptr<TBitmap> back = p->WidgetSet().LoadPictureFile((dir / "surface.bmp").string(), pkBMP);
    EXPECT_EQ(back->Width(), 650);
    EXPECT_EQ(back->Height(), 500);
    p->CopyToClipboard();
    EXPECT_EQ(rendered, 2);
    std::unique_ptr<TBitmap> pasted = p->WidgetSet().NewBitmap();
    ASSERT_TRUE(p->WidgetSet().Clipboard().GetBitmap(*pasted));
    EXPECT_TRUE(orvtest::SamePictures(*pasted, *back));
    const bool metafiles = p->WidgetSet().Has(wcMetafiles);
    EXPECT_EQ(p->CopyToWMF((dir / "surface").string()), metafiles);
    EXPECT_EQ(std::filesystem::exists(dir / "surface.wmf"), metafiles);
    if (metafiles) {
        // The frame in 0.01 mm at 96 pixels per inch: 649 x 2540 / 96 and 499 x 2540 / 96.
        const std::vector<char> emf = FileBytes(dir / "surface.wmf");
        ASSERT_GE(emf.size(), 40u);
        EXPECT_EQ(Int32At(emf, 32), 17171);
        EXPECT_EQ(Int32At(emf, 36), 13203);
    }
    EXPECT_EQ(p->CopyToClipboardWMF(), metafiles);
    EXPECT_EQ(!p->WidgetSet().Clipboard().Metafile().empty(), metafiles);
    EXPECT_EQ(rendered, metafiles ? 4 : 2);
    std::filesystem::remove_all(dir);
}

// A file that cannot be created raises the framework's error to the caller; nothing is
// written and the next export works.
TEST_P(Plot3DEditions, ExportsIntoAMissingFolderRaise)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plot3d_missing_" + std::string(GetParam().Name));
    std::filesystem::remove_all(dir);
    EXPECT_THROW(p->CopyToBMP((dir / "surface").string()), EInvalidGraphic);
    if (p->WidgetSet().Has(wcMetafiles)) {
        EXPECT_THROW((void)p->CopyToWMF((dir / "surface").string()), EFCreateError);
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
    std::filesystem::create_directories(dir);
    p->CopyToBMP((dir / "surface").string());
    EXPECT_TRUE(std::filesystem::exists(dir / "surface.bmp"));
    std::filesystem::remove_all(dir);
}

// A 5 x 4 surface from four views; the pictures are the same in both editions.
TEST(Plot3DPictures, FourViewsOfASmallSurface)
{
    struct TView {
        double X, Z;
        const char* Name;
    } views[] = {{60, 15, "start"}, {60, 120, "side"}, {200, 215, "below"}, {30, 300, "back"}};
    auto setup = [](TCustomPlot3D& plot, const TView& v) {
        plot.Reset();  // centred on the control
        plot.SetSuppressPaint(true);
        (void)plot.GridMat()->Resize(5, 4);
        for (int32_t c = 1; c <= 5; ++c)
            for (int32_t r = 1; r <= 4; ++r)
                plot.GridMat()->SetVal(c, r, std::sin(c * 0.9) * std::cos(r * 0.8));
        plot.SetColorScaleLow(-1);
        plot.SetColorScaleHigh(1);
        plot.SetColorCodingMode(ccmThreeColors);
        plot.SetMagnification(0.45);
        plot.SetViewAngleX(v.X);
        plot.SetViewAngleZ(v.Z);
        plot.SetSuppressPaint(false);
    };
    for (const TView& v : views) {
        SCOPED_TRACE(v.Name);
        std::vector<orvtest::TControlEdition> editions = orvtest::ControlEditions();
        orvtest::TPlaced<TCustomPlot3D> vp = Editions::Place(editions[0], 260, 220);
        orvtest::TPlaced<TCustomPlot3D> cp = Editions::Place(editions[1], 260, 220);
        setup(*vp, v);
        setup(*cp, v);
        std::unique_ptr<TBitmap> shot = orvtest::Snapshot(*vp);
        EXPECT_TRUE(orvtest::MatchesGolden(*shot, std::string("plot3d/") + v.Name));
        EXPECT_TRUE(orvtest::SamePictures(*shot, *orvtest::Snapshot(*cp)));
    }
}

}  // namespace
}  // namespace orv
