// The 3D-array XML reader on any bytes; an array that was read survives a round trip.
#include "orvikon/numerics/matrix.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orv::TMat3D a(1, 1, 1);
    orv::TMemoryStream in;
    orv::fuzz::FillStream(in, data, size);
    // A file may ask for an array of up to 2^28 cells; writing one that large back exceeds the
    // time of an input, so the round trip is checked on the smaller ones.
    constexpr int64_t kRoundTripCells = int64_t{1} << 22;
    if (a.ReadFromXMLStream(in, "") && int64_t{a.NrCols()} * a.NrRows() * a.NrPlanes() <= kRoundTripCells) {
        orv::TMemoryStream out;
        a.WriteToXMLStream(out, true, "back");
        out.SetPosition(0);
        orv::TMat3D back(1, 1, 1);
        orv::fuzz::Require(back.ReadFromXMLStream(out, "back"), "round trip reads");
        orv::fuzz::Require(
            back.NrCols() == a.NrCols() && back.NrRows() == a.NrRows() && back.NrPlanes() == a.NrPlanes(),
            "round trip dimensions");
    }
    orv::fuzz::Require(a.NrCols() >= 1 && a.NrRows() >= 1 && a.NrPlanes() >= 1, "dimensions stay positive");
    return 0;
}
