// The map's calibration and landmark files in the XML house layout.
#include "orvikon/geomap/geomap.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/streams.h"
#include "orvikon/rtl/filesearch.h"
#include "orvikon/rtl/format.h"
#include "orvikon/rtl/stringlist.h"

namespace orv {

namespace {

// The readers' tag table; the last entry stands for every other tag and the end.
constexpr std::array<std::string_view, 9> kTags = {
    "geomap",
    "/geomap",
    "calline",
    "corners",
    "resolution",
    "gmlandmarks",
    "/gmlandmarks",
    "landmark",
    "invalidtag",
};
// The readers compare the tag number they get back with these values, so both lists must keep the
// same order: "/gmlandmarks" stands at index 6 of kTags and tLandmarksEnd is 6.
enum : int32_t { tGeomap, tGeomapEnd, tCalline, tCorners, tResolution, tLandmarks, tLandmarksEnd, tLandmark, tOther };

// Indexed by the element value when landmarks are written, and the index found is cast back to the
// enum when they are read, so the order has to be that of TLandMarkElement.
constexpr std::array<std::string_view, 6> kElementNames = {
    "Cross", "Square", "Triangle", "Circle", "ArrowFrom", "ArrowTo"};

// The texts between '[' and the next ']', in order, as long as both are found.
std::vector<std::string> BracketedPairs(std::string_view content)
{
    std::vector<std::string> pairs;
    for (;;) {
        // Both searches start at the front of what is left, so a stray ']' before the next '['
        // ends the list. "[1,2] [3,4] " gives "1,2" and "3,4"; the blanks between pairs are passed
        // over.
        const size_t open = content.find('[');
        const size_t close = content.find(']');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open) break;
        pairs.emplace_back(content.substr(open + 1, close - open - 1));
        content.remove_prefix(close + 1);
    }
    return pairs;
}

// The number from the first character of Text, and the one after its first comma.
int32_t DecimalAt(std::string_view text)
{
    int32_t pos = 1;
    return ScanDecimal(text, pos);
}
double NumberAt(std::string_view text, int32_t decPMode)
{
    int32_t pos = 1;
    return ScanFPNum(text, true, decPMode, pos);
}
std::string_view AfterComma(std::string_view text)
{
    const size_t comma = text.find(',');
    // Without a comma the result is empty. Otherwise it is a view into the caller's text and lives
    // no longer than that text.
    return comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
}

// Reads on to the root line of Root with that id (ASCII case ignored; any id when empty);
// its attribute text, in the case it was written, goes to Attributes.
bool FindRoot(TextFile& F, std::string_view Root, const std::string& ID, std::string& Attributes)
{
    while (!F.Eof()) {
        // The whole root line is consumed here, so the block's elements have to start on a later
        // line.
        const std::string line = F.ReadLn();
        if (!IsXMLRootLine(line, Root, ID)) continue;
        // The tag is looked up in a lower-case copy but cut from the line as written, which works
        // because lowering ASCII letters moves no position. Root must itself be given in lower
        // case.
        const size_t at = LowerCase(line).find("<" + std::string(Root));
        std::string_view rest = std::string_view(line).substr(at + 1 + Root.size());
        // The tag ends at the first '>' outside a quoted value (a value may hold '>').
        size_t end = 0;
        for (bool quoted = false; end < rest.size() && (quoted || rest[end] != '>'); ++end)
            if (rest[end] == '"') quoted = !quoted;
        Attributes = std::string(rest.substr(0, end));
        return true;
    }
    return false;
}

}  // namespace

void TCustomGeoMap::WriteCalDataToOpenXMLFile(TextFile& F, bool WithHeader, const std::string& ID)
{
    // This has to come before the writing, since corners_ and resolution_ are put out further
    // down.
    CalcExtentsAndResolution();
    WriteXMLPreamble(F, WithHeader, "TGeoMap Calibration");
    F.WriteLn(XMLRootTag("geomap", "1.0", XMLAttr("id", ID) + XMLAttr("map", mapImageName_)));
    F.WriteLn("<corners>");
    std::string corners;
    for (TCorners c : {gcoTopLeft, gcoBottomLeft, gcoBottomRight, gcoTopRight})
        corners += "[" + strff(corners_[c].Lat, 1, 5) + "," + strff(corners_[c].Long, 1, 5) + "] ";
    F.WriteLn(corners);
    F.WriteLn("</corners>");
    F.WriteLn("<resolution>" + strff(resolution_, 1, 3) + "</resolution>");
    for (int32_t i = 0; i < numCalLines_; ++i) {
        const TCalLine& l = lines_[i];
        // A kind other than gtlParallel is written as "meridian"; the reader accepts just these
        // two words.
        F.WriteLn(std::string("<calline type=\"") + (l.Kind == gtlParallel ? "parallel" : "meridian") + "\" value=\"" +
                  FloatToStr(l.Value) + "\" npoints=\"" + std::to_string(l.NumPoints) + "\">");
        // One bracketed pair for each of the NumPoints announced in npoints: the reader counts the
        // pairs and throws when the two differ.
        std::string points;
        for (int32_t p = 0; p < l.NumPoints; ++p)
            points += "[" + std::to_string(l.Points[p].X) + "," + std::to_string(l.Points[p].Y) + "] ";
        F.WriteLn(points);
        F.WriteLn("</calline>");
    }
    F.WriteLn("</geomap>");
}

