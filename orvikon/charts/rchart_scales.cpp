// The scale painters of the 2D chart: numeric, logarithmic, elapsed-time, user-text and
// date-time scales on the left and right Y and the bottom and top X edges of the data area.
// One painter serves the three families (Y, bottom X, top X); they differ in geometry, in
// the short ticks and in what they record.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <cmath>

#include "orvikon/charts/rchart_axis.h"
#include "orvikon/charts/rchart_datescale.h"
#include "orvikon/framework/screen.h"

namespace orv {

namespace {

// The family selects the geometry. Left and right Y scales share sfY and are told apart by the
// scale type.
enum TScaleFamily : uint8_t { sfY, sfBottom, sfTop };

// A relative tolerance of one part in a billion. Multiplying or dividing a bound by it keeps a
// tick that misses the bound only through rounding.
constexpr long double kNear = 0.999999999L;
// A walk ends here even when its step no longer advances the value.
constexpr int32_t kMaxScaleTicks = 10000;

}  // namespace

// On a printer's canvas the font takes the chart's size at screen resolution and then the
// printer's resolution with that height, so that the printing mapping keeps its proportions.
void TCustomRChart::SizePrinterFont(TCanvas& Canvas, const TFont& ChartFont)
{
    if (Canvas.DeviceKind() != dkPrinter) return;
    TFont& font = Canvas.Font();
    // The order matters: the size must be set while the screen resolution is in force, otherwise
    // the height would be worked out for the printer's resolution.
    font.SetPixelsPerInch(Screen().PixelsPerInch());
    font.SetSize(ChartFont.Size());
    font.SetPixelsPerInch(Canvas.GetDeviceCaps(LOGPIXELSY));
}

// Paints one scale. A dispatcher constructs it, fills in the public settings and calls Draw once,
// which picks the painter for the label type. The painters share BasePoint, TickLine, Label,
// RecordTick and Fire, so they hold only the walk over the values.
class TCustomRChart::TScalePainter {
public:
    // Both X families append to tickPosX_, both Y sides to tickPosY_. Canvas is bound as a
    // reference to the caller's pointer, so that pointer must outlive the painter.
    TScalePainter(TCustomRChart& Chart, TCanvas*& Canvas, TScaleFamily Family, TScaleType Type)
        : chart_(Chart), canvas_(Canvas), family_(Family), type_(Type),
          list_(Family == sfY ? Chart.tickPosY_ : Chart.tickPosX_)
    {
    }

    // The scale's settings, filled by the dispatchers.
    int32_t AxisX = 0;  // the Y family's axis column
    // Low may be greater than High on a reversed scale; the walks carry a sign or sort the bounds
    // to cope with it.
    long double Low = 0;
    long double High = 1;
    // Must be at least 1 because DrawTime divides by it; the dispatchers enforce this.
    int32_t MinTicks = 3;
    int32_t DecPlace = 1;
    FigType LabelType = ftNum;
    bool LogScale = false;
    bool ShortTicks = false;
    // When false, ticks are still drawn and still fire the event, but their values are not stored.
    bool Record = true;
    // These views do not own their text; the strings behind them must live until Draw returns.
    std::string_view Inscription;
    std::string_view UserText;
    // Without a format, a ftDateTime scale is drawn as a numeric or logarithmic one.
    const TDTLabel* Format = nullptr;

    void Draw();
    // One X scale from the chart's X settings, then the abscissa title.
    static void DrawX(TCustomRChart& Chart, TCanvas*& Canvas, bool Bottom);

private:
    bool IsX() const { return family_ != sfY; }
    TTickLabelTexts Texts() const { return {LabelType == ftUserText, UserText, Inscription}; }

    void BasePoint(long double Value, int32_t& X, int32_t& Y) const;
    void RecordTick(long double Value);
    void TickLine(int32_t X, int32_t Y, bool Short);
    // The label's left edge for a text W wide centred on column X, kept off the right edge.
    int32_t CentredLeft(int32_t X, int32_t W) const;
    // Writes Text at the label place of the tick at (X, Y); Hl is the height the top
    // family lifts it by, H0 the half-height anchor of the Y family.
    void Label(const std::string& Text, int32_t X, int32_t Y, int32_t H0, int32_t Hl);
    void Fire(long double Value, int32_t X, int32_t Y);

