// The numbers the table editor finds in clipboard text, on any bytes: the block grows row
// by row and column by column from its top-left cell, a line break is one row whether it is
// LF or CR LF, and a table takes the numbers that fall inside it and nothing else.
#include "orvikon/editions/vcl/vazore.h"

#include <algorithm>
#include <string>
#include <vector>

#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/widgetset.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using orv::fuzz::Require;
    const std::string text(orv::fuzz::AsText(data, size));
    const std::vector<orv::TVAzoreClipNumber> numbers = orv::ExtractClipboardNumbers(text);
    const auto starts = std::count_if(text.begin(), text.end(), [](char ch) {
        return ch == '+' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9');
    });
    Require(static_cast<long>(numbers.size()) <= starts, "every number starts at its own character");
    const auto lines = std::count(text.begin(), text.end(), '\n');
    for (size_t i = 0; i < numbers.size(); ++i) {
        const orv::TVAzoreClipNumber& n = numbers[i];
        Require(n.Row >= 0 && n.Row <= lines, "rows count the line feeds");
        const bool next = i > 0 && numbers[i - 1].Row == n.Row;
        Require(n.Col == (next ? numbers[i - 1].Col + 1 : 0), "columns run from 0 in each row");
        Require(i == 0 || numbers[i - 1].Row <= n.Row, "rows only grow");
    }
    // CR LF line ends read like LF alone.
    std::string lf;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
    Require(orv::ExtractClipboardNumbers(lf) == numbers, "CR LF reads as LF");

    static orv::vcl::TVAzoRe t(nullptr);  // kept across runs: making one costs more than a run
    t.SetBounds(0, 0, 8, 8);              // every change repaints: a small picture keeps runs fast
    t.Redimension(4, 3);
    t.Fill(-7);
    t.SetSelection({3, 2, 3, 2});  // data cell (2, 2)
    t.WidgetSet().Clipboard().SetAsText(text);
    t.ExtractFromClipboard();
    std::vector<double> want(12, -7);
    for (const orv::TVAzoreClipNumber& n : numbers)
        if (2 + n.Col <= 4 && 2 + n.Row <= 3) want[static_cast<size_t>((1 + n.Row) * 4 + 1 + n.Col)] = n.Value;
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 4; ++c)
            Require(t.GetElem(c, r) == want[static_cast<size_t>((r - 1) * 4 + c - 1)], "the table takes the block");
    return 0;
}
