// The chart's scale painters on a recording canvas. Pixels are worked out by hand from the
// default layout: 240 x 160 pixels, rims 50, 10, 16, 32, so the data area spans x 50..230
// and y 16..128; the recording canvas measures every character as 6 x 13 pixels.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/charts/rchart_scales_testutil.h"
#include "tests/recording_testutil.h"

namespace orv::test {
namespace {

// Every drawing call of the canvas, without the state.
std::vector<std::string> Drawing(const orvtest::TRecordingCanvas& Canvas)
{
    std::vector<std::string> out;
    for (const auto& c : Canvas.Calls)
        if (c.Name != "TextExtent") out.push_back(c.Brief());
    return out;
}

// The first N entries of the X (or Y) tick-position list through the accessor.
std::vector<double> TickPositions(const TCustomRChart& Chart, bool X, int32_t N)
{
    std::vector<double> out;
    for (int32_t i = 1; i <= N; ++i)
        out.push_back(X ? Chart.GetTickPosX(i) : Chart.GetTickPosY(i));
    return out;
}

class ChartScales : public ::testing::Test {
protected:
    ChartScales() { EXPECT_EQ(chart.Width(), 240); }
    TScaleChart chart;
    orvtest::TRecordingCanvas rec{240, 160};
    TCanvas* canvas = &rec;
    std::vector<std::string> events;

    void LogEvents()
    {
        chart.OnScaleTickDrawn = [this](
                                     TObject* Sender, TCanvas*& C, TScaleType Type, double Pos, int32_t X, int32_t Y) {
            EXPECT_EQ(Sender, &chart);
            EXPECT_EQ(C, canvas);
            static const char* names[] = {"XB", "XT", "YL", "YR"};
            std::ostringstream s;
            s << names[Type] << ' ' << Pos << ' ' << X << ' ' << Y;
            events.push_back(s.str());
        };
    }
};

TEST_F(ChartScales, BottomNumericScaleTicksLabelsAndEvents)
{
    // 0..10 with 3 ticks: step 2, one world unit is 18 pixels; the axis row is 128.
    chart.SetRange(0, 0, 10, 1);
    chart.SetShortTicksX(false);
    chart.SetIdAbscissa("time");
    LogEvents();
    chart.DrawBottomXScale(canvas);
    const std::vector<std::string> expected = {
        "MoveTo 50 128",
        "LineTo 50 135",
        "TextOut 41 135 '0.0'",
        "MoveTo 86 128",
        "LineTo 86 135",
        "TextOut 77 135 '2.0'",
        "MoveTo 122 128",
        "LineTo 122 135",
        "TextOut 113 135 '4.0'",
        "MoveTo 158 128",
        "LineTo 158 135",
        "TextOut 149 135 '6.0'",
        "MoveTo 194 128",
        "LineTo 194 135",
        "TextOut 185 135 '8.0'",
        // 230 + 12 reaches the right edge: the label ends at 240.
        "MoveTo 230 128",
        "LineTo 230 135",
        "TextOut 216 135 '10.0'",
        // Title: ((50 + 230 - 24) / 2, 160 - 32 + 7 + 13).
        "TextOut 128 148 'time'",
    };
    EXPECT_EQ(Drawing(rec), expected);
    const std::vector<std::string> fired = {
        "XB 0 50 128", "XB 2 86 128", "XB 4 122 128", "XB 6 158 128", "XB 8 194 128", "XB 10 230 128"};
    EXPECT_EQ(events, fired);
    EXPECT_EQ(TickPositions(chart, true, 7), (std::vector<double>{0, 2, 4, 6, 8, 10, 0}));
    EXPECT_EQ(chart.GetTickPosX(0), 0.0);
}

TEST_F(ChartScales, LeftNumericScaleTicksLabelsAndEvents)
{
    // 0..1 with 3 ticks: step 0.2; rows 128 - 112 v rounded: 128, 106, 83, 61, 38, 16.
    LogEvents();
    chart.SetIdOrdinate("volt");
    chart.DrawYScale(canvas, true, 3, 4);
    const std::vector<std::string> expected = {
        "MoveTo 50 128",       "LineTo 44 128",        "TextOut 24 122 '0.0'", "MoveTo 50 106",
        "LineTo 44 106",       "TextOut 24 100 '0.2'", "MoveTo 50 83",         "LineTo 44 83",
        "TextOut 24 77 '0.4'", "MoveTo 50 61",         "LineTo 44 61",         "TextOut 24 55 '0.6'",
        "MoveTo 50 38",        "LineTo 44 38",         "TextOut 24 32 '0.8'",  "MoveTo 50 16",
        "LineTo 44 16",        "TextOut 24 10 '1.0'",  "TextOut 3 4 'volt'",
    };
    EXPECT_EQ(Drawing(rec), expected);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[1], "YL 0.2 50 106");
    const std::vector<double> ticks = TickPositions(chart, false, 7);
    const double expected_ticks[] = {0, 0.2, 0.4, 0.6, 0.8, 1.0, 0};
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], expected_ticks[i], 1e-12) << i;
}

