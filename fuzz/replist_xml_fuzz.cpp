// The report list's XML reader on any bytes: painting is allowed again afterwards, the
// counts stay within what a file may ask for, and a read that finds no root line leaves the
// list as it was.
#include "orvikon/editions/vcl/replist.h"

#include <string>

#include "orvikon/foundation/streams.h"
#include "orvikon/rtl/stream.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orv::vcl::TReportListView list(nullptr);
    list.SetNrCols(2);
    list.SetNrRows(2);
    list.SetElem(1, 1, "keep");
    orv::TMemoryStream probe;
    orv::fuzz::FillStream(probe, data, size);
    const bool hasRoot = orv::FindXMLRoot(probe, "replist", "");
    orv::TMemoryStream in;
    orv::fuzz::FillStream(in, data, size);
    (void)list.ReadFromXMLStream(in, "");
    orv::fuzz::Require(!list.SuppressPaint(), "painting is allowed after a read");
    orv::fuzz::Require(list.NrOfColumns() >= 1 && list.NrOfColumns() <= 10000, "the column count is bounded");
    orv::fuzz::Require(list.NrOfRows() >= 0 && list.NrOfRows() <= 10000000, "the row count is bounded");
    if (!hasRoot) orv::fuzz::Require(list.GetElem(1, 1) == "keep", "without a root the list stays");
    for (int32_t c = 0; c <= list.NrOfColumns() && c < 50; ++c)
        for (int32_t r = 1; r <= list.NrOfRows() && r < 50; ++r)
            orv::fuzz::Require(list.GetElem(c, r).size() <= 255, "cell texts keep their limit");
    return 0;
}
