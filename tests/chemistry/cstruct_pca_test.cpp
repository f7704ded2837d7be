#include "orvikon/chemistry/cstruct.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using orv::CTElem;
using orv::TCTab;

void Place(TCTab& t, const std::array<std::array<float, 2>, 5>& xy)
{
    for (const auto& p : xy) {
        CTElem rec;
        rec.AtNum = 6;
        rec.Coords[1] = p[0];
        rec.Coords[2] = p[1];
        rec.Coords[3] = 7;  // replaced by the projection on the third axis
        ASSERT_TRUE(t.AddAtom(rec));
    }
}

// Reference: NumPy eigh of the covariance (ddof 1) of the columns x, y, 0, eigenvectors
// by falling eigenvalue, coordinates projected without centring and rounded. An
// eigenvector's sign is free, so each axis may come out negated.
TEST(TCTabPCA, RotatesOntoThePrincipalAxes)
{
    TCTab t;
    Place(t, {{{100, 40}, {130, 70}, {190, 80}, {210, 150}, {160, 120}}});
    int fired = 0;
    t.OnChange = [&](orv::TObject*) { ++fired; };
    t.RotateWithPCA();
    EXPECT_EQ(fired, 0);
    const float expected[5][2] = {{-100, 41}, {-142, 40}, {-192, 75}, {-255, 38}, {-198, 25}};
    for (int32_t axis = 1; axis <= 2; ++axis) {
        const float sign = t.GetCoords(1, axis) * expected[0][axis - 1] < 0 ? -1.0f : 1.0f;
        for (int32_t i = 1; i <= 5; ++i)
            EXPECT_EQ(t.GetCoords(i, axis), sign * expected[i - 1][axis - 1]) << "atom " << i << " axis " << axis;
    }
    for (int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(t.GetCoords(i, 3), 0);
}

TEST(TCTabPCA, LeavesCoordinatesWhenTheComponentsFail)
{
    TCTab t;
    CTElem rec;
    rec.AtNum = 8;
    rec.Coords[1] = 12.5f;
    rec.Coords[2] = -3;
    ASSERT_TRUE(t.AddAtom(rec));  // one atom: no covariance
    t.RotateWithPCA();
    EXPECT_EQ(t.GetCoords(1, 1), 12.5f);
    EXPECT_EQ(t.GetCoords(1, 2), -3);
    TCTab empty;
    empty.RotateWithPCA();
    EXPECT_EQ(empty.NAtoms(), 0);
}

}  // namespace
