// The table editor's blocks of values: the copy buffer its edition's tables share, and the
// numbers taken out of clipboard text.
#include "orvikon/controls/vazore.h"

#include <algorithm>

#include "orvikon/foundation/math1.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/widgetset.h"

namespace orv {

namespace {

// Moves rectangular blocks of numbers between the table and two places, the shared copy buffer and
// the clipboard's text. DataSelection turns the grid selection into the table's own indices by
// taking off the attached columns and rows, and its top left cell anchors both ways of pasting.
// Pasting writes the values under a TQuietScope, then calls Changed once and lets SelectBlock mark
// the block, cut to the grid.
bool StartsNumber(char Ch)
{
    return Ch == '+' || Ch == '-' || Ch == '.' || (Ch >= '0' && Ch <= '9');
}

}  // namespace

// Col counts the numbers found on a line, not the tabs: "1 TAB TAB 3 LF 4" gives 1 at (0,0), 3 at
// (1,0) and 4 at (0,1). Line feeds before the first number add no row.
std::vector<TVAzoreClipNumber> ExtractClipboardNumbers(std::string_view Text)
{
    // TAB and CR are blanks; the blank at the end closes a number that ends the text.
    std::string s(Text);
    std::replace(s.begin(), s.end(), '\t', ' ');
    std::replace(s.begin(), s.end(), '\r', ' ');
    s += ' ';
    const size_t n = s.size();
    std::vector<TVAzoreClipNumber> numbers;
    size_t p = 0;
    while (p < n && !StartsNumber(s[p]))
        ++p;
    int32_t k = 0, m = 0;
    while (p + 1 < n) {
        if (StartsNumber(s[p])) {
            int32_t pos = static_cast<int32_t>(p) + 1;
            // ScanFPNum counts positions from 1, so pos goes in as p + 1 and pos - 1 is the index
            // to go on from.
            const double v = ScanFPNum(s, true, 1, pos);
            numbers.push_back({k, m, v});
            ++k;
            // The character that ended the number is looked at next (a malformed number
            // still moves on by its first character).
            p = std::max(static_cast<size_t>(pos - 1), p + 1);
        } else if (s[p] == '\n') {
            k = 0;
            ++m;
            ++p;
        } else {
            ++p;
        }
    }
    return numbers;
}

TGridRect TCustomVAzoRe::DataSelection() const
{
    const TGridRect sel = Selection();
    return {sel.Left - rowAttCols_, sel.Top - colAttRows_, sel.Right - rowAttCols_, sel.Bottom - colAttRows_};
}

void TCustomVAzoRe::SelectBlock(int32_t Cols, int32_t Rows)
{
    TGridRect sel = Selection();
    // The sum is taken in 64 bits, so a large block cannot overflow before it is cut to the last
    // column. Left 2 with Cols 3 gives Right 4.
    sel.Right = std::min<int64_t>(static_cast<int64_t>(sel.Left) + Cols - 1, ColCount() - 1);
    sel.Bottom = std::min<int64_t>(static_cast<int64_t>(sel.Top) + Rows - 1, RowCount() - 1);
    SetSelection(sel);
}

void TCustomVAzoRe::CopySelection()
{
    if (!copyBuffer_) return;
    const TGridRect d = DataSelection();
    TMatrix& buffer = copyBuffer_->ClipboardMatrix;
    // A failed Resize ends the copy before ClipboardHasData is touched.
    if (!buffer.Resize(d.Right - d.Left + 1, d.Bottom - d.Top + 1)) return;
    for (int32_t c = d.Left; c <= d.Right; ++c)
        for (int32_t r = d.Top; r <= d.Bottom; ++r)
            buffer.SetVal(c - d.Left + 1, r - d.Top + 1, data_->GetVal(c, r));
    copyBuffer_->ClipboardHasData = true;
}

void TCustomVAzoRe::PasteCopyBuffer()
{
    if (!copyBuffer_) return;
    const TMatrix& buffer = copyBuffer_->ClipboardMatrix;
    const TGridRect d = DataSelection();
    {
        TQuietScope quiet(*this);
        for (int32_t i = 1; i <= buffer.NrCols(); ++i)
            for (int32_t j = 1; j <= buffer.NrRows(); ++j)
                data_->SetVal(d.Left + i - 1, d.Top + j - 1, buffer.GetVal(i, j));
    }
    Changed();
    SelectBlock(buffer.NrCols(), buffer.NrRows());
}

void TCustomVAzoRe::ExtractFromClipboard()
{
    TClipboard& board = WidgetSet().Clipboard();
    if (!board.HasFormat(CF_TEXT)) return;
    const std::vector<TVAzoreClipNumber> numbers = ExtractClipboardNumbers(board.AsText());
    const TGridRect d = DataSelection();
    int32_t lastCol = 0, lastRow = 0;
    {
        TQuietScope quiet(*this);
        for (const TVAzoreClipNumber& n : numbers) {
            data_->SetVal(d.Left + n.Col, d.Top + n.Row, n.Value);
            lastCol = std::max(lastCol, n.Col);
            lastRow = std::max(lastRow, n.Row);
        }
    }
    Changed();
    // lastCol and lastRow are offsets from 0, so the size is one more. Without numbers the
    // selection stays as it was.
    if (!numbers.empty()) SelectBlock(lastCol + 1, lastRow + 1);
}

}  // namespace orv