TEST_F(ChartScales, RightAndTopScalesMirrorTheGeometry)
{
    chart.SetRange(0, 0, 10, 1);
    chart.SetShortTicksX(false);
    chart.SetMinTickY(2);  // step 0.5: rows 128, 72, 16
    chart.DrawYScale(canvas, false);
    const std::vector<std::string> right = {
        "MoveTo 230 128",
        "LineTo 236 128",
        "TextOut 238 122 '0.0'",
        "MoveTo 230 72",
        "LineTo 236 72",
        "TextOut 238 66 '0.5'",
        "MoveTo 230 16",
        "LineTo 236 16",
        "TextOut 238 10 '1.0'",
    };
    EXPECT_EQ(Drawing(rec), right);
    rec.Clear();
    chart.SetMinTickX(2);  // step 5
    chart.DrawTopXScale(canvas);
    const std::vector<std::string> top = {
        "MoveTo 50 16",
        "LineTo 50 9",
        "TextOut 41 -4 '0.0'",
        "MoveTo 140 16",
        "LineTo 140 9",
        "TextOut 131 -4 '5.0'",
        "MoveTo 230 16",
        "LineTo 230 9",
        "TextOut 216 -4 '10.0'",
    };
    EXPECT_EQ(Drawing(rec), top);
}

TEST_F(ChartScales, BottomLogScaleByHand)
{
    // 1..1000 over 180 pixels: 60 pixels a decade; 3 decades against 2 ticks: decades only.
    chart.SetRange(1, 0, 1000, 1);
    chart.SetLogScaleX(true);
    chart.SetMinTickX(2);
    chart.SetDecPlaceX(-2);
    LogEvents();
    chart.DrawBottomXScale(canvas);
    const std::vector<std::string> expected = {
        "MoveTo 50 128",
        "LineTo 50 135",
        "TextOut 47 135 '1'",
        "MoveTo 110 128",
        "LineTo 110 135",
        "TextOut 104 135 '10'",
        "MoveTo 170 128",
        "LineTo 170 135",
        "TextOut 161 135 '100'",
        "MoveTo 230 128",
        "LineTo 230 135",
        "TextOut 216 135 '1000'",
    };
    EXPECT_EQ(Drawing(rec), expected);
    EXPECT_EQ(events, (std::vector<std::string>{"XB 1 50 128", "XB 10 110 128", "XB 100 170 128", "XB 1000 230 128"}));
    EXPECT_EQ(TickPositions(chart, true, 5), (std::vector<double>{1, 10, 100, 1000, 0}));
}

