// The structure display: a graphic control that owns one connection table (TCTab) and draws
// the molecule in it as a 2D diagram fitted into the control, inside a frame, repainting on
// every change of the table. It maps pixels back to structure coordinates, finds the ring
// or chain next to a point and improves a layout by random moves. Each edition's TChemGraph
// is a thin class over this core.
//
//   auto& view = MakeOwned<vcl::TChemGraph>(form);
//   view.SetParent(&form);
//   view.SetSuppressPaint(true);            // many edits, one repaint
//   (void)view.Structure().ReadFromMDLMolFile(file);
//   view.SetSuppressPaint(false);
//   view.OnMoveOverStruct = [](TObject*, int32_t atom, double dist, TShiftState, double x, double y) { ... };
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "orvikon/chemistry/cstruct.h"
#include "orvikon/foundation/orvbase.h"
#include "orvikon/framework/controls.h"

namespace orv {

// Which atoms are labelled and how.
enum TCGDispMode : uint8_t { dmSkeleton, dmHeteroOnly, dmAllAtoms, dmNumbers };
inline constexpr std::array<std::string_view, 4> TCGDispModeNames = {
    "dmSkeleton", "dmHeteroOnly", "dmAllAtoms", "dmNumbers"};
// The sides of the clip rectangle.
enum TDirection : uint8_t { diLeft, diTop, diRight, diBottom };

using TMoveOverStructEvent = std::function<void(TObject* Sender, int32_t ClosestAtom, double Dist, TShiftState Shift,
                                                double rMousePosX, double rMousePosY)>;

class TCustomChemGraph : public TGraphicControl {
public:
    explicit TCustomChemGraph(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TCustomChemGraph() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // Named TChemGraph, with the property set both editions publish.
    static const TClassInfo& StaticClassInfo();

    // Published; each setter repaints when the value changes.
    TColor ColorBkg() const { return colorBkg_; }
    void SetColorBkg(TColor Value);
    // Also sets the frame's shadow and highlight colours.
    TColorScheme ColorScheme() const { return colorScheme_; }
    void SetColorScheme(TColorScheme Value);
    TColor ColorStructure() const { return colorStructure_; }
    void SetColorStructure(TColor Value);
    TCGDispMode DisplayMode() const { return displayMode_; }
    void SetDisplayMode(TCGDispMode Value);
    TFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TFrameStyle Value);
    // Largest mean bond length in pixels the fitting allows; 0 or less: no limit.
    int32_t MaxBondLeng() const { return maxBondLeng_; }
    void SetMaxBondLeng(int32_t Value);
    // Fired by MoveOverStruct; only the VCL edition's mouse-move message calls that.
    TMoveOverStructEvent OnMoveOverStruct;

    // The owned table; every change of it repaints.
    TCTab& Structure() { return *structure_; }
    const TCTab& Structure() const { return *structure_; }
    // While set, Paint draws nothing; clearing it repaints.
    bool SuppressPaint() const { return suppressPaint_; }
    void SetSuppressPaint(bool Value);
    // Draws the raw coordinates as pixels instead of fitting them.
    bool DrawAsIs() const { return drawAsIs_; }
    void SetDrawAsIs(bool Value);
    // An atom's own label colour (26 bits) and label attributes (1 bold, 2 inverse,
    // 4 italic); 0 outside 1..NAtoms, where the setters do nothing.
    TColor AtColor(int32_t Atom) const;
    void SetAtColor(int32_t Atom, TColor Value);
    uint8_t VisAttrib(int32_t Atom) const;
    void SetVisAttrib(int32_t Atom, uint8_t Value);
    // One side of the rectangle that drawing passes with clipping keep to; no repaint.
    int32_t ClipBoundary(TDirection Side) const { return clipBoundary_[Side]; }
    void SetClipBoundary(TDirection Side, int32_t Value) { clipBoundary_[Side] = Value; }
    // Scale and offsets of the last drawing pass.
    double DrawScale() const { return drawScale_; }
    double DrawOffsetX() const { return drawOffsetX_; }
    double DrawOffsetY() const { return drawOffsetY_; }

