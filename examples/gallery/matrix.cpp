// Matrix: a small system inverted, its determinant, the distances of its rows, and the
// matrix saved as an XML file and read back into a matrix of another size.
#include "orvikon/numerics/matrix.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "gallery.h"

void ShowMatrix(const std::string& out)
{
    orv::TMatrix a(3, 3);
    const double rows[3][3] = {{0, 2, 1}, {1, 1, 1}, {2, 1, 0}};
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            a.SetVal(c, r, rows[r - 1][c - 1]);
    orv::TMatrix inverse(1, 1), rowDist(3, 3);
    inverse.Clone(&a);
    if (inverse.Invert())
        std::printf("det %.3f, inverse row 1: %.3f %.3f %.3f\n",
                    a.Determinant(),
                    inverse.GetVal(1, 1),
                    inverse.GetVal(2, 1),
                    inverse.GetVal(3, 1));
    if (a.CalcDistMat(orv::dmEuclid, &rowDist) == 0)
        std::printf(
            "row distances: %.3f %.3f %.3f\n", rowDist.GetVal(2, 1), rowDist.GetVal(3, 1), rowDist.GetVal(3, 2));
    a.SaveAsXMLFile(out + "/matrix.xml", "system");
    orv::TMatrix matrixBack(1, 1);
    if (matrixBack.LoadFromXMLFile(out + "/matrix.xml", "SYSTEM"))
        std::printf(
            "matrix.xml read back: %d x %d, trace %g\n", matrixBack.NrCols(), matrixBack.NrRows(), matrixBack.Trace());
}