    void DrawNumeric();
    void DrawLog();
    void DrawLogTick(int32_t M, long double Decade, bool Labelled, long double Min, long double Max, int32_t Decimals,
                     int32_t& LabelCount);
    bool DrawTime();
    void DrawDateTime();
    void DrawDateTimeMessage(TDateScaleState State);

    TCustomRChart& chart_;
    TCanvas*& canvas_;
    TScaleFamily family_;
    TScaleType type_;
    TTickPositions& list_;
};

// Turns a scale value into the pixel where its tick meets the axis. X ticks sit at the low end of
// the Y range for the bottom scale and at the high end for the top one.
void TCustomRChart::TScalePainter::BasePoint(long double Value, int32_t& X, int32_t& Y) const
{
    const double v = static_cast<double>(Value);
    switch (family_) {
    case sfY:
        // Only the row is wanted here. The 1.0 is a valid X on a logarithmic axis as well, and the
        // column it yields is replaced by AxisX.
        chart_.R2M(1.0, v, X, Y);
        X = AxisX;
        break;
    case sfBottom:
        chart_.R2M(v, static_cast<double>(chart_.rangeLoY_), X, Y);
        break;
    case sfTop:
        chart_.R2M(v, static_cast<double>(chart_.rangeHiY_), X, Y);
        break;
    }
}

void TCustomRChart::TScalePainter::RecordTick(long double Value)
{
    // Values past the list's capacity are dropped, while the drawing carries on.
    if (!Record || list_.Count >= kMaxTickPositions) return;
    list_.Values[static_cast<size_t>(list_.Count++)] = static_cast<double>(Value);
}

// Ticks point away from the data area. Short affects the X families only; a Y tick is 6 pixels
// long either way.
void TCustomRChart::TScalePainter::TickLine(int32_t X, int32_t Y, bool Short)
{
    canvas_->MoveTo(X, Y);
    switch (family_) {
    case sfY:
        canvas_->LineTo(type_ == sctYL ? X - 6 : X + 6, Y);
        break;
    case sfBottom:
        canvas_->LineTo(X, Y + (Short ? 4 : 7));
        break;
    case sfTop:
        canvas_->LineTo(X, Y - (Short ? 4 : 7));
        break;
    }
}

int32_t TCustomRChart::TScalePainter::CentredLeft(int32_t X, int32_t W) const
{
    const int32_t hw = W / 2;
    const int32_t edge = chart_.Width() - chart_.shadowWidth_;
    // A label reaching the right edge is moved back to end there. With the edge at 400 and W = 40,
    // X = 390 gives 360 instead of 370. The left side has no such limit.
    return X + hw >= edge ? edge - 2 * hw : X - hw;
}

void TCustomRChart::TScalePainter::Label(const std::string& Text, int32_t X, int32_t Y, int32_t H0, int32_t Hl)
{
    if (Text.empty()) return;
    const int32_t w = canvas_->TextWidth(Text);
    switch (family_) {
    case sfY:
        // On the left the text is right aligned, ending 8 pixels from the axis: X = 60 and a width
        // of 20 start it at 32. On the right it simply starts 8 pixels out.
        canvas_->TextOut(type_ == sctYL ? X - 6 - w - 2 : X + 8, Y - H0 / 2, Text);
        break;
    case sfBottom:
        canvas_->TextOut(CentredLeft(X, w), Y + 7, Text);
        break;
    case sfTop:
        canvas_->TextOut(CentredLeft(X, w), Y - 7 - Hl, Text);
        break;
    }
}

void TCustomRChart::TScalePainter::Fire(long double Value, int32_t X, int32_t Y)
{
    if (!chart_.OnScaleTickDrawn) return;
    TCanvas* c = canvas_;
    chart_.OnScaleTickDrawn(&chart_, c, type_, static_cast<double>(Value), X, Y);
    // The assignment goes through the reference into the caller's pointer, so later ticks, and the
    // title the dispatcher draws, land on the handler's canvas too.
    if (c != nullptr) canvas_ = c;  // none keeps the canvas drawn on so far
}

void TCustomRChart::TScalePainter::Draw()
{
    if (LabelType == ftDateTime && Format != nullptr) {
        DrawDateTime();
        return;
    }
    // DrawTime returns false before it has drawn anything, so falling through to the other
    // painters leaves no stray ticks.
    if (LabelType == ftTime && DrawTime()) return;
    if (LogScale)
        DrawLog();
    else
        DrawNumeric();
}

void TCustomRChart::TScalePainter::DrawNumeric()
{
    long double first = 0, step = 0;
    uint16_t nsub = 1;
    CalcTickSpacing(MinTicks, Low, High, first, step, nsub);
    // Multiplying both sides of a comparison by sign lets one test serve rising and falling
    // scales.
    const long double sign = Low < High ? 1 : -1;
    const bool labels = LabelType != ftNoFigs;
    int32_t x = 0, y = 0;
    if (IsX() && ShortTicks && step != 0) {
        const long double sub = step / nsub;
        for (int32_t i = 0; i < kMaxScaleTicks; ++i) {
            // The walk starts one full step before the first labelled tick, to catch short ticks
            // between Low and that tick. With first = 2, step = 2, four sub-steps and Low = 1, it
            // starts at 0, skips 0 and 0.5 and draws from 1. Multiplying by i instead of adding up
            // keeps rounding errors from growing.
            const long double s = first - step + i * sub;
            if (sign * s >= sign * Low) {
                RecordTick(s);
                BasePoint(s, x, y);
                TickLine(x, y, true);
                Fire(s, x, y);
            }
            // The next value is tested with a margin of a thousandth of a sub-step, so a tick
            // meant to fall on High is not lost to rounding.
            if (sign * (first - step + (i + 1) * sub - High) > 0.001L * std::fabs(sub)) break;
        }
    }
    const int32_t decimals = AutoDecPlaces(DecPlace, Low, High);
    const int32_t h0 = canvas_->TextHeight("0");
    for (int32_t n = 0; n < kMaxScaleTicks; ++n) {
        const long double v = first + n * step;
        // With short ticks on an X scale the first walk has already recorded these positions, and
        // storing them again would give duplicates.
        if (!IsX() || !ShortTicks) RecordTick(v);
        BasePoint(v, x, y);
        TickLine(x, y, false);
        if (!IsX()) Fire(v, x, y);
        std::string text;
        if (labels) {
            text = LinearTickLabel(v, Low, High, decimals, n, Texts());
            Label(text, x, y, h0, canvas_->TextHeight(text));
        }
        // X scales fire after the label, Y scales before it. A labelled X tick that reads as zero
        // is reported as exactly 0, not as the rounding remainder.
        if (IsX()) Fire(labels && TickReadsAsZero(v, Low, High) ? 0 : v, x, y);
        // A zero step ends the walk after a single tick.
        if (step == 0 || sign * (first + (n + 1) * step - High) > 0.001L * std::fabs(step)) break;
    }
}

void TCustomRChart::TScalePainter::DrawLog()
{
    const long double decades = std::log10(High / Low);
    // Ranges under one decade are drawn as numeric scales: 2 to 15 spans about 0.88 decades. The
    // negated test also catches a NaN, which a ratio below zero produces.
    if (!(std::fabs(decades) >= 1)) {
        DrawNumeric();
        return;
    }
    // Ticks inside the decades are added only when the decades alone are too few. From 1 to 1000
    // there are three, so MinTicks 4 adds them and MinTicks 3 does not.
    const bool sub = MinTicks > std::fabs(decades) + 0.5L;
    // The walk goes upwards even on a reversed scale; BasePoint takes care of the direction on
    // screen.
    const long double mn = std::min(Low, High), mx = std::max(Low, High);
    const int32_t decimals = AutoDecimalsLog(DecPlace, mn, mx);
    int32_t count = 0;
    // Starts at the power of ten below the lower bound: 20 starts at 10. The tolerance makes an
    // exact 10 start at 1, and DrawLogTick discards what lies below the range.
    long double decade = std::pow(10.0L, std::floor(std::log10(mn * kNear)));
    for (int32_t k = 0; k < kMaxScaleTicks; ++k) {
        DrawLogTick(1, decade, true, mn, mx, decimals, count);
        if (sub) {
            for (int32_t m = 2; m <= 9; ++m) {
                const bool labelled = m == 2 || m == 5;
                // Multiples other than 2 and 5 have no label. On X scales they are visited even
                // without short ticks, because DrawLogTick still fires the event for them.
                if (labelled || IsX() || ShortTicks) DrawLogTick(m, decade, labelled, mn, mx, decimals, count);
            }
        }
        decade *= 10;
        if (mx < kNear * decade) break;
    }
}

void TCustomRChart::TScalePainter::DrawLogTick(int32_t M, long double Decade, bool Labelled, long double Min,
                                               long double Max, int32_t Decimals, int32_t& LabelCount)
{
    const long double v = M * Decade;
    // Both ends are widened by the tolerance, so ticks exactly on Min or Max are kept.
    if (!(kNear * Min < v && v < Max / kNear)) return;
    const bool drawn = Labelled || !IsX() || ShortTicks;
    if (drawn) RecordTick(v);
    int32_t x = 0, y = 0;
    BasePoint(v, x, y);
    if (drawn) TickLine(x, y, IsX() && !Labelled);
    // The top scale fires after its label, the other families before.
    if (family_ != sfTop) Fire(v, x, y);
    if (Labelled && LabelType != ftNoFigs) {
        // The label count lives in DrawLog and is passed by reference, so it spans the whole walk
        // and not just one decade.
        const std::string text = LogTickLabel(M, Decade, Decimals, DecPlace, LabelCount, Texts());
        const int32_t h0 = canvas_->TextHeight("0");
        Label(text, x, y, h0, h0);
    }
    if (family_ == sfTop) Fire(v, x, y);
}

bool TCustomRChart::TScalePainter::DrawTime()
{
    // The interval that would give exactly MinTicks divisions. The search runs down from the end
    // of the table and stops at the first step not above it: a range of 600 with MinTicks 3
    // accepts steps up to 200.
    const long double r = std::fabs(High - Low) / MinTicks;
    size_t i = TimeStepTable.size() - 1;
    while (i > 0 && r < TimeStepTable[i])
        --i;
    // Reaching either end of the table means no fitting time step, and Draw then uses another
    // painter.
    if (i == 0 || i == TimeStepTable.size() - 1) return false;
    const long double sign = Low < High ? 1 : -1;
    const long double step = sign * TimeStepTable[i];
    const bool withMs = i <= 9;
    // On a rising scale both bounds move slightly outwards. Multiplying lowers a positive Low but
    // would raise a negative one, hence the division in that case.
    const long double lowBound = Low >= 0 ? Low * kNear : Low / kNear;
    const long double highBound = High > 0 ? High / kNear : High * kNear;
    auto inRange = [&](long double v) { return sign * lowBound <= sign * v && sign * v <= sign * highBound; };
    const int32_t h0 = canvas_->TextHeight("0");
    int32_t x = 0, y = 0;
    auto major = [&](long double v) {
        BasePoint(v, x, y);
        TickLine(x, y, false);
        const std::string text = FormatElapsedTime(withMs, static_cast<double>(v));
        Label(text, x, y, h0, canvas_->TextHeight(text));
        Fire(v, x, y);
    };
    if (!IsX()) {
        // Starts at a multiple of the step near Low. Low = 130 with step 60 starts at 120, which
        // inRange then drops, so 180 is the first tick drawn.
        const long double first = std::trunc(Low / step / kNear) * step;
        // The count has a reserve of five because the walk may start before Low; inRange removes
        // the surplus at both ends.
        const long double last = std::min<long double>(std::trunc((High - Low) / step) + 5, kMaxScaleTicks);
        for (int32_t j = 0; j <= last; ++j) {
            const long double v = first + j * step;
            if (!inRange(v)) continue;
            RecordTick(v);
            major(v);
        }
        return true;
    }
    const long double subStep = step / TimeSubDivTable[i];
    // Rounding down to a whole step lets the short ticks ahead of the first labelled one be
    // reached.
    const long double first = std::floor(Low / step / kNear) * step;
    const long double last = std::min<long double>(std::trunc((High - Low) / subStep) + 5, kMaxScaleTicks);
    if (ShortTicks) {
        for (int32_t j = 0; j <= last; ++j) {
            const long double s = first + j * subStep;
            if (!inRange(s)) continue;
            RecordTick(s);
            BasePoint(s, x, y);
            TickLine(x, y, true);
            Fire(s, x, y);
        }
    }
    for (int32_t j = 0; j <= last; ++j) {
        const long double s = first + j * subStep;
        const long double q = s / step;
        // Only sub-steps that fall on a whole step get a label. With step 60 and sub-step 15, 75
        // gives 1.25 and is passed over, while 120 gives 2 and is kept.
        if (!(std::fabs(std::round(q) - q) < 0.01L) || !inRange(s)) continue;
        // With short ticks the loop above has recorded this value already.
        if (!ShortTicks) RecordTick(s);
        major(s);
    }
    return true;
}

void TCustomRChart::TScalePainter::DrawDateTime()
{
    const TDateScaleState state = CheckDateTimeScale(Low, High, MinTicks);
    if (state != dsValid) {
        // The message takes the place of the whole scale; no tick is recorded and no event is
        // fired.
        DrawDateTimeMessage(state);
        return;
    }
    const TDateScale scale = DateTimeScaleTicks(Low, High, MinTicks, *Format);
    int32_t x = 0, y = 0;
    for (const TDateTick& tick : scale.Ticks) {
        RecordTick(tick.Value);
        BasePoint(tick.Value, x, y);
        TickLine(x, y, false);
        const int32_t h = canvas_->TextHeight(tick.Label);
        Label(tick.Label, x, y, h, h);
        Fire(tick.Value, x, y);
        // The date is an optional second line, drawn only for ticks that carry one.
        if (!tick.DateLine) continue;
        const std::string& line = *tick.DateLine;
        const int32_t w = canvas_->TextWidth(line);
        const int32_t hl = canvas_->TextHeight(line);
        switch (family_) {
        case sfY:
            // The date sits directly above the time: with both 12 pixels high, the time starts at
            // y - 6 and the date at y - 18. The X scales put it on the side of the label away from
            // the axis.
            canvas_->TextOut(type_ == sctYL ? x - w - 8 : x + 8, y - 3 * (hl / 2), line);
            break;
        case sfBottom:
            canvas_->TextOut(CentredLeft(x, w), y + 7 + hl, line);
            break;
        case sfTop:
            canvas_->TextOut(CentredLeft(x, w), y - 7 - 2 * hl, line);
            break;
        }
    }
}

void TCustomRChart::TScalePainter::DrawDateTimeMessage(TDateScaleState State)
{
    int32_t x = 0, y = 0;
    // The message is placed at the middle of the range.
    BasePoint((Low + High) / 2, x, y);
    if (!IsX()) {
        const int32_t t = canvas_->TextHeight("T");
        // Beside a Y axis the message is split into short lines stacked downwards, starting one
        // text height above the middle. The parameter is generic so that either line table can be
        // passed.
        auto stack = [&](auto const& Lines) {
            int32_t top = y - t;
            for (std::string_view part : Lines) {
                const std::string line(part);
                canvas_->TextOut(type_ == sctYL ? x - canvas_->TextWidth(line) - 2 : x + 2, top, line);
                top += t;
            }
        };
        if (State == dsInvalidRange)
            stack(kInvalidDateTimeScaleLines);
        else
            stack(kDateTimeBelowSecondLines);
        return;
    }
    const std::string text(State == dsInvalidRange ? kInvalidDateTimeScaleText : kDateTimeBelowSecondText);
    const int32_t w = canvas_->TextWidth(text);
    const int32_t h = canvas_->TextHeight(text);
    canvas_->TextOut(x - w / 2, family_ == sfBottom ? y + 7 : y - 7 - h, text);
}

// Canvas is a reference because a tick handler may replace it during Draw; the title is then
// written to the replacement, at the place the caller worked out.
void TCustomRChart::ShowYaxInternal(TCanvas*& Canvas, int32_t AxisX, long double Low, long double High,
                                    int32_t MinTicks, int32_t DecPlace, FigType LabelType, bool LogScale,
                                    const std::string& Inscription, const std::string& UserText,
                                    const std::string& Title, bool RecordTicks, bool LeftSide, int32_t TitleX,
                                    int32_t TitleY)
{
    if (LabelType == ftNoScales || Canvas == nullptr) return;
    SizePrinterFont(*Canvas, *Font());
    TScalePainter painter(*this, Canvas, sfY, LeftSide ? sctYL : sctYR);
    painter.AxisX = AxisX;
    painter.Low = Low;
    painter.High = High;
    // Keeps the division in DrawTime away from zero.
    painter.MinTicks = std::max(MinTicks, 1);
    painter.DecPlace = DecPlace;
    painter.LabelType = LabelType;
    painter.LogScale = LogScale;
    painter.ShortTicks = shortTicksY_;
    painter.Record = RecordTicks;
    painter.Inscription = Inscription;
    painter.UserText = UserText;
    painter.Format = dtYFormat_.get();
    painter.Draw();
    if (!Title.empty()) Canvas->TextOut(TitleX, TitleY, Title);
}

void TCustomRChart::TScalePainter::DrawX(TCustomRChart& Chart, TCanvas*& Canvas, bool Bottom)
{
    if (Chart.xLabelType_ == ftNoScales || Canvas == nullptr) return;
    SizePrinterFont(*Canvas, *Chart.Font());
    TScalePainter painter(Chart, Canvas, Bottom ? sfBottom : sfTop, Bottom ? sctXB : sctXT);
    painter.Low = Chart.rangeLoX_;
    painter.High = Chart.rangeHiX_;
    painter.MinTicks = std::clamp(Chart.minTickX_, 2, 20);
    painter.DecPlace = Chart.decPlaceX_;
    painter.LabelType = Chart.xLabelType_;
    painter.LogScale = Chart.logScaleX_;
    painter.ShortTicks = Chart.shortTicksX_;
    painter.Inscription = Chart.scaleInscriptX_;
    painter.UserText = Chart.userTickTextX_;
    painter.Format = Chart.dtXFormat_.get();
    painter.Draw();
    const std::string& title = Chart.idAbscissa_;
    if (title.empty()) return;
    // Measured after the painter has run, since the handler may have changed the canvas.
    const int32_t th = Canvas->TextHeight(title);
    // Centres the title between the rims: rims 50 and 20, Width 400, no shadow and a text width of
    // 80 give 175.
    const int32_t x = (Chart.lRim_ + Chart.Width() - Chart.rRim_ - Chart.shadowWidth_ - Canvas->TextWidth(title)) / 2;
    // Leaves one text height between the axis ticks and the title for the labels. At the top the
    // title's own height is subtracted as well: tRim_ = 50 and th = 12 give 19.
    const int32_t y = Bottom ? Chart.Height() - Chart.bRim_ - Chart.shadowWidth_ + 7 + th : Chart.tRim_ - 7 - 2 * th;
    Canvas->TextOut(x, y, title);
}

void TCustomRChart::DrawBottomXScale(TCanvas*& Canvas)
{
    TScalePainter::DrawX(*this, Canvas, true);
}

void TCustomRChart::DrawTopXScale(TCanvas*& Canvas)
{
    TScalePainter::DrawX(*this, Canvas, false);
}

// RecordTick only appends, so the lists must be emptied before the scales are drawn afresh, or the
// old values stay in front.
void TCustomRChart::ClearTickPositions()
{
    tickPosX_ = {};
    tickPosY_ = {};
}

// Index counts from 1. An index outside the list yields 0.0, which looks the same as a tick at
// zero, so callers need the count to tell them apart. When High is below Low the list is read from
// its end: with five values, index 1 returns the fifth.
double TCustomRChart::TickPosition(const TTickPositions& List, int32_t Index, long double Low, long double High)
{
    if (Index < 1 || Index > List.Count) return 0.0;
    const int32_t at = High >= Low ? Index : List.Count - Index + 1;
    return List.Values[static_cast<size_t>(at - 1)];
}

double TCustomRChart::GetTickPosX(int32_t Index) const
{
    // The reading direction follows the range in force at the time of this call, not the one the
    // ticks were recorded under.
    return TickPosition(tickPosX_, Index, rangeLoX_, rangeHiX_);
}

double TCustomRChart::GetTickPosY(int32_t Index) const
{
    return TickPosition(tickPosY_, Index, rangeLoY_, rangeHiY_);
}

}  // namespace orv
