/*
 * Keeps a chemical formula both as typed text and as parsed parts, and paints it as a label.
 * Setters store their value and then ask for a repaint, either through the window system or at
 * once depending on transparency. A paint first settles the height from the font, then writes the
 * formula into an off-screen strip and a matching mask, picks the stretch of strip the alignment
 * calls for, and puts the result on the control's canvas. Searching and parsing replace the parts
 * without touching the text, so the two can differ.
 */
#include "orvikon/chemistry/molform.h"

#include <memory>

#include "orvikon/chemistry/cdata.h"
#include "orvikon/framework/guards.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// The default formula: water.
TFormulaRec Water()
{
    // Matches the initial formulaText_, so a new label shows the same formula with ShowAsText on
    // or off.
    TFormulaRec f;
    f.ReadFromString("H2O");
    return f;
}

// A work bitmap of the edition, filled with Color.
std::unique_ptr<TBitmap> NewFilledBitmap(const orv::TWidgetSet& Ws, int32_t Width, int32_t Height, const TFont& Font,
                                         TColor Color)
{
    std::unique_ptr<TBitmap> b = Ws.NewBitmap();
    b->SetSize(Width, Height);
    TCanvas& c = b->Canvas();
    c.SetFont(Font);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color);
    c.Pen().SetColor(Color);
    c.FillRect(Rect(0, 0, Width, Height));
    return b;
}

// Draws Text at (X, Y) in the font size Size into the strip and, identically, the mask;
// its width.
int32_t WriteTwice(TCanvas& Strip, TCanvas& Mask, int32_t X, int32_t Y, const std::string& Text, int32_t Size)
{
    // The mask must receive the same glyphs at the same place, or the transparent paint would cut
    // holes that don't fit the text. The size stays set on both canvases afterwards.
    Strip.Font().SetSize(Size);
    Mask.Font().SetSize(Size);
    Strip.TextOut(X, Y, Text);
    Mask.TextOut(X, Y, Text);
    return Strip.TextWidth(Text);
}

}  // namespace

TCustomMolForm::TCustomMolForm(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TGraphicControl(AOwner, WidgetSet), formula_(Water())
{
    // The height of 28 lasts only until the first paint, which derives it from the font.
    SetBounds(Left(), Top(), 120, 28);
}

const TClassInfo& TCustomMolForm::StaticClassInfo()
{
    using C = TCustomMolForm;
    // None of the control's own properties has a declared default: all are stored. A hint
    // flag taken from the parent is not, since reading it back would cut it loose.
    // clang-format off
    static const TClassInfo info(TClassBuilder<C>("TMolForm", TGraphicControl::StaticClassInfo())
        .Property("Alignment", &C::Alignment, &C::SetAlignment, TAlignmentNames)
        .Color("ColorBkg", &C::ColorBkg, &C::SetColorBkg)
        .Color("ColorTxt", &C::ColorTxt, &C::SetColorTxt)
        .Property("IsotopeVis", &C::IsotopeVis, &C::SetIsotopeVis, TIsotVisibNames)
        .Property("MolFormula", &C::MolFormula, &C::SetMolFormula)
        .Property("ShowAsText", &C::ShowAsText, &C::SetShowAsText)
        .Property("Transparent", &C::Transparent, &C::SetTransparent)
        .Property("UseDeuterium", &C::UseDeuterium, &C::SetUseDeuterium)
        .Property("Font", &C::Font, nullptr)
        .Property("ParentFont", &C::ParentFont, &C::SetParentFont).Default(true)
        .Property("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint).Default(true)
        .Property("ShowHint", &C::ShowHint, &C::SetShowHint).Stored(ShowHintStored<C>)
        .Property("Visible", &C::Visible, &C::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<C>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<C>(&TControl::OnDblClick))
        .Event("OnMouseDown", InheritedEvent<C>(&TControl::OnMouseDown))
        .Event("OnMouseMove", InheritedEvent<C>(&TControl::OnMouseMove))
        .Event("OnMouseUp", InheritedEvent<C>(&TControl::OnMouseUp)));
    // clang-format on
    return info;
}

// A transparent paint combines with the pixels already there, so the old glyphs would show through
// unless what lies behind is redrawn first. An opaque one covers them itself.
void TCustomMolForm::RepaintByRule()
{
    if (transparent_)
        Invalidate();
    else
        RepaintNow();
}

void TCustomMolForm::RepaintNow()
{
    // A paint settles the height: while a form file is read, the stored height stays.
    if (ComponentState().Contains(csLoading))
        Invalidate();
    else
        Repaint();
}

void TCustomMolForm::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value) return;
    alignment_ = Value;
    RepaintByRule();
}

