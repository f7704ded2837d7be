// The meter without its picture: setter sequences with the state, lamps, events and repaints
// they give (also while a form loads), the clamps of the look setters, CalcM, the needle
// layouts and what each edition starts with.
#include "orvikon/controls/meter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qmeter.h"
#include "orvikon/editions/vcl/meter.h"

#include "tests/qt_testutil.h"

namespace orv {
namespace {

// The sequences below use these two to test different rules. An infinity can be ordered and so
// clamped to an end of the range; NaN compares unequal even to itself, so neither a test for an
// unchanged value nor a clamp would stop it, and it needs a rule of its own.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The log of a meter: "O", "U" and "N" for the three events, "P" for each Paint.
class TMeterLog {
public:
    virtual ~TMeterLog() = default;
    std::string Log;
};

// A meter of one edition that writes down what happens to it. It overrides Paint and fills the
// three event handlers, so events and repaints land in one string in the order they occur, and the
// using declarations open the lamp and frame colour getters to the tests.
template <class Edition>
class TProbeMeter : public Edition, public TMeterLog {
public:
    explicit TProbeMeter(TComponent* AOwner) : Edition(AOwner)
    {
        // The handlers are attached after the edition's constructor has finished, so the log
        // covers the time from here on. The explicit this is needed because the members come from
        // a base that depends on the template parameter.
        this->OnOverFlow = [this](TObject* Sender) { Note(Sender, "O "); };
        this->OnUnderFlow = [this](TObject* Sender) { Note(Sender, "U "); };
        this->OnNormalRange = [this](TObject* Sender) { Note(Sender, "N "); };
    }
    using TCustomMeter::ColorHighlight;
    using TCustomMeter::ColorShadow;
    using TCustomMeter::HighLampLit;
    using TCustomMeter::LowLampLit;

protected:
    void Paint() override
    {
        // The letter goes in before the edition paints, so anything logged during painting would
        // stand after its P.
        Log += "P ";
        Edition::Paint();
    }

private:
    void Note(TObject* Sender, const char* What)
    {
        // The probe has two bases, so the pointer is converted to its TObject part before it is
        // compared with the sender.
        EXPECT_EQ(Sender, static_cast<TObject*>(this));
        Log += What;
    }
};

// A probe of either edition, seen through its core.
struct TProbe {
    // Owns the probe. The log pointer and the functions below point into it and are valid only as
    // long as it lives; being declared first, it is destroyed last.
    std::unique_ptr<TCustomMeter> Meter;
    TMeterLog* Log = nullptr;
    // The lamps and frame colours are open in TProbeMeter but not in TCustomMeter. These functions
    // remember the concrete type, so the tests need not be templates.
    std::function<bool()> HighLamp, LowLamp;
    std::function<TColor()> Shadow, Highlight;
};

template <class Edition>
TProbe MakeProbe()
{
    auto m = std::make_unique<TProbeMeter<Edition>>(nullptr);
    TProbe p;
    // Taken before the move, which leaves m empty. The meter itself stays where it is on the heap,
    // so the pointer and the functions that capture it remain good.
    auto* raw = m.get();
    p.Log = raw;
    p.HighLamp = [raw] { return raw->HighLampLit(); };
    p.LowLamp = [raw] { return raw->LowLampLit(); };
    p.Shadow = [raw] { return raw->ColorShadow(); };
    p.Highlight = [raw] { return raw->ColorHighlight(); };
    p.Meter = std::move(m);
    return p;
}

// What a test needs to know about an edition: how to build a probe and the few values in which the
// editions differ.
struct TEditionCase {
    const char* Name;
    // A function instead of a finished probe, so each test, and each row of a table, starts with a
    // new meter and an empty log, and nothing is built during static initialisation.
    TProbe (*Make)();
    TColor Cover;              // ColorCover at construction
    TColor Shadow, Highlight;  // the frame colours of csSystem
};

TProbe MakeVcl()
{
    return MakeProbe<vcl::TMeter>();
}
TProbe MakeClx()
{
    // The CLX meter is a Qt widget, and Qt needs its application object before a widget is
    // created.
    EnsureApplication();
    return MakeProbe<clx::TMeter>();
}

// The colours are compared as the meter stores them, before any lookup of what they look like. The
// VCL literals do not fit a signed TColor, hence the casts; the CLX ones are small negative
// numbers.
const TEditionCase kEditions[] = {
    {"VCL", MakeVcl, static_cast<TColor>(0x8000000F), static_cast<TColor>(0x80000010), static_cast<TColor>(0x80000014)},
    {"CLX", MakeClx, -2, -5, -99},
};

class MeterModel : public ::testing::TestWithParam<TEditionCase> {};
INSTANTIATE_TEST_SUITE_P(Editions, MeterModel, ::testing::ValuesIn(kEditions),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------
// Setter sequences.

enum TOp : uint8_t {
    opValue,
    opValueSec,
    opMin,
    opMax,
    opLow,
    opHigh,
    opMainVisible,  // X != 0: the main layout's Visible
    opSecVisible,
    opLoad,    // a form reader starts setting the properties
    opLoaded,  // ... and ends with Loaded
};

struct TStep {
    TOp Op;
    // opLoad and opLoaded take no argument and leave this at 0.
    double X = 0;
};

// Turns one row of a table into one call on the meter. The setters are called on the core class,
// so a sequence is the same for both editions.
void Apply(TCustomMeter& m, const TStep& s)
{
    switch (s.Op) {
    case opValue:
        m.SetValue(s.X);
        break;
    case opValueSec:
        m.SetValueSec(s.X);
        break;
    case opMin:
        m.SetMeterMinValue(s.X);
        break;
    case opMax:
        m.SetMeterMaxValue(s.X);
        break;
    case opLow:
        m.SetThresholdLow(s.X);
        break;
    case opHigh:
        m.SetThresholdHigh(s.X);
        break;
    case opMainVisible:
        // The layout reports the change to its meter, which repaints: hiding the main needle alone
        // gives "P ".
        m.NeedleLayout()->SetVisible(s.X != 0);
        break;
    case opSecVisible:
        m.NeedleLayoutSec()->SetVisible(s.X != 0);
        break;
    case opLoad:
        // From here the setters only store. In "loading only stores" the 7 causes no event,
        // repaint or clamp until opLoaded brings it down to 1 with a single P.
        m.SetLoading(true);
        break;
    case opLoaded:
        // The call goes through TComponent, whose access rules apply to it, while the virtual call
        // still reaches the meter's own Loaded.
        static_cast<TComponent&>(m).Loaded();
        break;
    }
}

// One sequence on a new meter, with the state after its last step and the whole log since
// construction. A new meter has the range 0 to 1, thresholds at 0 and 1, a value of 0 and a hidden
// secondary needle.
struct TSequence {
    const char* What;
    std::vector<TStep> Steps;
    // The range setters drag the rest along. After {opMin, 5} the maximum 1 is too low and becomes
    // 6, the value and both thresholds rise to 5, but ValueSec keeps its 0.5. At 1e17 doubles are
    // 16 apart, so adding 1 changes nothing and the next double is taken instead.
    double Value, ValueSec, Min, Max, Low, High;
    // Each threshold setter tests its own side only. With {opLow, 0.6} the value 0 lights the low
    // lamp; {opHigh, 0.2} then pulls both thresholds to 0.2 and adds a repaint but no second U.
    bool HighLamp, LowLamp;
    // Worked for the first row: 5 differs from the stored 0, is clamped to 1 and gives "O P "; 5
    // differs from 1 and gives the same again; 1 equals the stored 1 and gives nothing.
    const char* Log;
};

// Worked from the rules: each setter compares the raw argument with the stored value, then
// clamps; events fire before the repaint; the lamps are shared by both value setters.
const TSequence kSequences[] = {
    {"over the range twice, then the clamped value",
     {{opValue, 5}, {opValue, 5}, {opValue, 1}},
     1,
     0,
     0,
     1,
     0,
     1,
     true,
     false,
     "O P O P "},
    {"on equal thresholds the high test wins",
     {{opHigh, 0.5}, {opLow, 0.5}, {opValue, 0.5}, {opValue, 0.4}},
     0.4,
     0,
     0,
     1,
     0.5,
     0.5,
     false,
     true,
     "P U P O P U P "},
    {"normal, over, under with the default thresholds",
     {{opValue, 0.5}, {opValue, 1}, {opValue, 0}},
     0,
     0,
     0,
     1,
     0,
     1,
     false,
     true,
     "N P O P U P "},
    {"the stored value right after construction", {{opValue, 0}}, 0, 0, 0, 1, 0, 1, false, false, ""},
    {"a hidden main needle fires nothing and still repaints",
     {{opMainVisible, 0}, {opValue, 5}},
     1,
     0,
     0,
     1,
     0,
     1,
     false,
     false,
     "P P "},
    {"a hidden secondary needle fires nothing and does not repaint",
     {{opValueSec, 0.5}},
     0,
     0.5,
     0,
     1,
     0,
     1,
     false,
     false,
     ""},
    {"a hidden secondary needle still clears the lamps",
     {{opValue, 5}, {opValueSec, 0.5}},
     1,
     0.5,
     0,
     1,
     0,
     1,
     false,
     false,
     "O P "},
    {"a shown secondary needle fires the same events",
     {{opSecVisible, 1}, {opValueSec, 2}},
     0,
     1,
     0,
     1,
     0,
     1,
     true,
     false,
     "P O P "},
    {"the value set last decides the lamps",
     {{opSecVisible, 1}, {opValue, 1}, {opValueSec, -1}},
     1,
     0,
     0,
     1,
     0,
     1,
     false,
     true,
     "P O P U P "},
    {"a minimum above the range", {{opValueSec, 0.5}, {opMin, 5}}, 5, 0.5, 5, 6, 5, 5, false, false, "P "},
    {"a maximum below the range", {{opMax, -3}}, -3, 0, -4, -3, -3, -3, false, false, "P "},
    {"the stored minimum again", {{opMin, 0}}, 0, 0, 0, 1, 0, 1, false, false, ""},
    {"a low threshold above the range", {{opHigh, 0.5}, {opLow, 2}}, 0, 0, 0, 1, 1, 1, false, true, "P U P "},
    {"a high threshold below the low one", {{opLow, 0.6}, {opHigh, 0.2}}, 0, 0, 0, 1, 0.2, 0.2, false, true, "U P P "},
    {"thresholds test the value whatever the needle shows",
     {{opMainVisible, 0}, {opHigh, 0}},
     0,
     0,
     0,
     1,
     0,
     0,
     true,
     false,
     "P O P "},
    {"the stored threshold again", {{opLow, 0}, {opHigh, 1}}, 0, 0, 0, 1, 0, 1, false, false, ""},
    {"an infinite value is clamped", {{opValue, kInf}}, 1, 0, 0, 1, 0, 1, true, false, "O P "},
    {"an infinite threshold is clamped", {{opLow, -kInf}}, 0, 0, 0, 1, 0, 1, false, true, "U P "},
    {"NaN is ignored",
     {{opValue, kNaN}, {opValueSec, kNaN}, {opMin, kNaN}, {opMax, kNaN}, {opLow, kNaN}, {opHigh, kNaN}},
     0,
     0,
     0,
     1,
     0,
     1,
     false,
     false,
     ""},
    {"infinite range ends are refused",
     {{opMin, -kInf}, {opMax, kInf}, {opMin, kInf}, {opMax, -kInf}},
     0,
     0,
     0,
     1,
     0,
     1,
     false,
     false,
     ""},
    {"no finite maximum above the largest double", {{opMin, DBL_MAX}}, 0, 0, 0, 1, 0, 1, false, false, ""},
    {"a unit too small: the next double above",
     {{opMin, 1e17}},
     1e17,
     0,
     1e17,
     100000000000000016.0,
     1e17,
     1e17,
     false,
     false,
     "P "},
    {"a unit too small: the next double below",
     {{opMax, -1e17}},
     -1e17,
     0,
     -100000000000000016.0,
     -1e17,
     -1e17,
     -1e17,
     false,
     false,
     "P "},
    {"loading only stores; Loaded clamps the value quietly",
     {{opLoad}, {opValue, 7}, {opLoaded}},
     1,
     0,
     0,
     1,
     0,
     1,
     false,
     false,
     "P "},
    {"a stored empty range gets a unit",
     {{opLoad}, {opMin, 5}, {opMax, 5}, {opLoaded}},
     5,
     0,
     5,
     6,
     5,
     5,
     false,
     false,
     "P "},
    {"a stored reversed range", {{opLoad}, {opMax, 2}, {opMin, 3}, {opLoaded}}, 3, 0, 3, 4, 3, 3, false, false, "P "},
    {"stored thresholds outside the range and crossed",
     {{opLoad}, {opLow, 5}, {opHigh, -5}, {opLoaded}},
     0,
     0,
     0,
     1,
     1,
     1,
     false,
     false,
     "P "},
    {"stored in published order",
     {{opLoad}, {opValue, 0.5}, {opMin, 2}, {opMax, 3}, {opLow, 2.5}, {opHigh, 2.7}, {opLoaded}},
     2,
     0,
     2,
     3,
     2.5,
     2.7,
     false,
     false,
     "P "},
    {"Loaded leaves the secondary value and the lamps",
     {{opValue, 5}, {opLoad}, {opValueSec, 9}, {opValue, 0.5}, {opLoaded}},
     0.5,
     9,
     0,
     1,
     0,
     1,
     true,
     false,
     "O P P "},
    {"a stored range at the top of the doubles",
     {{opLoad}, {opMin, DBL_MAX}, {opMax, DBL_MAX}, {opLoaded}},
     1.7976931348623155e308,
     0,
     1.7976931348623155e308,
     DBL_MAX,
     1.7976931348623155e308,
     1.7976931348623155e308,
     false,
     false,
     "P "},
};

TEST_P(MeterModel, SetterSequencesGiveStateLampsAndEvents)
{
    for (const TSequence& k : kSequences) {
        SCOPED_TRACE(k.What);
        // A new probe for each sequence, since the lamps, the stored values and the log would
        // otherwise carry over from the one before.
        TProbe p = GetParam().Make();
        TCustomMeter& m = *p.Meter;
        for (const TStep& s : k.Steps)
            Apply(m, s);
        // Exact comparison is meant. Several rows expect the very next double beside a limit,
        // which a tolerance would hide.
        EXPECT_EQ(m.Value(), k.Value);
        EXPECT_EQ(m.ValueSec(), k.ValueSec);
        EXPECT_EQ(m.MeterMinValue(), k.Min);
        EXPECT_EQ(m.MeterMaxValue(), k.Max);
        EXPECT_EQ(m.ThresholdLow(), k.Low);
        EXPECT_EQ(m.ThresholdHigh(), k.High);
        EXPECT_EQ(p.HighLamp(), k.HighLamp);
        EXPECT_EQ(p.LowLamp(), k.LowLamp);
        // The string is compared whole, so a missing or extra repaint, or an event after its
        // repaint, fails as much as a wrong event does.
        EXPECT_EQ(p.Log->Log, k.Log);
    }
}

// ---------------------------------------------------------------------------------------
// The look setters: what is stored and how often the meter repaints.

struct TLookCase {
    const char* What;
    std::function<void(TCustomMeter&)> Set;
    // The result is a double for each kind of property, so integers, flags and enumerations share
    // one column; their small values convert exactly.
    std::function<double(const TCustomMeter&)> Get;
    double Stored;
    // Counted from the log of a new meter, so 0 means that the setter took the argument as
    // unchanged or refused it.
    int Paints;
};

std::vector<TLookCase> LookCases()
{
    using M = const TCustomMeter&;
    auto ticks = [](M m) { return double(m.MeterNrTicks()); };
    auto decimals = [](M m) { return double(m.MeterDecPlaces()); };
    auto band = [](M m) { return m.ScaleBkWidth(); };
    auto zones = [](M m) { return double(m.ScaleBkVisible()); };
    // The column holds numbers, so the caption is represented by its length: "V" gives 1.
    auto captionSize = [](M m) { return double(m.Caption().size()); };
    auto head = [](M m) { return double(m.NeedleLayout()->HeadAngle()); };
    auto layout = [](M m) { return double(m.MeterLayout()); };
    auto frame = [](M m) { return double(m.FrameStyle()); };
    auto scheme = [](M m) { return double(m.ColorScheme()); };
    auto rimTop = [](M m) { return double(m.RimTop()); };
    auto hub = [](M m) { return double(m.AnchorSize()); };
    auto secHead = [](M m) { return double(m.NeedleLayoutSec()->HeadSize()); };
    // 21 is stored and repaints. 30 is then compared unclamped with 21, differs, is clamped to 21
    // again and repaints a second time, although the picture stays the same.
    auto ticksTwice = [](TCustomMeter& m) {
        m.SetMeterNrTicks(21);
        m.SetMeterNrTicks(30);
    };
    // Three behaviours meet here. Most setters return on an unchanged raw value and otherwise
    // clamp, as 200 becomes 180 for the head angle. The band width, the zones flag and the caption
    // repaint even when unchanged. Enumeration values past the last and NaN are dropped without a
    // repaint.
    return {
        {"ticks below 2", [](TCustomMeter& m) { m.SetMeterNrTicks(1); }, ticks, 2, 1},
        {"ticks above 21", [](TCustomMeter& m) { m.SetMeterNrTicks(30); }, ticks, 21, 1},
        {"the stored tick count", [](TCustomMeter& m) { m.SetMeterNrTicks(3); }, ticks, 3, 0},
        {"30 after 21: the raw value differs", ticksTwice, ticks, 21, 2},
        {"decimals -2", [](TCustomMeter& m) { m.SetMeterDecPlaces(-2); }, decimals, 0, 1},
        {"decimals 9", [](TCustomMeter& m) { m.SetMeterDecPlaces(9); }, decimals, 4, 1},
        {"the stored decimals", [](TCustomMeter& m) { m.SetMeterDecPlaces(1); }, decimals, 1, 0},
        {"band 150", [](TCustomMeter& m) { m.SetScaleBkWidth(150); }, band, 100, 1},
        {"band -5", [](TCustomMeter& m) { m.SetScaleBkWidth(-5); }, band, 0, 1},
        {"band unchanged still repaints", [](TCustomMeter& m) { m.SetScaleBkWidth(0); }, band, 0, 1},
        {"band NaN is ignored", [](TCustomMeter& m) { m.SetScaleBkWidth(kNaN); }, band, 0, 0},
        {"zones shown as before still repaint", [](TCustomMeter& m) { m.SetScaleBkVisible(false); }, zones, 0, 1},
        {"the same caption still repaints", [](TCustomMeter& m) { m.SetCaption("V"); }, captionSize, 1, 1},
        {"head angle 200", [](TCustomMeter& m) { m.NeedleLayout()->SetHeadAngle(200); }, head, 180, 1},
        {"head angle -5", [](TCustomMeter& m) { m.NeedleLayout()->SetHeadAngle(-5); }, head, 0, 1},
        {"head angle 30 again", [](TCustomMeter& m) { m.NeedleLayout()->SetHeadAngle(30); }, head, 30, 0},
        {"a layout beyond the last", [](TCustomMeter& m) { m.SetMeterLayout(TMeterLayout(6)); }, layout, mlCirc90, 0},
        {"a frame beyond the last", [](TCustomMeter& m) { m.SetFrameStyle(TFrameStyle(6)); }, frame, fsRaised, 0},
        {"a scheme beyond the last", [](TCustomMeter& m) { m.SetColorScheme(TColorScheme(2)); }, scheme, csBWG, 0},
        {"a plain setter, new value", [](TCustomMeter& m) { m.SetRimTop(3); }, rimTop, 3, 1},
        {"a plain setter, stored value", [](TCustomMeter& m) { m.SetAnchorSize(24); }, hub, 24, 0},
        {"a layout of the other needle", [](TCustomMeter& m) { m.NeedleLayoutSec()->SetHeadSize(5); }, secHead, 5, 1},
    };
}

TEST_P(MeterModel, LookSettersClampAndRepaint)
{
    for (const TLookCase& k : LookCases()) {
        SCOPED_TRACE(k.What);
        TProbe p = GetParam().Make();
        k.Set(*p.Meter);
        EXPECT_EQ(k.Get(*p.Meter), k.Stored);
        int paints = 0;
        // The event letters are O, U and N, so a P in the log can only come from Paint.
        for (size_t at = p.Log->Log.find("P"); at != std::string::npos; at = p.Log->Log.find("P", at + 1))
            ++paints;
        EXPECT_EQ(paints, k.Paints);
    }
}

TEST_P(MeterModel, ColorSchemeSetsTheFrameColoursOfTheEdition)
{
    TProbe p = GetParam().Make();
    // The starting scheme has fixed colours, grey and white, which are the same in both editions;
    // csSystem is where they part.
    EXPECT_EQ(p.Shadow(), 0x808080);
    EXPECT_EQ(p.Highlight(), 0xFFFFFF);
    p.Meter->SetColorScheme(csSystem);
    EXPECT_EQ(p.Shadow(), GetParam().Shadow);
    EXPECT_EQ(p.Highlight(), GetParam().Highlight);
    // Setting the stored scheme again must do nothing. That is why three calls leave only two
    // repaints in the log.
    p.Meter->SetColorScheme(csSystem);
    p.Meter->SetColorScheme(csBWG);
    EXPECT_EQ(p.Shadow(), 0x808080);
    EXPECT_EQ(p.Highlight(), 0xFFFFFF);
    EXPECT_EQ(p.Log->Log, "P P ");
}

TEST_P(MeterModel, StartsWithTheDefaultsAndDoesNotPaint)
{
    TProbe p = GetParam().Make();
    const TCustomMeter& m = *p.Meter;
    // Reading the starting state must not disturb it, so the log is checked before Update is
    // called at the end.
    EXPECT_EQ(p.Log->Log, "");
    EXPECT_EQ(m.Width(), 297);
    EXPECT_EQ(m.Height(), 209);
    EXPECT_EQ(m.ColorCover(), GetParam().Cover);
    EXPECT_EQ(m.Caption(), "V");
    EXPECT_EQ(m.MeterLayout(), mlCirc90);
    EXPECT_EQ(m.FrameStyle(), fsRaised);
    EXPECT_EQ(m.ColorScheme(), csBWG);
    // Colours are written with blue in the high byte and red in the low one: 0x800000 is a dark
    // blue, and 0x0080FF further down is red 255 with green 128.
    EXPECT_EQ(m.ColorScale(), 0x800000);
    EXPECT_EQ(m.ColorBakG(), 0xFFFFFF);
    EXPECT_EQ(m.ColorSclBkLow(), 0x00FF00);
    EXPECT_EQ(m.ColorSclBkNorm(), 0x0080FF);
    EXPECT_EQ(m.ColorSclBkHigh(), 0x0000FF);
    EXPECT_EQ(m.LimWatchActColor(), 0x0000FF);
    EXPECT_EQ(m.LimWatchPsvColor(), 0x808080);
    EXPECT_EQ(m.MeterNrTicks(), 3);
    EXPECT_EQ(m.MeterDecPlaces(), 1);
    EXPECT_TRUE(m.MeterShortTicks());
    EXPECT_TRUE(m.MeterScaleLine());
    EXPECT_FALSE(m.ScaleBkVisible());
    EXPECT_EQ(m.ScaleBkWidth(), 0.0);
    EXPECT_EQ(m.RimTop(), 8);
    EXPECT_EQ(m.RimBottom(), 10);
    EXPECT_EQ(m.RimSide(), 10);
    EXPECT_TRUE(m.AnchorCovered());
    EXPECT_EQ(m.AnchorSize(), 24);
    EXPECT_TRUE(m.LimWatchHighOn());
    EXPECT_TRUE(m.LimWatchLowOn());
    // Both lamps start dark although the value 0 already equals the low threshold 0. Lamps change
    // when a setter tests the value, not through the state itself.
    EXPECT_FALSE(p.HighLamp());
    EXPECT_FALSE(p.LowLamp());
    // The caption font is a copy of the control's font, not the same object.
    EXPECT_NE(m.FontCaption(), m.Font());
    EXPECT_EQ(m.FontCaption()->Name(), m.Font()->Name());
    EXPECT_EQ(m.FontCaption()->Height(), m.Font()->Height());
    // The framework's pending paint cycle paints it once.
    p.Meter->Update();
    // One P in all: construction left a single paint pending, and Update carries it out.
    EXPECT_EQ(p.Log->Log, "P ");
}

// ---------------------------------------------------------------------------------------
// CalcM.

TEST(MeterCalcM, DecimalsFromTheSpan)
{
    // For the -2 rows the result is 2 minus ln(span) / 2.5 rounded to a whole number. A span of 10
    // gives 0.92, rounded to 1, so 2 - 1 = 1 decimal; a span of 0.01 gives -1.84, rounded to -2,
    // so 2 + 2 = 4.
    struct TCase {
        // 0 and 3 come back as they are, even for a span of 1e9; -2 has the count worked out from
        // the limits.
        int32_t DecPlaces;
        // The order of the limits does not matter: 10 and 0 count as a span of 10.
        double Limit1, Limit2;
        // -1 is the answer where the span gives no count: for equal limits, for 1e-4 or less and
        // for 1e6 or more. Both bounds themselves are already outside.
        int32_t Decimals;
    } cases[] = {
        {-2, 0, 0.5, 2},  // ln 0.5 / 2.5 = -0.28 -> 0
        {-2, 0, 100, 0},
        {-2, 0, 2e6, -1},
        {-2, 5, 5, -1},
        {3, 0, 1, 3},
        {-2, 0, 1, 2},
        {-2, 10, 0, 1},       // ln 10 / 2.5 = 0.92 -> 1
        {-2, 0, 0.01, 4},     // ln 0.01 / 2.5 = -1.84 -> -2
        {-2, 0, 99, 0},       // ln 99 / 2.5 = 1.84 -> 2
        {-2, 0, 1e-4, -1},    // the lower bound itself
        {-2, -5e5, 5e5, -1},  // the upper bound itself
        {0, 0, 1e9, 0},
    };
    for (const TCase& k : cases)
        EXPECT_EQ(TCustomMeter::CalcM(k.DecPlaces, k.Limit1, k.Limit2), k.Decimals)
            << k.DecPlaces << " " << k.Limit1 << " " << k.Limit2;
}

// ---------------------------------------------------------------------------------------
// Needle layouts.

void ExpectLayout(const TNeedleLayout& L, TColor Body, TColor Outline, int32_t HeadSize, int32_t Thickness,
                  int32_t HeadAngle, int32_t HeadMidLeng, int32_t Dx, int32_t Dy, TColor Shadow, bool Visible)
{
    // One helper checks the ten settings, so a setting added to the layout must be added here to
    // be covered. Its OnChange handler is not compared.
    EXPECT_EQ(L.ColorBody(), Body);
    EXPECT_EQ(L.ColorOutline(), Outline);
    EXPECT_EQ(L.HeadSize(), HeadSize);
    EXPECT_EQ(L.Thickness(), Thickness);
    EXPECT_EQ(L.HeadAngle(), HeadAngle);
    EXPECT_EQ(L.HeadMidLeng(), HeadMidLeng);
    EXPECT_EQ(L.ShadowDx(), Dx);
    EXPECT_EQ(L.ShadowDy(), Dy);
    EXPECT_EQ(L.ShadowColor(), Shadow);
    EXPECT_EQ(L.Visible(), Visible);
}

TEST_P(MeterModel, NeedleLayoutsStartAsTheMeterFillsThem)
{
    TProbe p = GetParam().Make();
    // The two layouts start alike except for the last argument: the main needle is shown and the
    // secondary one hidden.
    ExpectLayout(*p.Meter->NeedleLayout(), 0xC0C0C0, 0, 20, 0, 30, 20, 0, 0, 0x808080, true);
    ExpectLayout(*p.Meter->NeedleLayoutSec(), 0xC0C0C0, 0, 20, 0, 30, 20, 0, 0, 0x808080, false);
    // A layout of its own holds zeros.
    ExpectLayout(TNeedleLayout(), 0, 0, 0, 0, 0, 0, 0, 0, 0, false);
}

TEST_P(MeterModel, AssigningALayoutCopiesItsSettingsAndKeepsTheLink)
{
    TProbe p = GetParam().Make();
    TCustomMeter& m = *p.Meter;
    // A layout on the stack that belongs to no meter. Each setting gets a value of its own, so two
    // fields swapped in the copying would show.
    TNeedleLayout source;
    source.SetColorBody(0x123456);
    source.SetColorOutline(0x654321);
    source.SetHeadSize(7);
    source.SetThickness(3);
    source.SetHeadAngle(45);
    source.SetHeadMidLeng(9);
    source.SetShadowDx(2);
    source.SetShadowDy(-1);
    source.SetShadowColor(0x010203);
    // The target starts hidden, so True proves that visibility is copied along with the look.
    source.SetVisible(true);
    bool sourceFired = false;
    // If the assignment copied the handler too, it would replace the link from the owned layout to
    // its meter, and the change of HeadSize below would end up here.
    source.OnChange = [&](TObject*) { sourceFired = true; };

    m.SetNeedleLayoutSec(&source);
    ExpectLayout(*m.NeedleLayoutSec(), 0x123456, 0x654321, 7, 3, 45, 9, 2, -1, 0x010203, true);
    // Ten settings change in one assignment, but the meter repaints once.
    EXPECT_EQ(p.Log->Log, "P ");
    // The owned layout still repaints its meter; the source's handler stays with the source.
    m.NeedleLayoutSec()->SetHeadSize(8);
    EXPECT_EQ(p.Log->Log, "P P ");
    EXPECT_FALSE(sourceFired);
    // The change to 8 went to the meter's own layout. The meter copied the settings and did not
    // keep the pointer, so source stays at 7 and may go out of scope first.
    EXPECT_EQ(source.HeadSize(), 7);

    m.SetNeedleLayout(&source);
    EXPECT_EQ(m.NeedleLayout()->ShadowDx(), 2);
    EXPECT_EQ(p.Log->Log, "P P P ");
    // Null is accepted by the three setters and ignored: nothing is cleared and no repaint
    // follows.
    m.SetNeedleLayout(nullptr);
    m.SetNeedleLayoutSec(nullptr);
    m.SetFontCaption(nullptr);
    EXPECT_EQ(p.Log->Log, "P P P ");
}

TEST_P(MeterModel, CaptionFontIsCopied)
{
    TProbe p = GetParam().Make();
    TFont font;
    font.SetName(kTestFontName);
    font.SetHeight(-17);
    p.Meter->SetFontCaption(&font);
    EXPECT_EQ(p.Meter->FontCaption()->Name(), kTestFontName);
    EXPECT_EQ(p.Meter->FontCaption()->Height(), -17);
    // The caller's font is changed after the assignment. A meter that kept the pointer would now
    // report -5.
    font.SetHeight(-5);
    EXPECT_EQ(p.Meter->FontCaption()->Height(), -17);
    // The single P belongs to SetFontCaption, which took over name and height together; the later
    // change to the local font does not reach the meter.
    EXPECT_EQ(p.Log->Log, "P ");
}

TEST_P(MeterModel, AHostHandlerOnALayoutCutsTheRepaint)
{
    TProbe p = GetParam().Make();
    int host = 0;
    // OnChange holds one handler, and the meter uses it to hear of changes to its layout.
    // Assigning another puts the host in the meter's place.
    p.Meter->NeedleLayout()->OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, p.Meter->NeedleLayout());
        ++host;
    };
    // 21 instead of the starting 20, because setting the stored size again would not fire
    // OnChange.
    p.Meter->NeedleLayout()->SetHeadSize(21);
    EXPECT_EQ(host, 1);
    // The new size is stored, but the meter is not told, so its picture stays as it was until
    // something else repaints it.
    EXPECT_EQ(p.Log->Log, "");
}

}  // namespace
}  // namespace orv
