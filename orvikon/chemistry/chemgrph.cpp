/*
 * Draws a table of atoms and bonds as a two-dimensional picture inside a control, and answers what
 * lies near the mouse. A fitting step turns the extents of the structure into one scale and two
 * offsets; the drawing pass maps atoms to pixels with them, draws the bonds first and the labels
 * over them. The pass also stores its scale and offsets, and the mouse handler inverts them, so
 * picking follows whatever was drawn last. Ring search, chain search and the layout optimizer work
 * in structure coordinates and never look at pixels. Changes to the properties and to the
 * structure lead back to a repaint.
 */
#include "orvikon/chemistry/chemgrph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "orvikon/chemistry/cdata.h"
#include "orvikon/foundation/framepaint.h"
#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/univconst.h"
#include "orvikon/rtl/random.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// An atom's DispInfo packs its colour into bits 0 to 25 and its label attributes into bits 28 to
// 30. Bits 26, 27 and 31 belong to neither mask.
constexpr uint32_t ColorBits = 0x3FFFFFFu;
constexpr uint32_t AttribBits = 0x70000000u;
// These are values after the shift down by 28, not masks for DispInfo itself; they add up, so 5 is
// bold and italic.
constexpr uint32_t AttrBold = 1, AttrInverse = 2, AttrItalic = 4;
constexpr uint8_t Carbon = 6;

// Label margin of Paint's fitting, on each side.
constexpr int32_t FitMargin = 8;
// A label is left out with clipping unless its atom lies this far inside the rectangle.
constexpr int32_t ClipLabelMargin = 40;
// Bond ends are pushed this far inside the clip rectangle.
constexpr int32_t ClipBondMargin = 4;

// Hydrogen and charge suffixes by key = 10 x charge + bond-order sum.
struct TSuffixRow {
    // A nitrogen of charge 1 with three single bonds has key 10 + 3 = 13 and gets "H+"; an oxygen
    // of charge -1 with one single bond has -10 + 1 = -9 and gets "-".
    int32_t Key;
    const char* NitrogenLike;  // N, P
    const char* OxygenLike;    // O, S
};
constexpr TSuffixRow SuffixTable[] = {
    {-9, "H-", "-"},
    {-8, "-", "-"},
    {-7, "-", ""},
    {0, "H3", ""},
    {1, "H2", "H"},
    {2, "H", ""},
    {3, "", ""},
    {10, "H4+", ""},
    {11, "H3+", "H2+"},
    {12, "H2+", "H+"},
    {13, "H+", ""},
    {14, "+", ""},
};

// A key without a row gives nullptr, which ConstructElemSymb turns into a label with no suffix.
const TSuffixRow* SuffixRow(int32_t Key)
{
    for (const TSuffixRow& r : SuffixTable)
        if (r.Key == Key) return &r;
    return nullptr;
}

// The label font size of a fitting: a fifth of the mean bond's pixel length plus 4, in 8..20.
int32_t LabelFontSize(double MeanBond, double Scale)
{
    // A mean bond of 1.5 at scale 40 is 60 pixels long and gives 12 + 4 = 16. At 100 pixels the
    // sum 24 is cut to 20, and a mean bond of 0 gives 4, raised to 8.
    return static_cast<int32_t>(std::clamp<int64_t>(Round(MeanBond / 5.0 * Scale) + 4, 8, 20));
}

// A pixel is coordinate * Scale + Offset on either axis. MeanBond is in structure units and is
// carried along only for the font size.
struct TFit {
    double Scale, OffsetX, OffsetY, MeanBond;
};

// Fits the extents of Tab into a box of the given size whose centre is (CentreX, CentreY).
TFit FitStructure(const TCTab& Tab, double Width, double Height, int64_t CentreX, int64_t CentreY, int32_t MaxBond)
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0, meanX = 0, meanY = 0;
    const double b = Tab.CalcMolExtents(minX, minY, maxX, maxY, meanX, meanY);
    const double cx = (minX + maxX) / 2.0, cy = (minY + maxY) / 2.0;
    // A flat extent, as with a single atom or a straight row, would divide by zero; the box side
    // then stands in as the scale of that axis.
    const double sx = maxX == minX ? Width : Width / (maxX - minX);
    const double sy = maxY == minY ? Height : Height / (maxY - minY);
    // One scale serves both axes, so the smaller one wins and angles are kept.
    double s = std::min(sx, sy);
    // The cap keeps small structures from being blown up: with a mean bond of 1.5 and MaxBond 30
    // the scale is at most 20. A MaxBond of 0 or less means no cap.
    if (MaxBond > 0) {
        const double t = b > 0 ? MaxBond / b : MaxBond;
        if (t < s) s = t;
    }
    // The offsets bring the middle of the extents to the middle of the box: scale 20, middle 3 and
    // CentreX 150 give the offset 90, and 3 * 20 + 90 is 150 again.
    return {s, static_cast<double>(CentreX) - s * cx, static_cast<double>(CentreY) - s * cy, b};
}

