// The table editor's cells: number texts by state and mark, names and attributes in the
// fixed cells, and the corner showing the current cell (or the comment mode).
#include "orvikon/controls/vazore.h"

#include "orvikon/foundation/math1.h"

namespace orv {

namespace {

// Draws one grid cell at a time, choosing text and colours by where the cell lies. DrawCell turns
// grid coordinates into data coordinates, and values below 1 mark the fixed cells. Data cells get
// their text from CellText, and header cells show the stored names and attributes, coloured by
// whether they belong to the selected column or row.
constexpr TColor kCommentBackground = 0x808000;
constexpr TColor kCommentText = 0xFFFFFF;

}  // namespace

std::string TCustomVAzoRe::CellText(int32_t ACol, int32_t ARow) const
{
    const uint8_t s = GetCellState(ACol, ARow);
    // Any hidden bit suppresses the number, and the "NAN" bit then decides between that text and
    // an empty cell. The value in the matrix is not touched.
    if ((s & kCellHiddenMask) == 0) return FormatData(data_->GetVal(ACol, ARow), numWidth_, GetDecPlaces(ACol));
    return (s & kCellNan) != 0 ? "NAN" : "";
}

void TCustomVAzoRe::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas& canvas = Canvas();
    // With the attribute column shown, grid column 3 is data column 2, and grid columns 0 and 1
    // give -1 and 0.
    const int32_t c = ACol - rowAttCols_;
    const int32_t r = ARow - colAttRows_;
    const TGridRect sel = Selection();
    const TColor colHeader = ACol == sel.Left ? colorSelected_ : colorNormal_;
    const TColor rowHeader = ARow == sel.Top ? colorSelected_ : colorNormal_;
    // Needed beside c, because c is 0 both for the attribute column and for the names column when
    // no attribute column is shown.
    const bool attribColumn = rowAttCols_ == 1 && ACol == 1;
    std::string text;
    TRect textRect = Rect(ARect.Left + 3, ARect.Top + 2, ARect.Right - 3, ARect.Bottom);

    if (c >= 1 && r >= 1) {
        text = CellText(c, r);
        // Hidden bits are masked off, so a "NAN" cell takes the colour of its marks as well.
        switch (GetCellState(c, r) & (kCellMarkA | kCellMarkB)) {
        case kCellMarkA:
            canvas.Font().SetColor(colorMarkedA_);
            break;
        case kCellMarkB:
            canvas.Font().SetColor(colorMarkedB_);
            break;
        case kCellMarkA | kCellMarkB:
            canvas.Font().SetColor(colorMarkedBoth_);
            break;
        default:
            // An unmarked selected cell keeps the grid's selection colours.
            if (!AState.Contains(gdSelected)) canvas.Font().SetColor(colorNormal_);
        }
    } else if (r >= 1) {
        if (ACol == 0) {
            text = GetRowName(r);
        } else if (attribColumn) {
            text = strff(GetRowAttrib(r), 1, 0);
        }
        canvas.Font().SetColor(rowHeader);
    } else if (ARow >= 1) {
        if (c >= 1) {
            text = strff(GetColAttrib(c), 1, 0);
            canvas.Font().SetColor(colHeader);
        } else if (ACol == 0) {
            text = "Attribute";
        }
    } else if (c >= 1) {
        text = GetColName(c);
        canvas.Font().SetColor(colHeader);
    } else if (attribColumn) {
        text = "Attrib";
    } else {
        // The corner uses the whole cell without the inset, so its background colour reaches the
        // edges.
        textRect = ARect;
        if (commentEditActive_) {
            canvas.Brush().SetColor(kCommentBackground);
            canvas.Font().SetColor(kCommentText);
            text = "Comment:";
        } else {
            canvas.Brush().SetColor(windowColor_);
            canvas.Font().SetColor(colorNormal_);
            // In data coordinates: with both attribute headers shown, a selection at grid column 4
            // and row 6 reads "3:5".
            text = strff(sel.Left - rowAttCols_, 1, 0) + ":" + strff(sel.Top - colAttRows_, 1, 0);
        }
    }
    canvas.TextRect(textRect, ARect.Left + 3, ARect.Top + 2, text);
}

}  // namespace orv
