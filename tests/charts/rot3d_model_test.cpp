// The 3D point display's model: start values, setter limits and repaints, the display list
// with its end record, the integer rotation and projection for several views, MakeVisible's
// origin, scales and colour indices, the cube's near corner and face shades.
#include "orvikon/charts/rot3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvikon/editions/vcl/rot3d.h"

namespace orv {
namespace {

using R = TCustomRot3D;

// The VCL display with a count of its repaints.
class TProbe : public vcl::TRot3D {
public:
    using TCustomRot3D::MouseMove;
    using TRot3D::TRot3D;
    // Public so that a test can zero it after setup and count just the paints of the step it
    // measures.
    int Paints = 0;

protected:
    // Counts first, then draws as the edition does. The tests read the count straight after a
    // setter without processing messages, so a setter's repaint has to arrive here before the
    // setter returns.
    void Paint() override
    {
        ++Paints;
        vcl::TRot3D::Paint();
    }
};

// Walks the list from its head and stops at the end record, whose type is tkNone, so an empty list
// gives an empty vector. The pointers are the list's own records, not copies: tests compare them
// for identity and see later changes through them.
std::vector<R::TDrawCan*> Items(const R& r)
{
    std::vector<R::TDrawCan*> items;
    for (R::TDrawCan* i = r.GetFirstItemLL(); i->ItemType != R::tkNone; i = i->Next)
        items.push_back(i);
    return items;
}

TEST(Rot3DModel, StartValues)
{
    TProbe r(nullptr);
    EXPECT_EQ(r.Width(), 450);
    EXPECT_EQ(r.Height(), 300);
    EXPECT_EQ(r.CentX(), 225);
    EXPECT_EQ(r.CentY(), 150);
    EXPECT_EQ(r.ViewAngleX(), 60);
    EXPECT_EQ(r.ViewAngleY(), 45);
    EXPECT_EQ(r.ViewAngleZ(), 90);
    EXPECT_EQ(r.ZoomDivisor(), 3000);
    // Magnification is derived from the integer divisor as 2000 / divisor, so the start value is
    // 0.667 and not a round number.
    EXPECT_DOUBLE_EQ(r.Magnification(), 2000.0 / 3000);
    EXPECT_EQ(r.BoundBoxSize(), 800);
    EXPECT_EQ(r.AxSize(), 900);
    EXPECT_EQ(r.MouseAction(), R::maRotate);
    EXPECT_EQ(r.AxDir(), adLeftHanded);
    EXPECT_EQ(r.ColorScheme(), csSystem);
    EXPECT_EQ(r.FrameStyle(), fsLowered);
    EXPECT_EQ(r.BoundBoxStyle(), bbFaces);
    EXPECT_EQ(r.ColorChart(), TColor(0xFFFFFF));
    EXPECT_EQ(r.ColorCubeFaceHigh(), TColor(0xEEEEEE));
    EXPECT_FALSE(r.IsoMetric());
    EXPECT_TRUE(r.AutoOrigin());
    EXPECT_TRUE(r.AutoScale());
    EXPECT_EQ(r.AxNameY(), "Y");
    EXPECT_EQ(r.TextMarkSize(), 8);
    EXPECT_TRUE(r.TextFontStyle().Empty());
    EXPECT_EQ(r.RenderList().Count, 0);
    // Palette colours are $BBGGRR, so slot 9 is full red and slot 4 dark blue. Slot 31 is the last
    // of the extra slots that MakeVisible hands out and reads 0 until a colour takes it.
    EXPECT_EQ(r.Palette(9), TColor(0x0000FF));
    EXPECT_EQ(r.Palette(4), TColor(0x800000));
    EXPECT_EQ(r.Palette(31), TColor(0));
    // Corner 5 has bits 2 and 0 set: (+S, -S, +S).
    EXPECT_EQ(r.CubeCorners()[5].X, 400);
    EXPECT_EQ(r.CubeCorners()[5].Y, -400);
    EXPECT_EQ(r.CubeCorners()[5].Z, 400);
}

TEST(Rot3DModel, ClampsAndReadBacks)
{
    struct Case {
        const char* What;
        std::function<void(R&)> Set;
        std::function<double(const R&)> Get;
        double Expected;
    };
    // The box size is kept even, because the corners lie at plus and minus half of it: 801 becomes
    // 800. Magnification is stored as a whole divisor, so 0.7 gives Round(2000 / 0.7) = 2857 and
    // reads back as 0.70004; NaN ends at the lower limit. The centre is limited by the control's
    // own size, here 450 x 300.
    const Case cases[] = {
        {"BoundBoxSize 801", [](R& r) { r.SetBoundBoxSize(801); }, [](const R& r) { return r.BoundBoxSize(); }, 800},
        {"BoundBoxSize 5000", [](R& r) { r.SetBoundBoxSize(5000); }, [](const R& r) { return r.BoundBoxSize(); }, 2000},
        {"BoundBoxSize -3", [](R& r) { r.SetBoundBoxSize(-3); }, [](const R& r) { return r.BoundBoxSize(); }, 0},
        {"Magnification 0.01",
         [](R& r) { r.SetMagnification(0.01); },
         [](const R& r) { return r.Magnification(); },
         0.1},
        {"Magnification 10", [](R& r) { r.SetMagnification(10); }, [](const R& r) { return r.Magnification(); }, 5},
        {"Magnification 0.7",
         [](R& r) { r.SetMagnification(0.7); },
         [](const R& r) { return r.Magnification(); },
         2000.0 / 2857},
        {"Magnification NaN", [](R& r) { r.SetMagnification(NAN); }, [](const R& r) { return r.Magnification(); }, 0.1},
        {"CentX -10", [](R& r) { r.SetCentX(-10); }, [](const R& r) { return r.CentX(); }, 0},
        {"CentX Width + 50", [](R& r) { r.SetCentX(500); }, [](const R& r) { return r.CentX(); }, 450},
        {"CentY 301", [](R& r) { r.SetCentY(301); }, [](const R& r) { return r.CentY(); }, 300},
        {"AxSize 2001", [](R& r) { r.SetAxSize(2001); }, [](const R& r) { return r.AxSize(); }, 2000},
        {"AxSize -1", [](R& r) { r.SetAxSize(-1); }, [](const R& r) { return r.AxSize(); }, 0},
    };
    for (const Case& c : cases) {
        // A fresh display for each case keeps one setter's result from affecting the next.
        TProbe r(nullptr);
        c.Set(r);
        EXPECT_DOUBLE_EQ(c.Get(r), c.Expected) << c.What;
    }
    TProbe r(nullptr);
    r.SetBoundBoxSize(100);
    // The corners follow the size at once, without MakeVisible. Size 100 gives half an edge of 50;
    // corner 7 has all three bits set and lies on the positive sides, corner 0 has none and lies
    // on the negative ones.
    EXPECT_EQ(r.CubeCorners()[7].X, 50);
    EXPECT_EQ(r.CubeCorners()[0].Z, -50);
}

TEST(Rot3DModel, WhichSettersRepaint)
{
    struct Case {
        const char* What;
        std::function<void(R&)> Set;
        int Paints;
    };
    // Setters differ in how they treat an unchanged value: angles, axis names, origins and
    // ShowAxes do nothing, while ColorFrame and Magnification repaint anyway. Values used only by
    // later calls, such as DataColor and MouseAction, cause no paint.
    const Case cases[] = {
        {"ViewAngleZ same", [](R& r) { r.SetViewAngleZ(90); }, 0},
        {"ViewAngleZ new", [](R& r) { r.SetViewAngleZ(10); }, 1},
        {"ColorFrame same", [](R& r) { r.SetColorFrame(clBlack); }, 1},
        {"AxNameX same", [](R& r) { r.SetAxNameX("X"); }, 0},
        {"AxNameX new", [](R& r) { r.SetAxNameX("east"); }, 1},
        {"Magnification same", [](R& r) { r.SetMagnification(r.Magnification()); }, 1},
        {"ShowAxes same", [](R& r) { r.SetShowAxes(true); }, 0},
        {"SetViewAngles same", [](R& r) { r.SetViewAngles(60, 45, 90); }, 0},
        {"SetViewAngles new", [](R& r) { r.SetViewAngles(60, 45, 91); }, 1},
        {"SetOrigins same", [](R& r) { r.SetOrigins(0, 0, 0); }, 0},
        {"SetScaleFactors new", [](R& r) { r.SetScaleFactors(1, 2, 1); }, 1},
        {"DataColor", [](R& r) { r.SetDataColor(clRed); }, 0},
        {"MouseAction", [](R& r) { r.SetMouseAction(R::maPan); }, 0},
        {"adders",
         [](R& r) {
             // Changing the list leaves the picture alone until MakeVisible, so a caller can add
             // many items without a repaint for each.
             r.MarkAt(1, 2, 3, 4);
             r.Line(0, 0, 0, 1, 1, 1);
             r.RemoveFirstItem();
             r.Clear();
         },
         0},
        {"ColorScheme same", [](R& r) { r.SetColorScheme(csSystem); }, 0},
        {"AutoScale with no items", [](R& r) { r.SetAutoScale(false); }, 0},
        {"IsoMetric with an item",
         [](R& r) {
             // The item matters: the setter runs MakeVisible, which paints nothing for an empty
             // list.
             r.MarkAt(1, 2, 3, 4);
             r.SetIsoMetric(true);
         },
         1},
    };
    for (const Case& c : cases) {
        TProbe r(nullptr);
        // Counting starts after construction, so the expected numbers hold whatever the
        // constructor does.
        r.Paints = 0;
        c.Set(r);
        EXPECT_EQ(r.Paints, c.Paints) << c.What;
    }
}

TEST(Rot3DModel, DisplayListWithItsEndRecord)
{
    TProbe r(nullptr);
    EXPECT_EQ(r.GetTypeOfFirstItem(), R::tkNone);
    EXPECT_EQ(r.GetTypeOfLastItem(), R::tkNone);
    // Even an empty list has one record, the end record. Its address is kept to show which
    // operations reuse it.
    R::TDrawCan* end = r.GetFirstItemLL();
    // Removing from an empty list must leave the end record in place, since the adders write into
    // it.
    r.RemoveFirstItem();
    r.RemoveLastItem();
    EXPECT_EQ(r.GetFirstItemLL(), end);

    r.SetDataColor(0x0000FF);
    r.SetDataTag(7);
    r.MarkAt(1, 2, 3, 5);
    const R::TDrawCan head = r.GetItemParams(r.GetFirstItemLL());
    EXPECT_EQ(r.GetFirstItemLL(), end);  // the adder filled the end record in place
    EXPECT_EQ(head.ItemType, R::tkMarkAt);
    EXPECT_EQ(head.X, 1);
    EXPECT_EQ(head.Y, 2);
    EXPECT_EQ(head.Z, 3);
    EXPECT_EQ(head.Color, TColor(0x0000FF));
    EXPECT_EQ(head.DataTag, 7);
    EXPECT_EQ(head.MarkType, 5);
    // Having filled the old end record, the adder links a new one behind it, so walks over the
    // list still find their stop.
    EXPECT_EQ(head.Next->ItemType, R::tkNone);

    r.Line(1, 1, 1, 4, 5, 6);
    EXPECT_EQ(r.GetTypeOfLastItem(), R::tkLine);
    EXPECT_EQ(Items(r)[1]->Z2, 6);
    r.Moveto(0, 0, 0);
    r.Drawto(1, 0, 0);
    ASSERT_EQ(Items(r).size(), 4u);
    EXPECT_EQ(r.GetTypeOfLastItem(), R::tkLineto);

    R::TDrawCan* line = Items(r)[1];
    R::TDrawCan params = r.GetItemParams(line);
    // tkEverything is a search filter and no kind of item. SetItemParams refuses the whole record
    // then, so X stays 1 and does not become 99.
    params.ItemType = R::tkEverything;
    params.X = 99;
    r.SetItemParams(line, params);
    EXPECT_EQ(line->X, 1);
    params.ItemType = R::tkLineto;
    // The link in the passed record is ignored. If it were copied, this null would cut off the two
    // items behind the line and the end record.
    params.Next = nullptr;
    r.SetItemParams(line, params);
    EXPECT_EQ(line->ItemType, R::tkLineto);
    EXPECT_EQ(line->X, 99);
    EXPECT_EQ(line->Next, Items(r)[2]);

    r.RemoveFirstItem();
    // The head is now the former line, which was turned into a tkLineto above.
    EXPECT_EQ(r.GetTypeOfFirstItem(), R::tkLineto);
    r.RemoveLastItem();
    EXPECT_EQ(r.GetTypeOfLastItem(), R::tkMoveto);
    // The record that was the last item is the end record now; the next adder writes into it.
    R::TDrawCan* newEnd = Items(r).back()->Next;
    EXPECT_EQ(newEnd->ItemType, R::tkNone);
    r.Moveto(7, 7, 7);
    EXPECT_EQ(Items(r).back(), newEnd);
    r.Clear();
    EXPECT_EQ(r.GetTypeOfFirstItem(), R::tkNone);
    EXPECT_TRUE(Items(r).empty());
}

// Rotation matrices worked out by hand from Rz(Z) Ry(Y) Rx(X), each element times 500 and
// rounded: cos 45 = 0.7071 (354), cos 30 = 0.8660 (433), sin 30 = 0.5 (250).
TEST(Rot3DProjection, RotationMatrices)
{
    struct Case {
        double X, Y, Z;
        TAxDir Dir;
        R::TRotMatrix M;
    };
    // The right-handed case is the first matrix with its first two columns exchanged. One element
    // traced: 500 x cos 45 x sin 60 = 306.2, stored as 306. The last case goes past full turns:
    // 720, 405 and 450 degrees act as 0, 45 and 90.
    const Case cases[] = {
        {60, 45, 90, adLeftHanded, {{{0, -250, 433}, {354, 306, 177}, {-354, 306, 177}}}},
        {60, 45, 90, adRightHanded, {{{-250, 0, 433}, {306, 354, 177}, {306, -354, 177}}}},
        {0, 0, 0, adLeftHanded, {{{500, 0, 0}, {0, 500, 0}, {0, 0, 500}}}},
        {90, 0, 0, adLeftHanded, {{{500, 0, 0}, {0, 0, -500}, {0, 500, 0}}}},
        {0, 30, 0, adLeftHanded, {{{433, 0, 250}, {0, 500, 0}, {-250, 0, 433}}}},
        {0, 0, 30, adLeftHanded, {{{433, -250, 0}, {250, 433, 0}, {0, 0, 500}}}},
        {720, 405, 450, adLeftHanded, {{{0, -500, 0}, {354, 0, 354}, {-354, 0, 354}}}},
    };
    for (const Case& c : cases) {
        TProbe r(nullptr);
        r.SetAxDir(c.Dir);
        // The first two cases use the start angles, so between them only the axis direction
        // differs.
        r.SetViewAngles(c.X, c.Y, c.Z);
        EXPECT_EQ(r.RotMatrix(), c.M) << c.X << " " << c.Y << " " << c.Z << " " << int(c.Dir);
    }
}

// sx = (x M11 + y M12 + z M13) div D + CentX, truncating towards zero; likewise sy.
TEST(Rot3DProjection, PointsOfThreeViews)
{
    struct Case {
        double AX, AY, AZ;
        int32_t X, Y, Z;
        TPoint P;
    };
    // The comments give the offsets before truncation. In the second case -30.5 becomes -30, so sx
    // is 225 - 30 = 195; rounding down would give 194. The first two matrix rows are enough here,
    // as depth does not move a point on the screen.
    const Case cases[] = {
        // Default view: (0, -250, 433), (354, 306, 177).
        {60, 45, 90, 400, 400, 400, {249, 261}},    // 73200/3000 = 24.4; 334800/3000 = 111.6
        {60, 45, 90, -500, -500, -500, {195, 11}},  // -91500/3000 = -30.5; -418500/3000 = -139.5
        {60, 45, 90, 1000, 0, 0, {225, 268}},       // 0; 354000/3000 = 118
        {60, 45, 90, 0, 0, 1000, {369, 209}},       // 144.3; 59
        {60, 45, 90, 400, -400, -400, {201, 133}},  // -24.4; -17.2
        // About y by 30: (433, 0, 250), (0, 500, 0).
        {0, 30, 0, 1000, 0, 0, {369, 150}},   // 144.3; 0
        {0, 30, 0, 0, 0, -1000, {142, 150}},  // -83.3; 0
        {0, 30, 0, 300, 600, 0, {268, 250}},  // 43.3; 100
        // About z by 30: (433, -250, 0), (250, 433, 0).
        {0, 0, 30, 1000, 0, 0, {369, 233}},  // 144.3; 83.3
        {0, 0, 30, 0, -600, 0, {275, 64}},   // 50; -86.6
    };
    for (const Case& c : cases) {
        TProbe r(nullptr);
        r.SetViewAngles(c.AX, c.AY, c.AZ);
        // Project takes the scaled integer coordinates of the render list, not world coordinates,
        // and works with no items in the display.
        const TPoint p = r.Project(c.X, c.Y, c.Z);
        EXPECT_EQ(p.X, c.P.X) << c.AX << "," << c.AY << "," << c.AZ << " (" << c.X << "," << c.Y << "," << c.Z << ")";
        EXPECT_EQ(p.Y, c.P.Y) << c.AX << "," << c.AY << "," << c.AZ << " (" << c.X << "," << c.Y << "," << c.Z << ")";
    }
    TProbe r(nullptr);
    r.SetMagnification(2);  // D = 1000
    // 1000 x 354 / 1000 = 354, plus the centre's 150.
    EXPECT_EQ(r.Project(1000, 0, 0).Y, 504);
    // 683 (2^31 - 1) div 400 is beyond 32 bits: saturated, not wrapped.
    r.SetMagnification(5);
    EXPECT_EQ(r.Project(0, -2147483647, 2147483647).X, 2147483647);
    // The centre is part of the saturated result: adding 225 moves neither limit. The lower limit
    // is written as a difference because 2147483648 does not fit an int.
    EXPECT_EQ(r.Project(0, 2147483647, -2147483647).X, -2147483647 - 1);
}

TEST(Rot3DProjection, NearCornerAndFaceShades)
{
    TProbe r(nullptr);
    // The near corner has the smallest sum over the third matrix row, with signs taken from the
    // corner's bits: bit 2 for x, bit 1 for y, bit 0 for z. Corner 4 is (+, -, -).
    EXPECT_EQ(r.NearCorner(), 4);  // e(4) = -354 - 306 - 177
    r.SetViewAngles(0, 30, 0);
    EXPECT_EQ(r.NearCorner(), 4);  // e(4) = e(6) = -683: the first wins
    r.SetViewAngles(0, 0, 0);
    // With no rotation only z counts, so corners 0, 2, 4 and 6 tie at -500 and the lowest index is
    // taken.
    EXPECT_EQ(r.NearCorner(), 0);
    // Low $C0 and high $EE per channel: 192 + 46 K div 200.
    EXPECT_EQ(r.FaceShade(0), TColor(0xC0C0C0));
    // 46 x 141 div 200 = 32, and 192 + 32 = 224 = $E0.
    EXPECT_EQ(r.FaceShade(141), TColor(0xE0E0E0));
    EXPECT_EQ(r.FaceShade(70), TColor(0xD0D0D0));
    EXPECT_EQ(r.FaceShade(200), TColor(0xEEEEEE));
    // A high channel below the low one does not borrow from its neighbour.
    r.SetColorCubeFaceLow(0x0000FF);
    r.SetColorCubeFaceHigh(0x00FF00);
    EXPECT_EQ(r.FaceShade(200), TColor(0x00FF00));
    // Green rises by 25500 div 200 = 127 = $7F while red falls by 127 to 128 = $80; each channel
    // is truncated towards zero by itself.
    EXPECT_EQ(r.FaceShade(100), TColor(0x007F80));  // red 255 - 25500 div 200, truncated
}

// One row of the render list. The upper bits of Code give the kind, $20 for a move, $40 for a line
// and $60 for a mark; the low five bits give the palette slot, 0 to 31.
struct TEntry {
    int32_t X, Y, Z;
    uint8_t Code;
};

// The render list is a set of parallel arrays, of which the first Count places are in use; this
// gathers them into rows.
std::vector<TEntry> Entries(const R& r)
{
    std::vector<TEntry> e;
    const R::TRenderList& l = r.RenderList();
    for (int32_t i = 0; i < l.Count; ++i)
        e.push_back({l.X[i], l.Y[i], l.Z[i], l.Code[i]});
    return e;
}

void ExpectEntries(const R& r, const std::vector<TEntry>& Expected)
{
    const std::vector<TEntry> got = Entries(r);
    // Stops the helper before the loop could index past the shorter vector. It ends only this
    // helper: the calling test goes on with its next check.
    ASSERT_EQ(got.size(), Expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].X, Expected[i].X) << i;
        EXPECT_EQ(got[i].Y, Expected[i].Y) << i;
        EXPECT_EQ(got[i].Z, Expected[i].Z) << i;
        EXPECT_EQ(got[i].Code, Expected[i].Code) << i;
    }
}