TEST_F(ChartScales, LeftTimeScaleByHand)
{
    // 0..3600 s on rows 128..16 with 2 ticks: a step of 1800 s; the label, 54 wide, ends
    // 8 pixels left of the axis and the event follows it.
    chart.SetRange(0, 0, 10, 3600);
    chart.SetYLabelType(ftTime);
    chart.SetMinTickY(2);
    LogEvents();
    chart.OnScaleTickDrawn = [this, log = chart.OnScaleTickDrawn](
                                 TObject* S, TCanvas*& C, TScaleType T, double P, int32_t X, int32_t Y) {
        events.push_back("after " + rec.Calls.back().Name);
        log(S, C, T, P, X, Y);
    };
    chart.DrawYScale(canvas, true);
    const std::vector<std::string> expected = {
        "MoveTo 50 128",
        "LineTo 44 128",
        "TextOut -12 122 ' 00:00:00'",
        "MoveTo 50 72",
        "LineTo 44 72",
        "TextOut -12 66 ' 00:30:00'",
        "MoveTo 50 16",
        "LineTo 44 16",
        "TextOut -12 10 ' 01:00:00'",
    };
    EXPECT_EQ(Drawing(rec), expected);
    EXPECT_EQ(events,
              (std::vector<std::string>{
                  "after TextOut", "YL 0 50 128", "after TextOut", "YL 1800 50 72", "after TextOut", "YL 3600 50 16"}));
    EXPECT_EQ(TickPositions(chart, false, 4), (std::vector<double>{0, 1800, 3600, 0}));
}

TEST_F(ChartScales, ShortTicksAreRecordedInsteadOfTheMajorTicks)
{
    // Step 2 with 4 intervals: short ticks every 0.5 from 0 to 10, 21 of them.
    chart.SetRange(0, 0, 10, 1);
    chart.DrawBottomXScale(canvas);
    std::vector<double> expected;
    for (int i = 0; i <= 20; ++i)
        expected.push_back(i * 0.5);
    expected.push_back(0);  // past the count
    EXPECT_EQ(TickPositions(chart, true, 22), expected);
    const auto calls = Drawing(rec);
    // The first short tick, then the one at 0.5 (x 59), 4 pixels long.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "MoveTo 50 128");
    EXPECT_EQ(calls[1], "LineTo 50 132");
    EXPECT_EQ(calls[2], "MoveTo 59 128");
    EXPECT_EQ(calls[3], "LineTo 59 132");
}

TEST_F(ChartScales, ReversedAxisDrawsBothEndsAndAnswersAscending)
{
    chart.SetRange(10, 0, 0, 1);
    ASSERT_EQ(chart.RangeLoX(), 10);
    chart.SetShortTicksX(false);
    LogEvents();
    chart.DrawBottomXScale(canvas);
    const std::vector<std::string> fired = {
        "XB 10 50 128", "XB 8 86 128", "XB 6 122 128", "XB 4 158 128", "XB 2 194 128", "XB 0 230 128"};
    EXPECT_EQ(events, fired);
    // Recorded 10, 8, ..., 0; read from the end on a reversed axis.
    EXPECT_EQ(chart.GetTickPosX(1), 0.0);
    EXPECT_EQ(chart.GetTickPosX(2), 2.0);
    EXPECT_EQ(chart.GetTickPosX(6), 10.0);
}

TEST_F(ChartScales, CollapsedRangesDrawOneTick)
{
    for (FigType kind : {ftNum, ftTime, ftUserText, ftNoFigs}) {
        for (bool log : {false, true}) {
            rec.Clear();
            chart.ClearTickPositions();
            chart.ShowYaxInternal(canvas, 50, 5, 5, 3, 1, kind, log, "", "", "", true, true, 0, 0);
            EXPECT_EQ(TickPositions(chart, false, 2), (std::vector<double>{5, 0})) << int(kind) << log;
            EXPECT_EQ(rec.CallsNamed("LineTo").size(), 1u) << int(kind) << log;
        }
    }
}

