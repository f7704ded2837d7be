// A canvas that logs every drawing call with its arguments and the pen, brush and font it
// was made with, for tests of call sequences, batching, state caching and printer forms.
// It has no pixels of its own: text is measured with a fixed cell unless a measuring canvas
// is given, and Pixel answers clNone.
#pragma once

#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "orvikon/framework/canvas.h"

namespace orvtest {

using namespace orv;

struct TCanvasCall {
    std::string Name;            // "MoveTo", "LineTo", "Polyline", "TextOut", ...
    std::vector<int32_t> Args;   // the integer arguments in their order (rectangles as 4)
    std::vector<TPoint> Points;  // Polyline and Polygon
    std::string Text;            // TextOut and TextRect
    TPoint PenPos;               // the pen position before the call
    TColor PenColor = clBlack;
    int32_t PenWidth = 1;
    TPenStyle PenStyle = psSolid;
    TPenMode PenMode = pmCopy;
    TColor BrushColor = clWhite;
    TBrushStyle BrushStyle = bsSolid;
    std::string FontName;
    int32_t FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = clBlack;
    TCopyMode CopyMode = cmSrcCopy;

    // "LineTo 10 20" / "Polyline (0,0)(5,5)" / "TextOut 3 4 'abc'": the call without its state.
    std::string Brief() const
    {
        std::ostringstream s;
        s << Name;
        for (int32_t a : Args)
            s << ' ' << a;
        if (!Points.empty()) {
            s << ' ';
            for (const TPoint& p : Points)
                s << '(' << p.X << ',' << p.Y << ')';
        }
        if (Name == "TextOut" || Name == "TextRect" || Name == "TextExtent") s << " '" << Text << '\'';
        return s.str();
    }
};

class TRecordingCanvas : public TCanvas {
public:
    // Text extents come from Measure when given (a real canvas, whose font is set to this
    // canvas's font first), else from a cell of CharWidth x CharHeight per character.
    explicit TRecordingCanvas(int32_t Width = 640, int32_t Height = 480, TCanvas* Measure = nullptr)
        : width_(Width), height_(Height), measure_(Measure)
    {
    }

    std::vector<TCanvasCall> Calls;
    int32_t CharWidth = 6;
    int32_t CharHeight = 13;
    // When false, TextExtent is not logged (it is a query, not a drawing).
    bool LogQueries = false;

    // Makes the canvas answer as a printer's or a metafile's with the given capabilities.
    void SimulateDevice(TDeviceKind Kind, const TDeviceCaps& Caps = {})
    {
        SetDeviceKind(Kind);
        SetDeviceCaps(Caps);
    }

    // The calls of one name, and all calls as brief lines.
    std::vector<TCanvasCall> CallsNamed(const std::string& name) const
    {
        std::vector<TCanvasCall> out;
        for (const TCanvasCall& c : Calls)
            if (c.Name == name) out.push_back(c);
        return out;
    }
    std::vector<std::string> Briefs() const
    {
        std::vector<std::string> out;
        for (const TCanvasCall& c : Calls)
            out.push_back(c.Brief());
        return out;
    }
    void Clear() { Calls.clear(); }

    void MoveTo(int32_t x, int32_t y) override
    {
        Log("MoveTo", {x, y});
        TCanvas::MoveTo(x, y);
    }
    void LineTo(int32_t x, int32_t y) override
    {
        Log("LineTo", {x, y});
        penPos_ = {x, y};
    }
    void Polyline(std::span<const TPoint> points) override { Log("Polyline", {}, points); }
    void Polygon(std::span<const TPoint> points) override { Log("Polygon", {}, points); }
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { Log("Rectangle", {x1, y1, x2, y2}); }
    void FillRect(const TRect& r) override { Log("FillRect", {r.Left, r.Top, r.Right, r.Bottom}); }
    void FrameRect(const TRect& r) override { Log("FrameRect", {r.Left, r.Top, r.Right, r.Bottom}); }
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { Log("Ellipse", {x1, y1, x2, y2}); }
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) override
    {
        Log("Arc", {x1, y1, x2, y2, x3, y3, x4, y4});
    }
    void Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) override
    {
        Log("Pie", {x1, y1, x2, y2, x3, y3, x4, y4});
    }
    void Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) override
    {
        Log("Chord", {x1, y1, x2, y2, x3, y3, x4, y4});
    }
    void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override
    {
        Log("RoundRect", {x1, y1, x2, y2, x3, y3});
    }
    void TextOut(int32_t x, int32_t y, const std::string& text) override
    {
        Log("TextOut", {x, y}, {}, text);
        const TSize size = Measure(text);
        penPos_ = {x + size.cx, y};
    }
    void TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text) override
    {
        Log("TextRect", {r.Left, r.Top, r.Right, r.Bottom, x, y}, {}, text);
    }
    TSize TextExtent(const std::string& text) override
    {
        if (LogQueries) Log("TextExtent", {}, {}, text);
        return Measure(text);
    }
    TColor Pixel(int32_t, int32_t) override { return clNone; }
    void SetPixel(int32_t x, int32_t y, TColor color) override { Log("SetPixel", {x, y, static_cast<int32_t>(color)}); }
    void Draw(int32_t x, int32_t y, const TBitmap& bitmap) override
    {
        Log("Draw", {x, y, bitmap.Width(), bitmap.Height()});
    }
    void StretchDraw(const TRect& r, const TBitmap& bitmap) override
    {
        Log("StretchDraw", {r.Left, r.Top, r.Right, r.Bottom, bitmap.Width(), bitmap.Height()});
    }
    void CopyRect(const TRect& dest, TCanvas&, const TRect& src) override
    {
        Log("CopyRect", {dest.Left, dest.Top, dest.Right, dest.Bottom, src.Left, src.Top, src.Right, src.Bottom});
    }
    TPixelSurface Surface() const override { return {}; }
    int32_t GetDeviceCaps(int Index) const override { return DeviceCapsOf(DeviceCaps(), width_, height_, Index); }

protected:
    TRect DeviceArea() const override { return Rect(0, 0, width_, height_); }

private:
    TSize Measure(const std::string& text)
    {
        if (measure_) {
            measure_->SetFont(Font());
            return measure_->TextExtent(text);
        }
        return {static_cast<int32_t>(text.size()) * CharWidth, CharHeight};
    }

    void Log(const char* name, std::vector<int32_t> args, std::span<const TPoint> points = {},
             const std::string& text = {})
    {
        TCanvasCall c;
        c.Name = name;
        c.Args = std::move(args);
        c.Points.assign(points.begin(), points.end());
        c.Text = text;
        c.PenPos = PenPos();
        c.PenColor = Pen().Color();
        c.PenWidth = Pen().Width();
        c.PenStyle = Pen().Style();
        c.PenMode = Pen().Mode();
        c.BrushColor = Brush().Color();
        c.BrushStyle = Brush().Style();
        c.FontName = Font().Name();
        c.FontHeight = Font().Height();
        c.FontStyle = Font().Style();
        c.FontColor = Font().Color();
        c.CopyMode = CopyMode();
        Calls.push_back(std::move(c));
    }

    int32_t width_;
    int32_t height_;
    TCanvas* measure_;
};

}  // namespace orvtest