TEST(Rot3DMakeVisible, OneMarkHasNoRange)
{
    TProbe r(nullptr);
    r.MarkAt(5, 5, 5, 3);
    r.Paints = 0;
    r.MakeVisible();
    EXPECT_EQ(r.Paints, 1);
    // With a range of zero the midpoint is the mark itself and the scale falls back to 1 instead
    // of dividing by zero, so the entry is (0, 0, 0) and lands on the centre.
    EXPECT_EQ(r.OriginX(), 5);
    EXPECT_EQ(r.OriginZ(), 5);
    EXPECT_EQ(r.ScaleFactY(), 1.0);
    ExpectEntries(r, {{0, 0, 0, 0x60}});  // black is slot 0
    EXPECT_EQ(r.RenderList().MarkType[0], 3);
    EXPECT_EQ(r.Project(0, 0, 0), (TPoint{225, 150}));
}

TEST(Rot3DMakeVisible, OriginAndScales)
{
    TProbe r(nullptr);
    r.MarkAt(0, 0, 0, 1);
    r.MarkAt(10, 20, 40, 1);
    r.MakeVisible();
    // The origin is the middle of the range and the scale is 1000 / range, so an axis fills -500
    // to 500: for x, (0 + 10) / 2 = 5 and 1000 / 10 = 100.
    EXPECT_EQ(r.OriginX(), 5);
    EXPECT_EQ(r.OriginY(), 10);
    EXPECT_EQ(r.OriginZ(), 20);
    EXPECT_EQ(r.ScaleFactX(), 100);
    EXPECT_EQ(r.ScaleFactY(), 50);
    EXPECT_EQ(r.ScaleFactZ(), 25);
    ExpectEntries(r, {{-500, -500, -500, 0x60}, {500, 500, 500, 0x60}});
    r.SetIsoMetric(true);  // runs MakeVisible
    // The smallest of the three scales, 25 from z, now serves for x and y as well, which keeps
    // proportions: (0 - 5) x 25 = -125.
    EXPECT_EQ(r.ScaleFactX(), 25);
    ExpectEntries(r, {{-125, -250, -500, 0x60}, {125, 250, 500, 0x60}});

    // Fixed origin and scales: (10 - 0) x 3 = 30, (20 - 10) x 3 = 30, (40 - (-2)) x 3 = 126.
    r.SetIsoMetric(false);
    r.SetAutoOrigin(false);
    r.SetOrigins(0, 10, -2);
    // The fixed values are set before AutoScale goes off. The entries are then checked without a
    // call to MakeVisible: y gives (20 - 10) x 4 = 40 and z gives (40 + 2) x 5 = 210.
    r.SetScaleFactors(3, 4, 5);
    r.SetAutoScale(false);
    ExpectEntries(r, {{0, -40, 10, 0x60}, {30, 40, 210, 0x60}});
    r.SetIsoMetric(true);  // all take ScaleFactX
    ExpectEntries(r, {{0, -30, 6, 0x60}, {30, 30, 126, 0x60}});
    // The factor itself is replaced: the 5 set for z above no longer reads back.
    EXPECT_EQ(r.ScaleFactZ(), 3);
}