TEST_F(ChartScales, RecordingStopsAtFiftyTicks)
{
    // 0..60 with one tick a unit: 61 ticks drawn, the first 50 recorded.
    chart.ShowYaxInternal(canvas, 50, 1, 61, 60, 0, ftNoFigs, false, "", "", "", true, true, 0, 0);
    EXPECT_EQ(rec.CallsNamed("LineTo").size(), 61u);
    EXPECT_EQ(chart.GetTickPosY(50), 50.0);
    EXPECT_EQ(chart.GetTickPosY(51), 0.0);
}

TEST_F(ChartScales, LabelKinds)
{
    struct TCase {
        const char* Name;
        FigType Kind;
        bool Log;
        long double Lo, Hi;
        int32_t MinTicks, DecPlace;
        const char* Inscription;
        const char* UserText;
        std::vector<std::string> Labels;
    } cases[] = {
        {"numbers -2", ftNum, false, 0, 10, 3, -2, "", "", {"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"}},
        {"inscription", ftNum, false, 0, 10, 2, 0, "ca. & m", "", {"ca. 0 m", "ca. 5 m", "ca. 10 m"}},
        {"user texts", ftUserText, false, 0, 10, 2, 0, "", "low|mid|high", {"low", "mid", "high"}},
        {"no figures", ftNoFigs, false, 0, 10, 2, 0, "", "", {}},
        {"decades", ftNum, true, 1, 1e6, 3, -2, "", "", {"1", "10", "100", "1000", "10000", "100000", "1000000"}},
        {"log below a decade", ftNum, true, 1, 5, 3, 0, "", "", {"1", "2", "3", "4", "5"}},
        {"log code -3", ftNum, true, 1, 100, 3, -3, "", "", {"0", "1", "2"}},
        {"hour in ten minutes",
         ftTime,
         false,
         0,
         3600,
         4,
         0,
         "",
         "",
         {" 00:00:00", " 00:10:00", " 00:20:00", " 00:30:00", " 00:40:00", " 00:50:00", " 01:00:00"}},
        {"time below 1 ms", ftTime, false, 0, 0.002, 3, 4, "", "", {"0.0000", "0.0005", "0.0010", "0.0015", "0.0020"}},
    };
    for (const TCase& c : cases) {
        rec.Clear();
        chart.ShowYaxInternal(canvas,
                              50,
                              c.Lo,
                              c.Hi,
                              c.MinTicks,
                              c.DecPlace,
                              c.Kind,
                              c.Log,
                              c.Inscription,
                              c.UserText,
                              "",
                              true,
                              true,
                              0,
                              0);
        std::vector<std::string> labels;
        for (const auto& t : rec.CallsNamed("TextOut"))
            labels.push_back(t.Text);
        EXPECT_EQ(labels, c.Labels) << c.Name;
    }
}

TEST_F(ChartScales, LogYScaleShortTicks)
{
    struct TCase {
        bool ShortTicks;
        std::vector<double> Recorded;
    } cases[] = {
        {false, {1, 2, 5, 10, 20, 50, 100}},
        {true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
    };
    for (const TCase& c : cases) {
        chart.ClearTickPositions();
        chart.SetShortTicksY(c.ShortTicks);
        chart.ShowYaxInternal(canvas, 50, 1, 100, 3, 0, ftNum, true, "", "", "", true, true, 0, 0);
        std::vector<double> got;
        for (int32_t i = 1; chart.GetTickPosY(i) != 0.0; ++i)
            got.push_back(chart.GetTickPosY(i));
        ASSERT_EQ(got.size(), c.Recorded.size()) << c.ShortTicks;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.Recorded[i], 1e-9 * c.Recorded[i]) << c.ShortTicks << " " << i;
    }
}