void TCustomGeoMap::SaveCalDataAsXMLFile(const std::string& FileName, const std::string& ID)
{
    TextFile f;
    f.Assign(FileName);
    f.Rewrite();
    WriteCalDataToOpenXMLFile(f, true, ID);
    f.Close();
}

// False has two meanings: either no matching root was found and nothing changed, or the block was
// taken over and RecalcGratMat returned false for it.
bool TCustomGeoMap::ReadCalDataFromOpenXMLFile(TextFile& F, const std::string& ID)
{
    std::string rootAttributes;
    if (!FindRoot(F, "geomap", ID, rootAttributes)) return false;
    // The map name keeps its case: file names on this system are case-sensitive.
    const std::string mapName = ScanForXMLAttrib(rootAttributes, "map");
    // Everything is read aside and taken over only when the whole block is sound.
    std::array<TCalLine, GeoMapMaxCalLines> lines{};
    int32_t numLines = 0;
    // Corners and resolution start from the present values, so a block without these elements
    // keeps them, while the calibration lines start from none.
    std::array<TLatLong, 4> corners = corners_;
    double resolution = resolution_;
    std::string attributes, content;
    for (;;) {
        const int32_t tag = ReadNextTagInTextFile(F, kTags, attributes, content);
        // An unlisted tag or the end of the file closes the block just as "/geomap" does, and what
        // was read up to there is still taken over. Listed tags without a branch below are passed
        // over.
        if (tag == tGeomapEnd || tag == tOther) break;
        if (tag == tCalline) {
            // Lowered first, so "Parallel" is accepted too. A missing type matches neither word
            // and throws while the members are still untouched.
            const std::string type = LowerCase(ScanForXMLAttrib(attributes, "type"));
            TCalLine line;
            if (type == "parallel")
                line.Kind = gtlParallel;
            else if (type == "meridian")
                line.Kind = gtlMeridian;
            else
                throw EORVGeoMapError("invalid type of graticule line: type=\"" + type + "\"");
            line.Value = NumberAt(ScanForXMLAttrib(attributes, "value"), 3);
            const int32_t declared = DecimalAt(ScanForXMLAttrib(attributes, "npoints"));
            const std::vector<std::string> points = BracketedPairs(content);
            // Compared as signed numbers, so a negative npoints is a mismatch instead of a huge
            // count. All pairs count, even those beyond the storage: npoints="3" with "[1,2]
            // [3,4]" throws.
            if (static_cast<int64_t>(points.size()) != declared)
                throw EORVGeoMapError("specified number of calibration points and actual number does not match");
            // Lines and points beyond the storage are left out.
            for (const std::string& p : points)
                if (line.NumPoints < GeoMapMaxCalPoints)
                    line.Points[line.NumPoints++] = {DecimalAt(p), DecimalAt(AfterComma(p))};
            // A surplus line is dropped only after it has been checked, so a wrong type or point
            // count in it still throws.
            if (numLines < GeoMapMaxCalLines) lines[numLines++] = line;
        } else if (tag == tCorners) {
            const std::vector<std::string> pairs = BracketedPairs(content);
            // Pairs go to the corners by position, in the order in which the writer puts them out.
            // With fewer than four pairs the remaining corners keep their earlier values; further
            // pairs are ignored.
            for (size_t c = 0; c < pairs.size() && c < corners.size(); ++c)
                // The comma parts latitude and longitude: the latitude reads a point only.
                corners[c] = {NumberAt(pairs[c], 1), NumberAt(AfterComma(pairs[c]), 3)};
        } else if (tag == tResolution) {
            resolution = NumberAt(content, 3);
        }
    }
    // RecalcGratMat takes no arguments and works from the members, so all of them are replaced
    // before it is called.
    lines_ = lines;
    numCalLines_ = numLines;
    corners_ = corners;
    resolution_ = resolution;
    const bool valid = RecalcGratMat();
    // A block without a map name leaves the current image name alone. The result was stored before
    // this call and tells about the calibration only.
    if (!mapName.empty()) SetMapImgName(mapName);
    return valid;
}

bool TCustomGeoMap::LoadCalDataFromXMLFile(const std::string& FileName, const std::string& ID)
{
    TextFile f;
    f.Assign(FileName);
    // A file that cannot be opened gives false with the calibration unchanged, and there is
    // nothing to close.
    if (!f.TryReset()) return false;
    const bool result = ReadCalDataFromOpenXMLFile(f, ID);
    f.Close();
    return result;
}

