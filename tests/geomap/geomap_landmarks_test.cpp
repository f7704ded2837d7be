// The map's landmarks: the host's veto, growth in blocks, removal by every rule with the
// order of the survivors, class filters, and handlers that try to change the landmarks.
#include "orvikon/editions/vcl/geomap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvikon/geomap/geomap.h"

namespace {

using namespace orv;

struct GeoMapLandMarks : ::testing::Test {
    vcl::TGeoMap map{nullptr};
    std::vector<std::string> log;  // the actions the host was asked about
    bool allow = true;
    int paints = 0;

    void SetUp() override
    {
        map.OnLandMarkAction = [this](TObject*, bool& allowed, TLandMarkAction a, const TLandMark& m) {
            log.push_back((a == lmaAdd ? "add " : "remove ") + std::to_string(m.UserTag));
            allowed = allow;
        };
    }
    // Landmarks tagged 1..n at latitude = tag, class = tag % 3; longitude 0, but 10 for tag 3.
    void AddTagged(int n)
    {
        for (int i = 1; i <= n; ++i)
            map.AddLandMark(
                i, i == 3 ? 10 : 0, lmCross, static_cast<uint8_t>(i % 3), i, clBlue, clWhite, 7, false, 0, 10);
        log.clear();
    }
    std::vector<int> Tags() const
    {
        std::vector<int> tags;
        for (int i = 1; i <= map.LandMarkCount(); ++i)
            tags.push_back(map.GetLandMarkData(i).UserTag);
        return tags;
    }
};

TEST_F(GeoMapLandMarks, DefaultsAndTheTwoAdders)
{
    EXPECT_EQ(map.LandMarkCount(), 0);
    EXPECT_EQ(map.LandMarkCapacity(), 1000);
    const TLandMark d = map.DefaultLandMark;
    EXPECT_EQ(d.ColorFg, TColor(0xFF0000));
    EXPECT_EQ(d.ColorBg, TColor(0xFFFFFF));
    EXPECT_EQ(d.Size, 7);
    EXPECT_EQ(d.Leng, 10);
    EXPECT_EQ(d.Element, lmCross);
    map.DefaultLandMark.UserTag = 77;
    map.AddLandMark(47.5, 8.25);
    map.AddLandMark(1, 2, lmArrowTo, 9, 5, clRed, clLime, 3, true, 45, 20);
    ASSERT_EQ(map.LandMarkCount(), 2);
    TLandMark first = map.DefaultLandMark;
    first.Lat = 47.5;
    first.Long = 8.25;
    EXPECT_EQ(map.GetLandMarkData(1), first);
    EXPECT_EQ(map.GetLandMarkData(2), (TLandMark{1, 2, 9, 5, clRed, clLime, 3, true, lmArrowTo, 45, 20}));
    EXPECT_EQ(log, (std::vector<std::string>{"add 77", "add 5"}));
    EXPECT_EQ(map.GetLandMarkData(0), TLandMark{});
    EXPECT_EQ(map.GetLandMarkData(3), TLandMark{});
}

TEST_F(GeoMapLandMarks, AVetoedAdditionChangesNothing)
{
    allow = false;
    map.AddLandMark(1, 1);
    EXPECT_EQ(map.LandMarkCount(), 0);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(GeoMapLandMarks, StorageGrowsInBlocksOfAThousandAndKeepsTheRecords)
{
    map.OnLandMarkAction = nullptr;
    AddTagged(1000);
    EXPECT_EQ(map.LandMarkCapacity(), 1000);
    const TLandMark last = map.GetLandMarkData(1000);
    map.AddLandMark(5, 5);
    EXPECT_EQ(map.LandMarkCapacity(), 2000);
    EXPECT_EQ(map.GetLandMarkData(1000), last);
    map.RemoveAllLandMarks();
    EXPECT_EQ(map.LandMarkCount(), 0);
    EXPECT_EQ(map.LandMarkCapacity(), 1000);
}

// Removal by radius and rectangle: strict tests, survivors from the end fill the holes.
TEST_F(GeoMapLandMarks, FilteredRemovalsFillHolesFromTheEnd)
{
    struct {
        const char* What;
        int32_t Class;
        double Lat, Radius;     // radius form when Radius >= 0
        TRectDouble Rect;       // rectangle form otherwise
        std::vector<int> Tags;  // left, in order
        std::vector<std::string> Asked;
    } rows[] = {
        {"radius around 3", -1, 3, 1.5, {}, {1, 5, 3}, {"remove 2", "remove 4"}},  // 2 and 4 inside (1 < 2.25)
        {"radius 1 around 0", -1, 0, 1.0, {}, {1, 2, 3, 4, 5}, {}},                // distance 1 is not below
        {"radius 0", -1, 3, 0, {}, {1, 2, 3, 4, 5}, {}},
        {"class 2 only", 2, 3, 10, {}, {1, 4, 3}, {"remove 2", "remove 5"}},  // tags 2 and 5 are class 2
        {"class 300 is any", 300, 3, 11, {}, {}, {"remove 1", "remove 2", "remove 3", "remove 4", "remove 5"}},
        {"class -5 is any", -5, 1, 0.5, {}, {5, 2, 3, 4}, {"remove 1"}},
        {"rectangle", -1, 0, -1, {-1, 4.5, 1, 1.5}, {1, 5, 3}, {"remove 2", "remove 4"}},
        {"rectangle edge stays", -1, 0, -1, {-1, 4, 11, 2}, {1, 2, 5, 4}, {"remove 3"}},
        {"rectangle edge of longitude", -1, 0, -1, {0, 9, 1, 0}, {1, 2, 3, 4, 5}, {}},
    };
    for (const auto& r : rows) {
        map.RemoveAllLandMarks();
        AddTagged(5);
        const int32_t removed =
            r.Radius >= 0 ? map.RemoveLandMark(r.Lat, 0, r.Class, r.Radius) : map.RemoveLandMark(r.Rect, r.Class);
        EXPECT_EQ(Tags(), r.Tags) << r.What;
        EXPECT_EQ(removed, 5 - static_cast<int32_t>(r.Tags.size())) << r.What;
        EXPECT_EQ(log, r.Asked) << r.What;
    }
    // Everything removed: a fresh block.
    EXPECT_EQ(map.RemoveLandMark(0, 0, -1, 100), 5);
    EXPECT_EQ(map.LandMarkCount(), 0);
    EXPECT_EQ(map.LandMarkCapacity(), 1000);
}

TEST_F(GeoMapLandMarks, AVetoKeepsThatLandmarkInPlace)
{
    AddTagged(5);
    map.OnLandMarkAction = [&](TObject*, bool& allowed, TLandMarkAction, const TLandMark& m) {
        allowed = m.UserTag != 4;
    };
    EXPECT_EQ(map.RemoveLandMark(3, 0, -1, 1.5), 1);
    EXPECT_EQ(Tags(), (std::vector<int>{1, 5, 3, 4}));
}

TEST_F(GeoMapLandMarks, NearestAndLastRemovals)
{
    AddTagged(4);
    EXPECT_EQ(map.RemoveLandMark(3, 0, 2), 1);  // class 2: tag 2; the last takes its index
    EXPECT_EQ(Tags(), (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(map.RemoveLandMark(3.5, 0, -1), 1);  // tag 4 is nearest
    EXPECT_EQ(Tags(), (std::vector<int>{1, 3}));
    EXPECT_EQ(map.RemoveLandMark(0, 0, 7), 0);
    EXPECT_EQ(map.RemoveLandMark(2, 5, -1), 1);  // tags 1 and 3 equally near: the earlier
    EXPECT_EQ(Tags(), (std::vector<int>{3}));
    allow = false;
    map.RemoveLastLandMark();
    EXPECT_EQ(Tags(), (std::vector<int>{3}));
    allow = true;
    map.RemoveLastLandMark();
    map.RemoveLastLandMark();  // empty: nothing to ask
    EXPECT_EQ(map.LandMarkCount(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"remove 2", "remove 4", "remove 1", "remove 3", "remove 3"}));
    EXPECT_EQ(map.RemoveLandMark(0, 0, -1, 100), 0);
    EXPECT_EQ(map.RemoveLandMark(0, 0, -1), 0);
}

// A handler that adds and removes while it is asked changes nothing; the operation it
// was asked about goes on.
TEST_F(GeoMapLandMarks, AHandlersOwnChangesAreIgnored)
{
    AddTagged(3);
    map.OnLandMarkAction = [&](TObject*, bool& allowed, TLandMarkAction, const TLandMark&) {
        map.AddLandMark(9, 9);
        map.RemoveAllLandMarks();
        map.RemoveLastLandMark();
        EXPECT_EQ(map.RemoveLandMark(0, 0, -1, 100), 0);
        allowed = true;
    };
    EXPECT_EQ(map.RemoveLandMark(2, 0, -1, 0.5), 1);
    EXPECT_EQ(Tags(), (std::vector<int>{1, 3}));
    map.AddLandMark(4, 0);
    EXPECT_EQ(map.LandMarkCount(), 3);
}

TEST_F(GeoMapLandMarks, SetDataAndClassVisibility)
{
    AddTagged(5);
    TLandMark d{9, 9, 1, 99, clRed, clRed, 2, false, lmCircle, 0, 0};
    map.SetLandMarkData(3, d);
    map.SetLandMarkData(0, d);
    map.SetLandMarkData(6, d);
    EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 99, 4, 5}));
    EXPECT_TRUE(map.GetClassVisibility(7));
    map.SetClassVisibility(7, false);
    EXPECT_FALSE(map.GetClassVisibility(7));
    EXPECT_TRUE(log.empty());
}

}  // namespace
