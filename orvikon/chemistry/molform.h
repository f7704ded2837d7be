// The molecular-formula label: shows one formula as a chemist writes it, element symbols in
// the control's font, counts as subscripts and mass numbers as superscripts in a smaller
// font, opaque or with only its glyphs over what lies behind it. It holds the formula
// (TFormulaRec) and the formula search (TFormulaSearch); each edition's TMolForm is a thin
// class over this core.
//
//   auto& label = MakeOwned<vcl::TMolForm>(form);
//   label.SetParent(&form);
//   label.SetMolFormula("13C1 H4");        // parts (6, 13, 1) and (1, 1, 4), repainted
//   label.InitFindFormula(180.0634, 0.005, low, high);
//   while (label.FindFormulaExactMass(true)) ...   // each hit becomes the shown formula
//
// The height follows the font at every paint: twice the text height of the small font.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvikon/chemistry/cform.h"
#include "orvikon/framework/controls.h"
#include "orvikon/framework/stdctrls.h"

namespace orv {

// When mass numbers are drawn: never, only where they differ from the element's nominal
// mass, or always.
enum TIsotVisib : uint8_t { ivNone, ivSpecial, ivAlways };
inline constexpr std::array<std::string_view, 3> TIsotVisibNames = {"ivNone", "ivSpecial", "ivAlways"};

class TCustomMolForm : public TGraphicControl {
public:
    explicit TCustomMolForm(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // Named TMolForm, with the property set both editions publish.
    static const TClassInfo& StaticClassInfo();

    // Published. The colour setters repaint at once; the others repaint by the rule: an
    // invalidation while transparent, else at once.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TColor ColorBkg() const { return colorBkg_; }
    void SetColorBkg(TColor Value);
    TColor ColorTxt() const { return colorTxt_; }
    void SetColorTxt(TColor Value);
    TIsotVisib IsotopeVis() const { return isotopeVis_; }
    void SetIsotopeVis(TIsotVisib Value);
    // Reads as AsString(1); setting stores the text for ShowAsText and reads the parts.
    std::string MolFormula() const { return formula_.AsString(1); }
    void SetMolFormula(const std::string& Value);
    bool ShowAsText() const { return showAsText_; }
    void SetShowAsText(bool Value);
    // Turning it on invalidates, turning it off paints at once.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    bool UseDeuterium() const { return useDeuterium_; }
    void SetUseDeuterium(bool Value);
    // The text last given to MolFormula.
    const std::string& FormulaText() const { return formulaText_; }

    // The formula (TFormulaRec); none of the accessors repaints.
    const TFormulaRec& Formula() const { return formula_; }
    int32_t GetNumAtoms() const { return formula_.GetNumAtoms(); }
    void SetNumAtoms(int32_t Value) { formula_.SetNumAtoms(Value); }
    int32_t GetAtNum(int32_t Index) const { return formula_.GetAtNum(Index); }
    int32_t GetAtWgt(int32_t Index) const { return formula_.GetAtWgt(Index); }
    int32_t GetAtCnt(int32_t Index) const { return formula_.GetAtCnt(Index); }
    void SetAtNum(int32_t Index, int32_t Value) { formula_.SetAtNum(Index, Value); }
    void SetAtWgt(int32_t Index, int32_t Value) { formula_.SetAtWgt(Index, Value); }
    void SetAtCnt(int32_t Index, int32_t Value) { formula_.SetAtCnt(Index, Value); }
    [[nodiscard]] static bool ScanNextFormPart(std::string_view Text, int32_t& Pos, int32_t& AtNum, int32_t& MassNum,
                                               int32_t& Count)
    {
        return orv::ScanNextFormPart(Text, Pos, AtNum, MassNum, Count);
    }
    static std::string ChemElem(int32_t AtNum, int32_t MassNum, int32_t Count, uint8_t Mode)
    {
        return orv::ChemElem(AtNum, MassNum, Count, Mode);
    }
    // Reads the parts without storing the text; repaints.
    void ReadFromString(std::string_view Text);
    std::string AsString(int32_t Mode) const { return formula_.AsString(Mode); }
    int32_t CompareTo(const TCustomMolForm& Other) const { return formula_.CompareTo(Other.formula_); }
    // Empties the text and the parts; repaints.
    void Clear();
    double ChemMolWgt() const { return formula_.ChemMolWgt(); }
    int32_t NominalMolWgt() const { return formula_.NominalMolWgt(); }

    // The formula search: each hit becomes the formula (the text stays) and every call
    // repaints, hit or not.
    bool InitFindFormula(double Mass, double Tolerance, const TFormulaRec& Low, const TFormulaRec& High)
    {
        return search_.InitFindFormula(Mass, Tolerance, Low, High);
    }
    bool FindFormulaNominalMass(bool CheckPlausibility) { return FindFormulaIntern(true, CheckPlausibility); }
    bool FindFormulaExactMass(bool CheckPlausibility) { return FindFormulaIntern(false, CheckPlausibility); }
    bool FindFormulaIntern(bool NominalMass, bool CheckPlausibility);
    const TFormulaSearch& Search() const { return search_; }

    // Repaints by the rule.
    void ShowIt() { RepaintByRule(); }
    // From another formula label: the look, the formula, its text and the search state
    // (not font, bounds or events); then repaints by the rule.
    void Assign(const TPersistent& Source) override;

protected:
    void AssignTo(TPersistent& Dest) const override;
    void Paint() override;
    // For an edition whose button face has a colour of its own: the default background,
    // set without painting.
    void SetDefaultColorBkg(TColor Value) { colorBkg_ = Value; }

private:
    void RepaintByRule();
    // Repaint, or only Invalidate while the control is being read from a form file.
    void RepaintNow();
    // Writes the formula into the text strip and the mask alike from x = 1; the x one past
    // the text's right end.
    int32_t WriteFormula(TCanvas& Strip, TCanvas& Mask, int32_t Height, int32_t SmallSize);

    TAlignment alignment_ = taCenter;
    TColor colorBkg_ = clBtnFace;
    TColor colorTxt_ = clBlack;
    bool useDeuterium_ = true;
    bool showAsText_ = false;
    bool transparent_ = false;
    std::string formulaText_ = "H2O";
    TFormulaRec formula_;
    TIsotVisib isotopeVis_ = ivSpecial;
    TFormulaSearch search_;
};

}  // namespace orv