// Shows only while the label is opaque, since a transparent paint uses black in its place.
void TCustomMolForm::SetColorBkg(TColor Value)
{
    if (colorBkg_ == Value) return;
    colorBkg_ = Value;
    RepaintNow();
}

void TCustomMolForm::SetColorTxt(TColor Value)
{
    if (colorTxt_ == Value) return;
    colorTxt_ = Value;
    RepaintNow();
}

void TCustomMolForm::SetIsotopeVis(TIsotVisib Value)
{
    if (isotopeVis_ == Value) return;
    isotopeVis_ = Value;
    RepaintByRule();
}

void TCustomMolForm::SetShowAsText(bool Value)
{
    if (showAsText_ == Value) return;
    showAsText_ = Value;
    RepaintByRule();
}

void TCustomMolForm::SetUseDeuterium(bool Value)
{
    if (useDeuterium_ == Value) return;
    useDeuterium_ = Value;
    RepaintByRule();
}

void TCustomMolForm::SetTransparent(bool Value)
{
    if (transparent_ == Value) return;
    transparent_ = Value;
    // Tests the new value: going transparent needs the old background cleared from behind, while
    // going opaque simply paints over it.
    if (transparent_)
        Invalidate();
    else
        RepaintNow();
}

void TCustomMolForm::SetMolFormula(const std::string& Value)
{
    // No test for an unchanged text, unlike the other setters: the parts may have been changed on
    // their own since, and setting the same text again brings them back in line.
    formulaText_ = Value;
    formula_.ReadFromString(Value);
    RepaintByRule();
}

void TCustomMolForm::ReadFromString(std::string_view Text)
{
    // formulaText_ stays, so with ShowAsText on the label still shows the earlier text.
    formula_.ReadFromString(Text);
    RepaintByRule();
}

void TCustomMolForm::Clear()
{
    // Both go, because a paint draws one or the other depending on showAsText_.
    formulaText_.clear();
    formula_.Clear();
    RepaintByRule();
}

bool TCustomMolForm::FindFormulaIntern(bool NominalMass, bool CheckPlausibility)
{
    // The search carries its position from call to call, so InitFindFormula has to come first. A
    // hit is written straight into formula_.
    const bool found = search_.FindFormulaIntern(NominalMass, CheckPlausibility, formula_);
    RepaintByRule();
    return found;
}

void TCustomMolForm::Assign(const TPersistent& Source)
{
    const auto* s = dynamic_cast<const TCustomMolForm*>(&Source);
    if (s == nullptr) {
        TGraphicControl::Assign(Source);
        return;
    }
    // Fields are set directly, not through the setters, so the whole copy costs one repaint, made
    // by the rule of the new transparent_.
    alignment_ = s->alignment_;
    colorBkg_ = s->colorBkg_;
    colorTxt_ = s->colorTxt_;
    formula_ = s->formula_;
    formulaText_ = s->formulaText_;
    useDeuterium_ = s->useDeuterium_;
    showAsText_ = s->showAsText_;
    transparent_ = s->transparent_;
    isotopeVis_ = s->isotopeVis_;
    search_ = s->search_;
    RepaintByRule();
}

void TCustomMolForm::AssignTo(TPersistent& Dest) const
{
    auto* d = dynamic_cast<TCustomMolForm*>(&Dest);
    // Handles only a target of this object's class or an ancestor of it. The cast in Assign then
    // succeeds, so the call does not come back here.
    if (d != nullptr && ClassInfo().InheritsFrom(Dest.ClassInfo())) {
        d->Assign(*this);
        return;
    }
    TGraphicControl::AssignTo(Dest);
}

