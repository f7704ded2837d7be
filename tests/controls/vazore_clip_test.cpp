// The table editor's blocks: numbers found in clipboard texts, the copy buffer's paste at
// the table's edges, and one buffer per edition.
#include "orvikon/editions/vcl/vazore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvikon/editions/clx/qvazore.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/widgetset.h"

#include "tests/qt_testutil.h"

namespace {

using namespace orv;
using Block = std::vector<std::vector<double>>;  // rows of values; NAN-free, -0 unused

// The numbers as rows of a block; cells no number reached hold 99.
Block AsBlock(const std::vector<TVAzoreClipNumber>& Numbers)
{
    Block b;
    for (const TVAzoreClipNumber& n : Numbers) {
        if (b.size() <= static_cast<size_t>(n.Row)) b.resize(static_cast<size_t>(n.Row) + 1);
        std::vector<double>& row = b[static_cast<size_t>(n.Row)];
        if (row.size() <= static_cast<size_t>(n.Col)) row.resize(static_cast<size_t>(n.Col) + 1, 99);
        row[static_cast<size_t>(n.Col)] = n.Value;
    }
    return b;
}

TEST(VAzoReClipText, TextsToBlocks)
{
    const struct {
        const char* Text;
        Block Want;
    } cases[] = {
        {"1\t2\r\n3\t4\r\n", {{1, 2}, {3, 4}}},
        {"1\t2\n3\t4\n", {{1, 2}, {3, 4}}},
        {"1 2\n3 4", {{1, 2}, {3, 4}}},
        {"1\r\n\r\n2", {{1}, {}, {2}}},
        {"1\n\n2", {{1}, {}, {2}}},
        {"1-2", {{1, -2}}},
        {"1+2", {{1, 2}}},
        {"-1 +2 .5 5.", {{-1, 2, 0.5, 5}}},
        {"1,5", {{1, 5}}},
        {"a = 1.5e3, b = -2;", {{1500, -2}}},
        {"top\r\n\r\nx 7\r\n", {{7}}},
        {"one - two", {{0}}},
        {"no numbers here", {}},
        {"", {}},
        {"1e", {{0}}},  // an exponent without digits: a malformed number reads 0
        {"2.5E-1\t\t3", {{0.25, 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsBlock(ExtractClipboardNumbers(c.Text)), c.Want) << c.Text;
}

TEST(VAzoReClipTable, ExtractionFillsTheBlockAtTheSelection)
{
    vcl::TVAzoRe t(nullptr);
    t.Fill(-1);
    t.SetSelection({2, 1, 2, 1});  // data cell (1, 1)
    int changes = 0;
    t.OnChange = [&](TObject*) { ++changes; };
    t.WidgetSet().Clipboard().SetAsText("1\t2\r\n3\t4\r\n");
    t.ExtractFromClipboard();
    EXPECT_EQ(changes, 1);
    const double want[4][3] = {{1, 2, -1}, {3, 4, -1}, {-1, -1, -1}, {-1, -1, -1}};
    for (int32_t r = 1; r <= 4; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            EXPECT_EQ(t.GetElem(c, r), want[r - 1][c - 1]) << c << "," << r;
    EXPECT_EQ(t.Selection(), (TGridRect{2, 1, 3, 2}));

    // A block running over the edges is cut; the selection ends at the last cell.
    t.SetSelection({4, 4, 4, 4});
    t.WidgetSet().Clipboard().SetAsText("5 6 7\n8\n9\n");
    t.ExtractFromClipboard();
    EXPECT_EQ(t.GetElem(3, 4), 5.0);
    EXPECT_EQ(t.Selection(), (TGridRect{4, 4, 4, 4}));

    // No number: the values and the selection stay; OnChange fires all the same.
    changes = 0;
    t.WidgetSet().Clipboard().SetAsText("nothing");
    t.ExtractFromClipboard();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t.Selection(), (TGridRect{4, 4, 4, 4}));
}

TEST(VAzoReClipTable, PasteIsCutAtTheLastColumn)
{
    vcl::TVAzoRe t(nullptr);
    for (int32_t c = 1; c <= 3; ++c)
        for (int32_t r = 1; r <= 4; ++r)
            t.SetElem(c, r, c * 10 + r);
    t.SetSelection({2, 1, 3, 2});  // data columns 1..2, rows 1..2
    t.CopySelection();
    t.SetSelection({4, 3, 4, 3});  // data cell (3, 3)
    t.PasteCopyBuffer();
    EXPECT_EQ(t.GetElem(3, 3), 11.0);
    EXPECT_EQ(t.GetElem(3, 4), 12.0);
    EXPECT_EQ(t.GetElem(2, 3), 23.0) << "left of the block unchanged";
    EXPECT_EQ(t.Selection(), (TGridRect{4, 3, 4, 4}));
}

TEST(VAzoReClipTable, EachEditionHasItsOwnBuffer)
{
    EnsureApplication();
    vcl::TVAzoRe a(nullptr), b(nullptr);
    clx::TVAzoRe q(nullptr);
    a.SetElem(1, 1, 42);
    a.SetSelection({2, 1, 2, 1});
    a.CopySelection();
    b.SetSelection({3, 2, 3, 2});
    b.PasteCopyBuffer();
    EXPECT_EQ(b.GetElem(2, 2), 42.0);
    q.SetSelection({3, 2, 3, 2});
    q.PasteCopyBuffer();
    EXPECT_EQ(q.GetElem(2, 2), 0.0) << "the other edition's buffer was never filled";
    EXPECT_TRUE(b.CopyBuffer()->ClipboardHasData);
    EXPECT_FALSE(q.CopyBuffer()->ClipboardHasData);
}

}  // namespace
