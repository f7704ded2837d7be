// TCustomGeoMap: a raster map in a pannable viewport, without a window of its own. Image
// pixels convert to latitude and longitude and back through calibration lines (parabolas
// fitted through up to ten points of a meridian or parallel); a graticule, calibration
// markers and landmarks are drawn over the image; calibration and landmarks are kept in
// XML files.
//
// Image coordinates run from the image's top-left pixel, x right and y down; control pixel
// (cx, cy) shows image pixel (TopLeft.X + cx, TopLeft.Y + cy).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/foundation/orvbase.h"
#include "orvikon/framework/controls.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/textfile.h"

namespace orv {

class EORVGeoMapError : public Exception {
public:
    using Exception::Exception;
};

enum TGratLineKind : uint8_t { gtlMeridian, gtlParallel };
enum TShowGrat : uint8_t { sgNone, sgPoints, sgLines, sgPointsAndLines };
inline constexpr std::array<std::string_view, 4> TShowGratNames = {"sgNone", "sgPoints", "sgLines", "sgPointsAndLines"};
enum TCorners : uint8_t { gcoTopLeft, gcoBottomLeft, gcoBottomRight, gcoTopRight };
enum TLandMarkElement : uint8_t { lmCross, lmSquare, lmTriangle, lmCircle, lmArrowFrom, lmArrowTo };
enum TLandMarkAction : uint8_t { lmaAdd, lmaRemove };

inline constexpr int32_t GeoMapMaxCalLines = 25;
inline constexpr int32_t GeoMapMaxCalPoints = 10;
// The most pixels a map image may have.
inline constexpr int64_t GeoMapMaxImagePixels = 8000000;
// Landmark storage grows in blocks of this many records.
inline constexpr int32_t GeoMapLandMarkBlock = 1000;
// The id under which CalibDataName reads its file.
inline constexpr std::string_view GeoMapCalibID = "ORV_geomap_caldata";

struct TLatLong {
    double Lat = 0;
    double Long = 0;
    friend bool operator==(const TLatLong&, const TLatLong&) = default;
};

struct TCalLine {
    TGratLineKind Kind = gtlMeridian;
    double Value = 0;  // longitude of a meridian, latitude of a parallel, in degrees
    int32_t NumPoints = 0;
    std::array<TPoint, GeoMapMaxCalPoints> Points{};  // image pixels, in the order added
};

struct TLandMark {
    double Lat = 0;
    double Long = 0;
    uint8_t Class = 0;
    int32_t UserTag = 0;
    TColor ColorFg = 0;  // lines and outlines
    TColor ColorBg = 0;  // fills and the halo of the cross
    int32_t Size = 0;    // pixels
    bool Transp = false;
    TLandMarkElement Element = lmCross;
    int32_t Dir = 0;   // whole degrees, 0 up, clockwise
    int32_t Leng = 0;  // arrow length in pixels
    friend bool operator==(const TLandMark&, const TLandMark&) = default;
};

using TRenderEvent = std::function<void(TObject* Sender, TCanvas& Canvas)>;
using TMapImgRequestEvent = std::function<void(TObject* Sender, std::string& FileName)>;
using TLandMarkActionEvent =
    std::function<void(TObject* Sender, bool& Allowed, TLandMarkAction Action, const TLandMark& LandMarkData)>;

class TCustomGeoMap : public TGraphicControl {
public:
    explicit TCustomGeoMap(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TCustomGeoMap() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // ---- Image and viewport ----
    bool AllowPan = true;
    TColor ColorBackGnd() const { return colorBackGnd_; }
    void SetColorBakGnd(TColor Value);
    TColor ColorCalibPoints() const { return colorCalibPoints_; }
    void SetColorGratPoints(TColor Value);
    TColor ColorFrame() const { return colorFrame_; }
    void SetColorFrame(TColor Value);
    TColor ColorGraticule() const { return colorGraticule_; }
    void SetColorGratLine(TColor Value);
    const std::string& EmptyMsg() const { return emptyMsg_; }
    void SetEmptyMsg(const std::string& Value);
    TFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TFrameStyle Value);
    TShowGrat ShowGraticule() const { return showGraticule_; }
    void SetShowGrat(TShowGrat Value);

