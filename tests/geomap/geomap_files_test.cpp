// The map's calibration and landmark files: the exact bytes of each, round trips, blocks
// found by id, the readers' tolerances, and malformed files that leave the map as it was.
#include "orvikon/editions/vcl/geomap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/geomap/geomap.h"
#include "orvikon/rtl/format.h"
#include "orvikon/rtl/textfile.h"

#include "tests/tempdir_testutil.h"

namespace {

using namespace orv;

class GeoMapFiles : public orv::test::TempDirTest {
protected:
    GeoMapFiles() : TempDirTest("orv_geomap_") {}

    vcl::TGeoMap map{nullptr};

    // A 600 x 400 map with parallels 50 (y 100) and 48 (y 300), meridians 10 (x 100) and
    // 14.5 (x 500): its corners are 51/8.875, 47/8.875, 47/15.625 and 51/15.625.
    std::string Calibrated()
    {
        const std::string image = Path("map.bmp");
        vcl::TBitmap(600, 400).SaveToFile(image);
        map.SetMapImgName(image);
        AddLines(map);
        return image;
    }
    // The four lines of Calibrated.
    static void AddLines(TCustomGeoMap& m)
    {
        for (int x : {0, 250, 500}) {
            m.AddCalibPoint(gtlParallel, 50, x, 100);
            m.AddCalibPoint(gtlParallel, 48, x, 300);
        }
        for (int y : {0, 200, 400}) {
            m.AddCalibPoint(gtlMeridian, 10, 100, y);
            m.AddCalibPoint(gtlMeridian, 14.5, 500, y);
        }
    }
};

TEST_F(GeoMapFiles, CalibrationFileByteForByte)
{
    const std::string image = Calibrated();
    map.RemoveCalibPoint(gtlMeridian, 14.5, 500, 400);  // a line of two points is written too
    map.SaveCalDataAsXMLFile(Path("cal.xml"), "Test");
    const std::string expected =
        "<?xml version=\"1.0\"?>\r\n"
        "\r\n"
        "<!-- TGeoMap Calibration / Orvikon -->\r\n"
        "<geomap sig=\"OrvikonPk\" vers=\"1.0\" id=\"Test\" map=\"" +
        image +
        "\">\r\n"
        "<corners>\r\n"
        "[0.00000,0.00000] [0.00000,0.00000] [0.00000,0.00000] [0.00000,0.00000] \r\n"
        "</corners>\r\n"
        "<resolution>0.000</resolution>\r\n"
        "<calline type=\"parallel\" value=\"50\" npoints=\"3\">\r\n"
        "[0,100] [250,100] [500,100] \r\n"
        "</calline>\r\n"
        "<calline type=\"parallel\" value=\"48\" npoints=\"3\">\r\n"
        "[0,300] [250,300] [500,300] \r\n"
        "</calline>\r\n"
        "<calline type=\"meridian\" value=\"10\" npoints=\"3\">\r\n"
        "[100,0] [100,200] [100,400] \r\n"
        "</calline>\r\n"
        "<calline type=\"meridian\" value=\"14.5\" npoints=\"2\">\r\n"
        "[500,0] [500,200] \r\n"
        "</calline>\r\n"
        "</geomap>\r\n";
    EXPECT_EQ(orv::test::FileBytes(Path("cal.xml")), expected);
}

TEST_F(GeoMapFiles, CornersAndResolutionAreComputedWhenWriting)
{
    Calibrated();
    // Longitude 14.5 + (10 - 14.5) (x - 500) / (100 - 500): 8.875 at x 0, 15.625 at x 600.
    TextFile f;
    f.Assign(Path("cal.xml"));
    f.Rewrite();
    map.WriteCalDataToOpenXMLFile(f, false, "A");
    f.Close();
    const std::string bytes = orv::test::FileBytes(Path("cal.xml"));
    EXPECT_EQ(bytes.substr(0, 2), "\r\n");  // no declaration
    EXPECT_NE(bytes.find("[51.00000,8.87500] [47.00000,8.87500] [47.00000,15.62500] [51.00000,15.62500] \r\n"),
              std::string::npos)
        << bytes;
    EXPECT_NEAR(map.Resolution(),
                6378000.0 *
                    std::acos(std::pow(std::sin(49 * M_PI / 180), 2) +
                              std::pow(std::cos(49 * M_PI / 180), 2) * std::cos(6.75 * M_PI / 180)) /
                    600,
                1e-6);
    EXPECT_TRUE(map.IsPositionWithinMap(49, 12));
    EXPECT_FALSE(map.IsPositionWithinMap(51, 12));  // on the edge
}

TEST_F(GeoMapFiles, CalibrationRoundTripRestoresTheMap)
{
    const std::string image = Calibrated();
    map.SaveCalDataAsXMLFile(Path("cal.xml"), "Test");
    vcl::TGeoMap back(nullptr);
    EXPECT_TRUE(back.LoadCalDataFromXMLFile(Path("cal.xml"), "TEST"));  // ids ignore case
    EXPECT_EQ(back.MapImageName(), image);                              // in the case it was written
    EXPECT_EQ(back.MapWidth(), 600);
    ASSERT_EQ(back.NumCalLines(), 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(back.CalLine(i).Kind, map.CalLine(i).Kind);
        EXPECT_EQ(back.CalLine(i).Value, map.CalLine(i).Value);
        EXPECT_EQ(back.CalLine(i).NumPoints, 3);
        EXPECT_EQ(back.CalLine(i).Points, map.CalLine(i).Points);
    }
    EXPECT_EQ(back.Corners(gcoBottomRight), (TLatLong{47.0, 15.625}));
    EXPECT_NEAR(back.Resolution(), map.Resolution(), 0.0005);
    EXPECT_FALSE(back.LoadCalDataFromXMLFile(Path("cal.xml"), "other"));
    EXPECT_FALSE(back.LoadCalDataFromXMLFile(Path("missing.xml"), ""));
}

// A host that writes numbers with a decimal comma reads them back.
TEST_F(GeoMapFiles, ValuesWrittenWithADecimalCommaReadBack)
{
    Calibrated();
    TFormatSettings& fs = FormatSettings();
    const char saved = fs.DecimalSeparator;
    fs.DecimalSeparator = ',';
    map.AddLandMark(47.25, 8.5);
    map.SaveCalDataAsXMLFile(Path("cal.xml"), "");
    map.SaveLandmarks(Path("lm.xml"), "");
    fs.DecimalSeparator = saved;
    EXPECT_NE(orv::test::FileBytes(Path("cal.xml")).find("value=\"14,5\""), std::string::npos);
    vcl::TGeoMap back(nullptr);
    EXPECT_TRUE(back.LoadCalDataFromXMLFile(Path("cal.xml"), ""));
    EXPECT_EQ(back.CalLine(4).Value, 14.5);
    EXPECT_TRUE(back.LoadLandMarks(Path("lm.xml"), ""));
    EXPECT_EQ(back.GetLandMarkData(1).Lat, 47.25);
    EXPECT_EQ(back.GetLandMarkData(1).Long, 8.5);
}

TEST_F(GeoMapFiles, MalformedCalibrationsLeaveTheOldOne)
{
    Calibrated();
    const std::string head = "<geomap sig=\"OrvikonPk\" vers=\"1.0\" id=\"x\">\n";
    struct {
        const char* What;
        std::string Body;
        std::string Message;
    } rows[] = {
        {"bad type",
         "<calline type=\"Equator\" value=\"1\" npoints=\"0\">\n\n</calline>\n",
         "invalid type of graticule line: type=\"equator\""},
        {"too many points",
         "<calline type=\"parallel\" value=\"1\" npoints=\"3\">\n[1,1] [2,2] [3,3] [4,4] \n</calline>\n",
         "specified number of calibration points and actual number does not match"},
        {"too few points",
         "<calline type=\"parallel\" value=\"1\" npoints=\"3\">\n[1,1] \n</calline>\n",
         "specified number of calibration points and actual number does not match"},
    };
    for (const auto& r : rows) {
        Put("bad.xml",
            head + "<calline type=\"Parallel\" value=\"7\" npoints=\"0\">\n\n</calline>\n" + r.Body + "</geomap>\n");
        try {
            (void)map.LoadCalDataFromXMLFile(Path("bad.xml"), "");
            ADD_FAILURE() << r.What;
        } catch (const EORVGeoMapError& e) {
            EXPECT_EQ(std::string(e.what()), r.Message) << r.What;
        }
        EXPECT_EQ(map.NumCalLines(), 4) << r.What;
        EXPECT_TRUE(map.CalibrationValid()) << r.What;
        bool valid = false;
        EXPECT_NEAR(map.CalcLatitude(0, 200, valid), 49.0, 1e-9) << r.What;
    }
}

// Surplus lines, points and corners are left out; a capitalised type and a line without
// points read; unknown numbers read as 0; CR, LF and CR LF line ends all read.
TEST_F(GeoMapFiles, TheReaderKeepsToTheStorageAndToleratesLineEnds)
{
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        std::string text = std::string("<?xml version=\"1.0\"?>") + eol + "<geomap sig=\"OrvikonPk\" id=\"x\">" + eol;
        text += std::string("<corners>") + eol + "[1.5,2,5] [3,4] [5,6] [7,8] [9,10] " + eol + "</corners>" + eol;
        text += std::string("<resolution>12,5</resolution>") + eol;
        for (int i = 0; i < 27; ++i)
            text += "<calline type=\"Parallel\" value=\"" + std::to_string(i) + "\" npoints=\"0\">" + eol + eol +
                    "</calline>" + eol;
        text += "<calline type=\"MERIDIAN\" value=\"x\" npoints=\"11\">" + std::string(eol);
        for (int p = 0; p < 11; ++p)
            text += "[" + std::to_string(p) + "," + std::to_string(p * 2) + "] ";
        text += std::string(eol) + "</calline>" + eol + "</geomap>" + eol;
        Put("surplus.xml", text);
        vcl::TGeoMap m(nullptr);
        EXPECT_FALSE(m.LoadCalDataFromXMLFile(Path("surplus.xml"), "X"));  // found, not valid
        EXPECT_EQ(m.NumCalLines(), 25);
        EXPECT_EQ(m.CalLine(25).Value, 24.0);
        EXPECT_EQ(m.CalLine(25).NumPoints, 0);
        EXPECT_EQ(m.Corners(gcoTopLeft), (TLatLong{1.5, 2.5}));
        EXPECT_EQ(m.Corners(gcoTopRight), (TLatLong{7, 8}));
        EXPECT_EQ(m.Resolution(), 12.5);
    }
}

