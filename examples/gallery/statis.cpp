// Math2 and Statis: principal components of three correlated variables, a regression,
// a dendrogram of the same objects, and a t quantile for the regression's interval.
#include "orvikon/numerics/statis.h"

#include <cstdint>
#include <cstdio>

#include "orvikon/foundation/math1.h"
#include "orvikon/numerics/math2.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"

#include "gallery.h"

// Builds one random sample of 40 objects with three variables and feeds it to three analyses in
// turn. The matrix is addressed as column, then row, both from 1, with variables in columns. Each
// analysis prints only when its call reports success, which is true for the first two and 0 for
// the clustering.
void ShowStatis()
{
    orv::TMatrix objects(3, 40);
    for (int32_t r = 1; r <= 40; ++r) {
        const double t = orv::GRandom();
        objects.SetVal(1, r, t);
        // Variable 2 shares the draw t with variable 1, while variable 3 is separate noise around
        // 2, so the first axis should lie mainly along variables 1 and 2.
        objects.SetVal(2, r, 0.8 * t + 0.2 * orv::GRandom());
        objects.SetVal(3, r, 2 + 0.1 * orv::GRandom());
    }
    if (orv::CalcPrincComp(&objects, 1, 3, 1, 40, 1))
        std::printf("principal components: shares %.3f %.3f %.3f, first axis (%.2f, %.2f, %.2f)\n",
                    orv::GetEigenResult(1, 0),
                    orv::GetEigenResult(2, 0),
                    orv::GetEigenResult(3, 0),
                    orv::GetEigenResult(1, 1),
                    orv::GetEigenResult(1, 2),
                    orv::GetEigenResult(1, 3));
    // The eigen results are held outside this function, so they must be read before this call.
    orv::RemoveEigenMatrix();
    orv::TMatrix design(2, 40);
    orv::TVector response(40), coeff(2), deltaCoeff(2);
    for (int32_t r = 1; r <= 40; ++r) {
        // The column of ones makes coeff 1 the intercept and coeff 2 the slope. Two coefficients
        // from 40 rows leave 40 - 2 = 38 degrees of freedom for the t quantile.
        design.SetVal(1, r, 1);
        design.SetVal(2, r, objects.GetVal(1, r));
        response.SetVal(r, objects.GetVal(2, r));
    }
    if (orv::MultiLinReg(&design, &response, &coeff, &deltaCoeff))
        std::printf(
            "regression of variable 2 on 1: slope %.3f (deviation %.3f per unit error of y; t(0.975, 38) = %.4f)\n",
            coeff.GetVal(2),
            deltaCoeff.GetVal(2),
            orv::tDistriQuantile(0.975, 38));
    // The containers start with a single row or element; joining 40 objects takes 39 merges, so
    // the last one is read at index 39 after the call.
    orv::TIntMatrix merges(3, 1);
    orv::TVector heights(1), dendroX(1);
    if (orv::AgglomClustering(&objects, orv::dmEuclid, orv::cmWard, 0.5, &merges, &heights, &dendroX) == 0)
        std::printf("Ward clustering of the 40 objects: last merge %d + %d at %.3f\n",
                    merges.GetVal(1, 39),
                    merges.GetVal(2, 39),
                    heights.GetVal(39));
}