    // Loads a BMP (".bmp") or JPEG (".jpg", ".jpeg") file, after OnMapImageRequest may have
    // replaced the name; the name as given is kept. A missing file, or one of another kind,
    // empties the display. More than 8,000,000 pixels raise EORVGeoMapError before the file
    // is decoded; a file that cannot be decoded raises the picture's error. Either way the
    // map as it was stays.
    const std::string& MapImageName() const { return mapImageName_; }
    void SetMapImgName(const std::string& FileName);
    // The size of the image when it was set; 0 x 0 without a map.
    int32_t MapWidth() const { return mapWidth_; }
    int32_t MapHeight() const { return mapHeight_; }
    const TBitmap& MapBitmap() const { return *map_; }
    TPoint TopLeft() const { return topLeft_; }
    // Stored as given, without clamping.
    void SetTopLeft(TPoint P);
    // Centres the position in the viewport, clamped as panning; nothing when it does not
    // convert.
    void BringLocationToCenter(double Lat, double Long);
    // The position of the last mouse press; 0 without a valid calibration.
    double GetLastMClickLatitude() const;
    double GetLastMClickLongitude() const;
    TPoint LastMouseDown() const { return lastDown_; }
    // Forgets the calibration and the map name; landmarks stay.
    void Clear();
    // Draws the frame of FrameStyle for the control's size; returns its width (0, 1 or 2).
    int32_t ConstructFrame(TCanvas& Canvas) const;

    // ---- Calibration and conversion ----
    bool AddCalibPoint(TGratLineKind Kind, double Value, int32_t X, int32_t Y);
    bool RemoveCalibPoint(TGratLineKind Kind, double Value, int32_t X, int32_t Y);
    // Removes the calibration point nearest to (X, Y), whatever its line.
    bool RemoveCalibPoint(int32_t X, int32_t Y);
    void ClearCalibData();
    // Refits every line; true when at least two parallels and two meridians have a fit.
    bool RecalcGratMat();
    bool CalibrationValid() const { return valid_; }
    int32_t NumCalLines() const { return numCalLines_; }
    // Line Index (1..NumCalLines).
    const TCalLine& CalLine(int32_t Index) const { return lines_[static_cast<size_t>(Index - 1)]; }
    // Row i: kind code (1 parallel, 0 meridian), value, K0, K1, K2 of line i; one row of
    // zeros while the calibration is not valid.
    const TMatrix& GratMat() const { return *gratMat_; }
    double CalcLatitude(int32_t X, int32_t Y, bool& Valid) const;
    double CalcLongitude(int32_t X, int32_t Y, bool& Valid) const;
    // False without a valid calibration (X, Y untouched) or when the search gives up or
    // ends outside the 32-bit range (X, Y its last values, rounded and saturated).
    bool CalcPixelCoords(double Lat, double Long, int32_t& X, int32_t& Y) const;
    void CalcExtentsAndResolution();
    bool IsPositionWithinMap(double Lat, double Long) const;
    const TLatLong& Corners(TCorners Corner) const { return corners_[Corner]; }
    double Resolution() const { return resolution_; }

    // ---- Landmarks ----
    TLandMark DefaultLandMark;
    int32_t LandMarkCount() const { return static_cast<int32_t>(landMarks_.size()); }
    // Records the storage holds without growing (a multiple of 1000).
    int32_t LandMarkCapacity() const { return static_cast<int32_t>(landMarks_.capacity()); }
    void AddLandMark(double Lat, double Long);
    void AddLandMark(double Lat, double Long, TLandMarkElement Element, uint8_t Class, int32_t UserTag, TColor ColorFg,
                     TColor ColorBg, int32_t Size, bool Transp, int32_t Dir, int32_t Leng);
    // Class -1 (or anything outside 0..255) means every class. Each returns how many it
    // removed.
    int32_t RemoveLandMark(double Lat, double Long, int32_t Class, double Radius);
    int32_t RemoveLandMark(const TRectDouble& Rect, int32_t Class);
    int32_t RemoveLandMark(double Lat, double Long, int32_t Class);
    void RemoveLastLandMark();
    void RemoveAllLandMarks();
    // Landmark Index (1..LandMarkCount); a zeroed record outside.
    TLandMark GetLandMarkData(int32_t Index) const;
    void SetLandMarkData(int32_t Index, const TLandMark& Data);
    bool GetClassVisibility(uint8_t Class) const { return classVisible_[Class]; }
    void SetClassVisibility(uint8_t Class, bool Visible);