TEST_F(GeoMapFiles, LandmarkFileByteForByteAndBack)
{
    map.AddLandMark(47.5, -8.25, lmArrowFrom, 44, -3, TColor(0x80000005), clWhite, 9, true, 270, 15);
    map.AddLandMark(1e-7, 180, lmSquare, 0, 0, clRed, clBlack, 7, false, 0, 10);
    map.SaveLandmarks(Path("lm.xml"), "Marks");
    const std::string expected =
        "<?xml version=\"1.0\"?>\r\n"
        "\r\n"
        "<!-- TGeoMap Landmarks / Orvikon -->\r\n"
        "<gmlandmarks sig=\"OrvikonPk\" vers=\"1.0\" id=\"Marks\">\r\n"
        "<landmark lat=\"47.5\" long=\"-8.25\" class=\"44\" usertag=\"-3\" colorfg=\"80000005\" colorbg=\"00FFFFFF\" "
        "size=\"9\" transp=\"TRUE\" element=\"ArrowFrom\" dir=\"270\" leng=\"15\" />\r\n"
        "<landmark lat=\"1E-7\" long=\"180\" class=\"0\" usertag=\"0\" colorfg=\"000000FF\" colorbg=\"00000000\" "
        "size=\"7\" transp=\"FALSE\" element=\"Square\" dir=\"0\" leng=\"10\" />\r\n"
        "</gmlandmarks>\r\n";
    EXPECT_EQ(orv::test::FileBytes(Path("lm.xml")), expected);
    vcl::TGeoMap back(nullptr);
    EXPECT_TRUE(back.LoadLandMarks(Path("lm.xml"), "marks"));
    ASSERT_EQ(back.LandMarkCount(), 2);
    EXPECT_EQ(back.GetLandMarkData(1), map.GetLandMarkData(1));
    EXPECT_EQ(back.GetLandMarkData(2), map.GetLandMarkData(2));
}