int32_t TCustomMolForm::WriteFormula(TCanvas& Strip, TCanvas& Mask, int32_t Height, int32_t SmallSize)
{
    // Read before the first WriteTwice, which changes the strip's font size.
    const int32_t size = Strip.Font().Size();
    // Lowers the symbols to leave room for mass numbers at y = 0; a height of 28 gives 5.
    const int32_t symbolY = Height / 5;
    int32_t x = 1;
    if (showAsText_) return x + WriteTwice(Strip, Mask, x, symbolY, formulaText_, size);
    for (int32_t i = 1; i <= formula_.PartsInUse(); ++i) {
        const int32_t z = formula_.AtNum[i];
        const int32_t mass = formula_.AtWgt[i];
        const int32_t count = formula_.AtCnt[i];
        // A part with count 0 takes no space, and a count of 1 is left unwritten further down.
        // With ivSpecial, (6, 13, 1) and (1, 1, 4) come out as a raised 13, C, H and a lowered 4.
        if (count == 0) continue;
        std::string symbol;
        // D already tells the mass, so no number is drawn for it, even with ivAlways.
        if (useDeuterium_ && z == 1 && mass == 2) {
            symbol = "D";
        } else {
            symbol = CElemSymb(z);
            if (isotopeVis_ == ivAlways || (isotopeVis_ == ivSpecial && mass != IntAtWeight(z)))
                x += WriteTwice(Strip, Mask, x, 0, std::to_string(mass), SmallSize);
        }
        x += WriteTwice(Strip, Mask, x, symbolY, symbol, size);
        // The small size in points doubles as the subscript's pixel offset.
        if (count > 1) x += WriteTwice(Strip, Mask, x, Height / 4 + SmallSize, std::to_string(count), SmallSize);
    }
    return x;
}

void TCustomMolForm::Paint()
{
    if (!Visible() && !ComponentState().Contains(csDesigning)) return;

    TCanvas& canvas = Canvas();
    canvas.SetFont(*Font());
    const int32_t size = canvas.Font().Size();
    // Size 10 gives 8 + 1 = 9; size 8 gives 6.4, rounded to 6, + 1 = 7.
    const auto smallSize = static_cast<int32_t>(Round(0.8L * size) + 1);
    canvas.Font().SetSize(smallSize);
    const int32_t h = 2 * canvas.TextHeight("M");
    canvas.Font().SetSize(size);
    // Within the paint cycle a new height only resizes the picture; it does not paint again.
    SetHeight(h);
    const int32_t w = PictureSide(Width());

    const orv::TWidgetSet& ws = WidgetSet();
    const TColor background = transparent_ ? clBlack : colorBkg_;
    auto picture = NewFilledBitmap(ws, w, h, *Font(), background);
    // Twice the picture's width, so that text too long for the control is still there to be
    // cropped by alignment.
    auto strip = NewFilledBitmap(ws, 2 * w, h, *Font(), background);
    auto mask = NewFilledBitmap(ws, 2 * w, h, *Font(), clWhite);
    TCanvas& t = strip->Canvas();
    TCanvas& m = mask->Canvas();
    t.Font().SetColor(colorTxt_);
    m.Font().SetColor(clBlack);
    // With a clear brush TextOut draws only the glyphs and leaves the fill around them.
    t.Brush().SetStyle(bsClear);
    m.Brush().SetStyle(bsClear);
    int32_t x = WriteFormula(t, m, h, smallSize);

    // Starts at 1, where WriteFormula begins writing.
    TRect src = Rect(1, 1, x, h);
    TRect dst = src;
    switch (alignment_) {
    case taLeftJustify:
        break;
    case taRightJustify:
        if (x > w) {
            // Too long a text keeps its end: with x = 150 and w = 120, columns 30 to 150 go to 0
            // to 120.
            src = Rect(x - w, 1, x, h);
            x = w;
        }
        dst = Rect(w - x, 1, w, h);
        break;
    case taCenter:
        if (x > w) {
            // Too long a text loses the same amount on both sides: with x = 150 and w = 120, d is
            // 15 and columns 15 to 135 are shown.
            const int32_t d = (x - w) / 2;
            src = Rect(d, 1, w + d, h);
            x = w;
        }
        const int32_t e = (w - x) / 2;
        dst = Rect(e, 1, e + x, h);
        break;
    }
    {
        TCanvas& p = picture->Canvas();
        TPropertyRollback<&TCanvas::CopyMode, &TCanvas::SetCopyMode> copy(p, cmSrcCopy);
        p.CopyRect(dst, t, src);
    }

    TPropertyRollback<&TCanvas::CopyMode, &TCanvas::SetCopyMode> mode(canvas, cmSrcCopy);
    if (transparent_) {
        // The mask blackens the glyphs' pixels and keeps the rest; the picture's black
        // background then adds nothing where its glyphs add the text colour.
        canvas.SetCopyMode(cmSrcAnd);
        // Uses the same rectangles as the copy into the picture, so the blackened pixels lie
        // exactly under its glyphs.
        canvas.CopyRect(dst, m, src);
        canvas.SetCopyMode(cmSrcPaint);
    }
    // Draws with the copy mode in force: a plain copy when opaque, cmSrcPaint when transparent.
    canvas.Draw(0, 0, *picture);
}

}  // namespace orv
