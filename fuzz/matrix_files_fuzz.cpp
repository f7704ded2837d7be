// The matrix readers (XML stream, plain-text file, binary stream) on any bytes; the first
// byte chooses the form. A matrix that was read is saved and read back unchanged.
#include "orvikon/numerics/matrix.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "orvikon/rtl/textfile.h"

#include "fuzz/fuzz_input.h"

namespace {

// Compares the sizes first, so that the cell loop, which counts columns and rows from 1, stays
// inside both matrices.
bool SameMatrix(const orv::TMatrix& a, const orv::TMatrix& b)
{
    if (a.NrCols() != b.NrCols() || a.NrRows() != b.NrRows()) return false;
    for (int32_t r = 1; r <= a.NrRows(); ++r)
        for (int32_t c = 1; c <= a.NrCols(); ++c) {
            const double x = a.GetVal(c, r), y = b.GetVal(c, r);
            // NaN differs from itself, so a plain comparison would fail a correct round trip; two
            // NaNs in the same cell count as equal here.
            if (x != y && !(x != x && y != y)) return false;
        }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const orv::fuzz::TempFile input("matrix", data + 1, size - 1);
    const std::string& file = input.Path();
    orv::TMatrix m(1, 1);
    m.SetVal(1, 1, 3);
    orv::TMemoryStream in;
    orv::fuzz::FillStream(in, data + 1, size - 1);
    bool ok = false;
    // The remainder picks the reader and bit 2 is the flag for the two non-XML ones: 4 gives the
    // text file with true, 2 the binary stream with false.
    switch (data[0] % 3) {
    case 0:
        ok = m.ReadFromXMLStream(in, "");
        if (ok) {
            orv::TMemoryStream out;
            m.WriteToXMLStream(out, true, "back");
            // Writing leaves the position at the end, so without this rewind the read back would
            // find no data.
            out.SetPosition(0);
            orv::TMatrix back(1, 1);
            orv::fuzz::Require(back.ReadFromXMLStream(out, "back") && SameMatrix(m, back), "XML round trip");
        }
        break;
    case 1: {
        try {
            ok = m.LoadFromFile(file, (data[0] & 4) != 0);
        } catch (const orv::EInOutError&) {
            // a malformed header number raises the run-time library's I/O error
        }
        break;
    }
    default:
        ok = m.LoadFromStream(&in, (data[0] & 4) != 0);
        if (ok) {
            orv::TMemoryStream out;
            m.SaveToStream(out, 1, 1, m.NrCols(), m.NrRows());
            out.SetPosition(0);
            orv::TMatrix back(1, 1);
            orv::fuzz::Require(back.LoadFromStream(&out, true) && SameMatrix(m, back), "binary round trip");
        }
        break;
    }
    // Reached after failed reads too: whatever the reader did, one cell must remain, as the last
    // column and row are read next.
    orv::fuzz::Require(m.NrCols() >= 1 && m.NrRows() >= 1, "dimensions stay positive");
    (void)m.GetVal(m.NrCols(), m.NrRows());
    return 0;
}
