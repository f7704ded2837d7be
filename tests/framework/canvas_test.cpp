// The drawing-state objects: independent attributes, the font's size rules, OnChange.
#include <gtest/gtest.h>

#include "orvikon/framework/graphics.h"
#include "orvikon/framework/properties.h"

namespace {

TEST(GraphicsObjects, SettingOneAttributeKeepsTheOthers)
{
    orv::TBrush brush;
    brush.SetStyle(orv::bsClear);
    brush.SetColor(orv::clRed);
    EXPECT_EQ(brush.Style(), orv::bsClear);
    orv::TPen pen;
    pen.SetStyle(orv::psDot);
    pen.SetColor(orv::clBlue);
    pen.SetWidth(3);
    EXPECT_EQ(pen.Style(), orv::psDot);
    EXPECT_EQ(pen.Mode(), orv::pmCopy);
    EXPECT_EQ(pen.Color(), orv::clBlue);
}

TEST(GraphicsObjects, FixedOrdinalsOfStoredEnumerations)
{
    EXPECT_EQ(int(orv::psSolid), 0);
    EXPECT_EQ(int(orv::psClear), 5);
    EXPECT_EQ(int(orv::psInsideFrame), 6);
    EXPECT_EQ(int(orv::pmCopy), 4);
    EXPECT_EQ(int(orv::pmXor), 14);
    EXPECT_EQ(int(orv::pmNotXor), 15);
}

TEST(GraphicsObjects, FontHeightFollowsSizeAndResolution)
{
    struct Row {
        int Ppi, Size, Height;
    };
    // Height = -Size * PPI / 72, halves away from zero (8 pt at 96 dpi: -10.67 -> -11).
    // Sizes whose height leaves the 32-bit range saturate, either sign.
    const Row rows[] = {
        {96, 8, -11},
        {96, 10, -13},
        {72, 10, -10},
        {600, 9, -75},
        {96, 0, 0},
        {96, -6, 8},
        {96, INT32_MIN, INT32_MAX},
        {96, INT32_MAX, -INT32_MAX},
    };
    for (const Row& r : rows) {
        orv::TFont font;
        font.SetPixelsPerInch(r.Ppi);
        font.SetSize(r.Size);
        EXPECT_EQ(font.Height(), r.Height) << r.Ppi << " " << r.Size;
    }
    // The printer trick: size at screen resolution, then the printer's resolution keeps
    // the height and so changes the size.
    orv::TFont font;
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
    font.SetPixelsPerInch(600);
    EXPECT_EQ(font.Height(), -16);
    EXPECT_EQ(font.Size(), 2);
    font.SetPixelsPerInch(1);
    font.SetHeight(INT32_MIN);
    EXPECT_EQ(font.Size(), INT32_MAX);
}

TEST(GraphicsObjects, OnChangeFiresOnRealChangesAndAssign)
{
    orv::TFont font;
    int changes = 0;
    font.OnChange = [&](orv::TObject*) { ++changes; };
    font.SetName("Arial");
    font.SetName("Arial");
    font.SetStyle({orv::fsBold, orv::fsItalic});
    EXPECT_EQ(changes, 2);
    orv::TFont other;
    other.Assign(font);
    EXPECT_EQ(other.Name(), "Arial");
    EXPECT_TRUE(other.Style().Contains(orv::fsItalic));
    EXPECT_FALSE(other.Style().Contains(orv::fsUnderline));
}

}  // namespace

namespace {

TEST(GraphicsObjects, AssignThroughThePersistentBase)
{
    orv::TPen a, b;
    a.SetWidth(4);
    a.SetMode(orv::pmXor);
    const orv::TPersistent& source = a;
    b.Assign(source);
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Mode(), orv::pmXor);
    EXPECT_EQ(orv::TFont::StaticClassInfo().Name(), "TFont");
}

}  // namespace
