// The shared types of Orvbase: ordinals and the value names form files store.
#include "orvikon/foundation/orvbase.h"

#include <gtest/gtest.h>

namespace {

// The size check is made at compile time, the ordinals at run time.
TEST(Orvbase, EnumerationsAreBytesWithTheirOrdinals)
{
    static_assert(sizeof(orv::TFrameStyle) == 1 && sizeof(orv::TBoundingBox) == 1);
    EXPECT_EQ(orv::fsNone, 0);
    EXPECT_EQ(orv::fsEngraved, 5);
    EXPECT_EQ(orv::bbFaces, 2);
    EXPECT_EQ(orv::csSystem, 1);
}

// A name's index in its table has to equal the ordinal of its value, so reordering either one
// breaks the round trip. An unknown name gives an empty optional.
TEST(Orvbase, ValueNamesReadBackToTheSameOrdinals)
{
    for (size_t i = 0; i < orv::TFrameStyleNames.size(); ++i)
        EXPECT_EQ(orv::EnumFromName<orv::TFrameStyle>(orv::TFrameStyleNames, orv::TFrameStyleNames[i]),
                  static_cast<orv::TFrameStyle>(i));
    EXPECT_EQ(orv::EnumFromName<orv::TFrameStyle>(orv::TFrameStyleNames, "fsEngraved"), orv::fsEngraved);
    EXPECT_EQ(orv::EnumFromName<orv::TBoundingBox>(orv::TBoundingBoxNames, "bbFaces"), orv::bbFaces);
    EXPECT_EQ(orv::EnumFromName<orv::TColorScheme>(orv::TColorSchemeNames, "csBWG"), orv::csBWG);
    EXPECT_FALSE(orv::EnumFromName<orv::TBoundingBox>(orv::TBoundingBoxNames, "bbCube").has_value());
}

// Reading the fields through one pointer relies on four doubles without padding, which the size
// check confirms.
TEST(Orvbase, RectDoubleFieldOrder)
{
    const orv::TRectDouble r{1, 4, 3, 2};
    const double* fields = &r.left;
    EXPECT_EQ(sizeof r, 4 * sizeof(double));
    EXPECT_EQ(fields[1], 4);  // top
    EXPECT_EQ(fields[3], 2);  // bottom
}

}  // namespace
