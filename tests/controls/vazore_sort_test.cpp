// The table editor's sorts against a plain model: the values, the states and (on request)
// the names and attributes of the moved rows or columns.
#include "orvikon/editions/vcl/vazore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace orv;

// Checks SortRows and SortCols by filling a 4 by 6 table with known values, states, names and
// attributes, then applying the same move to a copy of that data with std::sort and comparing all
// of it cell by cell. Each entry of the case table runs through this comparison. The later tests
// use fixed small tables to show where marks and names end up, what changes when the table is
// bound to an outside matrix, and how the mark bits combine within a cell state.
struct TSortCase {
    bool Rows;  // SortRows, else SortCols
    // A column number when rows are sorted, a row number when columns are.
    int32_t Key;
    bool Ascending;
    // 1-based and inclusive at both ends; cells outside the block must keep their place.
    int32_t LoCol, LoRow, HiCol, HiRow;
    bool ExchgNames;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TSortCase; a failing case is then named in words.
void PrintTo(const TSortCase& k, std::ostream* os)
{
    *os << (k.Rows ? "rows" : "columns") << " by " << k.Key << (k.Ascending ? " up" : " down") << " over (" << k.LoCol
        << "," << k.LoRow << ")-(" << k.HiCol << "," << k.HiRow << ")" << (k.ExchgNames ? " with names" : "");
}

const TSortCase kCases[] = {
    {true, 1, true, 1, 1, 4, 6, true},
    {true, 1, true, 1, 1, 4, 6, false},
    {true, 3, false, 1, 2, 4, 5, true},
    {true, 2, true, 2, 1, 2, 6, true},  // one column moves; the names move nevertheless
    {true, 2, false, 2, 1, 3, 6, false},
    {false, 1, true, 1, 1, 4, 6, true},
    {false, 6, false, 2, 1, 4, 6, true},
    {false, 4, true, 1, 3, 4, 5, false},  // only rows 3..5 of the columns move
};

// Value of cell (c, r) in the sample: distinct in every row and column.
double Sample(int32_t c, int32_t r)
{
    // The remainder decides the order and the fractions tell the cells apart: (1,1) gives 12 % 11
    // = 1, so 1.011. 7 and 5 share no factor with 11, so no remainder repeats within four columns
    // or six rows, and a sort never meets equal keys.
    return static_cast<double>((c * 7 + r * 5) % 11) + c * 0.01 + r * 0.001;
}

class VAzoReSort : public ::testing::TestWithParam<TSortCase> {};

TEST_P(VAzoReSort, MovesStatesAndNamesWithTheValues)
{
    const TSortCase& k = GetParam();
    vcl::TVAzoRe t(nullptr);
    t.Redimension(4, 6);
    struct TCell {
        double Value;
        uint8_t State;
    };
    // The plain model: cells[c][r], names and attributes, 1-based.
    std::vector<std::vector<TCell>> cells(5, std::vector<TCell>(7));
    // Index 0 is unused, hence one element more than the table has columns or rows.
    std::vector<std::string> colNames(5), rowNames(7);
    std::vector<int> colAttr(5), rowAttr(7), places(5);
    for (int32_t c = 1; c <= 4; ++c) {
        colNames[c] = "col" + std::to_string(c);
        colAttr[c] = 10 + c;
        places[c] = c;
        t.SetColName(c, colNames[c]);
        t.SetColAttrib(c, static_cast<uint8_t>(colAttr[c]));
        t.SetDecPlaces(c, places[c]);
        for (int32_t r = 1; r <= 6; ++r) {
            // The multiples of 64 give no mark, mark A (64) or mark B (128), and the diagonal also
            // carries a low bit: (1,1) gets 2 * 64 + 1 = 129. A sort that moved only the marks
            // would lose that bit.
            const uint8_t state = static_cast<uint8_t>(((c + r) % 3) * 64 + (r == c ? 1 : 0));
            cells[c][r] = {Sample(c, r), state};
            t.SetElem(c, r, cells[c][r].Value);
            t.SetCellState(c, r, state);
        }
    }
    for (int32_t r = 1; r <= 6; ++r) {
        rowNames[r] = "row" + std::to_string(r);
        rowAttr[r] = 20 + r;
        t.SetRowName(r, rowNames[r]);
        t.SetRowAttrib(r, static_cast<uint8_t>(rowAttr[r]));
    }

    // The order the lines take: positions lo..hi sorted by their key.
    const int32_t lo = k.Rows ? k.LoRow : k.LoCol, hi = k.Rows ? k.HiRow : k.HiCol;
    std::vector<int32_t> order(static_cast<size_t>(hi - lo + 1));
    std::iota(order.begin(), order.end(), lo);
    auto key = [&](int32_t line) { return k.Rows ? cells[k.Key][line].Value : cells[line][k.Key].Value; };
    // std::sort isn't stable, which is harmless only because the keys are distinct. Sorting rows
    // up by column 1 compares 1, 6, 0, 5, 10, 4 (plus fractions) and gives the order 3, 1, 6, 4,
    // 2, 5.
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return k.Ascending ? key(a) < key(b) : key(a) > key(b);
    });
    // Separate copies, since the loop below must read from the unsorted data; moving lines in
    // place would overwrite some before they were read.
    auto expectedCells = cells;
    auto expColNames = colNames, expRowNames = rowNames;
    auto expColAttr = colAttr, expRowAttr = rowAttr, expPlaces = places;
    for (int32_t i = 0; i < static_cast<int32_t>(order.size()); ++i) {
        // order[i] is the old position of the line that ends at lo + i.
        const int32_t to = lo + i, from = order[static_cast<size_t>(i)];
        if (k.Rows) {
            for (int32_t c = k.LoCol; c <= k.HiCol; ++c)
                expectedCells[c][to] = cells[c][from];
            if (k.ExchgNames) {
                expRowNames[to] = rowNames[from];
                expRowAttr[to] = rowAttr[from];
            }
        } else {
            for (int32_t r = k.LoRow; r <= k.HiRow; ++r)
                expectedCells[to][r] = cells[from][r];
            // A column takes its decimal places along with its name and attribute.
            if (k.ExchgNames) {
                expColNames[to] = colNames[from];
                expColAttr[to] = colAttr[from];
                expPlaces[to] = places[from];
            }
        }
    }

    if (k.Rows)
        t.SortRows(k.Key, k.Ascending, k.LoCol, k.LoRow, k.HiCol, k.HiRow, k.ExchgNames);
    else
        t.SortCols(k.Key, k.Ascending, k.LoCol, k.LoRow, k.HiCol, k.HiRow, k.ExchgNames);

    // Covers the whole table, so a cell moved outside the block fails too. Exact comparison of
    // doubles is right here: values are moved, not recalculated.
    for (int32_t c = 1; c <= 4; ++c) {
        EXPECT_EQ(t.GetColName(c), expColNames[c]) << c;
        EXPECT_EQ(t.GetColAttrib(c), expColAttr[c]) << c;
        EXPECT_EQ(t.GetDecPlaces(c), expPlaces[c]) << c;
        for (int32_t r = 1; r <= 6; ++r) {
            EXPECT_EQ(t.GetElem(c, r), expectedCells[c][r].Value) << c << "," << r;
            EXPECT_EQ(t.GetCellState(c, r), expectedCells[c][r].State) << c << "," << r;
        }
    }
    for (int32_t r = 1; r <= 6; ++r) {
        EXPECT_EQ(t.GetRowName(r), expRowNames[r]) << r;
        EXPECT_EQ(t.GetRowAttrib(r), expRowAttr[r]) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(, VAzoReSort, ::testing::ValuesIn(kCases));

// Sorting 3, 1, 2, 0 upwards takes rows 4, 2, 3, 1 in turn. The mark set on the 3 in row 1
// therefore ends in row 4, with or without the names.
TEST(VAzoReSortExample, MarkAndNamesFollowTheSortedRow)
{
    const struct {
        bool ExchgNames;
        std::vector<std::string> Names;
    } kCases[] = {
        {true, {"R-4", "R-2", "R-3", "R-1"}},
        {false, {"R-1", "R-2", "R-3", "R-4"}},
    };
    for (const auto& k : kCases) {
        vcl::TVAzoRe t(nullptr);
        const double values[] = {3, 1, 2, 0};
        for (int32_t r = 1; r <= 4; ++r)
            t.SetElem(1, r, values[r - 1]);
        t.SetElemMarkedA(1, 1, true);
        t.SortRows(1, true, 1, 1, 3, 4, k.ExchgNames);
        for (int32_t r = 1; r <= 4; ++r) {
            EXPECT_EQ(t.GetElem(1, r), r - 1.0);
            EXPECT_EQ(t.GetRowName(r), k.Names[static_cast<size_t>(r - 1)]);
            EXPECT_EQ(t.GetElemMarkedA(1, r), r == 4);
        }
    }
}

TEST(VAzoReSortExample, ABoundMatrixSortsItsValuesOnly)
{
    // Declared before the editor that points to it, so it is destroyed after it.
    TMatrix host(3, 4);
    const double values[] = {3, 1, 2, 0};
    for (int32_t r = 1; r <= 4; ++r)
        host.SetVal(1, r, values[r - 1]);
    vcl::TVAzoRe t(nullptr);
    t.AssignAnotherDataMatrix(&host);
    t.SetElemMarkedA(1, 1, true);
    // Names are requested, yet with a bound matrix they stay put; the sorted values are read back
    // from the host itself.
    t.SortRows(1, true, 1, 1, 3, 4, true);
    for (int32_t r = 1; r <= 4; ++r) {
        EXPECT_EQ(host.GetVal(1, r), r - 1.0);
        EXPECT_EQ(t.GetRowName(r), "R-" + std::to_string(r));
    }
    EXPECT_TRUE(t.GetElemMarkedA(1, 1)) << "the mark stays where it was";
}

// Mark A is the 64 bit and mark B the 128 bit, set and cleared independently: both give 192, and
// dropping A leaves 128. Unmarking all cells keeps the lower bits, so the 1 in cell (1,1) survives
// and becomes 65 once A is set.
TEST(VAzoReMarks, StatesAndMarks)
{
    vcl::TVAzoRe t(nullptr);
    t.SetElemMarkedA(2, 3, true);
    EXPECT_EQ(t.GetCellState(2, 3), 64);
    t.SetElemMarkedB(2, 3, true);
    EXPECT_EQ(t.GetCellState(2, 3), 192);
    t.SetElemMarkedA(2, 3, false);
    EXPECT_EQ(t.GetCellState(2, 3), 128);
    t.SetCellState(1, 1, 1);
    t.UnMarkAllElems();
    EXPECT_EQ(t.GetCellState(1, 1), 1);
    EXPECT_EQ(t.GetCellState(2, 3), 0);
    t.MarkAllElemsA();
    EXPECT_EQ(t.GetCellState(1, 1), 65);
    EXPECT_EQ(t.GetCellState(3, 4), 64);
    t.MarkAllElemsB();
    EXPECT_EQ(t.GetCellState(3, 4), 192);
    EXPECT_FALSE(t.GetElemMarkedA(0, 1));
    // Column 4 is outside the table, so marking all cells left it at 0.
    EXPECT_EQ(t.GetCellState(4, 1), 0);
    t.SetElemMarkedA(4, 1, true);  // outside: nothing
    EXPECT_EQ(t.GetCellState(4, 1), 0);
}

TEST(VAzoReMarks, RowAndColumnMarkedLookAtTheMarksOnly)
{
    vcl::TVAzoRe t(nullptr);
    t.SetElemMarkedB(3, 2, true);
    // 63 sets all six bits below the marks, so row 1 and column 1 must still count as unmarked.
    t.SetCellState(1, 1, 63);  // hidden, not marked
    // Indexes outside the table, such as row 0, row 9 and column 4, answer false.
    const struct {
        bool Row;
        int32_t Index;
        bool Marked;
    } kCases[] = {
        {true, 2, true},
        {true, 1, false},
        {true, 9, false},
        {true, 0, false},
        {false, 3, true},
        {false, 1, false},
        {false, 4, false},
    };
    for (const auto& k : kCases)
        EXPECT_EQ(k.Row ? t.IfRowMarked(k.Index) : t.IfColumnMarked(k.Index), k.Marked) << k.Row << k.Index;
}

}  // namespace