TEST_F(ChartScales, TimeScaleShortTicksEveryTwoMinutes)
{
    chart.SetRange(0, 0, 3600, 1);
    chart.SetXLabelType(ftTime);
    chart.SetMinTickX(4);
    chart.DrawBottomXScale(canvas);
    // 31 short ticks, 120 s apart; the list keeps them.
    EXPECT_EQ(rec.CallsNamed("LineTo").size(), 31u + 7u);
    EXPECT_EQ(chart.GetTickPosX(2), 120.0);
    EXPECT_EQ(chart.GetTickPosX(31), 3600.0);
    EXPECT_EQ(chart.GetTickPosX(32), 0.0);
}

TEST_F(ChartScales, HandlerMayReplaceTheCanvas)
{
    orvtest::TRecordingCanvas other{240, 160};
    int calls = 0;
    chart.SetRange(0, 0, 10, 1);
    chart.SetShortTicksX(false);
    chart.SetIdAbscissa("t");
    chart.OnScaleTickDrawn = [&](TObject*, TCanvas*& C, TScaleType, double, int32_t, int32_t) {
        if (++calls == 1) {
            EXPECT_EQ(C, &rec);
            C = &other;
        } else {
            EXPECT_EQ(C, &other);
        }
    };
    chart.DrawBottomXScale(canvas);
    // The first tick and label went to rec, the rest and the title to the replacement, and
    // the caller's canvas variable follows it.
    EXPECT_EQ(rec.CallsNamed("LineTo").size(), 1u);
    EXPECT_EQ(other.CallsNamed("LineTo").size(), 5u);
    EXPECT_EQ(other.CallsNamed("TextOut").back().Text, "t");
    EXPECT_EQ(canvas, &other);
}

TEST_F(ChartScales, HandlerSettingNoCanvasKeepsThePrevious)
{
    chart.SetRange(0, 0, 10, 1);
    chart.SetShortTicksX(false);
    chart.OnScaleTickDrawn = [&](TObject*, TCanvas*& C, TScaleType, double, int32_t, int32_t) { C = nullptr; };
    chart.DrawBottomXScale(canvas);
    EXPECT_EQ(rec.CallsNamed("LineTo").size(), 6u);
    EXPECT_EQ(canvas, &rec);
}

TEST_F(ChartScales, EventOrderPerFamily)
{
    // Where the first event falls among the drawing calls: after the tick line on Y and on
    // the bottom log scale, after the label on the bottom linear and the top log scale.
    struct TCase {
        const char* Name;
        bool Log;
        int Family;  // 0 left Y, 1 bottom, 2 top
        size_t CallsBefore;
    } cases[] = {
        {"Y linear", false, 0, 2},
        {"Y log", true, 0, 2},
        {"bottom linear", false, 1, 3},
        {"bottom log", true, 1, 2},
        {"top linear", false, 2, 3},
        {"top log", true, 2, 3},
    };
    for (const TCase& c : cases) {
        rec.Clear();
        chart.SetShortTicksX(false);
        chart.SetMinTickX(2);
        chart.SetMinTickY(2);
        chart.SetLogScaleX(false);
        chart.SetLogScaleY(false);
        chart.SetRange(1, 1, 1000, 1000);
        chart.SetLogScaleX(c.Log);
        chart.SetLogScaleY(c.Log);
        size_t before = 0;
        bool seen = false;
        chart.OnScaleTickDrawn = [&](TObject*, TCanvas*&, TScaleType, double, int32_t, int32_t) {
            if (!seen) before = rec.Calls.size();
            seen = true;
        };
        if (c.Family == 0)
            chart.DrawYScale(canvas, true);
        else if (c.Family == 1)
            chart.DrawBottomXScale(canvas);
        else
            chart.DrawTopXScale(canvas);
        EXPECT_EQ(before, c.CallsBefore) << c.Name;
    }
}