// Two blocks in one file, each found by its id; the readers' tolerances on attributes.
TEST_F(GeoMapFiles, LandmarkBlocksByIdAndLenientAttributes)
{
    Put("two.xml",
        "<gmlandmarks sig=\"OrvikonPk\" vers=\"1.0\" id=\"a\">\n"
        "<landmark lat=\"1\" long=\"2\" element=\"star\" />\n"
        "</gmlandmarks>\n"
        "<gmlandmarks sig=\"OrvikonPk\" vers=\"1.0\" id=\"b\">\n"
        "<landmark lat=\"3,5\" long=\"4\" class=\"300\" transp=\"True\" element=\"ARROWTO\" colorfg=\"ff\" />\n"
        "<landmark lat=\"5\" />\n"
        "</gmlandmarks>\n");
    map.AddLandMark(9, 9);
    EXPECT_FALSE(map.LoadLandMarks(Path("two.xml"), "c"));
    EXPECT_EQ(map.LandMarkCount(), 1);
    EXPECT_TRUE(map.LoadLandMarks(Path("two.xml"), "b"));
    ASSERT_EQ(map.LandMarkCount(), 2);
    const TLandMark m = map.GetLandMarkData(1);
    EXPECT_EQ(m.Lat, 3.5);
    EXPECT_EQ(m.Class, 44);
    EXPECT_TRUE(m.Transp);
    EXPECT_EQ(m.Element, lmArrowTo);
    EXPECT_EQ(m.ColorFg, TColor(0xFF));
    EXPECT_EQ(map.GetLandMarkData(2), (TLandMark{5, 0, 0, 0, 0, 0, 0, false, lmCross, 0, 0}));
    EXPECT_TRUE(map.LoadLandMarks(Path("two.xml"), ""));
    EXPECT_EQ(map.LandMarkCount(), 1);
    EXPECT_EQ(map.GetLandMarkData(1).Element, lmCross);
}

