// The table editor's keys and its in-place editor: a data cell opens with its shown text
// and takes a number back ("," read as the point); every key redraws the corner cell.
#include "orvikon/controls/vazore.h"

#include <cmath>

#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// Leading blanks, then a whole decimal literal (".5" and "5." included), nothing after.
bool ReadEditNumber(const std::string& Text, double& Value)
{
    std::string_view t = Text;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    long double v = 0;
    if (!TextToExtended(t, v)) return false;
    Value = static_cast<double>(v);
    return std::isfinite(Value);
}

}  // namespace

std::string TCustomVAzoRe::GetEditText(int32_t ACol, int32_t ARow)
{
    const int32_t c = ACol - rowAttCols_, r = ARow - colAttRows_;
    if (!InTable(c, r)) return TCustomDrawGrid::GetEditText(ACol, ARow);
    std::string text = FormatData(data_->GetVal(c, r), numWidth_, GetDecPlaces(c));
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, text);
    return text;
}

void TCustomVAzoRe::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value)
{
    const int32_t c = ACol - rowAttCols_, r = ARow - colAttRows_;
    double v = 0;
    if (InTable(c, r) && ReadEditNumber(ReplaceCharInString(Value, ',', '.'), v)) data_->SetVal(c, r, v);
    TCustomDrawGrid::SetEditText(ACol, ARow, Value);
}

void TCustomVAzoRe::KeyPress(char& Key)
{
    const bool enter = Key == '\r';
    TCustomDrawGrid::KeyPress(Key);
    if (enter && (Key == 0 || Key == '\r') && autoAdvance_ && !autoAdvanceIgnored_) {
        uint16_t down = VK_DOWN;
        KeyDown(down, TShiftState{});
    }
}

void TCustomVAzoRe::KeyDown(uint16_t& Key, TShiftState Shift)
{
    TCustomDrawGrid::KeyDown(Key, Shift);
    DrawCornerCell();
}

void TCustomVAzoRe::DrawCornerCell()
{
    TCanvas& c = Canvas();
    c.Font().Assign(*Font());
    DrawCell(0, 0, CellRect(0, 0), TGridDrawState{gdFixed});
}

}  // namespace orv
