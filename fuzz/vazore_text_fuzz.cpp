// The table editor's table text readers on any bytes, from a stream and from a file: the
// result is one of the codes, painting is allowed again, a read that fails in the header
// (or raises for a count below 1) leaves the table as it was, and a table read without an
// error survives a save and a read-back of what was saved unchanged.
#include "orvikon/editions/vcl/vazore.h"

#include <cmath>
#include <string>

#include "orvikon/rtl/stream.h"

#include "fuzz/fuzz_input.h"

namespace {

using orv::fuzz::Require;

// Bigger tables are read as well as smaller ones; they only cost time.
constexpr int64_t kMaxCells = 1 << 14;

void MakeKnownTable(orv::TCustomVAzoRe& t)
{
    t.SetBounds(0, 0, 8, 8);  // every change repaints: a small picture keeps runs fast
    t.Clear();
    t.Redimension(2, 3);
    t.SetComment("known");
    t.SetColName(1, "a b");
    t.SetRowName(2, "x\"y");
    t.SetRowAttrib(3, 9);
    for (int32_t c = 1; c <= 2; ++c)
        for (int32_t r = 1; r <= 3; ++r)
            t.SetElem(c, r, c * 10 + r + 0.5);
}

std::string Saved(orv::TCustomVAzoRe& t)
{
    orv::TMemoryStream s;
    t.ExportASCStream(s, 3);
    return {reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())};
}

// A negative value that rounds to zero is written "-0.000" and reads back as a zero, which is
// written "0.000": the sign of such fields is dropped before two texts are compared.
std::string WithoutNegativeZeros(std::string text)
{
    size_t at = 0;
    while ((at = text.find("-0", at)) != std::string::npos) {
        const bool starts = at == 0 || text[at - 1] == '\t' || text[at - 1] == '\n';
        size_t end = at + 2;
        if (end < text.size() && text[end] == '.')
            for (++end; end < text.size() && text[end] == '0'; ++end) {}
        const bool ends = end == text.size() || text[end] == '\t' || text[end] == '\r';
        if (starts && ends)
            text.erase(at, 1);
        else
            ++at;
    }
    return text;
}

// Dimensions, names and attributes equal; the comment and values too unless only Shape counts.
bool SameTable(orv::TCustomVAzoRe& a, orv::TCustomVAzoRe& b, bool Shape = false)
{
    if (a.NrOfColumns() != b.NrOfColumns() || a.NrOfRows() != b.NrOfRows()) return false;
    if (!Shape && a.Comment() != b.Comment()) return false;
    for (int32_t c = 1; c <= a.NrOfColumns(); ++c)
        if (a.GetColName(c) != b.GetColName(c)) return false;
    for (int32_t r = 1; r <= a.NrOfRows(); ++r) {
        if (a.GetRowName(r) != b.GetRowName(r) || a.GetRowAttrib(r) != b.GetRowAttrib(r)) return false;
        for (int32_t c = 1; c <= a.NrOfColumns() && !Shape; ++c)
            if (a.GetElem(c, r) != b.GetElem(c, r)) return false;
    }
    return true;
}

// One reader (File or stream) on the input.
void Check(const uint8_t* data, size_t size, bool File)
{
    // The header as this reader sees it decides whether the table is small enough.
    orv::fuzz::TempFile file("vazore_text", data, size);
    orv::TMemoryStream in;
    orv::fuzz::FillStream(in, data, size);
    // The tables live across runs (making one costs more than most reads); each run starts
    // from the known table.
    static orv::vcl::TVAzoRe probe(nullptr), t(nullptr), before(nullptr), back(nullptr);
    back.SetBounds(0, 0, 8, 8);
    std::string comment;
    int32_t cols = 0, rows = 0;
    bool attribs = false, colNames = false, rowNames = false;
    if (File)
        (void)probe.ReadHeaderOfASCFile(file.Path(), comment, cols, rows, attribs, colNames, rowNames);
    else
        (void)probe.ReadHeaderOfASCStream(in, comment, cols, rows, attribs, colNames, rowNames);
    if (static_cast<int64_t>(cols) * rows > kMaxCells || cols > kMaxCells || rows > kMaxCells) return;
    in.SetPosition(0);

    MakeKnownTable(t);
    MakeKnownTable(before);
    int32_t result = 0;
    bool raised = false;
    try {
        result = File ? t.ImportASCFile(file.Path()) : t.ImportASCStream(in);
    } catch (const orv::EORVMatrixError&) {
        raised = true;
    }
    Require(result <= 0 && result >= -6, "the result is one of the codes");
    Require(!t.SuppressPaint(), "painting is allowed after a read");
    if (raised || (result <= -1 && result >= -4)) {
        Require(SameTable(t, before), "a failed header leaves the table as it was");
        return;
    }
    if (result != 0) return;
    // Saved, read back and saved again: the same text and the same table.
    const std::string text = Saved(t);
    orv::TMemoryStream saved;
    saved.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    saved.SetPosition(0);
    Require(back.ImportASCStream(saved) == 0, "a saved table reads back");
    Require(WithoutNegativeZeros(Saved(back)) == WithoutNegativeZeros(text), "a saved table saves again the same");
    // The comment line as written: control characters blank, a default for none.
    std::string written = t.Comment();
    for (char& ch : written)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    if (written.empty()) written = "Exported by VAzoRE component";
    Require(back.Comment() == written, "the comment reads back as written");
    Require(SameTable(back, t, true), "names and attributes read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check(data, size, false);
    Check(data, size, true);
    return 0;
}