TEST_F(ChartScales, DateTimeScaleDrawsDaysAndMessages)
{
    // 1..5 January 2000 (days 36526..36530) with 3 ticks: one day a tick (45 pixels),
    // labels dd-Mmm-yyyy.
    chart.SetRange(36526, 0, 36530, 1);
    chart.SetXLabelType(ftDateTime);
    chart.SetMinTickX(3);
    LogEvents();
    chart.DrawBottomXScale(canvas);
    std::vector<std::string> labels;
    for (const auto& t : rec.CallsNamed("TextOut"))
        labels.push_back(t.Text);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"01-Jan-2000", "02-Jan-2000", "03-Jan-2000", "04-Jan-2000", "05-Jan-2000"}));
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[1], "XB 36527 95 128");
    // The first label, 66 wide, centred on 50; the last ends at the right edge.
    EXPECT_EQ(rec.CallsNamed("TextOut").front().Args, (std::vector<int32_t>{17, 135}));
    EXPECT_EQ(rec.CallsNamed("TextOut").back().Args, (std::vector<int32_t>{174, 135}));
    EXPECT_EQ(chart.GetTickPosX(5), 36530.0);

    // A collapsed Y range shows the short-range message, stacked left of the axis.
    rec.Clear();
    chart.ShowYaxInternal(canvas, 50, 2, 2, 3, 0, ftDateTime, false, "", "", "", true, true, 0, 0);
    std::vector<std::string> lines;
    for (const auto& t : rec.CallsNamed("TextOut"))
        lines.push_back(t.Brief());
    // Row of the value 2 on the 0..1 Y axis: 128 - 224 = -96; lines 13 apart from -109.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"TextOut 0 -109 'DateTime'",
                                        "TextOut 0 -96 'range is'",
                                        "TextOut 6 -83 'below 1'",
                                        "TextOut 12 -70 'second'"}));
}

TEST_F(ChartScales, HourScalesWithDateLinesByHand)
{
    // 1 January 2000 09:30 to 2 January 02:00 (16.5 hours) with 2 ticks: a step of 8 hours,
    // ticks at 16:00 and 00:00, 6.5 and 14.5 hours in: columns 50 + 180 x 6.5 / 16.5 = 121
    // and 208, rows 128 - 112 x 6.5 / 16.5 = 84 and 30.
    const long double lo = 36526 + 9.5L / 24, hi = 36527 + 2.0L / 24;
    chart.SetRange(lo, lo, hi, hi);
    chart.SetXLabelType(ftDateTime);
    chart.SetYLabelType(ftDateTime);
    chart.SetMinTickX(2);
    chart.SetMinTickY(2);
    chart.DTYFormat()->SetDateForTime(dtOnePerChart);
    chart.OnScaleTickDrawn = [this](TObject*, TCanvas*&, TScaleType, double, int32_t, int32_t) {
        events.push_back("event");
    };
    chart.DrawBottomXScale(canvas);
    // One date line a day, under the label; the second ends at the right edge.
    const std::vector<std::string> bottom = {
        "MoveTo 121 128",
        "LineTo 121 135",
        "TextOut 106 135 '16:00'",
        "TextOut 88 148 '01-Jan-2000'",
        "MoveTo 208 128",
        "LineTo 208 135",
        "TextOut 193 135 '00:00'",
        "TextOut 174 148 '02-Jan-2000'",
    };
    EXPECT_EQ(Drawing(rec), bottom);
    rec.Clear();
    chart.DrawTopXScale(canvas);
    const std::vector<std::string> top = {
        "MoveTo 121 16",
        "LineTo 121 9",
        "TextOut 106 -4 '16:00'",
        "TextOut 88 -17 '01-Jan-2000'",
        "MoveTo 208 16",
        "LineTo 208 9",
        "TextOut 193 -4 '00:00'",
        "TextOut 174 -17 '02-Jan-2000'",
    };
    EXPECT_EQ(Drawing(rec), top);
    rec.Clear();
    events.clear();
    chart.OnScaleTickDrawn = [this](TObject*, TCanvas*&, TScaleType, double, int32_t, int32_t) {
        events.push_back("event after " + rec.Calls.back().Brief());
    };
    chart.DrawYScale(canvas, false);
    // One date line a scale, above the lowest tick's label.
    const std::vector<std::string> right = {
        "MoveTo 230 84",
        "LineTo 236 84",
        "TextOut 238 78 '16:00'",
        "TextOut 238 66 '01-Jan-2000'",
        "MoveTo 230 30",
        "LineTo 236 30",
        "TextOut 238 24 '00:00'",
    };
    EXPECT_EQ(Drawing(rec), right);
    EXPECT_EQ(events,
              (std::vector<std::string>{"event after TextOut 238 78 '16:00'", "event after TextOut 238 24 '00:00'"}));
    EXPECT_NEAR(chart.GetTickPosY(2), 36527.0, 1e-9);
}

