/*
 * Checks that a formula record is trivially copyable, starts out zeroed, and maps part numbers 1
 * to 20 onto array items 0 to 19, with equality covering the weights.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "orvikon/chemistry/cform.h"

namespace orv {
namespace {

TEST(FormulaRec, PlainRecordOfTwentyParts)
{
    static_assert(std::is_trivially_copyable_v<TFormulaRec>);
    static_assert(sizeof(TFormulaParts) == 20);
    const TFormulaRec empty;
    EXPECT_EQ(empty.NumAtoms, 0);
    for (int32_t i = 1; i <= MaxFormulaParts; ++i) {
        EXPECT_EQ(empty.AtNum[i], 0);
        EXPECT_EQ(empty.AtWgt[i], 0);
        EXPECT_EQ(empty.AtCnt[i], 0);
    }
}

TEST(FormulaRec, PartsAreNumberedFromOne)
{
    TFormulaRec water;
    water.NumAtoms = 2;
    water.AtNum[1] = 1;
    water.AtWgt[1] = 1;
    water.AtCnt[1] = 2;
    water.AtNum[2] = 8;
    water.AtWgt[2] = 16;
    water.AtCnt[2] = 1;
    // The last valid part number, backed by item 19. Twenty parts fill 20 bytes, so a count is one
    // byte and 255 its largest value.
    water.AtCnt[20] = 255;
    EXPECT_EQ(water.AtNum.Items[0], 1);
    EXPECT_EQ(water.AtNum.Items[1], 8);
    EXPECT_EQ(water.AtWgt.Items[1], 16);
    EXPECT_EQ(water.AtCnt.Items[19], 255);

    TFormulaRec copy = water;
    EXPECT_EQ(copy, water);
    copy.AtWgt[2] = 18;
    EXPECT_NE(copy, water);
}

}  // namespace
}  // namespace orv