void TCustomGeoMap::WriteLandMarksToOpenXMLFile(TextFile& F, bool WithHeader, const std::string& ID) const
{
    WriteXMLPreamble(F, WithHeader, "TGeoMap Landmarks");
    F.WriteLn(XMLRootTag("gmlandmarks", "1.0", XMLAttr("id", ID)));
    // An element value beyond the name table is written as "Cross" instead of reading past its
    // end. Colours go out as eight hexadecimal digits and are read back by ScanHex; the other
    // numbers are decimal.
    for (const TLandMark& m : landMarks_)
        F.WriteLn("<landmark lat=\"" + FloatToStr(m.Lat) + "\" long=\"" + FloatToStr(m.Long) + "\" class=\"" +
                  std::to_string(m.Class) + "\" usertag=\"" + std::to_string(m.UserTag) + "\" colorfg=\"" +
                  Hex(static_cast<int32_t>(m.ColorFg), 8) + "\" colorbg=\"" + Hex(static_cast<int32_t>(m.ColorBg), 8) +
                  "\" size=\"" + std::to_string(m.Size) + "\" transp=\"" + (m.Transp ? "TRUE" : "FALSE") +
                  "\" element=\"" + std::string(kElementNames[m.Element < kElementNames.size() ? m.Element : 0]) +
                  "\" dir=\"" + std::to_string(m.Dir) + "\" leng=\"" + std::to_string(m.Leng) + "\" />");
    F.WriteLn("</gmlandmarks>");
}

void TCustomGeoMap::SaveLandmarks(const std::string& FileName, const std::string& ID) const
{
    TextFile f;
    f.Assign(FileName);
    f.Rewrite();
    WriteLandMarksToOpenXMLFile(f, true, ID);
    f.Close();
}

bool TCustomGeoMap::ReadLandMarksFromOpenXMLFile(TextFile& F, const std::string& ID)
{
    // Replacing the landmarks while the host is asked about one of them is refused, as
    // adding and removing are.
    if (inLandMarkAction_) return false;
    std::string rootAttributes;
    if (!FindRoot(F, "gmlandmarks", ID, rootAttributes)) return false;
    // Collected aside, so the present landmarks stay in place until the block has been read to its
    // end.
    std::vector<TLandMark> read;
    std::string attributes, content;
    for (;;) {
        const int32_t tag = ReadNextTagInTextFile(F, kTags, attributes, content);
        if (tag == tLandmarksEnd || tag == tOther) break;
        if (tag != tLandmark) continue;
        // Captures the attribute text by reference, so it looks into the tag read last.
        auto attr = [&](std::string_view name) { return ScanForXMLAttrib(attributes, name); };
        auto hex = [&](std::string_view name) {
            int32_t pos = 1;
            return static_cast<TColor>(ScanHex(attr(name), pos));
        };
        TLandMark m;
        m.Lat = NumberAt(attr("lat"), 3);
        m.Long = NumberAt(attr("long"), 3);
        // Keeps the class within 0..255, the range of the class visibility table: 300 becomes 44.
        m.Class = static_cast<uint8_t>(DecimalAt(attr("class")) & 0xFF);
        m.UserTag = DecimalAt(attr("usertag"));
        m.ColorFg = hex("colorfg");
        m.ColorBg = hex("colorbg");
        m.Size = DecimalAt(attr("size"));
        m.Transp = LowerCase(attr("transp")).find("true") != std::string::npos;
        const std::string element = LowerCase(attr("element"));
        // Set before the search, so an unknown or missing element name leaves a cross.
        m.Element = lmCross;
        for (size_t e = 0; e < kElementNames.size(); ++e)
            if (element == LowerCase(kElementNames[e])) m.Element = static_cast<TLandMarkElement>(e);
        m.Dir = DecimalAt(attr("dir"));
        m.Leng = DecimalAt(attr("leng"));
        read.push_back(m);
    }
    // The old list is dropped as a whole and the new one keeps the file's order. OnLandMarkAction
    // is not asked for these changes, and no repaint is requested here.
    FreshLandMarkBlock();
    for (const TLandMark& m : read)
        AppendLandMark(m);
    return true;
}

bool TCustomGeoMap::LoadLandMarks(const std::string& FileName, const std::string& ID)
{
    TextFile f;
    f.Assign(FileName);
    if (!f.TryReset()) return false;
    const bool result = ReadLandMarksFromOpenXMLFile(f, ID);
    f.Close();
    return result;
}

void TCustomGeoMap::SetCalDatName(const std::string& FileName)
{
    if (FileExists(FileName)) {
        // The name is kept whatever the load returns.
        calibDataName_ = FileName;
        (void)LoadCalDataFromXMLFile(FileName, std::string(GeoMapCalibID));
    } else {
        // For a missing file only the image name and the map size are cleared; the calibration
        // lines and calibDataName_ stay as they were.
        mapImageName_.clear();
        mapWidth_ = mapHeight_ = 0;
    }
    Repaint();
}

}  // namespace orv
