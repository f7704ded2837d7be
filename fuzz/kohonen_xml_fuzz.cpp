// The Kohonen-map XML reader on any bytes: a failed read leaves the component as it was.
#include "orvikon/numerics/kohonen.h"

#include "orvikon/numerics/matrix.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orv::TKohonen k(nullptr);
    const int32_t inSens = k.NrOfInSens(), steps = k.NrOfTrnSteps();
    const int32_t cols = k.Weights().NrCols(), rows = k.Weights().NrRows();
    orv::TMemoryStream in;
    orv::fuzz::FillStream(in, data, size);
    if (!k.ReadFromXMLStream(in, ""))
        orv::fuzz::Require(k.NrOfInSens() == inSens && k.NrOfTrnSteps() == steps && k.Weights().NrCols() == cols &&
                               k.Weights().NrRows() == rows,
                           "a failed read leaves the map");
    return 0;
}