    void StructureHasChanged(TObject* Sender);
    // Fits the structure into X1..X2 x Y1..Y2 and draws it straight onto the control's canvas.
    void ShowMoleculeInABox(TCGDispMode DispMode, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t MaxBond);

    // The drawing pass: all bonds, then the labels the mode asks for, in the control's
    // colours; pixel = round(coordinate x scale + offset). The canvas keeps its pen, brush
    // and font colour; the font style stays as the last label set it.
    void DrawMolRaw(TCGDispMode DispMode, double Scale, double OffsetX, double OffsetY, bool Clip, TCanvas& Canvas);
    // The bonds of one atom; with LowerFirst only those to higher-numbered neighbours.
    void DrawConnections(int32_t Atom, bool LowerFirst, TCGDispMode DispMode, double Scale, double OffsetX,
                         double OffsetY, bool Clip, TCanvas& Canvas);
    // The label of one atom.
    void DispElemSymb(int32_t Atom, TCGDispMode DispMode, double Scale, double OffsetX, double OffsetY, bool Clip,
                      TCanvas& Canvas);
    // Text := the atom's symbol with its implicit hydrogens and charge sign; its length.
    // N, P, O and S take hydrogens and sign from their bonds and charge together; every
    // other element shows its charge alone ("+", "2+", "-", ...).
    int32_t ConstructElemSymb(int32_t Atom, std::string& Text) const;

    // Fires OnMoveOverStruct when it is assigned.
    void MoveOverStruct(int32_t ClosestAtom, double Dist, TShiftState Shift, double rMousePosX, double rMousePosY);
    // The ring nearest to the point (structure coordinates); Size 0 when the nearest atom
    // lies in no ring or no ring is near enough.
    void FindRingNextToCursor(float X, float Y, RingType& Ring);
    // The unbranched chain through the chain atom nearest to the point, from its end with
    // the smaller x; its atom count (0 and an empty list when no atom has at most two bonds).
    int32_t FindChainNexttoCursor(float X, float Y, AtListType& AtList) const;
    // Random moves of single atoms, each kept when ShapeEnergy does not fall; reproducible
    // for a seed of the process-wide Random.
    void OptimizeMolShape(int32_t BondLeng);
    // The layout score (larger is better) for bonds of length BondLeng.
    double ShapeEnergy(int32_t BondLeng) const;

protected:
    void Paint() override;
    void WMMouseMove(TWMMouseMove& Message) override;
    // For an edition whose button face has a colour of its own: the default background,
    // set without painting.
    void SetDefaultColorBkg(TColor Value) { colorBkg_ = Value; }

private:
    // One bond between two pixel points as one to three lines; LA and LB label lengths.
    void DrawBondLines(TPoint P1, TPoint P2, uint8_t Type, int32_t LA, int32_t LB, bool Clip, TCanvas& Canvas,
                       int32_t HalfSize) const;
    // The label length a bond end gets in the mode.
    int32_t LabelLength(int32_t Atom, TCGDispMode DispMode) const;
    TPoint PixelOf(int32_t Atom, double Scale, double OffsetX, double OffsetY) const;

    TColor colorBkg_ = clBtnFace;
    TColor colorStructure_ = 0x80;
    TColor colorShadow_ = 0x808080;
    TColor colorHighlight_ = 0xFFFFFF;
    TColorScheme colorScheme_ = csBWG;
    double drawScale_ = 1.0;
    double drawOffsetX_ = 0.0;
    double drawOffsetY_ = 0.0;
    int32_t maxBondLeng_ = 30;
    TFrameStyle frameStyle_ = fsRaised;
    std::array<int32_t, 4> clipBoundary_ = {0, 0, 800, 600};
    TCGDispMode displayMode_ = dmSkeleton;
    bool suppressPaint_ = false;
    bool drawAsIs_ = false;
    std::unique_ptr<TCTab> structure_;
};

// Shortens the segment P1-P2 at both ends to the edges of the label boxes of half sizes
// W1 x H1 at P1 and W2 x H2 at P2.
void ClipBondToLabels(TPoint& P1, TPoint& P2, int32_t W1, int32_t H1, int32_t W2, int32_t H2);

}  // namespace orv
