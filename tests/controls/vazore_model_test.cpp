// The table editor's model: binding, the change path, dimensions, names, widths, masks.
#include "orvikon/editions/vcl/vazore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qvazore.h"
#include "orvikon/framework/component.h"

#include "tests/qt_testutil.h"
#include "tests/recording_testutil.h"

namespace {

using namespace orv;

// Logs the change path: C for OnChange, P for a repaint that draws, S for OnChangeSetup.
class TLoggedTable : public vcl::TVAzoRe {
public:
    explicit TLoggedTable(TComponent* AOwner) : vcl::TVAzoRe(AOwner)
    {
        // Both handlers and Paint append to one string, so Log shows the order of the events and
        // not just their number: "CPS" is a change, then a repaint, then a setup event.
        OnChange = [this](TObject*) { Log += 'C'; };
        OnChangeSetup = [this](TObject*) { Log += 'S'; };
    }
    std::string Log;
    using vcl::TVAzoRe::Loaded;
    using vcl::TVAzoRe::SetCanvasRedirect;

protected:
    void Paint() override
    {
        // The letter is written just when painting is on, so a Paint call that arrives while
        // painting is held leaves no trace. A log without P can therefore be read as "nothing was
        // drawn".
        if (!SuppressPaint()) Log += 'P';
        vcl::TVAzoRe::Paint();
    }
};

TEST(VAzoReModel, NewTableHasItsDefaults)
{
    vcl::TVAzoRe t(nullptr);
    EXPECT_EQ(t.NrOfColumns(), 3);
    EXPECT_EQ(t.NrOfRows(), 4);
    EXPECT_EQ(t.ColCount(), 5);  // names, attributes, three data columns
    EXPECT_EQ(t.RowCount(), 5);
    EXPECT_EQ(t.FixedCols(), 2);
    EXPECT_EQ(t.FixedRows(), 1);
    for (int32_t c = 1; c <= 3; ++c) {
        EXPECT_EQ(t.GetColName(c), "C-" + std::to_string(c));
        EXPECT_EQ(t.GetDecPlaces(c), 3);
        for (int32_t r = 1; r <= 4; ++r) {
            EXPECT_EQ(t.GetElem(c, r), 0.0);
            EXPECT_EQ(t.GetCellState(c, r), 0);
        }
    }
    for (int32_t r = 1; r <= 4; ++r)
        EXPECT_EQ(t.GetRowName(r), "R-" + std::to_string(r));
    // The two flags work crosswise: AttribRowVisible governs the grid column that holds the rows'
    // attributes, AttribColVisible the grid row that holds the columns' attributes. With the first
    // on and the second off there are two fixed columns and one fixed row.
    EXPECT_TRUE(t.AttribRowVisible());
    EXPECT_FALSE(t.AttribColVisible());
    // These widths go by data column, not by grid column: 0 stands for the names column, -1 for
    // the attribute column, and 1 up to NrOfColumns for the data.
    EXPECT_EQ(t.GetColWidths(0), 80);
    EXPECT_EQ(t.GetColWidths(-1), 32);
    EXPECT_EQ(t.GetColWidths(1), 64);
    EXPECT_EQ(t.NumWidth(), 1);
    EXPECT_EQ(t.PopupDMask(), 0x7FFFFF7F);
    EXPECT_EQ(t.PopupHMask(), 0x7FFFFFFF);
    EXPECT_EQ(t.ColorNormal(), TColor(0x002000));
    EXPECT_EQ(t.ColorMarkedBoth(), TColor(0xCC00BB));
    EXPECT_FALSE(t.SuppressPaint());
    EXPECT_FALSE(t.DataIsForeign());
    EXPECT_EQ(t.HighCol(), 0);
    // Reads outside the table answer with a neutral value instead of raising: 0.0 for an element,
    // an empty name, 0 for an attribute, decimal places or a width. Here 4 is one past the last
    // column and 5 one past the last row.
    EXPECT_EQ(t.GetElem(0, 1), 0.0);
    EXPECT_EQ(t.GetColName(4), "");
    EXPECT_EQ(t.GetRowAttrib(5), 0);
    EXPECT_EQ(t.GetDecPlaces(0), 0);
    EXPECT_EQ(t.GetColWidths(4), 0);
}

// One operation and what it may leave behind. Cell11 and Cols are checked also for operations that
// should not touch them, so the rows for names or colours still state 0 and 3.
struct TNotifyCase {
    const char* Name;
    std::function<void(TLoggedTable&, TMatrix* Host)> Op;
    const char* Log;  // C OnChange, P repaint, S OnChangeSetup, in their order
    double Cell11;    // GetElem(1, 1) afterwards
    int32_t Cols;     // NrOfColumns afterwards
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes, since it has no output operator.
void PrintTo(const TNotifyCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The same for the own matrix and a bound host matrix of the same size, unless Host says.
const TNotifyCase kNotifyCases[] = {
    {"SetElem", [](TLoggedTable& t, TMatrix*) { t.SetElem(1, 1, 5); }, "CP", 5, 3},
    {"SetElemOutside", [](TLoggedTable& t, TMatrix*) { t.SetElem(5, 1, 5); }, "", 0, 3},
    {"Fill", [](TLoggedTable& t, TMatrix*) { t.Fill(2); }, "CP", 2, 3},
    {"SetColName", [](TLoggedTable& t, TMatrix*) { t.SetColName(1, "x"); }, "CP", 0, 3},
    {"SetRowName", [](TLoggedTable& t, TMatrix*) { t.SetRowName(2, "y"); }, "CP", 0, 3},
    {"SetColNameOutside", [](TLoggedTable& t, TMatrix*) { t.SetColName(4, "x"); }, "", 0, 3},
    {"SetColAttrib", [](TLoggedTable& t, TMatrix*) { t.SetColAttrib(1, 7); }, "PC", 0, 3},
    {"SetRowAttrib", [](TLoggedTable& t, TMatrix*) { t.SetRowAttrib(4, 7); }, "PC", 0, 3},
    {"SetComment", [](TLoggedTable& t, TMatrix*) { t.SetComment("a"); }, "C", 0, 3},
    {"SetDecPlaces", [](TLoggedTable& t, TMatrix*) { t.SetDecPlaces(1, 2); }, "PS", 0, 3},
    {"SetDecPlacesOutside", [](TLoggedTable& t, TMatrix*) { t.SetDecPlaces(0, 2); }, "", 0, 3},
    {"SetColorMarkedA", [](TLoggedTable& t, TMatrix*) { t.SetColorMarkedA(0x123456); }, "PS", 0, 3},
    {"SetNumWidth", [](TLoggedTable& t, TMatrix*) { t.SetNumWidth(5); }, "PS", 0, 3},
    {"SetNumWidthRefused", [](TLoggedTable& t, TMatrix*) { t.SetNumWidth(21); }, "S", 0, 3},
    {"SetElemMarkedA", [](TLoggedTable& t, TMatrix*) { t.SetElemMarkedA(2, 3, true); }, "PS", 0, 3},
    {"SetCellStateOutside", [](TLoggedTable& t, TMatrix*) { t.SetCellState(9, 9, 1); }, "PS", 0, 3},
    {"MarkAllElemsA", [](TLoggedTable& t, TMatrix*) { t.MarkAllElemsA(); }, "S", 0, 3},
    {"UnMarkAllElems", [](TLoggedTable& t, TMatrix*) { t.UnMarkAllElems(); }, "S", 0, 3},
    {"SetColWidths", [](TLoggedTable& t, TMatrix*) { t.SetColWidths(2, 50); }, "S", 0, 3},
    {"AttribColVisible", [](TLoggedTable& t, TMatrix*) { t.SetAttribColVisible(true); }, "S", 0, 3},
    {"AttribRowVisibleAlready", [](TLoggedTable& t, TMatrix*) { t.SetAttribRowVisible(true); }, "", 0, 3},
    {"SetPopupDMask", [](TLoggedTable& t, TMatrix*) { t.SetPopupDMask(0xFF); }, "S", 0, 3},
    {"GrowColumns", [](TLoggedTable& t, TMatrix*) { t.SetNrOfColumns(5); }, "CPS", 0, 5},
    {"SameRows", [](TLoggedTable& t, TMatrix*) { t.SetNrOfRows(4); }, "S", 0, 3},
    {"SameRedimension", [](TLoggedTable& t, TMatrix*) { t.Redimension(3, 4); }, "S", 0, 3},
    {"SortRows",
     [](TLoggedTable& t, TMatrix*) {
         t.SetSuppressPaint(true);
         // The cells of column 1 start at 0, so from top to bottom they now read 0, 0, 0, -1. The
         // sort has to bring -1 up to row 1, which is what Cell11 checks.
         t.SetElem(1, 4, -1);
         t.SetSuppressPaint(false);
         // The preparation has already logged C for the new value and P for turning painting on
         // again. Clearing here leaves the single change and single repaint of the sort itself.
         t.Log.clear();
         t.SortRows(1, true, 1, 1, 3, 4, false);
     },
     "CP",
     -1,
     3},
    {"SuppressedSetElem",
     [](TLoggedTable& t, TMatrix*) {
         t.SetSuppressPaint(true);
         t.SetElem(1, 1, 3);
         // Holding painting that is held already changes nothing, so the log stays at the one C of
         // the SetElem above, whose repaint was swallowed.
         t.SetSuppressPaint(true);
     },
     "C",
     3,
     3},
    {"UnsuppressRepaintsOnce",
     [](TLoggedTable& t, TMatrix*) {
         t.SetSuppressPaint(true);
         t.SetSuppressPaint(false);
         // The repaint belongs to the step from held to on. The call before made that step and
         // logged P; this one finds painting on and must not add a second P.
         t.SetSuppressPaint(false);
     },
     "P",
     0,
     3},
};

class VAzoReNotify : public ::testing::TestWithParam<std::tuple<TNotifyCase, bool>> {};

TEST_P(VAzoReNotify, LogsTheChangePath)
{
    const auto& [c, bound] = GetParam();
    // The host is declared before the table and so destroyed after it. The table's destructor
    // still reaches into a bound matrix to clear its hook, so the reverse order would leave it
    // with a dead matrix.
    TMatrix host(3, 4);
    TLoggedTable t(nullptr);
    if (bound) t.AssignAnotherDataMatrix(&host);
    EXPECT_EQ(t.Log, bound ? "S" : "") << "binding a matrix of the same size changes no data";
    t.Log.clear();
    c.Op(t, &host);
    EXPECT_EQ(t.Log, c.Log);
    EXPECT_EQ(t.GetElem(1, 1), c.Cell11);
    EXPECT_EQ(t.NrOfColumns(), c.Cols);
    if (bound) {
        EXPECT_EQ(host.GetVal(1, 1), c.Cell11) << "the values live in the host's matrix";
        EXPECT_EQ(host.NrCols(), c.Cols) << "dimension changes resize the bound matrix";
    }
}

INSTANTIATE_TEST_SUITE_P(, VAzoReNotify, ::testing::Combine(::testing::ValuesIn(kNotifyCases), ::testing::Bool()),
                         [](const auto& info) {
                             // Each case runs twice, and GoogleTest needs a different name for
                             // each run. The suffix gives "SetElemOwn" and "SetElemBound", so a
                             // failure tells at once which matrix was in use.
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) ? "Bound" : "Own");
                         });

TEST(VAzoReModel, HostChangesToABoundMatrixRunTheChangePath)
{
    TMatrix host(3, 4);
    TLoggedTable t(nullptr);
    t.AssignAnotherDataMatrix(&host);
    t.Log.clear();
    // The value goes in through the matrix, not through the table. The table hears of it by the
    // hook that binding put on host.OnChange, and answers with its own OnChange and a repaint.
    host.SetVal(2, 2, 8);
    EXPECT_EQ(t.Log, "CP");
    EXPECT_EQ(t.GetElem(2, 2), 8.0);
}

TEST(VAzoReModel, BindingTakesTheMatrixDimensionsAndKeepsOverlappingNames)
{
    // The host differs from the default 3 x 4 in both directions: the columns grow to 5 and the
    // rows shrink to 2, so the binding has to add names and drop names.
    TMatrix host(5, 2);
    host.SetVal(5, 2, 9);
    auto t = std::make_unique<TLoggedTable>(nullptr);
    t->SetColName(2, "two");
    t->SetRowName(2, "second");
    t->Log.clear();
    t->AssignAnotherDataMatrix(&host);
    EXPECT_EQ(t->Log, "CPS") << "the own matrix was resized, then the setup changed";
    EXPECT_EQ(t->NrOfColumns(), 5);
    EXPECT_EQ(t->NrOfRows(), 2);
    EXPECT_TRUE(t->DataIsForeign());
    // Columns 1 to 3 existed before the binding and keep their names, "two" among them. Columns 4
    // and 5 are new and get the generated "C-" names.
    const std::vector<std::string> names = {"C-1", "two", "C-3", "C-4", "C-5"};
    for (int32_t c = 1; c <= 5; ++c)
        EXPECT_EQ(t->GetColName(c), names[c - 1]);
    EXPECT_EQ(t->GetRowName(2), "second");
    EXPECT_EQ(t->GetElem(5, 2), 9.0);
    EXPECT_EQ(host.NrCols(), 5);
    // Destroying the table here, with the host still alive, shows what it leaves behind: the
    // matrix is not owned, so its value stays and the hook goes.
    t.reset();
    EXPECT_FALSE(host.OnChange) << "the editor's hook is cleared";
    EXPECT_EQ(host.GetVal(5, 2), 9.0);
}

TEST(VAzoReModel, SecondBindingLeavesTheFirstMatrixAlone)
{
    TMatrix first(3, 4), second(2, 2);
    // Cell (3, 4) lies outside the second matrix. Since a dimension change resizes the bound
    // matrix, the table must let go of the first one before it takes the size 2 x 2, or this value
    // would be cut off.
    first.SetVal(3, 4, 1);
    TLoggedTable t(nullptr);
    t.AssignAnotherDataMatrix(&first);
    t.AssignAnotherDataMatrix(&second);
    EXPECT_FALSE(first.OnChange);
    EXPECT_EQ(first.NrCols(), 3);
    EXPECT_EQ(first.NrRows(), 4);
    EXPECT_EQ(first.GetVal(3, 4), 1.0);
    EXPECT_EQ(t.NrOfColumns(), 2);
    t.AssignAnotherDataMatrix(nullptr);
    EXPECT_EQ(t.NrOfColumns(), 2) << "a null matrix is ignored";
    t.Log.clear();
    second.SetVal(1, 1, 4);
    EXPECT_EQ(t.Log, "CP");
}

TEST(VAzoReModel, LettingAMatrixGoKeepsAHandlerPlacedLater)
{
    TMatrix first(3, 4), second(3, 4);
    TLoggedTable t(nullptr);
    t.AssignAnotherDataMatrix(&first);
    int hostCalls = 0;
    // This assignment overwrites the table's hook in the first matrix. When the table lets that
    // matrix go, it may clear no handler but its own; clearing blindly would remove this one and
    // hostCalls would stay 0.
    first.OnChange = [&](TObject*) { ++hostCalls; };
    t.AssignAnotherDataMatrix(&second);
    first.SetVal(1, 1, 1);
    EXPECT_EQ(hostCalls, 1);
}

TEST(VAzoReModel, RefusedDimensionsLeaveTheTableAsItWas)
{
    // Zero and negative counts are refused, and so are counts too large to hold: 70000 x 70000 is
    // 4,900,000,000 cells, past the int32_t limit of 2,147,483,647. The last pair has few enough
    // cells, but the two fixed columns would push its grid column count over that limit.
    const int32_t kRefused[][2] = {{0, 4}, {3, 0}, {-1, 2}, {70000, 70000}, {2147483647, 1}};
    for (const auto& d : kRefused) {
        // Each pair gets a new host and table, so a refusal that did change something cannot spoil
        // or hide the result of the next one.
        TMatrix host(3, 4);
        TLoggedTable t(nullptr);
        t.AssignAnotherDataMatrix(&host);
        t.SetColName(3, "kept");
        t.SetElemMarkedA(3, 4, true);
        t.Log.clear();
        // The exception is caught by hand because its text is checked too. The line after
        // Redimension is reached when nothing was raised, and reports that as a failure.
        try {
            t.Redimension(d[0], d[1]);
            ADD_FAILURE() << d[0] << " x " << d[1] << " was accepted";
        } catch (const vcl::EORVVAzoreError& e) {
            EXPECT_EQ(e.Message(), "VAZORE: not enough memory on heap");
        }
        EXPECT_EQ(t.Log, "");
        EXPECT_EQ(t.NrOfColumns(), 3);
        EXPECT_EQ(t.NrOfRows(), 4);
        EXPECT_EQ(t.ColCount(), 5);
        EXPECT_EQ(t.RowCount(), 5);
        EXPECT_EQ(t.GetColName(3), "kept");
        // 64 is the bit that SetElemMarkedA sets. The mark sits in the last cell and "kept" in the
        // last column, so a resize that was begun and then given up would likely show here.
        EXPECT_EQ(t.GetCellState(3, 4), 64);
        EXPECT_EQ(host.NrCols(), 3);
        EXPECT_TRUE(host.OnChange) << "the hook is back after the refusal";
    }
}

TEST(VAzoReModel, EachEditionRaisesItsOwnError)
{
    EnsureApplication();
    clx::TVAzoRe q(nullptr);
    EXPECT_THROW(q.SetNrOfRows(0), clx::EORVVAzoreError);
    vcl::TVAzoRe v(nullptr);
    EXPECT_THROW(v.SetNrOfRows(0), vcl::EORVVAzoreError);
    // Handlers are tried in order, so the CLX class has to be asked for before the shared orv
    // class. The last handler also shows that the VCL error can be caught as orv::EORVVAzoreError
    // by code that serves both editions.
    try {
        v.SetNrOfColumns(-3);
    } catch (const clx::EORVVAzoreError&) {
        ADD_FAILURE() << "the VCL table raised the CLX class";
    } catch (const orv::EORVVAzoreError&) {
    }
}

TEST(VAzoReModel, GrowingColumnsTakesTheLastColumnsWidthAndPlaces)
{
    TLoggedTable t(nullptr);
    t.SetColWidths(3, 41);
    t.SetDecPlaces(2, 6);
    t.SetDecPlaces(3, 5);
    t.SetNrOfColumns(5);
    // Columns 4 and 5 copy column 3, the last one before the growth: width 41 and 5 decimal
    // places. Column 2 has 6 places of its own, so a copy from the wrong column would show.
    const int32_t widths[] = {64, 64, 41, 41, 41};
    const int8_t places[] = {3, 6, 5, 5, 5};
    for (int32_t c = 1; c <= 5; ++c) {
        EXPECT_EQ(t.GetColWidths(c), widths[c - 1]) << c;
        EXPECT_EQ(t.GetDecPlaces(c), places[c - 1]) << c;
        EXPECT_EQ(t.GetColAttrib(c), 0);
    }
    EXPECT_EQ(t.GetColName(5), "C-5");
}

TEST(VAzoReModel, StatesKeepTheirCellsWhenTheColumnCountChanges)
{
    TLoggedTable t(nullptr);
    t.SetElemMarkedA(3, 1, true);
    t.SetElemMarkedB(2, 4, true);
    t.SetCellState(1, 2, 5);
    t.SetNrOfColumns(2);
    EXPECT_EQ(t.GetCellState(2, 4), 128);
    EXPECT_EQ(t.GetCellState(1, 2), 5);
    // Row 4 alone counts as marked. The mark in row 1 sat in column 3, which is gone, and the 5 in
    // row 2 holds neither the 64 of mark A nor the 128 of mark B.
    for (int32_t r = 1; r <= 4; ++r)
        EXPECT_EQ(t.IfRowMarked(r), r == 4) << r;
    t.SetNrOfColumns(3);
    EXPECT_EQ(t.GetCellState(3, 1), 0) << "the mark went with its column";
    t.SetNrOfRows(6);
    EXPECT_EQ(t.GetCellState(2, 4), 128);
    EXPECT_EQ(t.GetRowName(6), "R-6");
}

TEST(VAzoReModel, FindsNamesTrimmedAndUpperCased)
{
    struct {
        const char* Name;
        int32_t Index;
    } const kCases[] = {
        {"  c-2  ", 2},
        {"C-9", 0},
        {"twin", 1},
        {"TWIN", 1},
        {"", 0},
    };
    TLoggedTable t(nullptr);
    // Two columns share a name, and the search answers with the first, so "twin" is 1 and not 3.
    // An answer of 0 means not found, which is unambiguous because data columns count from 1.
    t.SetColName(1, "twin");
    t.SetColName(3, "twin");
    for (const auto& k : kCases)
        EXPECT_EQ(t.FindColIndex(k.Name), k.Index) << k.Name;
    EXPECT_EQ(t.FindRowIndex(" r-4"), 4);
    t.SetRowName(1, std::string(60, 'x'));
    EXPECT_EQ(t.GetRowName(1).size(), 50u);
    EXPECT_EQ(t.FindRowIndex(std::string(55, 'x')), 1) << "both sides cut to 50";
}

TEST(VAzoReModel, DecimalPlacesAreClamped)
{
    // The range is -1 to 8: 12 is cut to 8 and -5 is raised to -1. The value -1 has a meaning of
    // its own, as it makes the cells show the exponent form.
    struct {
        int32_t Value;
        int8_t Stored;
    } const kCases[] = {{12, 8}, {8, 8}, {0, 0}, {-1, -1}, {-5, -1}};
    for (const auto& k : kCases) {
        TLoggedTable t(nullptr);
        t.SetDecPlaces(1, k.Value);
        EXPECT_EQ(t.GetDecPlaces(1), k.Stored) << k.Value;
    }
}

TEST(VAzoReModel, HidingTheAttributeColumnKeepsEveryWidth)
{
    TLoggedTable t(nullptr);
    t.SetColWidths(-1, 45);
    const int32_t widths[] = {70, 71, 72};
    for (int32_t c = 1; c <= 3; ++c)
        t.SetColWidths(c, widths[c - 1]);
    // Hiding takes out grid column 1, so the data columns move from grid columns 2 to 4 down to 1
    // to 3. Their widths have to move along with them.
    t.SetAttribRowVisible(false);
    EXPECT_EQ(t.ColCount(), 4);
    EXPECT_EQ(t.FixedCols(), 1);
    EXPECT_EQ(t.GetColWidths(-1), 0);
    // While the column is hidden, a new width for it is dropped, not kept for later: when it is
    // shown again it has the 45 set at the start, not 50.
    t.SetColWidths(-1, 50);
    EXPECT_EQ(t.GetColWidths(-1), 0);
    for (int32_t c = 1; c <= 3; ++c)
        EXPECT_EQ(t.GetColWidths(c), widths[c - 1]);
    EXPECT_EQ(t.ColWidths(1), 70) << "data column 1 is grid column 1 now";
    t.SetAttribRowVisible(true);
    EXPECT_EQ(t.GetColWidths(-1), 45);
    for (int32_t c = 1; c <= 3; ++c)
        EXPECT_EQ(t.GetColWidths(c), widths[c - 1]);
    EXPECT_EQ(t.GetColWidths(0), 80);
}

// Showing the attribute column or row makes grid column 1 or row 1 fixed: a selection
// there moves into the data cells.
TEST(VAzoReModel, ShowingTheAttributesKeepsTheSelectionOnData)
{
    TLoggedTable t(nullptr);
    t.SetAttribRowVisible(false);
    // The rectangle is left, top, right, bottom in grid cells. Grid cell (1, 1) is data while the
    // attribute column is hidden and becomes a fixed cell once it is shown.
    t.SetSelection({1, 1, 1, 1});
    t.SetAttribRowVisible(true);
    EXPECT_GE(t.Selection().Left, t.FixedCols());
    t.SetSelection({2, 1, 3, 1});
    t.SetAttribColVisible(true);
    EXPECT_GE(t.Selection().Top, t.FixedRows());
}

TEST(VAzoReModel, TheAttributeRowShiftsTheRows)
{
    TLoggedTable t(nullptr);
    t.SetRowHeights(0, 30);
    // Row 4 is the last data row. The attribute row goes in at grid row 1, so this one becomes
    // grid row 5 and takes its height of 17 along; hiding brings it back to 4.
    t.SetRowHeights(4, 17);
    t.SetAttribColVisible(true);
    EXPECT_EQ(t.RowCount(), 6);
    EXPECT_EQ(t.FixedRows(), 2);
    EXPECT_EQ(t.RowHeights(1), 30) << "the attribute row takes the names row's height";
    EXPECT_EQ(t.RowHeights(5), 17);
    t.SetAttribColVisible(false);
    EXPECT_EQ(t.RowCount(), 5);
    EXPECT_EQ(t.RowHeights(4), 17);
}

TEST(VAzoReModel, DefaultColWidthSparesTheNamesAndAttributeColumns)
{
    TLoggedTable t(nullptr);
    t.SetColWidths(-1, 40);
    // The new default replaces the widths of the data columns at once, 64 by 50 here, while the
    // attribute column keeps the 40 set above.
    t.SetDefaultColWidth(50);
    EXPECT_EQ(t.GetColWidths(0), 80);
    EXPECT_EQ(t.GetColWidths(-1), 40);
    for (int32_t c = 1; c <= 3; ++c)
        EXPECT_EQ(t.GetColWidths(c), 50);
    EXPECT_EQ(t.DefaultColWidth(), 50);
}

TEST(VAzoReModel, AutoColWidthMeasuresEveryText)
{
    // The recording canvas measures 6 pixels a character.
    orvtest::TRecordingCanvas rec;
    TLoggedTable t(nullptr);
    // With the redirect the table measures its texts on the recording canvas, so the expected
    // widths do not depend on an installed font.
    t.SetCanvasRedirect(&rec);
    t.SetAttribColVisible(true);
    t.SetElem(2, 4, -12345.5);              // "-12345.500": 10 characters
    t.SetColName(2, "a long column name");  // 18 characters
    struct {
        int32_t Col;
        bool IncludeName;
        int32_t Margin;
        int32_t Expected;  // widest text x 6 + 8 + Margin
    } const kCases[] = {
        {2, false, 0, 10 * 6 + 8},
        {2, true, 2, 18 * 6 + 10},
        {1, false, 0, 5 * 6 + 8},   // "0.000"
        {-1, true, 0, 6 * 6 + 8},   // "Attrib"
        {-1, false, 0, 3 * 6 + 8},  // "255"
        {0, false, 0, 8 * 6 + 8},   // "999:9999"
        {-1, false, -40, 4},        // at least 4
    };
    // The cases run in order on one table, and each call works the width out anew: column -1 goes
    // from 44 to 26 and then to 4, because 26 - 40 lies below the minimum.
    for (const auto& k : kCases) {
        t.AutoColWidth(k.Col, k.IncludeName, k.Margin);
        EXPECT_EQ(t.GetColWidths(k.Col), k.Expected) << k.Col << " " << k.IncludeName;
    }
    t.SetCanvasRedirect(nullptr);
}

// A margin at the end of the range: the width saturates instead of overflowing.
TEST(VAzoReModel, AutoColWidthSaturatesAHugeMargin)
{
    orvtest::TRecordingCanvas rec;
    TLoggedTable t(nullptr);
    t.SetCanvasRedirect(&rec);
    // "0.000" needs 5 x 6 + 8 = 38 pixels. Adding the largest margin would leave the int32_t
    // range, so the width stops at its top; adding the smallest one below gives a large negative
    // number, which the minimum of 4 replaces.
    t.AutoColWidth(1, false, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(t.GetColWidths(1), std::numeric_limits<int32_t>::max());
    t.AutoColWidth(1, false, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(t.GetColWidths(1), 4);
    t.SetCanvasRedirect(nullptr);
}

TEST(VAzoReModel, MasksEnableTheTablesOwnItems)
{
    TLoggedTable a(nullptr), b(nullptr);
    auto enabled = [](const TPopupMenu& m) {
        std::string s;
        for (int i = 0; i < m.Items().Count(); ++i)
            s += m.Items().Items(i)->Enabled() ? '1' : '0';
        return s;
    };
    // Bit n of the mask enables item n, and the string starts with item 0. The default 0x7FFFFF7F
    // lacks bit 7, so the eighth digit is 0; 0xFF has just bits 0 to 7, so items 8 and 9 go off.
    EXPECT_EQ(enabled(a.PopupDTAction()), "1111111011");
    EXPECT_EQ(enabled(a.PopupHTAction()), "11");
    a.SetPopupDMask(0xFF);
    EXPECT_EQ(enabled(a.PopupDTAction()), "1111111100");
    EXPECT_EQ(enabled(b.PopupDTAction()), "1111111011");
    a.SetPopupHMask(2);
    EXPECT_EQ(enabled(a.PopupHTAction()), "01");
    EXPECT_EQ(a.PopupDTAction().Items().Items(9)->Caption(), "Extract from Clipboard");
}

TEST(VAzoReModel, CommentDropsControlCharacters)
{
    TLoggedTable t(nullptr);
    t.SetComment("a\r\nb\t");
    EXPECT_EQ(t.Comment(), "ab");
    t.SetComment("");
    EXPECT_EQ(t.Comment(), "");
    // Each call counts as a change, also the one that empties the comment, and neither of them
    // repaints.
    EXPECT_EQ(t.Log, "CC");
}

TEST(VAzoReModel, CopyContentsFromCopiesDataNotPresentation)
{
    TLoggedTable src(nullptr), dst(nullptr);
    src.Redimension(2, 3);
    src.SetColName(2, "b");
    src.SetRowName(3, "z");
    src.SetColAttrib(1, 9);
    src.SetRowAttrib(2, 4);
    src.SetElem(2, 3, 6.5);
    // 65 is 64 + 1, mark A together with state 1, so the copy is checked for the whole state value
    // and not just for the mark.
    src.SetCellState(1, 1, 65);
    src.SetDecPlaces(1, 7);
    src.SetComment("note");
    dst.Log.clear();
    dst.CopyContentsFrom(src);
    EXPECT_EQ(dst.NrOfColumns(), 2);
    EXPECT_EQ(dst.NrOfRows(), 3);
    EXPECT_EQ(dst.GetColName(2), "b");
    EXPECT_EQ(dst.GetRowName(3), "z");
    EXPECT_EQ(dst.GetColAttrib(1), 9);
    EXPECT_EQ(dst.GetRowAttrib(2), 4);
    EXPECT_EQ(dst.GetElem(2, 3), 6.5);
    EXPECT_EQ(dst.GetCellState(1, 1), 65);
    // Decimal places and the comment stay the target's own: it keeps 3 and an empty comment
    // although the source has 7 and "note".
    EXPECT_EQ(dst.GetDecPlaces(1), 3);
    EXPECT_EQ(dst.Comment(), "");
    EXPECT_FALSE(dst.SuppressPaint());
    EXPECT_EQ(dst.Log.find('P'), std::string::npos) << "no repaint during the copy";
    // OnChange per copied value, name and attribute; OnChangeSetup per state (plus the resize).
    EXPECT_EQ(std::count(dst.Log.begin(), dst.Log.end(), 'C'), 1 + 2 * 2 + 2 * 3 + 6);
    EXPECT_EQ(std::count(dst.Log.begin(), dst.Log.end(), 'S'), 1 + 6);
}

// A host handler that raises in the middle of a copy: painting is on again and the matrix
// still reaches the table afterwards.
TEST(VAzoReModel, ACopyCutShortByAnExceptionLeavesPaintingOn)
{
    TLoggedTable src(nullptr), dst(nullptr);
    int changes = 0;
    dst.OnChange = [&](TObject*) {
        // The third change raises, so the copy is left halfway, at a moment when it is holding
        // painting back. That hold has to be undone on the way out of the exception.
        if (++changes == 3) throw std::runtime_error("host");
    };
    EXPECT_THROW(dst.CopyContentsFrom(src), std::runtime_error);
    EXPECT_FALSE(dst.SuppressPaint());
    dst.OnChange = [&](TObject*) { dst.Log += 'C'; };
    dst.Log.clear();
    // The C shows that the matrix still reports to the table, the P that painting is really on and
    // not just reported as on.
    dst.SetElem(2, 2, 1.25);
    EXPECT_EQ(dst.Log, "CP");
}

TEST(VAzoReModel, TablesOfOneEditionShareOneCopyBuffer)
{
    EnsureApplication();
    auto a = std::make_unique<vcl::TVAzoRe>(nullptr);
    vcl::TVAzoRe b(nullptr);
    clx::TVAzoRe q(nullptr);
    ASSERT_NE(a->CopyBuffer(), nullptr);
    // What one table puts into the buffer is seen by the other tables of its edition, while the
    // CLX tables have a buffer of their own.
    EXPECT_EQ(a->CopyBuffer(), b.CopyBuffer());
    EXPECT_NE(a->CopyBuffer(), q.CopyBuffer());
    EXPECT_EQ(b.CopyBuffer()->ClipboardMatrix.NrCols(), 1);
    EXPECT_FALSE(b.CopyBuffer()->ClipboardHasData);
    b.CopyBuffer()->ClipboardHasData = true;
    a.reset();
    EXPECT_TRUE(b.CopyBuffer()->ClipboardHasData) << "the buffer outlives one of its tables";
}

TEST(VAzoReModel, LoadedHighlightsTheFirstDataCell)
{
    TLoggedTable t(nullptr);
    t.SetAttribColVisible(true);
    t.Loaded();
    // The highlight is kept in grid cells. Two fixed columns and, with the attribute row shown,
    // two fixed rows put the first data cell at (2, 2).
    EXPECT_EQ(t.HighCol(), 2);
    EXPECT_EQ(t.HighRow(), 2);
}

}  // namespace
