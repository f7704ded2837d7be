// The integer-matrix readers (XML stream, plain-text file, binary stream, sparse text file)
// on any bytes; the first byte chooses the form and whether the matrix starts sparse.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "orvikon/numerics/matrix.h"
#include "orvikon/rtl/textfile.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const orv::fuzz::TempFile input("intmatrix", data + 1, size - 1);
    const std::string& file = input.Path();
    auto m = (data[0] & 8) ? std::make_unique<orv::TIntMatrix>(16) : std::make_unique<orv::TIntMatrix>(1, 1);
    orv::TMemoryStream in;
    orv::fuzz::FillStream(in, data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        (void)m->ReadFromXMLStream(in, "");
        break;
    case 1:
        try {
            (void)m->LoadFromFile(file, (data[0] & 4) != 0);
        } catch (const orv::EInOutError&) {
            // a malformed header number raises the run-time library's I/O error
        }
        break;
    case 2:
        (void)m->LoadFromStream(&in, (data[0] & 4) != 0);
        break;
    default:
        (void)m->LoadSparseMat(file);  // a dense matrix may be the target too
        break;
    }
    orv::fuzz::Require(m->NrCols() >= 0 && m->NrRows() >= 0, "dimensions");
    (void)m->GetVal(m->NrCols(), m->NrRows());
    return 0;
}