// Puts back the five canvas settings a drawing pass changes: pen colour and mode, brush
// colour and style, font colour. Pen width and style and the font's style are left as the
// pass leaves them.
class TPassSettingsGuard {
public:
    // Holds only a reference, so the canvas must outlive the guard. DrawMolRaw creates it before
    // its first change, and the destructor puts the settings back on any way out, an exception
    // included.
    explicit TPassSettingsGuard(TCanvas& Canvas)
        : canvas_(Canvas), penColor_(Canvas.Pen().Color()), penMode_(Canvas.Pen().Mode()),
          brushColor_(Canvas.Brush().Color()), brushStyle_(Canvas.Brush().Style()), fontColor_(Canvas.Font().Color())
    {
    }
    // A copy would restore the same settings a second time, at some later moment.
    TPassSettingsGuard(const TPassSettingsGuard&) = delete;
    TPassSettingsGuard& operator=(const TPassSettingsGuard&) = delete;
    ~TPassSettingsGuard()
    {
        canvas_.Pen().SetColor(penColor_);
        canvas_.Pen().SetMode(penMode_);
        canvas_.Brush().SetColor(brushColor_);
        canvas_.Brush().SetStyle(brushStyle_);
        canvas_.Font().SetColor(fontColor_);
    }

private:
    TCanvas& canvas_;
    TColor penColor_;
    TPenMode penMode_;
    TColor brushColor_;
    TBrushStyle brushStyle_;
    TColor fontColor_;
};

// Equal values give -1. ClipBondToLabels does not use the sign of an axis on which the ends agree,
// as long as the two points differ.
int32_t Toward(int32_t From, int32_t To)
{
    return To > From ? 1 : -1;
}

int32_t RoundPixel(double V)
{
    return ClampPixel(Round(V));
}

}  // namespace

