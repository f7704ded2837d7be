// The meter as each edition publishes it: the property set, a form-file round trip of every
// published property, a stored form whose range is empty, registration on the palette, the
// mouse through the application's queue, and the CLX widget showing the control's picture.
#include "orvikon/controls/meter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/editions/clx/qmeter.h"
#include "orvikon/editions/vcl/meter.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"

#include "tests/control_editions_testutil.h"

namespace orv {
namespace {

using Editions = orvtest::TControlEditions<TCustomMeter, vcl::TMeter, clx::TMeter>;

// Each TEST_P below runs once per entry of ControlEditions. The tests place a meter through
// Editions::Place and drive it as a TCustomMeter, so one body covers both editions. What differs
// by edition comes from GetParam and Info.
class MeterEditions : public ::testing::TestWithParam<orvtest::TControlEdition> {
protected:
    const TClassInfo& Info() const
    {
        // Both class infos report the name TMeter, so the edition decides between them. The result
        // is a reference to the class's own info, which RegisteredOnThePalette compares by
        // address, so a copy would not do.
        return GetParam().Edition == edVcl ? vcl::TMeter::StaticClassInfo() : clx::TMeter::StaticClassInfo();
    }
};
INSTANTIATE_TEST_SUITE_P(, MeterEditions, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

// Both editions publish one set: the framework's position, size, cursor and hint, then the
// meter's own properties (none with a declared default, so forms always store them), then
// the inherited ones it shows.
TEST_P(MeterEditions, PublishesThePropertySet)
{
    // The order of the rows is part of the test, because row i is compared with property i. Rows 0
    // to 7 are the framework's, 8 (Value) to 41 (NeedleLayoutSec) the meter's own and 42 (Align)
    // to 55 (OnUnderFlow) the inherited ones and the events. A property added in between shifts
    // these limits.
    struct TRow {
        const char* Name;
        TPropKind Kind;
    } rows[] = {
        {"Name", pkString},
        {"Tag", pkInteger},
        {"Left", pkInteger},
        {"Top", pkInteger},
        {"Width", pkInteger},
        {"Height", pkInteger},
        {"Cursor", pkInteger},
        {"Hint", pkString},
        {"Value", pkFloat},
        {"ValueSec", pkFloat},
        {"MeterMinValue", pkFloat},
        {"MeterMaxValue", pkFloat},
        {"ThresholdLow", pkFloat},
        {"ThresholdHigh", pkFloat},
        {"MeterLayout", pkEnumeration},
        {"MeterNrTicks", pkInteger},
        {"MeterDecPlaces", pkInteger},
        {"MeterShortTicks", pkBoolean},
        {"MeterScaleLine", pkBoolean},
        {"ScaleBkVisible", pkBoolean},
        {"ScaleBkWidth", pkFloat},
        {"ColorScale", pkColor},
        {"ColorBakG", pkColor},
        {"ColorCover", pkColor},
        {"ColorSclBkLow", pkColor},
        {"ColorSclBkNorm", pkColor},
        {"ColorSclBkHigh", pkColor},
        {"ColorScheme", pkEnumeration},
        {"FrameStyle", pkEnumeration},
        {"RimTop", pkInteger},
        {"RimBottom", pkInteger},
        {"RimSide", pkInteger},
        {"AnchorCovered", pkBoolean},
        {"AnchorSize", pkInteger},
        {"LimWatchHighOn", pkBoolean},
        {"LimWatchLowOn", pkBoolean},
        {"LimWatchActColor", pkColor},
        {"LimWatchPsvColor", pkColor},
        {"Caption", pkString},
        {"FontCaption", pkClass},
        {"NeedleLayout", pkClass},
        {"NeedleLayoutSec", pkClass},
        {"Align", pkEnumeration},
        {"Font", pkClass},
        {"ParentFont", pkBoolean},
        {"ParentShowHint", pkBoolean},
        {"ShowHint", pkBoolean},
        {"Visible", pkBoolean},
        {"OnClick", pkMethod},
        {"OnDblClick", pkMethod},
        {"OnMouseDown", pkMethod},
        {"OnMouseMove", pkMethod},
        {"OnMouseUp", pkMethod},
        {"OnNormalRange", pkMethod},
        {"OnOverFlow", pkMethod},
        {"OnUnderFlow", pkMethod},
    };
    const TClassInfo& info = Info();
    EXPECT_EQ(info.Name(), "TMeter");
    EXPECT_EQ(info.Edition(), GetParam().Edition);
    const std::vector<const TPropInfo*>& props = info.Properties();
    // An ASSERT, because the loop runs to props.size() and indexes rows with the same i; a longer
    // property list would read past the table.
    ASSERT_EQ(props.size(), std::size(rows));
    for (size_t i = 0; i < props.size(); ++i) {
        SCOPED_TRACE(rows[i].Name);
        EXPECT_EQ(props[i]->Name, rows[i].Name);
        EXPECT_EQ(props[i]->Kind, rows[i].Kind);
        // The limits must follow the table: 8 is the index of Value and 42 that of Align, the
        // first row after the meter's own 34. A new meter property raises the upper limit by one.
        const bool own = i >= 8 && i < 42;
        if (own) {
            // Both kinds of default are tested whatever the property's kind, so a default declared
            // in the wrong field is found as well.
            EXPECT_FALSE(props[i]->OrdDefault);
            EXPECT_FALSE(props[i]->FloatDefault);
        }
    }
    // Six names with mlCirc360 at index 5 make 6 the first ordinal past the list. The look cases
    // in meter_model_test.cpp use that number as a layout to be refused.
    EXPECT_EQ(info.FindProperty("MeterLayout")->ValueNames.size(), 6u);
    EXPECT_EQ(info.FindProperty("MeterLayout")->ValueNames[5], "mlCirc360");
}

TEST(MeterNeedleLayout, PublishesItsSettings)
{
    // Ten settings and then the event, in published order. The layout has one class info for both
    // editions, so this is a plain TEST. The form-file round trip below walks the same list, so a
    // setting added here is compared there too.
    const char* names[] = {"ColorBody",
                           "ColorOutline",
                           "HeadSize",
                           "Thickness",
                           "HeadAngle",
                           "HeadMidLeng",
                           "ShadowDx",
                           "ShadowDy",
                           "ShadowColor",
                           "Visible",
                           "OnChange"};
    const std::vector<const TPropInfo*>& props = TNeedleLayout::StaticClassInfo().Properties();
    ASSERT_EQ(props.size(), std::size(names));
    for (size_t i = 0; i < props.size(); ++i)
        EXPECT_EQ(props[i]->Name, names[i]);
}

TEST_P(MeterEditions, RegisteredOnThePalette)
{
    // The lookup needs the edition besides the name, since both classes are called TMeter. The
    // test registers nothing itself, so the class must already be registered when it runs.
    EXPECT_EQ(FindClass("TMeter", GetParam().Edition), &Info());
    const std::vector<const TClassInfo*> page = PaletteClasses(PackagePalettePage);
    // The page is asked for without an edition, so the one list has to hold the class of whichever
    // edition is being tested.
    EXPECT_NE(std::find(page.begin(), page.end(), &Info()), page.end());
}

// Every published property with a value other than the one a new meter has, through a form
// file and back: each reads as it was written, compared through the property list.
TEST_P(MeterEditions, FormFileRoundTripOfEveryProperty)
{
    // The size differs from the 297 x 209 of a new meter, so Width and Height take part in the
    // round trip with values of their own.
    orvtest::TPlaced<TCustomMeter> p = Editions::Place(GetParam(), 250, 180);
    p.Form->SetName("Form1");
    TCustomMeter& m = *p;
    m.SetName("Meter1");
    // The range comes first because the setters clamp at once. In the initial range of 0 to 1,
    // SetValue(42.5) would store 1 and SetThresholdLow(-5) would store 0, and the values the test
    // looks for would be lost before anything is written.
    m.SetMeterMinValue(-20);
    m.SetMeterMaxValue(80);
    m.SetThresholdHigh(60);
    m.SetThresholdLow(-5);
    m.SetValue(42.5);
    // The secondary layout starts hidden, so True is its non-default value. ValueSec does not
    // depend on it: a hidden needle's value is stored as well.
    m.NeedleLayoutSec()->SetVisible(true);
    // Like 42.5 and 12.5, this number is exact in binary, so the comparisons with == after the
    // trip through text need no tolerance.
    m.SetValueSec(-7.25);
    m.SetMeterLayout(mlCirc300);
    m.SetMeterNrTicks(7);
    m.SetMeterDecPlaces(2);
    m.SetMeterShortTicks(false);
    m.SetMeterScaleLine(false);
    m.SetScaleBkVisible(true);
    m.SetScaleBkWidth(12.5);
    m.SetColorScale(clMaroon);
    m.SetColorBakG(clYellow);
    m.SetColorCover(clTeal);
    m.SetColorSclBkLow(clAqua);
    m.SetColorSclBkNorm(clOlive);
    m.SetColorSclBkHigh(clFuchsia);
    m.SetColorScheme(csSystem);
    m.SetFrameStyle(fsEngraved);
    m.SetRimTop(3);
    m.SetRimBottom(4);
    m.SetRimSide(5);
    m.SetAnchorCovered(false);
    m.SetAnchorSize(17);
    m.SetLimWatchHighOn(false);
    m.SetLimWatchLowOn(false);
    m.SetLimWatchActColor(clBlue);
    m.SetLimWatchPsvColor(clPurple);
    // The quote inside the caption tests the escaping: form text doubles it, so A'B is written as
    // 'A''B' and must come back as three characters.
    m.SetCaption("A'B");
    m.FontCaption()->SetName(kTestFontName);
    m.FontCaption()->SetHeight(-16);  // 12 points: fonts store both
    m.Font()->SetHeight(-12);
    m.NeedleLayout()->SetColorBody(clGreen);
    m.NeedleLayout()->SetHeadSize(11);
    m.NeedleLayout()->SetHeadAngle(44);
    m.NeedleLayout()->SetShadowDx(-2);
    m.NeedleLayoutSec()->SetThickness(4);
    m.NeedleLayoutSec()->SetShadowColor(clNavy);
    m.SetShowHint(true);

    // The whole form is written, so the meter is stored as a named child and has to be found again
    // by its name after reading.
    const std::string text = WriteComponentText(*p.Form);
    // These lines pin the text itself. A writer and a reader with the same mistake would still
    // agree with each other in the comparisons further down.
    for (const char* line : {"Value = 42.5",
                             "ValueSec = -7.25",
                             "MeterLayout = mlCirc300",
                             "Caption = 'A''B'",
                             "FontCaption.Height = -16",
                             "NeedleLayout.HeadAngle = 44",
                             "NeedleLayoutSec.Visible = True",
                             "ColorScheme = csSystem",
                             "FrameStyle = fsEngraved"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    // The text says TMeter for either edition, so the reader is told which edition's class to
    // create; the check of ClassInfo below confirms its choice.
    std::unique_ptr<TComponent> read = orvtest::ReadInEdition(text, GetParam().Edition);
    auto* m2 = dynamic_cast<TCustomMeter*>(read->FindComponent("Meter1"));
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m2->ClassInfo().Edition(), GetParam().Edition);
    // A few values are compared with literals first, so that the loops, which only compare two
    // property texts, are not the sole evidence.
    EXPECT_EQ(m2->Value(), 42.5);
    EXPECT_EQ(m2->ValueSec(), -7.25);
    EXPECT_EQ(m2->NeedleLayout()->HeadSize(), 11);
    EXPECT_EQ(m2->FontCaption()->Height(), -16);
    const TEdition edition = GetParam().Edition;
    for (const TPropInfo* prop : Info().Properties()) {
        // Events and sub-objects are left out of this comparison by text. The needle layouts get
        // their own loop, and what is stored of the fonts is covered by the final comparison of
        // the two form texts.
        if (prop->Kind == pkMethod || prop->Kind == pkClass) continue;
        EXPECT_EQ(GetPropText(*m2, *prop, edition), GetPropText(m, *prop, edition)) << prop->Name;
    }
    for (const TPropInfo* prop : TNeedleLayout::StaticClassInfo().Properties()) {
        // OnChange is passed over because it is a link, not a setting: each layout's handler leads
        // to the meter that owns it.
        if (prop->Kind == pkMethod) continue;
        EXPECT_EQ(GetPropText(*m2->NeedleLayout(), *prop), GetPropText(*m.NeedleLayout(), *prop)) << prop->Name;
        EXPECT_EQ(GetPropText(*m2->NeedleLayoutSec(), *prop), GetPropText(*m.NeedleLayoutSec(), *prop)) << prop->Name;
    }
    // Writing the form that was read must give the same text. This also catches differences in
    // sub-objects, in order and in formatting that the loops do not look at.
    EXPECT_EQ(WriteComponentText(*read), text);
}

// No property declares a default: a new meter's form stores them all.
TEST_P(MeterEditions, ANewMeterStoresEveryValue)
{
    orvtest::TPlaced<TCustomMeter> p = Editions::Place(GetParam(), 297, 209);
    const std::string text = WriteComponentText(*p.Form);
    // Many of these are zeros, False or first enumeration values, the ones a writer would drop
    // first if a default were declared for them. The lines also fix the starting state in form
    // text, such as the range from 0 to 1 with the thresholds at its ends.
    for (const char* line : {"Value = 0",
                             "ValueSec = 0",
                             "MeterMinValue = 0",
                             "MeterMaxValue = 1",
                             "ThresholdLow = 0",
                             "ThresholdHigh = 1",
                             "MeterLayout = mlCirc90",
                             "MeterNrTicks = 3",
                             "ScaleBkWidth = 0",
                             "ColorScheme = csBWG",
                             "FrameStyle = fsRaised",
                             "Caption = 'V'",
                             "NeedleLayout.HeadSize = 20",
                             "NeedleLayoutSec.Visible = False"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// A stored range with Max = Min (and a value and threshold outside it) loads, paints while it
// loads, and shows a scale of one unit with the needle clamped to its end.
TEST_P(MeterEditions, StoredEmptyRangeLoadsAndPaints)
{
    // Value comes before the range here, as in published order. Clamping on arrival would turn 7
    // into 1 against the initial range, so the setters store as they are while loading and the
    // limits are applied at the end.
    const std::string form = std::string("object Form1: TForm\n") +
                             "  Width = 320\n"
                             "  Height = 230\n"
                             "  object Meter1: TMeter\n"
                             "    Width = 297\n"
                             "    Height = 209\n"
                             "    Value = 7\n"
                             "    MeterMinValue = 5\n"
                             "    MeterMaxValue = 5\n"
                             "    ThresholdLow = 9\n"
                             "    MeterLayout = mlCirc360\n"
                             "    ColorBakG = clWhite\n"
                             "  end\n"
                             "end\n";
    std::unique_ptr<TComponent> read = orvtest::ReadInEdition(form, GetParam().Edition);
    auto& m = dynamic_cast<TCustomMeter&>(*read->FindComponent("Meter1"));
    // The stored minimum is kept and the maximum gives way: 5 to 5 becomes 5 to 6. The value 7 and
    // the low threshold 9 are then clamped to 6.
    EXPECT_EQ(m.MeterMinValue(), 5);
    EXPECT_EQ(m.MeterMaxValue(), 6);
    EXPECT_EQ(m.Value(), 6);
    EXPECT_EQ(m.ThresholdLow(), 6);
    // The form does not store ThresholdHigh, so it enters with the constructor's 1. Clamping to
    // the range lifts it to 5, and since it may not lie below the low threshold it ends at 6.
    EXPECT_EQ(m.ThresholdHigh(), 6);
    // mlCirc360: centre (148, 104), R 87.5; Max at -90 degrees, so the needle points down with
    // its tip at (148, 188), over the long tick from (148, 192) to (148, 184).
    std::unique_ptr<TBitmap> shot = orvtest::Snapshot(m);
    // The mask drops the top byte, so that just the three colour channels are compared. The
    // needle's tip is black here.
    EXPECT_EQ(shot->Canvas().Pixel(148, 188) & 0xFFFFFF, 0x000000);
    // One pixel below the tip the long tick shows again. 0x800000 is the scale colour a new meter
    // has, which this form does not change, so a needle one pixel too long fails here.
    EXPECT_EQ(shot->Canvas().Pixel(148, 189) & 0xFFFFFF, 0x800000);
}

// Values a form file may hold that no setter takes: NaN is ignored (the value stays as the
// constructor left it), infinite range ends are refused, and an infinite value is stored
// while loading and clamped by Loaded.
TEST_P(MeterEditions, HostileStoredValuesLoadQuietly)
{
    // Width and Height are left out as well, so the meter keeps its constructor's size. The text
    // names each number the test is about, in published order.
    const std::string form = std::string("object Form1: TForm\n") +
                             "  object Meter1: TMeter\n"
                             "    Value = INF\n"
                             "    ValueSec = NAN\n"
                             "    MeterMinValue = -INF\n"
                             "    MeterMaxValue = NAN\n"
                             "    ThresholdLow = NAN\n"
                             "    ThresholdHigh = -INF\n"
                             "    ScaleBkWidth = NAN\n"
                             "    ScaleBkVisible = True\n"
                             "  end\n"
                             "end\n";
    std::unique_ptr<TComponent> read = orvtest::ReadInEdition(form, GetParam().Edition);
    auto& m = dynamic_cast<TCustomMeter&>(*read->FindComponent("Meter1"));
    // The range stays 0 to 1 because both stored ends are turned down, so the infinite value is
    // clamped to 1.
    EXPECT_EQ(m.Value(), 1);
    EXPECT_EQ(m.ValueSec(), 0);
    EXPECT_EQ(m.MeterMinValue(), 0);
    EXPECT_EQ(m.MeterMaxValue(), 1);
    EXPECT_EQ(m.ThresholdLow(), 0);
    // Unlike the NaN for the low threshold, minus infinity is taken and then clamped to the
    // minimum, so the high threshold drops from 1 to 0 and meets the low one.
    EXPECT_EQ(m.ThresholdHigh(), 0);
    EXPECT_EQ(m.ScaleBkWidth(), 0);
}

// The inherited mouse events, from input posted to the application's queue: as everywhere in
// the framework, a click fires before the button's up.
TEST_P(MeterEditions, MouseEventsThroughTheQueue)
{
    orvtest::TPlaced<TCustomMeter> p = Editions::Place(GetParam(), 297, 209);
    std::vector<std::string> log;
    // The input is posted to the form at 100,60 and the meter reports 100,60, so the test depends
    // on the meter sitting at the form's origin.
    p->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
        log.push_back("down " + std::to_string(X) + "," + std::to_string(Y));
    };
    p->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { log.push_back("up"); };
    p->OnMouseMove = [&](TObject*, TShiftState, int32_t X, int32_t) { log.push_back("move " + std::to_string(X)); };
    p->OnClick = [&](TObject*) { log.push_back("click"); };
    p->OnDblClick = [&](TObject*) { log.push_back("double"); };
    TInputEvent move;
    move.Kind = ikMouseMove;
    move.X = 40;
    move.Y = 50;
    // Posting only queues the input. The log stays empty until ProcessMessages, which then handles
    // the events in the order they were posted.
    Application().PostInput(*p.Form, move);
    Application().PostClick(*p.Form, 100, 60);
    TInputEvent down;
    down.Kind = ikMouseDown;
    down.X = 100;
    down.Y = 60;
    // The flag marks the press as the second of a double click. It is what makes the meter fire
    // OnDblClick ahead of OnMouseDown for this press.
    down.Double = true;
    Application().PostInput(*p.Form, down);
    // The copy keeps the position of the press; kind and flag are then reset, as the release is an
    // ordinary one.
    TInputEvent up = down;
    up.Kind = ikMouseUp;
    up.Double = false;
    Application().PostInput(*p.Form, up);
    Application().ProcessMessages();
    // PostClick accounts for the down, click and up in the middle. The second press gives double
    // and down, and its release gives up without another click.
    EXPECT_EQ(log, (std::vector<std::string>{"move 40", "down 100,60", "click", "up", "double", "down 100,60", "up"}));
}

// The CLX meter is a Qt widget: its grab shows the control's picture.
TEST(MeterClxWidget, GrabEqualsThePicture)
{
    orvtest::TPlaced<TCustomMeter> p = Editions::Place(orvtest::ControlEditions()[1], 297, 209);
    // A plain colour replaces the negative one a new CLX meter starts with, so the cover does not
    // depend on the palette.
    p->SetColorCover(0xC0C0C0);
    p->SetValue(0.7);
    // Work queued by placing the meter and by the two setters is handled first, so picture and
    // grab show the same state.
    Application().ProcessMessages();
    const std::unique_ptr<TBitmap> picture = orvtest::Snapshot(*p);
    Application().ProcessMessages();
    QWidget* widget = clx::WidgetOf(*p);
    ASSERT_NE(widget, nullptr);
    // A common format lets the pixels be compared as numbers. The comparison still masks the top
    // byte, which carries no colour.
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage want = orvtest::ToImage(*picture);
    // The loops use the size of the grab for both images, so a different size has to stop the test
    // here.
    ASSERT_EQ(shot.size(), want.size());
    // Differing pixels are counted and checked once, so a wrong picture gives one failure with a
    // number instead of up to 297 x 209 = 62073 messages.
    int differ = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            differ += (shot.pixel(x, y) & 0xFFFFFFu) != (want.pixel(x, y) & 0xFFFFFFu);
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace orv