    // ---- Files ----
    void WriteCalDataToOpenXMLFile(TextFile& F, bool WithHeader, const std::string& ID);
    void SaveCalDataAsXMLFile(const std::string& FileName, const std::string& ID);
    // False when no block of that id is found; otherwise whether the calibration read is
    // valid. A malformed line raises EORVGeoMapError with the calibration as it was.
    bool ReadCalDataFromOpenXMLFile(TextFile& F, const std::string& ID);
    bool LoadCalDataFromXMLFile(const std::string& FileName, const std::string& ID);
    void WriteLandMarksToOpenXMLFile(TextFile& F, bool WithHeader, const std::string& ID) const;
    void SaveLandmarks(const std::string& FileName, const std::string& ID) const;
    // Replaces every landmark by the block's; false, with the landmarks untouched, when no
    // block of that id is found or when called from OnLandMarkAction.
    bool ReadLandMarksFromOpenXMLFile(TextFile& F, const std::string& ID);
    bool LoadLandMarks(const std::string& FileName, const std::string& ID);
    const std::string& CalibDataName() const { return calibDataName_; }
    void SetCalDatName(const std::string& FileName);

    TRenderEvent OnDataRendered;
    TMapImgRequestEvent OnMapImageRequest;
    TLandMarkActionEvent OnLandMarkAction;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    // The pixel format of the off-screen picture (the VCL edition keeps 15 bits).
    virtual TPixelFormat PictureFormat() const { return pfDevice; }

private:
    // Which lines had a fit at the last refit, their coefficients, and whether they are a
    // parallel; the conversions choose among these.
    struct TFit {
        bool Fitted = false;
        double K0 = 0, K1 = 0, K2 = 0;
        double Value = 0;  // the line's degrees, as in GratMat
    };
    // The two lines of a kind nearest by Distance(row), rows in order, earlier rows first.
    template <class Distance>
    bool NearestTwo(TGratLineKind Kind, const Distance& distance, int32_t& R1, int32_t& R2) const;
    double RowValue(int32_t Row, int Col) const;
    // A TopLeft within the image, from coordinates worked out in 64 bits.
    TPoint ClampToMap(int64_t X, int64_t Y) const;
    void RemoveCalPointAt(int32_t Line, int32_t Point);
    int32_t FindLine(TGratLineKind Kind, double Value) const;
    bool MayChangeLandMark(TLandMarkAction Action, const TLandMark& Data);
    // Removes the landmarks of the class that lie Inside and that the host lets go.
    int32_t RemoveWhere(int32_t Class, const std::function<bool(const TLandMark&)>& Inside);
    void AppendLandMark(const TLandMark& Data);
    void FreshLandMarkBlock();
    void DrawGraticule(TCanvas& Canvas);
    void DrawLandMarks(TCanvas& Canvas);
    void DrawLandMarkGlyph(TCanvas& Canvas, const TLandMark& Mark, int32_t X, int32_t Y) const;

    std::unique_ptr<TBitmap> map_;
    std::unique_ptr<TBitmap> picture_;
    std::unique_ptr<TMatrix> gratMat_;
    TColor colorBackGnd_ = 0xC0C0C0;
    TFrameStyle frameStyle_ = fsSimple;
    TColor colorFrame_ = 0x000000;
    TColor colorGraticule_ = 0xFF0000;
    TColor colorCalibPoints_ = 0x0000FF;
    std::string emptyMsg_ = "GeoMap: empty";
    std::string mapImageName_;
    int32_t mapWidth_ = 0;
    int32_t mapHeight_ = 0;
    TShowGrat showGraticule_ = sgNone;
    TPoint topLeft_;
    TPoint panStart_;
    TPoint panAnchor_;
    TPoint lastDown_;
    std::string calibDataName_;
    int32_t numCalLines_ = 0;
    std::array<TCalLine, GeoMapMaxCalLines> lines_{};
    std::array<TFit, GeoMapMaxCalLines> fits_{};
    bool valid_ = false;
    std::array<TLatLong, 4> corners_{};
    double resolution_ = 0;
    std::vector<TLandMark> landMarks_;
    std::array<bool, 256> classVisible_{};
    // Set while OnLandMarkAction runs: adding and removing are refused meanwhile.
    bool inLandMarkAction_ = false;
};

}  // namespace orv