TEST_F(GeoMapFiles, CalibDataNameReadsItsFileOrEmptiesTheDisplay)
{
    const std::string image = Calibrated();
    map.SaveCalDataAsXMLFile(Path("cal.xml"), std::string(GeoMapCalibID));
    vcl::TGeoMap other(nullptr);
    other.SetCalDatName(Path("cal.xml"));
    EXPECT_EQ(other.CalibDataName(), Path("cal.xml"));
    EXPECT_EQ(other.NumCalLines(), 4);
    EXPECT_EQ(other.MapImageName(), image);
    other.SetCalDatName(Path("missing.xml"));
    EXPECT_EQ(other.CalibDataName(), Path("cal.xml"));
    EXPECT_EQ(other.MapImageName(), "");
    EXPECT_EQ(other.NumCalLines(), 4);
}

// A handler asked about a removal that reads a landmark file meanwhile: the read is refused
// (the scan goes on over the landmarks it started with), as adding and removing are.
TEST_F(GeoMapFiles, ReadingLandmarksInsideTheHandlerIsRefused)
{
    Put("one.xml",
        "<gmlandmarks sig=\"OrvikonPk\" vers=\"1.0\" id=\"a\">\n"
        "<landmark lat=\"7\" long=\"7\" usertag=\"70\" />\n"
        "</gmlandmarks>\n");
    for (int tag = 1; tag <= 5; ++tag)
        map.AddLandMark(tag, 0, lmCross, 0, tag, clBlue, clWhite, 7, false, 0, 10);
    std::vector<bool> loads;
    map.OnLandMarkAction = [&](TObject*, bool& allowed, TLandMarkAction, const TLandMark&) {
        loads.push_back(map.LoadLandMarks(Path("one.xml"), ""));
        allowed = true;
    };
    auto tags = [&] {
        std::vector<int> t;
        for (int i = 1; i <= map.LandMarkCount(); ++i)
            t.push_back(map.GetLandMarkData(i).UserTag);
        return t;
    };
    // Latitudes 2, 3 and 4 lie within 1.5 of 3; 5 fills the first hole.
    EXPECT_EQ(map.RemoveLandMark(3, 0, -1, 1.5), 3);
    EXPECT_EQ(tags(), (std::vector<int>{1, 5}));
    EXPECT_EQ(loads, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(map.RemoveLandMark(5, 0, -1), 1);  // the nearest: tag 5
    EXPECT_EQ(tags(), (std::vector<int>{1}));
    map.RemoveLastLandMark();
    EXPECT_EQ(map.LandMarkCount(), 0);
    EXPECT_EQ(loads, (std::vector<bool>{false, false, false, false, false}));
    // Outside the handler the same file reads.
    map.OnLandMarkAction = nullptr;
    EXPECT_TRUE(map.LoadLandMarks(Path("one.xml"), ""));
    EXPECT_EQ(tags(), (std::vector<int>{70}));
}

// The map name read from a calibration file keeps its capitals: the file is found again.
TEST_F(GeoMapFiles, TheMapNameKeepsItsCase)
{
    const std::string image = Path("Alpine Map.BMP");
    vcl::TBitmap(300, 200).SaveToFile(image);
    map.SetMapImgName(image);
    ASSERT_EQ(map.MapWidth(), 300);
    map.SaveCalDataAsXMLFile(Path("cal.xml"), "x");
    vcl::TGeoMap back(nullptr);
    EXPECT_FALSE(back.LoadCalDataFromXMLFile(Path("cal.xml"), "x"));  // found, no lines
    EXPECT_EQ(back.MapImageName(), image);
    EXPECT_EQ(back.MapWidth(), 300);
    EXPECT_EQ(back.MapHeight(), 200);
}

// Cut-off and oversized files: a block that ends inside a line's points or counts more
// points than 32 bits hold fails as a count mismatch and keeps the old calibration; a tag
// cut off before its count reads as a line without points, and a block cut off after its
// root line as a calibration without lines.
TEST_F(GeoMapFiles, HostileCalibrationFiles)
{
    const std::string head = "<geomap sig=\"OrvikonPk\" vers=\"1.0\" id=\"x\">\n";
    struct {
        const char* What;
        std::string Body;
        bool Raises;
        int32_t Lines;
    } const rows[] = {
        {"cut inside the points", "<calline type=\"parallel\" value=\"1\" npoints=\"2\">\n[1,1] [2,", true, 4},
        {"cut inside the tag", "<calline type=\"parallel\" value=\"1\" npoi", false, 1},
        {"count beyond 32 bits",
         "<calline type=\"parallel\" value=\"1\" npoints=\"99999999999\">\n[1,1] [2,2] [3,3] \n</calline>\n</geomap>\n",
         true,
         4},
        {"cut after the root line", "", false, 0},
    };
    for (const auto& r : rows) {
        vcl::TGeoMap m(nullptr);
        AddLines(m);
        Put("cut.xml", head + r.Body);
        bool raised = false;
        bool read = true;
        try {
            read = m.LoadCalDataFromXMLFile(Path("cut.xml"), "x");
        } catch (const EORVGeoMapError&) {
            raised = true;
        }
        EXPECT_EQ(raised, r.Raises) << r.What;
        EXPECT_EQ(m.NumCalLines(), r.Lines) << r.What;
        EXPECT_EQ(m.CalibrationValid(), r.Raises) << r.What;
        if (!r.Raises) {
            EXPECT_FALSE(read) << r.What;
        }
    }
}

// Clear forgets the calibration and the map's name; the landmarks, class visibility, the
// decoded picture, the resolution and CalibDataName stay. ClearCalibData zeroes the
// corners only.
TEST_F(GeoMapFiles, ClearKeepsWhatIsNotCalibrationOrName)
{
    Calibrated();
    map.SaveCalDataAsXMLFile(Path("cal.xml"), std::string(GeoMapCalibID));
    map.SetCalDatName(Path("cal.xml"));
    map.AddLandMark(49, 12);
    map.SetClassVisibility(4, false);
    ASSERT_NE(map.Resolution(), 0.0);
    const double resolution = map.Resolution();
    map.ClearCalibData();
    EXPECT_EQ(map.NumCalLines(), 0);
    EXPECT_EQ(map.Corners(gcoBottomRight), (TLatLong{0, 0}));
    EXPECT_EQ(map.Resolution(), resolution);
    EXPECT_EQ(map.GratMat().NrRows(), 1);
    EXPECT_EQ(map.MapWidth(), 600);
    Calibrated();
    map.Clear();
    EXPECT_FALSE(map.CalibrationValid());
    EXPECT_EQ(map.NumCalLines(), 0);
    EXPECT_EQ(map.MapImageName(), "");
    EXPECT_EQ(map.MapWidth(), 0);
    EXPECT_EQ(map.MapHeight(), 0);
    EXPECT_EQ(map.MapBitmap().Width(), 600);
    EXPECT_EQ(map.LandMarkCount(), 1);
    EXPECT_FALSE(map.GetClassVisibility(4));
    EXPECT_EQ(map.Resolution(), resolution);
    EXPECT_EQ(map.CalibDataName(), Path("cal.xml"));
}

// Latitudes and longitudes in the landmark file: fixed notation up to 15 integer digits
// and down to 1E-5, the exponent form beyond; each reads back to the same double.
TEST_F(GeoMapFiles, LandmarkNumbersInFixedAndExponentForm)
{
    const struct {
        double Value;
        const char* Text;
    } rows[] = {
        {0.00001, "0.00001"},
        {0.0000095, "9.5E-6"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {-0.5, "-0.5"},
        {12.25, "12.25"},
        {-123456.789, "-123456.789"},
    };
    for (const auto& r : rows) {
        map.RemoveAllLandMarks();
        map.AddLandMark(r.Value, -r.Value);
        map.SaveLandmarks(Path("lm.xml"), "n");
        const std::string bytes = orv::test::FileBytes(Path("lm.xml"));
        const std::string neg = r.Text[0] == '-' ? std::string(r.Text + 1) : "-" + std::string(r.Text);
        EXPECT_NE(bytes.find("lat=\"" + std::string(r.Text) + "\" long=\"" + neg + "\""), std::string::npos)
            << r.Text << "\n"
            << bytes;
        vcl::TGeoMap back(nullptr);
        ASSERT_TRUE(back.LoadLandMarks(Path("lm.xml"), "n"));
        EXPECT_EQ(back.GetLandMarkData(1).Lat, r.Value) << r.Text;
        EXPECT_EQ(back.GetLandMarkData(1).Long, -r.Value) << r.Text;
    }
}

// A line without points (possible only from a file) is written with an empty points line.
TEST_F(GeoMapFiles, ALineWithoutPointsIsWrittenWithAnEmptyLine)
{
    Put("empty.xml",
        "<geomap sig=\"OrvikonPk\" vers=\"1.0\" id=\"e\">\n"
        "<calline type=\"meridian\" value=\"-7.5\" npoints=\"0\">\n\n</calline>\n</geomap>\n");
    ASSERT_FALSE(map.LoadCalDataFromXMLFile(Path("empty.xml"), "e"));
    ASSERT_EQ(map.NumCalLines(), 1);
    map.SaveCalDataAsXMLFile(Path("out.xml"), "e");
    const std::string bytes = orv::test::FileBytes(Path("out.xml"));
    EXPECT_NE(bytes.find("<resolution>0.000</resolution>\r\n"
                         "<calline type=\"meridian\" value=\"-7.5\" npoints=\"0\">\r\n"
                         "\r\n"
                         "</calline>\r\n"
                         "</geomap>\r\n"),
              std::string::npos)
        << bytes;
}

// Names with '"', '&' or '<' are written as entities in the root line, so the block and
// the map are found again by the same id and name.
TEST_F(GeoMapFiles, NamesWithMarkupCharactersReadBack)
{
    const std::string image = Path("Map \"A\" & <B>.bmp");
    vcl::TBitmap(320, 240).SaveToFile(image);
    map.SetMapImgName(image);
    AddLines(map);
    map.SaveCalDataAsXMLFile(Path("cal.xml"), "x&\"y\"");
    const std::string bytes = orv::test::FileBytes(Path("cal.xml"));
    EXPECT_NE(bytes.find("id=\"x&amp;&quot;y&quot;\" map=\""), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Map &quot;A&quot; &amp; &lt;B>.bmp\">\r\n"), std::string::npos) << bytes;
    vcl::TGeoMap back(nullptr);
    EXPECT_TRUE(back.LoadCalDataFromXMLFile(Path("cal.xml"), "X&\"Y\""));
    EXPECT_EQ(back.MapImageName(), image);
    EXPECT_EQ(back.MapWidth(), 320);
    map.AddLandMark(1, 2);
    map.SaveLandmarks(Path("lm.xml"), "a<b");
    EXPECT_TRUE(back.LoadLandMarks(Path("lm.xml"), "A<B"));
    EXPECT_EQ(back.LandMarkCount(), 1);
}

// Several blocks in one open file: each reader stops after its block, so the next block
// is read from where it left off.
TEST_F(GeoMapFiles, BlocksFollowEachOtherInOneOpenFile)
{
    AddLines(map);
    map.AddLandMark(3, 4);
    TextFile out;
    out.Assign(Path("all.xml"));
    out.Rewrite();
    map.WriteCalDataToOpenXMLFile(out, true, "first");
    map.WriteLandMarksToOpenXMLFile(out, false, "marks");
    map.RemoveCalibPoint(gtlMeridian, 14.5, 500, 400);
    map.WriteCalDataToOpenXMLFile(out, false, "second");
    out.Close();
    vcl::TGeoMap back(nullptr);
    TextFile in;
    in.Assign(Path("all.xml"));
    in.Reset();
    EXPECT_TRUE(back.ReadCalDataFromOpenXMLFile(in, "first"));
    EXPECT_EQ(back.CalLine(4).NumPoints, 3);
    EXPECT_TRUE(back.ReadLandMarksFromOpenXMLFile(in, "marks"));
    EXPECT_EQ(back.LandMarkCount(), 1);
    EXPECT_FALSE(back.ReadCalDataFromOpenXMLFile(in, "second"));  // line 4 has two points
    EXPECT_EQ(back.CalLine(4).NumPoints, 2);
    EXPECT_FALSE(back.ReadCalDataFromOpenXMLFile(in, ""));  // nothing follows
    EXPECT_EQ(back.NumCalLines(), 4);
    in.Close();
}

// Two parallels of one value (only a file can give them): a latitude still interpolates,
// but no position converts to a pixel.
TEST_F(GeoMapFiles, TwoLinesOfOneValueFromAFile)
{
    Put("twice.xml",
        "<geomap sig=\"OrvikonPk\" vers=\"1.0\" id=\"t\">\n"
        "<calline type=\"parallel\" value=\"50\" npoints=\"3\">\n[0,100] [250,100] [500,100] \n</calline>\n"
        "<calline type=\"parallel\" value=\"50\" npoints=\"3\">\n[0,300] [250,300] [500,300] \n</calline>\n"
        "<calline type=\"meridian\" value=\"10\" npoints=\"3\">\n[100,0] [100,200] [100,400] \n</calline>\n"
        "<calline type=\"meridian\" value=\"14\" npoints=\"3\">\n[500,0] [500,200] [500,400] \n</calline>\n"
        "</geomap>\n");
    ASSERT_TRUE(map.LoadCalDataFromXMLFile(Path("twice.xml"), "t"));
    EXPECT_EQ(map.NumCalLines(), 4);
    bool valid = false;
    EXPECT_NEAR(map.CalcLatitude(300, 200, valid), 50.0, 1e-9);
    EXPECT_TRUE(valid);
    int32_t x = 7, y = 9;
    EXPECT_FALSE(map.CalcPixelCoords(50, 12, x, y));
    EXPECT_FALSE(map.CalcPixelCoords(49, 12, x, y));
}

}  // namespace
