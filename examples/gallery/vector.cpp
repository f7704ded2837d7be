// Vector: normal draws from a tabulated density, their statistics, a sort with progress.
#include "orvikon/numerics/vector.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "orvikon/foundation/math1.h"

#include "gallery.h"

// Fills a vector with 2000 random draws, prints their mean, deviation and quartiles, then sorts
// the same vector in place and reads the extremes from its two ends. Element indices start at 1.
void ShowVector()
{
    orv::TRandGen bell;
    // The bounds are set before the density is built and lie five deviations either side of the
    // mean: 10 - 5 * 2 = 0 and 10 + 5 * 2 = 20.
    bell.LowBound = 0;
    bell.HighBound = 20;
    bell.NormalDistri(10, 2);
    orv::TVector sample(2000);
    for (int32_t i = 1; i <= sample.NrElem(); ++i)
        sample.SetVal(i, bell.GetRandNum());
    double mean = 0, variance = 0, q1 = 0, q2 = 0, q3 = 0;
    sample.MeanVar(1, sample.NrElem(), mean, variance);
    if (sample.Quartiles(1, sample.NrElem(), q1, q2, q3))
        std::printf("2000 draws of N(10, 2): mean %.3f, sd %.3f, quartiles %.2f %.2f %.2f\n",
                    mean,
                    std::sqrt(variance),
                    q1,
                    q2,
                    q3);
    int32_t exchanges = 0;
    // The hook must be in place before SortElems to count anything, and it holds a reference to
    // the local counter, so it must not be called after this function ends.
    sample.OnSortExchange = [&exchanges](orv::TObject*, uint8_t, int32_t, int32_t, int32_t, int32_t) { ++exchanges; };
    sample.SortElems(true, 1, sample.NrElem());
    std::printf("sorted with %d exchanges; smallest %.3f, largest %.3f\n",
                exchanges,
                sample.GetVal(1),
                sample.GetVal(sample.NrElem()));
}