TEST_F(ChartScales, PrinterTextKeepsTheScreenHeight)
{
    // Size 8 at the screen's 96 pixels per inch is 11 pixels high, also at 600 dpi.
    chart.Font()->SetSize(8);
    rec.SimulateDevice(dkPrinter, {600, 600});
    rec.Font().SetHeight(-50);
    chart.DrawBottomXScale(canvas);
    ASSERT_FALSE(rec.CallsNamed("TextOut").empty());
    EXPECT_EQ(rec.CallsNamed("TextOut").front().FontHeight, -11);
    EXPECT_EQ(rec.Font().PixelsPerInch(), 600);

    orvtest::TRecordingCanvas screen{240, 160};
    screen.Font().SetHeight(-50);
    TCanvas* on_screen = &screen;
    chart.DrawBottomXScale(on_screen);
    EXPECT_EQ(screen.CallsNamed("TextOut").front().FontHeight, -50);
}

TEST_F(ChartScales, DateTimeMessagesOnEverySide)
{
    struct TCase {
        const char* Name;
        long double Lo, Hi;  // the X range; the Y scales get the same bounds
        int Side;            // 0 bottom, 1 top, 2 right
        std::vector<std::string> Lines;
    } cases[] = {
        // The middle column is 140; 22 characters are 132 wide.
        {"bottom, reversed", 36530, 36526, 0, {"TextOut 74 135 'invalid DateTime scale'"}},
        // 2.9 s over 3 ticks is below a second; 32 characters, 192 wide, above the top edge.
        {"top, 2.9 s", 0, 2.9L / 86400, 1, {"TextOut 44 -4 'DateTime range is below 1 second'"}},
        // Before 1 January 0001; the Y scale stacks the words from the middle row 72 up one
        // line, 2 pixels right of the axis.
        {"right, too early",
         -693594,
         -693500,
         2,
         {"TextOut 232 59 'invalid'", "TextOut 232 72 'DateTime'", "TextOut 232 85 'scale'"}},
    };
    for (const TCase& c : cases) {
        TScaleChart fresh;
        fresh.SetRange(c.Lo, c.Lo, c.Hi, c.Hi);
        fresh.SetXLabelType(ftDateTime);
        fresh.SetYLabelType(ftDateTime);
        rec.Clear();
        bool fired = false;
        fresh.OnScaleTickDrawn = [&](TObject*, TCanvas*&, TScaleType, double, int32_t, int32_t) { fired = true; };
        if (c.Side == 0)
            fresh.DrawBottomXScale(canvas);
        else if (c.Side == 1)
            fresh.DrawTopXScale(canvas);
        else
            fresh.ShowYaxInternal(canvas, 230, c.Lo, c.Hi, 3, 0, ftDateTime, false, "", "", "", true, false, 0, 0);
        EXPECT_EQ(Drawing(rec), c.Lines) << c.Name;
        EXPECT_FALSE(fired) << c.Name;
        EXPECT_EQ(fresh.GetTickPosX(1), 0.0) << c.Name;
        EXPECT_EQ(fresh.GetTickPosY(1), 0.0) << c.Name;
    }
}

}  // namespace
}  // namespace orv::test
