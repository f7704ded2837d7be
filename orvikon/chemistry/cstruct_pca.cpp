// Rotation of a structure onto its principal axes.
#include "orvikon/chemistry/cstruct.h"

#include "orvikon/numerics/math2.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/rtl/system.h"

namespace orv {

void TCTab::RotateWithPCA()
{
    if (NAtoms_ < 1) return;
    TMatrix m(3, NAtoms_);
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        m.SetVal(1, i, Atoms_[i].Coords[1]);
        m.SetVal(2, i, Atoms_[i].Coords[2]);
    }
    if (!CalcPrincComp(&m, 1, 3, 1, NAtoms_, 1)) return;  // the coordinates stay as they were
    // Not centred: the rotation is about the origin. Written directly, so nothing fires.
    for (int32_t i = 1; i <= NAtoms_; ++i)
        for (int32_t k = 1; k <= 3; ++k) {
            long double sum = 0;
            for (int32_t c = 1; c <= 3; ++c)
                sum += static_cast<long double>(m.GetVal(c, i)) * GetEigenResult(k, c);
            Atoms_[i].Coords[k] = static_cast<float>(Round(sum));
        }
}

}  // namespace orv