TEST(Rot3DMakeVisible, LineGivesMoveAndLineEntries)
{
    TProbe r(nullptr);
    r.SetDataColor(0x123456);
    r.Line(0, 0, 0, 2, 2, 2);
    r.MakeVisible();
    EXPECT_EQ(r.OriginY(), 1);
    EXPECT_EQ(r.ScaleFactX(), 500);
    // A line takes two entries, a move to its first end and a line to its second. The colour is
    // not a standard one, so it gets slot 16, the first extra slot.
    ExpectEntries(r, {{-500, -500, -500, 0x20 | 16}, {500, 500, 500, 0x40 | 16}});
    EXPECT_EQ(r.Palette(16), TColor(0x123456));
    // Both entries point back to the same item, which lets a screen search find the line from
    // either end.
    EXPECT_EQ(r.RenderList().Item[0], r.RenderList().Item[1]);
}

TEST(Rot3DMakeVisible, ColourIndices)
{
    TProbe r(nullptr);
    // Seventeen different colours for sixteen extra slots, 16 to 31, so the last one finds the
    // table full.
    for (int i = 0; i < 17; ++i) {
        r.SetDataColor(0x010101 * (i + 1));
        r.Moveto(i, 0, 0);
    }
    r.SetDataColor(0x0000FF);  // standard red, slot 9
    r.Drawto(1, 1, 1);
    // The third grey of the loop got slot 18 and must be found there again, even though no slot is
    // free.
    r.SetDataColor(0x010101 * 3);  // an extra colour seen before
    r.MarkAt(2, 2, 2, 0);
    r.MakeVisible();
    const std::vector<TEntry> e = Entries(r);
    ASSERT_EQ(e.size(), 19u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(e[i].Code, 0x20 | (16 + i)) << i;
        EXPECT_EQ(r.Palette(16 + i), TColor(0x010101 * (i + 1))) << i;
    }
    EXPECT_EQ(e[16].Code, 0x20 | 31);  // the seventeenth is drawn in the sixteenth's colour
    EXPECT_EQ(r.Palette(31), TColor(0x101010));
    EXPECT_EQ(e[17].Code, 0x40 | 9);
    EXPECT_EQ(e[18].Code, 0x60 | 18);
}

TEST(Rot3DMakeVisible, EmptyListKeepsThePictureAndRemovalForgetsItems)
{
    TProbe r(nullptr);
    r.MarkAt(0, 0, 0, 1);
    r.MarkAt(1, 1, 1, 1);
    r.MakeVisible();
    const std::vector<R::TDrawCan*> items = Items(r);
    // Removal clears the item pointer of the entry but does not shift the others: entry 1 still
    // belongs to the second mark. A search thus cannot return a removed item.
    r.RemoveFirstItem();
    EXPECT_EQ(r.RenderList().Item[0], nullptr);
    EXPECT_EQ(r.RenderList().Item[1], items[1]);
    r.RemoveLastItem();
    EXPECT_EQ(r.RenderList().Item[1], nullptr);
    // The two removals emptied the list, so a mark is added to give Clear something to remove.
    r.MarkAt(0, 0, 0, 1);
    r.Clear();
    r.Paints = 0;
    r.MakeVisible();
    // With no items MakeVisible returns without painting, so the last picture stays on the screen
    // although the render list is empty.
    EXPECT_EQ(r.Paints, 0);
    EXPECT_EQ(r.RenderList().Count, 0);
}

}  // namespace
}  // namespace orv
