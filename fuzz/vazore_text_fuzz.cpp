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

// Dimensions, comment, names and attributes equal; the values too unless only Shape counts.
bool SameTable(orv::TCustomVAzoRe& a, orv::TCustomVAzoRe& b, bool Shape = false)
{
    if (a.NrOfColumns() != b.NrOfColumns() || a.NrOfRows() != b.NrOfRows() || a.Comment() != b.Comment()) return false;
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
    orv::vcl::TVAzoRe probe(nullptr);
    orv::TMemoryStream header;
    orv::fuzz::FillStream(header, data, size);
    std::string comment;
    int32_t cols = 0, rows = 0;
    bool attribs = false, colNames = false, rowNames = false;
    (void)probe.ReadHeaderOfASCStream(header, comment, cols, rows, attribs, colNames, rowNames);
    if (static_cast<int64_t>(cols) * rows > kMaxCells || cols > kMaxCells || rows > kMaxCells) return;

    orv::vcl::TVAzoRe t(nullptr), before(nullptr);
    MakeKnownTable(t);
    MakeKnownTable(before);
    int32_t result = 0;
    bool raised = false;
    try {
        if (File) {
            orv::fuzz::TempFile f("vazore_text", data, size);
            result = t.ImportASCFile(f.Path());
        } else {
            orv::TMemoryStream in;
            orv::fuzz::FillStream(in, data, size);
            result = t.ImportASCStream(in);
        }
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
    orv::vcl::TVAzoRe back(nullptr);
    orv::TMemoryStream in;
    in.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    in.SetPosition(0);
    Require(back.ImportASCStream(in) == 0, "a saved table reads back");
    Require(Saved(back) == text, "a saved table saves again the same");
    // The comment line as written: control characters blank, a default for none.
    std::string written = t.Comment();
    for (char& ch : written)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    if (written.empty()) written = "Exported by VAzoRE component";
    Require(back.Comment() == written, "the comment reads back as written");
    back.SetComment(t.Comment());
    Require(t.Comment() != back.Comment() || SameTable(back, t, true), "names and attributes read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check(data, size, false);
    Check(data, size, true);
    return 0;
}