TCustomChemGraph::TCustomChemGraph(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TGraphicControl(AOwner, WidgetSet), structure_(std::make_unique<TCTab>())
{
    // No picture while the control is being built.
    suppressPaint_ = true;
    // Size and font are set while suppressPaint_ holds, so a repaint they cause draws nothing.
    SetBounds(Left(), Top(), 300, 200);
    Canvas().Font().SetName("Courier New");
    Canvas().Font().SetSize(14);
    Canvas().Font().SetStyle({});
    // The lambda captures this control, which owns the table through structure_; any change the
    // table reports ends in a repaint.
    structure_->OnChange = [this](TObject* Sender) { StructureHasChanged(Sender); };
    // Assigned directly, because SetSuppressPaint(false) would repaint from within the
    // constructor.
    suppressPaint_ = false;
}

TCustomChemGraph::~TCustomChemGraph() = default;

// The description is built once, on the first call, and shared by all instances. It registers the
// name TChemGraph, which differs from the C++ class name.
const TClassInfo& TCustomChemGraph::StaticClassInfo()
{
    using C = TCustomChemGraph;
    // None of the control's own properties has a declared default: all are stored. A hint
    // flag taken from the parent is not, since reading it back would cut it loose.
    // clang-format off
    static const TClassInfo info(TClassBuilder<C>("TChemGraph", TGraphicControl::StaticClassInfo())
        .Color("ColorBkg", &C::ColorBkg, &C::SetColorBkg)
        .Property("ColorScheme", &C::ColorScheme, &C::SetColorScheme, TColorSchemeNames)
        .Color("ColorStructure", &C::ColorStructure, &C::SetColorStructure)
        .Property("DisplayMode", &C::DisplayMode, &C::SetDisplayMode, TCGDispModeNames)
        .Property("FrameStyle", &C::FrameStyle, &C::SetFrameStyle, TFrameStyleNames)
        .Property("MaxBondLeng", &C::MaxBondLeng, &C::SetMaxBondLeng)
        .Property("Align", &C::Align, &C::SetAlign, TAlignNames).Default(alNone)
        .Property("Font", &C::Font, nullptr)
        .Property("ParentFont", &C::ParentFont, &C::SetParentFont).Default(true)
        .Property("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint).Default(true)
        .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
        .Property("ShowHint", &C::ShowHint, &C::SetShowHint).Stored([](const C& c) { return !c.ParentShowHint(); })
        .Property("Visible", &C::Visible, &C::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<C>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<C>(&TControl::OnDblClick))
        .Event("OnMouseDown", InheritedEvent<C>(&TControl::OnMouseDown))
        .Event("OnMouseMove", InheritedEvent<C>(&TControl::OnMouseMove))
        .Event("OnMouseUp", InheritedEvent<C>(&TControl::OnMouseUp))
        .Event("OnMoveOverStruct", &C::OnMoveOverStruct));
    // clang-format on
    return info;
}

// ---- Properties ---------------------------------------------------------------------------

void TCustomChemGraph::SetColorBkg(TColor Value)
{
    // The setters return early on an unchanged value, so assigning the same value again costs no
    // repaint.
    if (colorBkg_ == Value) return;
    colorBkg_ = Value;
    Repaint();
}

void TCustomChemGraph::SetColorScheme(TColorScheme Value)
{
    // The scheme and its two derived frame colours are stored together, and the result of
    // StoreColorScheme decides about the repaint.
    if (StoreColorScheme(WidgetSet(), Value, colorScheme_, colorShadow_, colorHighlight_)) Repaint();
}

void TCustomChemGraph::SetColorStructure(TColor Value)
{
    if (colorStructure_ == Value) return;
    colorStructure_ = Value;
    Repaint();
}

void TCustomChemGraph::SetDisplayMode(TCGDispMode Value)
{
    if (displayMode_ == Value) return;
    displayMode_ = Value;
    Repaint();
}

void TCustomChemGraph::SetFrameStyle(TFrameStyle Value)
{
    if (frameStyle_ == Value) return;
    frameStyle_ = Value;
    Repaint();
}

void TCustomChemGraph::SetMaxBondLeng(int32_t Value)
{
    if (maxBondLeng_ == Value) return;
    maxBondLeng_ = Value;
    Repaint();
}

void TCustomChemGraph::SetSuppressPaint(bool Value)
{
    if (suppressPaint_ == Value) return;
    suppressPaint_ = Value;
    // Switching suppression off repaints at once to catch up with changes made meanwhile;
    // switching it on leaves the picture on the screen as it is.
    if (!Value) Repaint();
}

void TCustomChemGraph::SetDrawAsIs(bool Value)
{
    if (drawAsIs_ == Value) return;
    drawAsIs_ = Value;
    Repaint();
}

TColor TCustomChemGraph::AtColor(int32_t Atom) const
{
    if (Atom < 1 || Atom > structure_->NAtoms()) return 0;
    // The bits are returned without a look at DispInfoNoColor, so the label may be drawn in
    // colorStructure_ instead. The 0 for a wrong index is also a valid colour, black.
    return static_cast<TColor>(structure_->GetAtomEntries(Atom).DispInfo & ColorBits);
}

void TCustomChemGraph::SetAtColor(int32_t Atom, TColor Value)
{
    if (Atom < 1 || Atom > structure_->NAtoms()) return;
    // The entry is changed in a local copy and written back whole. The two masked halves share no
    // bits, so the addition works like an OR; bits 26, 27 and 31 come out as 0.
    CTElem e = structure_->GetAtomEntries(Atom);
    // Only 26 bits are kept: a system colour becomes a plain one.
    e.DispInfo = (e.DispInfo & AttribBits) + (static_cast<uint32_t>(Value) & ColorBits);
    structure_->SetAtomEntries(Atom, e);
    Repaint();
}

uint8_t TCustomChemGraph::VisAttrib(int32_t Atom) const
{
    if (Atom < 1 || Atom > structure_->NAtoms()) return 0;
    // The result is 0 to 7: a DispInfo of 0x50000000 gives 5, bold and italic.
    return static_cast<uint8_t>((structure_->GetAtomEntries(Atom).DispInfo >> 28) & 7u);
}

void TCustomChemGraph::SetVisAttrib(int32_t Atom, uint8_t Value)
{
    if (Atom < 1 || Atom > structure_->NAtoms()) return;
    CTElem e = structure_->GetAtomEntries(Atom);
    // Bits 28 to 30 are cleared before the new ones go in, and the colour and the remaining bits
    // stay. Only the low three bits of Value count, so 9 is stored as 1.
    e.DispInfo = (e.DispInfo & 0x8FFFFFFFu) | ((Value & 7u) << 28);
    structure_->SetAtomEntries(Atom, e);
    Repaint();
}

void TCustomChemGraph::StructureHasChanged(TObject* Sender)
{
    (void)Sender;
    Repaint();
}

// ---- The picture --------------------------------------------------------------------------

void TCustomChemGraph::Paint()
{
    if (suppressPaint_) return;
    // A hidden control is still drawn while it is being designed, so that it can be seen and
    // selected there.
    if (!Visible() && !ComponentState().Contains(csDesigning)) return;

    TCanvas& canvas = Canvas();
    // Resets the control's own canvas too, since ShowMoleculeInABox leaves its font name and size
    // on it.
    canvas.SetFont(*Font());
    const int32_t w = TControl::PictureSide(Width()), h = TControl::PictureSide(Height());
    // The picture is composed off screen and copied over in one step at the end, so erasing and
    // redrawing do not flicker.
    std::unique_ptr<TBitmap> picture = WidgetSet().NewBitmap();
    picture->SetSize(w, h);
    TCanvas& c = picture->Canvas();
    c.SetFont(*Font());
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(colorBkg_);
    // The rectangle is outlined with the pen, so the pen takes the background colour as well and
    // no border shows.
    c.Pen().SetColor(colorBkg_);
    c.Rectangle(0, 0, w, h);
    c.Font().SetColor(colorStructure_);
    // The display has no frame colour of its own: fsSimple uses the shadow colour.
    ConstructFrame(c, w, h, frameStyle_, colorShadow_, colorShadow_, colorHighlight_);

    // No drawing pass runs for an empty structure, so the stored scale and offsets keep their
    // previous values.
    if (structure_->NAtoms() == 0) {
        const std::string msg = "no structure loaded";
        c.TextOut((w - c.TextWidth(msg)) / 2 + 2, (h - c.TextHeight(msg)) / 2, msg);
    } else if (drawAsIs_) {
        // Scale 1 and offsets 0 take the structure's coordinates as pixels, and the labels keep
        // the size of the control's font.
        DrawMolRaw(displayMode_, 1.0, 0.0, 0.0, false, c);
    } else {
        // A picture of 300 by 200 leaves a box of 284 by 184 around the centre (150, 100), with
        // room for labels of atoms at the edge.
        const TFit fit = FitStructure(*structure_, w - 2 * FitMargin, h - 2 * FitMargin, w / 2, h / 2, maxBondLeng_);
        // Must come before the pass: DrawConnections derives the gaps around labels from this
        // size, and DispElemSymb measures its text in it.
        c.Font().SetSize(LabelFontSize(fit.MeanBond, fit.Scale));
        DrawMolRaw(displayMode_, fit.Scale, fit.OffsetX, fit.OffsetY, false, c);
    }
    canvas.Draw(0, 0, *picture);
}

// Draws straight onto the control's canvas, over what is there, without a background, a margin or
// a look at suppressPaint_. The font name and size stay changed afterwards, and mouse positions
// are then read with this fitting until the next pass.
void TCustomChemGraph::ShowMoleculeInABox(TCGDispMode DispMode, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                          int32_t MaxBond)
{
    // The sums in 64 bits: a box near the ends of the range has its centre too.
    const TFit fit = FitStructure(*structure_,
                                  static_cast<double>(X2) - X1,
                                  static_cast<double>(Y2) - Y1,
                                  (int64_t{X1} + X2) / 2,
                                  (int64_t{Y1} + Y2) / 2,
                                  MaxBond);
    TCanvas& canvas = Canvas();
    canvas.Font().SetName("Courier New");
    canvas.Font().SetSize(LabelFontSize(fit.MeanBond, fit.Scale));
    DrawMolRaw(DispMode, fit.Scale, fit.OffsetX, fit.OffsetY, false, canvas);
}

// ---- The drawing pass ---------------------------------------------------------------------

TPoint TCustomChemGraph::PixelOf(int32_t Atom, double Scale, double OffsetX, double OffsetY) const
{
    // With scale 20 and offset 90 the coordinate 2.5 becomes pixel 140. Bond ends and label
    // centres both come from here, so they agree to the pixel. The y axis is not flipped: with a
    // positive scale a larger y lies lower.
    return {RoundPixel(structure_->GetCoords(Atom, 1) * Scale + OffsetX),
            RoundPixel(structure_->GetCoords(Atom, 2) * Scale + OffsetY)};
}

void TCustomChemGraph::DrawMolRaw(TCGDispMode DispMode, double Scale, double OffsetX, double OffsetY, bool Clip,
                                  TCanvas& Canvas)
{
    // Kept for WMMouseMove, which turns mouse pixels back into structure coordinates with these
    // three values.
    drawScale_ = Scale;
    drawOffsetX_ = OffsetX;
    drawOffsetY_ = OffsetY;
    const TPassSettingsGuard keep(Canvas);
    Canvas.Pen().SetColor(colorStructure_);
    Canvas.Pen().SetMode(pmCopy);
    Canvas.Brush().SetStyle(bsClear);
    Canvas.Font().SetColor(colorStructure_);

    const int32_t n = structure_->NAtoms();
    // Atoms that need a label even in the barest mode: without bonds there would be nothing to
    // see, and a charge cannot be read from the lines.
    auto plain = [&](int32_t i) { return structure_->GetNBonds(i) == 0 || structure_->GetCharge(i) != 0; };
    for (int32_t i = 1; i <= n; ++i) {
        TCGDispMode bondMode = DispMode;
        if (DispMode == dmSkeleton && plain(i)) bondMode = dmHeteroOnly;
        DrawConnections(i, true, bondMode, Scale, OffsetX, OffsetY, Clip, Canvas);
    }
    // Runs after all bonds are drawn, so that no later line crosses a label.
    for (int32_t i = 1; i <= n; ++i) {
        bool labelled = false;
        switch (DispMode) {
        case dmSkeleton:
            labelled = plain(i);
            break;
        case dmHeteroOnly:
            // Carbons stay unlabelled unless they have no bonds or carry a charge; a lone carbon
            // would otherwise be invisible.
            labelled = structure_->GetAtNum(i) != Carbon || plain(i);
            break;
        default:
            labelled = true;
            break;
        }
        // Whether to label is settled here, so symbols go out as dmAllAtoms; DispElemSymb would
        // draw nothing when given dmSkeleton.
        if (labelled)
            DispElemSymb(i, DispMode == dmNumbers ? dmNumbers : dmAllAtoms, Scale, OffsetX, OffsetY, Clip, Canvas);
    }
}

int32_t TCustomChemGraph::LabelLength(int32_t Atom, TCGDispMode DispMode) const
{
    // Only the length of the text matters here: DrawBondLines turns it into the width of the gap.
    // A result of 0 lets the bond run right to the atom's position.
    std::string text;
    switch (DispMode) {
    case dmSkeleton:
        return structure_->GetCharge(Atom) != 0 ? ConstructElemSymb(Atom, text) : 0;
    case dmHeteroOnly:
        return structure_->GetAtNum(Atom) != Carbon || structure_->GetCharge(Atom) != 0 ? ConstructElemSymb(Atom, text)
                                                                                        : 0;
    case dmAllAtoms:
        return ConstructElemSymb(Atom, text);
    case dmNumbers:
        return Atom <= 9 ? 1 : 2;
    }
    return 0;
}

void TCustomChemGraph::DrawConnections(int32_t Atom, bool LowerFirst, TCGDispMode DispMode, double Scale,
                                       double OffsetX, double OffsetY, bool Clip, TCanvas& Canvas)
{
    // Half the label height and the half width per character, both estimated from the font size:
    // size 14 gives 8.
    const int32_t hs = Canvas.Font().Size() / 2 + 1;
    for (int32_t s = 1; s <= MaxConn; ++s) {
        const int32_t nb = structure_->GetConnTo(Atom, s);
        // An empty slot is skipped instead of ending the loop, so gaps between the connections do
        // no harm.
        if (nb == 0) continue;
        // A bond is listed at both of its atoms. Taking it only from the lower number draws it
        // once when DrawMolRaw visits all atoms; with LowerFirst false, all bonds of Atom are
        // drawn.
        if (LowerFirst && Atom >= nb) continue;
        DrawBondLines(PixelOf(Atom, Scale, OffsetX, OffsetY),
                      PixelOf(nb, Scale, OffsetX, OffsetY),
                      structure_->GetTypConn(Atom, s),
                      LabelLength(Atom, DispMode),
                      LabelLength(nb, DispMode),
                      Clip,
                      Canvas,
                      hs);
    }
}

// Shortens a bond so that its ends lie on the edges of the label boxes. W and H are half the width
// and half the height of the box around each end; zeros leave that end in place.
void ClipBondToLabels(TPoint& P1, TPoint& P2, int32_t W1, int32_t H1, int32_t W2, int32_t H2)
{
    // Every move goes toward the other end as the ends lay before any move.
    const int32_t sx = Toward(P1.X, P2.X), sy = Toward(P1.Y, P2.Y);
    // Vertical and horizontal bonds are handled apart, since one of the two slopes below would
    // divide by zero.
    if (P1.X == P2.X) {
        P1.Y += sy * H1;
        P2.Y -= sy * H2;
        return;
    }
    if (P1.Y == P2.Y) {
        P1.X += sx * W1;
        P2.X -= sx * W2;
        return;
    }
    if (W1 == 0 && H1 == 0 && W2 == 0 && H2 == 0) return;
    // Compares |dy| / |dx| with H / W by cross-multiplying, in 64 bits against overflow. From (0,
    // 0) to (30, 40) with a box of 8 by 8, 240 < 320 is steep; to (40, 10), 320 < 80 is not.
    auto steep = [&](int32_t W, int32_t H) {
        return std::abs(int64_t{P2.X - P1.X} * H) < std::abs(int64_t{P2.Y - P1.Y} * W);
    };
    // End P1 leaves its box through the top or bottom when the bond is steeper than the box.
    if (steep(W1, H1)) {
        // For the bond to (30, 40) the slope is 0.75, so the end moves to y = 8 and x = 6. The new
        // y is held apart because the formula for X still needs the old one.
        const double slope = double(P2.X - P1.X) / double(P2.Y - P1.Y);
        const int32_t y = P1.Y + sy * H1;
        P1.X = RoundPixel(P1.X + (y - P1.Y) * slope);
        P1.Y = y;
    } else {
        // For the bond to (40, 10) the slope is 0.25, so the end moves to x = 8 and y = 2.
        const double slope = double(P2.Y - P1.Y) / double(P2.X - P1.X);
        const int32_t x = P1.X + sx * W1;
        P1.Y = RoundPixel(P1.Y + (x - P1.X) * slope);
        P1.X = x;
    }
    // The lambda sees P1 where it now lies, so the second end is judged and moved along the
    // shortened bond.
    if (steep(W2, H2)) {
        // The first move may have brought P1 level with P2; P2 then stays, as the slope would
        // divide by zero.
        if (P2.Y == P1.Y) return;
        const double slope = double(P2.X - P1.X) / double(P2.Y - P1.Y);
        const int32_t y = P2.Y - sy * H2;
        P2.X = RoundPixel(P2.X + (y - P2.Y) * slope);
        P2.Y = y;
    } else {
        // The same precaution for the other axis, when P1 has reached the column of P2.
        if (P2.X == P1.X) return;
        const double slope = double(P2.Y - P1.Y) / double(P2.X - P1.X);
        const int32_t x = P2.X - sx * W2;
        P2.Y = RoundPixel(P2.Y + (x - P2.X) * slope);
        P2.X = x;
    }
}

void TCustomChemGraph::DrawBondLines(TPoint P1, TPoint P2, uint8_t Type, int32_t LA, int32_t LB, bool Clip,
                                     TCanvas& Canvas, int32_t HalfSize) const
{
    // Coinciding ends have no direction to move in. A label of three characters at HalfSize 8
    // gives a box with half width 24 and half height 8; without a label both are 0.
    if (P1 != P2) ClipBondToLabels(P1, P2, HalfSize * LA, LA > 0 ? HalfSize : 0, HalfSize * LB, LB > 0 ? HalfSize : 0);
    if (Clip) {
        // Each coordinate on its own, not along the line.
        for (TPoint* p : {&P1, &P2}) {
            // Right and bottom are applied before left and top, so in a rectangle less than 8
            // pixels wide or high the left or top limit wins.
            if (p->X >= clipBoundary_[diRight] - ClipBondMargin) p->X = clipBoundary_[diRight] - ClipBondMargin;
            if (p->Y >= clipBoundary_[diBottom] - ClipBondMargin) p->Y = clipBoundary_[diBottom] - ClipBondMargin;
            if (p->X <= clipBoundary_[diLeft] + ClipBondMargin) p->X = clipBoundary_[diLeft] + ClipBondMargin;
            if (p->Y <= clipBoundary_[diTop] + ClipBondMargin) p->Y = clipBoundary_[diTop] + ClipBondMargin;
        }
    }
    auto line = [&Canvas](TPoint A, TPoint B) {
        Canvas.MoveTo(A.X, A.Y);
        Canvas.LineTo(B.X, B.Y);
    };
    const float dx = static_cast<float>(P2.X - P1.X), dy = static_cast<float>(P2.Y - P1.Y);
    const float len = std::sqrt(dx * dx + dy * dy);
    // The bond's normal of the given length, each component rounded.
    auto normal = [&](float Length) {
        // A bond of no length has no normal; the zero offset avoids the division, and its parallel
        // lines fall together.
        if (len == 0.0f) return TPoint{0, 0};
        return TPoint{static_cast<int32_t>(Round(Length * dy / len)), static_cast<int32_t>(Round(-Length * dx / len))};
    };
    switch (Type) {
    case 1:
        line(P1, P2);
        break;
    case 2: {
        // The rounding makes the gap depend on direction: a level bond gets 1.65 rounded to 2
        // pixels on each side, a diagonal one 1.17 rounded to 1 on both axes.
        const TPoint o = normal(1.65f);
        line({P1.X + o.X, P1.Y + o.Y}, {P2.X + o.X, P2.Y + o.Y});
        line({P1.X - o.X, P1.Y - o.Y}, {P2.X - o.X, P2.Y - o.Y});
        break;
    }
    case 3: {
        // The centre line stays on the atoms, and a level or upright bond has its outer lines
        // exactly 3 pixels away.
        const TPoint o = normal(3.0f);
        line(P1, P2);
        line({P1.X + o.X, P1.Y + o.Y}, {P2.X + o.X, P2.Y + o.Y});
        line({P1.X - o.X, P1.Y - o.Y}, {P2.X - o.X, P2.Y - o.Y});
        break;
    }
    case 4:
        // The width is set first because plain Windows pens show dashes only at width 1. The style
        // goes back to solid at once, since TPassSettingsGuard does not restore it and the
        // following bonds would be dashed.
        Canvas.Pen().SetWidth(1);
        Canvas.Pen().SetStyle(psDash);
        line(P1, P2);
        Canvas.Pen().SetStyle(psSolid);
        Canvas.Pen().SetWidth(1);
        break;
    // Other bond types draw no line, though they still count in the label's key.
    default:
        break;
    }
}

int32_t TCustomChemGraph::ConstructElemSymb(int32_t Atom, std::string& Text) const
{
    const int32_t z = structure_->GetAtNum(Atom);
    const int32_t charge = structure_->GetCharge(Atom);
    // A neutral nitrogen with two single bonds reaches key 2, finds "H" and becomes "NH", length
    // 2. Bond types are added as plain numbers, so a bond of type 4 adds 4.
    int32_t key = 10 * charge;
    for (int32_t s = 1; s <= structure_->GetNBonds(Atom); ++s)
        key += structure_->GetTypConn(Atom, s);
    std::string suffix;
    const bool nitrogenLike = z == 7 || z == 15, oxygenLike = z == 8 || z == 16;
    // Hydrogens are written only for these four elements, where charge and hydrogens come together
    // from the table; other elements show at most their charge.
    if (nitrogenLike || oxygenLike) {
        if (const TSuffixRow* r = SuffixRow(key)) suffix = nitrogenLike ? r->NitrogenLike : r->OxygenLike;
    } else if (charge != 0) {
        // Real charges: "+", "-", then "2+", "3-" and so on.
        if (charge < -1 || charge > 1) suffix = std::to_string(std::abs(charge));
        suffix += charge > 0 ? "+" : "-";
    }
    // An atomic number outside 1 to 103 has no symbol and leaves just the suffix, which may be
    // empty.
    Text = (z >= 1 && z <= 103 ? CElemSymb(z) : std::string()) + suffix;
    return static_cast<int32_t>(Text.size());
}

void TCustomChemGraph::DispElemSymb(int32_t Atom, TCGDispMode DispMode, double Scale, double OffsetX, double OffsetY,
                                    bool Clip, TCanvas& Canvas)
{
    const TPoint p = PixelOf(Atom, Scale, OffsetX, OffsetY);
    // Both comparisons are strict, so an atom exactly 40 pixels from an edge loses its label too.
    // Its bonds are still drawn, pulled inside by DrawBondLines.
    if (Clip && !(clipBoundary_[diLeft] + ClipLabelMargin < p.X && p.X < clipBoundary_[diRight] - ClipLabelMargin &&
                  clipBoundary_[diTop] + ClipLabelMargin < p.Y && p.Y < clipBoundary_[diBottom] - ClipLabelMargin))
        return;
    std::string text;
    if (DispMode == dmNumbers)
        text = std::to_string(Atom);
    else
        ConstructElemSymb(Atom, text);
    // Measured in the font as the previous label left it.
    const int32_t hh = Canvas.TextHeight(text) / 2, hw = Canvas.TextWidth(text) / 2;
    const uint32_t info = structure_->GetAtomEntries(Atom).DispInfo;
    const uint32_t attrib = (info >> 28) & 7u;
    // With the DispInfoNoColor flag set the stored colour is ignored and the atom follows
    // colorStructure_.
    const TColor color = (info & DispInfoNoColor) == 0 ? static_cast<TColor>(info & ColorBits) : colorStructure_;
    Canvas.Font().SetColor(color);
    // Built afresh for each label, so bold or italic does not carry over to the next atom.
    TFontStyles style = (attrib & AttrBold) != 0 ? TFontStyles{fsBold} : TFontStyles{};
    if ((attrib & AttrItalic) != 0) style = style + TFontStyles{fsItalic};
    Canvas.Font().SetStyle(style);
    // An inverse label swaps the colours: the solid brush fills the text's background with the
    // atom's colour, and the letters take the background colour of the control.
    if ((attrib & AttrInverse) != 0) {
        Canvas.Brush().SetColor(color);
        Canvas.Font().SetColor(colorBkg_);
        Canvas.Brush().SetStyle(bsSolid);
    } else {
        // Undoes the solid brush of an inverse label before this one; otherwise a filled box would
        // cover the bonds here.
        Canvas.Brush().SetStyle(bsClear);
    }
    const bool drawn = (DispMode == dmHeteroOnly && structure_->GetAtNum(Atom) != Carbon) || DispMode == dmAllAtoms ||
                       DispMode == dmNumbers;
    // Subtracting the half sizes centres the text on the atom's pixel.
    if (drawn) Canvas.TextOut(p.X - hw, p.Y - hh, text);
}

// ---- Picking and layout -------------------------------------------------------------------

void TCustomChemGraph::WMMouseMove(TWMMouseMove& Message)
{
    // A scale of 0 leaves no structure coordinate: report atom 0 at the origin.
    double x = 0.0, y = 0.0;
    int32_t atom = 0;
    // Stays the reported distance when the scale is 0, so a handler can tell that no atom was
    // found.
    double dist = static_cast<double>(MaxDouble);
    if (drawScale_ != 0.0) {
        // The inverse of PixelOf: pixel 140 with offset 90 and scale 20 gives 2.5.
        x = (Message.XPos - drawOffsetX_) / drawScale_;
        y = (Message.YPos - drawOffsetY_) / drawScale_;
        structure_->FindClosestAtom(x, y, 0.0, atom, dist);
    }
    MoveOverStruct(atom, dist, KeysToShiftState(Message.Keys), x, y);
}

void TCustomChemGraph::MoveOverStruct(int32_t ClosestAtom, double Dist, TShiftState Shift, double rMousePosX,
                                      double rMousePosY)
{
    if (OnMoveOverStruct) OnMoveOverStruct(this, ClosestAtom, Dist, Shift, rMousePosX, rMousePosY);
}

// Takes the cursor in structure coordinates, as MoveOverStruct reports them, not in pixels. A
// Ring.Size of 0 means that no ring was found.
void TCustomChemGraph::FindRingNextToCursor(float X, float Y, RingType& Ring)
{
    constexpr int32_t Nearest = 6;
    constexpr double Far = 2.0e9;
    std::array<double, Nearest> dist;
    std::array<int32_t, Nearest> atoms{};
    // Places not yet filled hold this large distance in dist and atom 0 in atoms, which the
    // collecting loop skips.
    dist.fill(Far);
    for (int32_t i = 1; i <= structure_->NAtoms(); ++i) {
        const double dx = double{structure_->GetCoords(i, 1)} - X, dy = double{structure_->GetCoords(i, 2)} - Y;
        // The squared distance gives the same order as the distance and saves the root.
        const double d = dx * dx + dy * dy;
        // The distance goes into the sorted list and its 1-based place comes back; putting the
        // atom number at the same place keeps the two arrays parallel.
        const int32_t pos = SortIntoArray(dist.data(), Nearest, dnum, &d, true, true);
        // A rejected distance gives place 0, where nothing may be inserted.
        if (pos >= 1) InsertIntoArray(atoms.data(), Nearest, lnum, &i, pos);
    }
    RingListType rings;
    const int32_t found = structure_->FindShortestRings(static_cast<uint16_t>(atoms[0]), rings);
    // The nearest atom decides: if it lies in no ring the answer is none, even when another of the
    // six atoms does.
    if (found == 0) {
        Ring.Size = 0;
        return;
    }
    if (found == 1) {
        Ring = rings.Rings[1];
        return;
    }
    // A nearest atom shared by several rings does not settle the choice, so the rings of all six
    // atoms are pooled without duplicates and then compared.
    auto collected = std::make_unique<RingListType>();
    for (int32_t a : atoms) {
        if (a == 0) continue;
        structure_->FindShortestRings(static_cast<uint16_t>(a), rings);
        // Rings are numbered from 1, hence the increment before the store; the test on Count keeps
        // it from passing MaxRings.
        for (int32_t r = 1; r <= rings.Count && collected->Count < MaxRings; ++r)
            if (!RingInRingList(rings.Rings[r], *collected)) collected->Rings[++collected->Count] = rings.Rings[r];
    }
    double best = Far;
    int32_t bestRing = 0;
    for (int32_t r = 1; r <= collected->Count; ++r) {
        const RingType& ring = collected->Rings[r];
        // The sum of |dx| + |dy| over the ring's atoms, not their mean, so at similar distances a
        // smaller ring wins: five atoms at 1 give 5, six give 6.
        double s = 0.0;
        for (int32_t k = 1; k <= ring.Size; ++k)
            s += std::fabs(double{structure_->GetCoords(ring.Atoms[k], 1)} - X) +
                 std::fabs(double{structure_->GetCoords(ring.Atoms[k], 2)} - Y);
        // On a tie the ring collected first stays.
        if (s < best) {
            best = s;
            bestRing = r;
        }
    }
    if (bestRing == 0) {
        Ring.Size = 0;
        return;
    }
    Ring = collected->Rings[bestRing];
}

// Lists the unbranched chain through the atom nearest the cursor, from its left end to its right,
// and returns the number of atoms. It walks both ways from that atom until a chain end or a
// branching atom, which is included.
int32_t TCustomChemGraph::FindChainNexttoCursor(float X, float Y, AtListType& AtList) const
{
    const TCTab& t = *structure_;
    int32_t start = 0;
    double best = static_cast<double>(MaxDouble);
    for (int32_t i = 1; i <= t.NAtoms(); ++i) {
        // A branching atom cannot be the start, as it would not say which chain is meant.
        if (t.GetNBonds(i) > 2) continue;
        const double dx = double{t.GetCoords(i, 1)} - X, dy = double{t.GetCoords(i, 2)} - Y;
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            start = i;
        }
    }
    AtList.Count = 0;
    if (start == 0) return 0;

    // Indexed by atom number from 1. As no atom is written twice, the two walks together write no
    // more entries than there are atoms.
    std::array<bool, MaxAtoms + 1> written{};
    // Writes from Cur (coming from Prev) at Pos in steps of Step while Prev has two bonds;
    // stops before an atom already written, so a plain ring ends where it began, and before
    // a neighbour the table does not hold. The end atom: the last one written.
    auto walk = [&](int32_t Cur, int32_t Prev, int32_t& Pos, int32_t Step) {
        int32_t last = Prev;
        while (Cur >= 1 && Cur <= t.NAtoms() && !written[Cur]) {
            AtList.Atoms[Pos] = Cur;
            written[Cur] = true;
            Pos += Step;
            last = Cur;
            // This atom is already in the list when the walk stops, which is how the end or the
            // branching atom gets included.
            if (t.GetNBonds(Cur) != 2) break;
            // Of the two neighbours, the one the walk did not come from.
            const int32_t next = t.GetConnTo(Cur, 1) == Prev ? t.GetConnTo(Cur, 2) : t.GetConnTo(Cur, 1);
            Prev = Cur;
            Cur = next;
        }
        return last;
    };
    const int32_t n1 = t.GetConnTo(start, 1), n2 = t.GetConnTo(start, 2);
    // The first arm is written backwards from the top of the array, so that read forwards it runs
    // from its far end to the start atom.
    AtList.Atoms[MaxAtoms] = start;
    written[start] = true;
    int32_t p = MaxAtoms - 1;
    const int32_t e1 = n1 == 0 ? start : walk(n1, start, p, -1);
    // Moves that arm down to index 1. Copying upwards is right despite any overlap, since each
    // target lies at or below its source.
    for (int32_t k = p + 1; k <= MaxAtoms; ++k)
        AtList.Atoms[k - p] = AtList.Atoms[k];
    // Now the next free place: with two atoms in the arm, p was MaxAtoms - 3, three entries were
    // moved, and p becomes 4.
    p = MaxAtoms + 1 - p;
    // Continues upwards behind the start atom. In a plain ring the first walk has taken every
    // atom, so this one writes nothing and returns start.
    const int32_t e2 = n2 == 0 ? start : walk(n2, start, p, +1);
    // Reverses the list when its last atom lies further left than its first. With five atoms p is
    // 6, so places 1 and 5 and places 2 and 4 are swapped and 3 stays.
    if (t.GetCoords(e2, 1) < t.GetCoords(e1, 1))
        for (int32_t i = 1; i <= (p - 1) / 2; ++i)
            std::swap(AtList.Atoms[i], AtList.Atoms[p - i]);
    AtList.Count = p - 1;
    return p - 1;
}

// Scores a layout, higher being better: unbonded atoms gain by being far apart, while bonds and
// angles lose by the square of their error. All pairs are visited, so the cost grows with the
// square of the number of atoms.
double TCustomChemGraph::ShapeEnergy(int32_t BondLeng) const
{
    const TCTab& t = *structure_;
    const double l = BondLeng;
    auto d = [&t](int32_t P, int32_t Q) {
        double s = 0.0;
        for (int32_t c = 1; c <= 3; ++c) {
            const double v = double{t.GetCoords(P, c)} - t.GetCoords(Q, c);
            s += v * v;
        }
        return std::sqrt(s);
    };
    // The 1,3 pairs of the bond I-J seen from I: each neighbour K of I other than J.
    auto angles = [&](int32_t I, int32_t J) {
        double e = 0.0;
        for (int32_t s = 1; s <= t.GetNBonds(I); ++s) {
            const int32_t k = t.GetConnTo(I, s);
            if (k == J) continue;
            // 1.732 is the square root of 3: two bonds of length l at 120 degrees have their outer
            // ends that far apart, 34.64 for a length of 20.
            const double v = d(J, k) - 1.732 * l;
            e -= 0.5 * v * v;
        }
        return e;
    };
    double e = 0.0;
    for (int32_t i = 1; i <= t.NAtoms(); ++i)
        for (int32_t j = i + 1; j <= t.NAtoms(); ++j) {
            if (t.CheckConnect(i, j) == 0) {
                // Includes pairs two bonds apart, which therefore gain from their distance here
                // and also pay the angle term.
                e += d(i, j);
                continue;
            }
            // A bond drawn 24 long for a BondLeng of 20 costs 0.5 * 16 = 8; too short by 4 costs
            // the same.
            const double v = d(i, j) - l;
            e -= 0.5 * v * v;
            // An angle is met once from each of its two bonds, so in total it costs the full
            // square of its error.
            e += angles(i, j) + angles(j, i);
        }
    return e;
}

// Improves the layout by random trial: atoms are shifted, the score is taken, and a worse layout
// is rolled back. Only the first two coordinates change.
void TCustomChemGraph::OptimizeMolShape(int32_t BondLeng)
{
    // Random gets no negative range.
    if (BondLeng < 0) return;
    TCTab& t = *structure_;
    // Holds the layout whose score is best. After each step it equals the working table, either by
    // rollback or by being renewed, so the table ends on an accepted layout.
    TCTab keep;
    keep.CopyFrom(t);
    double best = ShapeEnergy(BondLeng);
    // An empty structure gets no steps, so Random is not asked for an atom out of none.
    const int32_t steps = t.NAtoms() * 100;
    // 2 x BondLeng, held to the largest range Random takes.
    const auto range = static_cast<int32_t>(std::min<int64_t>(2 * int64_t{BondLeng}, INT32_MAX));
    auto move = [&](double F) {
        // Random counts from 0, atoms from 1. The order of the three draws, atom, x and y, is part
        // of what a seed produces; swapping them changes the layouts.
        const int32_t a = Random(t.NAtoms()) + 1;
        // For BondLeng 20 the draw gives -20 to 19, which the factor then scales.
        const double dx = (Random(range) - BondLeng) * F;
        const double dy = (Random(range) - BondLeng) * F;
        t.SetCoords(a, 1, static_cast<float>(t.GetCoords(a, 1) + dx));
        t.SetCoords(a, 2, static_cast<float>(t.GetCoords(a, 2) + dy));
    };
    // The factor is 1.09 at the first step, 0 at step 110 and -1 at step 210. The number of steps
    // grows with the atoms, and each one scores all pairs, so the time grows with the cube of the
    // atom count.
    for (int32_t k = 1; k <= steps; ++k) {
        // Not clamped: the factor turns negative after step 110 and its size grows again,
        // which keeps layouts of a seed as they always were.
        const double f = (110.0 - k) / 100.0;
        move(f);
        // Every second step shifts another randomly chosen atom, possibly the same one, before the
        // score is taken, so that two moves that only pay off together can be accepted.
        if (k % 2 == 0) move(f);
        const double e = ShapeEnergy(BondLeng);
        // An equal score is accepted too, which lets the layout drift along a plateau instead of
        // sticking.
        if (e < best) {
            t.CopyFrom(keep);
        } else {
            best = e;
            keep.CopyFrom(t);
        }
    }
}

}  // namespace orv
