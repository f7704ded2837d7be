// The chart component in both editions: a new chart's state, the published property set of
// each edition with its declared defaults, the setters' clamps and cascades, the minimum
// size and the repaint policy, seen by counting the calls of Paint.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orvikon/framework/properties.h"

#include "tests/charts/rchart_testutil.h"

namespace orv::test {
namespace {

using C = TCustomRChart;

// Each TEST_P below runs once for the Vcl chart and once for the Clx one. The parameter goes to
// MakeChart as it stands, so a failure in just one run points at that edition's class rather than
// at the shared core.
class ChartComponent : public ::testing::TestWithParam<TChartEdition> {
protected:
    // GetPropText and ClassInfo().Edition() work with the framework's TEdition, while MakeChart
    // takes the test helpers' TChartEdition; this maps one to the other.
    TEdition Edition() const { return GetParam() == ceVcl ? edVcl : edClx; }
};
INSTANTIATE_TEST_SUITE_P(Editions, ChartComponent, ::testing::Values(ceVcl, ceClx), ChartEditionName);

TEST_P(ChartComponent, ANewChart)
{
    // The holder owns the chart and its Paints pointer points into that same object, so the
    // counter may be read only while the holder lives.
    TChartHolder h = MakeChart(GetParam());
    C& c = *h.Chart;
    EXPECT_EQ(c.Width(), 240);
    EXPECT_EQ(c.Height(), 160);
    EXPECT_EQ(c.RangeLoX(), 0);
    EXPECT_EQ(c.RangeHiX(), 1);
    EXPECT_EQ(c.RangeLoY(), 0);
    EXPECT_EQ(c.RangeHiY(), 1);
    // Read in the order PrintTo writes the fields, this is left 0, top 1, right 1, bottom 0: the
    // high Y bound sits in top. Entry 0 thus repeats the four bounds checked above.
    EXPECT_EQ(c.GetZoomStackEntry(0), (TRectDouble{0, 1, 1, 0}));
    // An index with no entry behind it yields a zeroed rectangle instead of raising.
    EXPECT_EQ(c.GetZoomStackEntry(-1), TRectDouble{});
    // The count for tkNone is 1 even on an untouched chart, so code that sums item counts must not
    // expect a total of zero. The other kinds tried, 1 to 14, start at 0.
    EXPECT_EQ(c.GetItemCount(C::tkNone), 1);
    for (int k = 1; k < 15; ++k)
        EXPECT_EQ(c.GetItemCount(C::ItemType(k)), 0) << k;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int k = 0; k < 256; ++k)
        EXPECT_TRUE(c.GetClassVisib(uint8_t(k))) << k;
    // The data area plus one pixel each way.
    EXPECT_EQ(c.DataBitmap().Width(), 181);
    // From the default size and rims: 240 - 50 - 10 + 1 = 181 across and 160 - 16 - 32 + 1 = 113
    // down.
    EXPECT_EQ(c.DataBitmap().Height(), 113);
    // Square pixels in both editions.
    EXPECT_EQ(c.AspectX(), c.AspectY());
    EXPECT_EQ(c.DataTag(), 0);
    EXPECT_FALSE(c.FillTransparent);
    EXPECT_EQ(c.UseDataOf(), nullptr);
    EXPECT_EQ(c.UserCount(), 0);
}

TEST_P(ChartComponent, InDesignModeTheRangeIsTenByTen)
{
    // The owner is declared before the holder, so it is destroyed after the chart. Its design flag
    // is set before MakeChart because the range is read right after construction, with no later
    // call that could adjust it.
    TComponent designer(nullptr);
    designer.SetDesigning(true);
    TChartHolder h = MakeChart(GetParam(), &designer);
    EXPECT_EQ(h.Chart->RangeLoX(), 0);
    EXPECT_EQ(h.Chart->RangeHiX(), 10);
    EXPECT_EQ(h.Chart->RangeLoY(), 0);
    EXPECT_EQ(h.Chart->RangeHiY(), 10);
}

// The published set of each edition beyond TControl's, with each property's value on a new
// chart as a form file writes it; none of them is stored then.
TEST_P(ChartComponent, PublishedPropertiesAndDefaults)
{
    const bool vcl = GetParam() == ceVcl;
    // The texts are those GetPropText writes, so enums and colours appear by name and sub-objects
    // as their class in parentheses. Three colours, ShadowBakColor, ShadowColor and WindColor,
    // differ between the editions and are picked by vcl.
    std::map<std::string, std::string> want = {
        {"Align", "alNone"},
        {"Anchors", "[akLeft, akTop]"},
        {"AutoRedraw", "True"},
        {"BackGroundImg", "(TBakGndImg)"},
        {"BRim", "32"},
        {"Caption", ""},
        {"ChartColor", "clWhite"},
        {"ClassDefault", "0"},
        {"ClassicLayout", "True"},
        {"CrossHair1", "(TCrossHair)"},
        {"CrossHair2", "(TCrossHair)"},
        {"CrossHair3", "(TCrossHair)"},
        {"CrossHair4", "(TCrossHair)"},
        {"DataColor", "clBlack"},
        {"DecPlaceX", "1"},
        {"DecPlaceY", "1"},
        {"DragMode", "dmManual"},
        {"DTXFormat", "(TDTLabel)"},
        {"DTYFormat", "(TDTLabel)"},
        {"FillColor", "clSilver"},
        {"GridColor", "clBlack"},
        {"GridDx", "0"},
        {"GridDy", "0"},
        {"GridStyle", "gsNone"},
        {"IdAbscissa", ""},
        {"IdOrdinate", ""},
        {"Isometric", "False"},
        {"LineWidth", "1"},
        {"LogScaleX", "False"},
        {"LogScaleY", "False"},
        {"LRim", "50"},
        {"MinRangeX", "1e-10"},
        {"MinRangeY", "1e-10"},
        {"MinTickX", "3"},
        {"MinTickY", "3"},
        {"MouseAction", "maNone"},
        {"MouseCursorFixed", "False"},
        {"PenStyle", "psSolid"},
        {"PopupMenu", ""},
        {"RangeHiX", "1"},
        {"RangeHiY", "1"},
        {"RangeLoX", "0"},
        {"RangeLoY", "0"},
        {"RRim", "10"},
        {"ScaleColor", "clBlack"},
        {"ScaleInscriptX", ""},
        {"ScaleInscriptY", ""},
        {"ShadowBakColor", vcl ? "clBtnFace" : "clButton"},
        {"ShadowColor", vcl ? "clGrayText" : "clLight"},
        {"ShadowStyle", "ssFlying"},
        {"ShadowWidth", "0"},
        {"ShortTicksX", "True"},
        {"ShortTicksY", "True"},
        {"TextAlignment", "taCenter"},
        {"TextBkColor", "clWhite"},
        {"TextBkStyle", "tbClear"},
        {"TextFontStyle", "[]"},
        {"TRim", "16"},
        {"UseDataOf", ""},
        {"UserTickTextX", ""},
        {"UserTickTextY", ""},
        {"Visible", "True"},
        {"WindColor", vcl ? "clBtnFace" : "clButton"},
        {"XAxisPos", "xapBottom"},
        {"XLabelType", "ftNum"},
        {"YAxisPos", "yapLeft"},
        {"YLabelType", "ftNum"},
    };
    // Events are checked by name only; they have no default text to compare.
    std::vector<std::string> events = {"OnClick",
                                       "OnCrossHairMove",
                                       "OnDataRendered",
                                       "OnDblClick",
                                       "OnDragDrop",
                                       "OnDragOver",
                                       "OnEndDrag",
                                       "OnMouseDown",
                                       "OnMouseMove",
                                       "OnMouseMoveInChart",
                                       "OnMouseUp",
                                       "OnScalesRendered",
                                       "OnScaleTickDrawn",
                                       "OnStartDrag",
                                       "OnTextLabelMove",
                                       "OnZoomPan"};
    // The Vcl edition publishes two properties and two events more than the Clx one. Adding them
    // here keeps one table for both and makes the Clx run fail if any of the four turns up there.
    if (vcl) {
        want["DragCursor"] = "-12";
        want["DragKind"] = "dkDrag";
        events.push_back("OnCanResize");
        events.push_back("OnResize");
    }
    TChartHolder h = MakeChart(GetParam());
    // Sub-objects and the stored hint flag are the framework's.
    const std::vector<std::string> framework = {
        "Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint", "Constraints", "Font", "ShowHint"};
    // The lookups in the loop catch a published name that is not expected, but not an expected one
    // that is absent. Comparing these counts with the table sizes afterwards covers that second
    // case.
    size_t props = 0, evs = 0;
    for (const TPropInfo* p : h.Chart->ClassInfo().Properties()) {
        if (std::find(framework.begin(), framework.end(), p->Name) != framework.end()) continue;
        // Events leave the loop body here, before the text lookup, which would otherwise report
        // them as unknown properties.
        if (p->Kind == pkMethod) {
            EXPECT_NE(std::find(events.begin(), events.end(), p->Name), events.end()) << p->Name;
            ++evs;
            continue;
        }
        ++props;
        auto w = want.find(p->Name);
        // This has to be an ASSERT: with an unknown name w is the end iterator, and the next line
        // would dereference it.
        ASSERT_NE(w, want.end()) << p->Name << " is not published by this edition";
        EXPECT_EQ(GetPropText(*h.Chart, *p, Edition()), w->second) << p->Name;
        // A sub-object writes its own values.
        if (p->Kind != pkClass) {
            EXPECT_FALSE(p->IsStored(*h.Chart)) << p->Name;
        }
    }
    EXPECT_EQ(props, want.size());
    EXPECT_EQ(evs, events.size());
    // Both editions report the same class name, so the name alone cannot tell them apart; the
    // edition has to be asked as well. The counting subclass adds no class info of its own, hence
    // the plain name.
    EXPECT_EQ(h.Chart->ClassInfo().Name(), "TRChart");
    EXPECT_EQ(h.Chart->ClassInfo().Edition(), Edition());
}

TEST_P(ChartComponent, SettersClampOrIgnore)
{
    // Set acts on a new chart and Get reads one value back. Get returns a double so that integers,
    // reals and flags fit in one column; a flag reads as 0 or 1.
    struct TCase {
        const char* Name;
        std::function<void(C&)> Set;
        std::function<double(const C&)> Get;
        // Out-of-range input is handled in two ways. Shadow width, decimal places and tick counts
        // are clamped, so 40 becomes 32, -5 becomes -3 and 11 becomes 10. Grid distances below -3
        // and class 255 are ignored, so the old value 0 stays, while the limits themselves, -3 and
        // 254, are stored.
        double Want;
    } cases[] = {
        {"ShadowWidth 40", [](C& c) { c.SetShadowWidth(40); }, [](const C& c) { return c.ShadowWidth(); }, 32},
        {"ShadowWidth -1", [](C& c) { c.SetShadowWidth(-1); }, [](const C& c) { return c.ShadowWidth(); }, 0},
        {"DecPlaceX 20", [](C& c) { c.SetDecPlaceX(20); }, [](const C& c) { return c.DecPlaceX(); }, 12},
        {"DecPlaceX -5", [](C& c) { c.SetDecPlaceX(-5); }, [](const C& c) { return c.DecPlaceX(); }, -3},
        {"DecPlaceY -2", [](C& c) { c.SetDecPlaceY(-2); }, [](const C& c) { return c.DecPlaceY(); }, -2},
        {"MinTickY 1", [](C& c) { c.SetMinTickY(1); }, [](const C& c) { return c.MinTickY(); }, 2},
        {"MinTickY 11", [](C& c) { c.SetMinTickY(11); }, [](const C& c) { return c.GetYNTick(); }, 10},
        {"MinTickX 7", [](C& c) { c.SetMinTickX(7); }, [](const C& c) { return c.GetXNTick(); }, 7},
        {"GridDx -3.5 ignored", [](C& c) { c.SetGridDx(-3.5); }, [](const C& c) { return c.GridDx(); }, 0},
        {"GridDx -3 stored", [](C& c) { c.SetGridDx(-3); }, [](const C& c) { return c.GridDx(); }, -3},
        {"GridDy -3.01 ignored", [](C& c) { c.SetGridDy(-3.01); }, [](const C& c) { return c.GridDy(); }, 0},
        {"ClassDefault 255 ignored",
         [](C& c) { c.SetClassDefault(255); },
         [](const C& c) { return c.ClassDefault(); },
         0},
        {"ClassDefault 254", [](C& c) { c.SetClassDefault(254); }, [](const C& c) { return c.ClassDefault(); }, 254},
        {"rims take any value", [](C& c) { c.SetLRim(-70000); }, [](const C& c) { return c.LRim(); }, -70000},
        {"XLabelType time sets 4 places",
         [](C& c) { c.SetXLabelType(ftTime); },
         [](const C& c) { return c.DecPlaceX(); },
         4},
        {"YLabelType time sets 4 places",
         [](C& c) { c.SetYLabelType(ftTime); },
         [](const C& c) { return c.DecPlaceY(); },
         4},
        {"XLabelType date-time ends log",
         [](C& c) {
             // The default range starts at 0, which has no logarithm. Without a positive range
             // first, the log scale might never have been on, and the expected 0 would prove
             // nothing about the label type ending it.
             c.ForceRange(1, 1, 10, 10, false, false);
             c.SetLogScaleX(true);
             c.SetXLabelType(ftDateTime);
         },
         [](const C& c) { return c.LogScaleX(); },
         0},
        {"log refused with date-time labels",
         [](C& c) {
             // The order is the reverse of the case above: the label type comes first and the log
             // scale is asked for afterwards. The positive range rules out the bounds as the
             // reason for the refusal.
             c.ForceRange(1, 1, 10, 10, false, false);
             c.SetYLabelType(ftDateTime);
             c.SetLogScaleY(true);
         },
         [](const C& c) { return c.LogScaleY(); },
         0},
        {"log accepted on a positive range",
         [](C& c) {
             // The counterpart of the refusal above: the same range with the default number
             // labels, where the log scale is taken.
             c.ForceRange(1, 1, 10, 10, false, false);
             c.SetLogScaleY(true);
         },
         [](const C& c) { return c.LogScaleY(); },
         1},
    };
    for (const TCase& k : cases) {
        // A new chart for each row keeps one setter's cascade, such as the 4 decimal places set by
        // time labels, from leaking into the next row.
        TChartHolder h = MakeChart(GetParam());
        k.Set(*h.Chart);
        EXPECT_EQ(k.Get(*h.Chart), k.Want) << k.Name;
    }
}

TEST_P(ChartComponent, TheMinimumSizeAndTheDataBitmap)
{
    TChartHolder h = MakeChart(GetParam());
    C& c = *h.Chart;
    // The size asked for is below the minimum, so the chart grows to its rims plus a data area of
    // 50 by 10 pixels.
    c.SetBounds(0, 0, 10, 10);
    EXPECT_EQ(c.Width(), 110);  // 50 + 50 + 10
    EXPECT_EQ(c.Height(), 58);  // 16 + 10 + 32
    c.SetShadowWidth(8);        // not counted by the minimum
    c.SetBounds(0, 0, 10, 10);
    EXPECT_EQ(c.Width(), 110);
    // The shadow takes its 8 pixels out of the data area and does not widen the chart: 110 - 50 -
    // 10 - 8 + 1 = 43.
    EXPECT_EQ(c.DataBitmap().Width(), 110 - 50 - 10 - 8 + 1);
    EXPECT_EQ(c.DataBitmap().Height(), 3);  // 58 - 16 - 32 - 8 + 1
    c.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(c.DataBitmap().Width(), 300 - 50 - 10 - 8 + 1);
    EXPECT_EQ(c.DataBitmap().Height(), 200 - 16 - 32 - 8 + 1);
    // Changing a rim resizes the data bitmap at once, without another SetBounds: the height goes
    // from 145 to 141.
    c.SetTRim(20);
    EXPECT_EQ(c.DataBitmap().Height(), 200 - 20 - 32 - 8 + 1);
    // Huge rims neither overflow nor ask for a huge bitmap.
    c.SetLRim(2147483000);
    // The two rims add up to 4294966000, more than a 32-bit signed integer holds, so the minimum
    // width cannot be summed in that type. The chart's width stops at 32767, and as the rims leave
    // nothing between them the data bitmap gets width 0 rather than a negative one.
    c.SetRRim(2147483000);
    c.SetBounds(0, 0, 10, 10);
    EXPECT_EQ(c.Width(), 32767);
    EXPECT_EQ(c.DataBitmap().Width(), 0);
}

// How many times Paint runs for one action, with AutoRedraw on and off at run time.
TEST_P(ChartComponent, RepaintPolicy)
{
    struct TCase {
        const char* Name;
        std::function<void(C&)> Act;
        // The pair gives the policy: 1, 0 for a change that repaints only with AutoRedraw, 1, 1
        // for one that repaints regardless, and 0, 0 for one that leaves the painting to the
        // caller.
        int On, Off;
    } cases[] = {
        {"ChartColor", [](C& c) { c.SetChartColor(clRed); }, 1, 0},
        {"Caption", [](C& c) { c.SetCaption("x"); }, 1, 0},
        {"LRim", [](C& c) { c.SetLRim(40); }, 1, 0},
        {"ShadowWidth", [](C& c) { c.SetShadowWidth(3); }, 1, 0},
        {"GridDx ignored value", [](C& c) { c.SetGridDx(-4); }, 0, 0},
        {"ShortTicksX unchanged", [](C& c) { c.SetShortTicksX(true); }, 0, 0},
        {"ShortTicksX changed", [](C& c) { c.SetShortTicksX(false); }, 1, 0},
        {"ClassicLayout always", [](C& c) { c.SetClassicLayout(false); }, 1, 1},
        {"class flag changed", [](C& c) { c.SetClassVisib(4, false); }, 1, 1},
        {"class flag unchanged", [](C& c) { c.SetClassVisib(4, true); }, 0, 0},
        {"ZoomHistory always", [](C& c) { c.ZoomHistory(0); }, 1, 1},
        {"ZoomHistory of an empty entry", [](C& c) { c.ZoomHistory(-1); }, 0, 0},
        {"drawing state never",
         [](C& c) {
             // One count covers all six calls, so it stays 0 only if none of them paints.
             c.SetDataColor(clRed);
             c.SetFillColor(clRed);
             c.SetPenStyle(psDot);
             c.SetLineWidth(4);
             c.SetClassDefault(3);
             c.SetDataTag(9);
         },
         0,
         0},
        {"adders and list operations never",
         [](C& c) {
             // New or changed items do not reach the screen through these calls, even with
             // AutoRedraw on; a caller who wants to see them has to trigger the painting
             // separately.
             c.MarkAt(1, 1, 1);
             c.DrawTo(2, 2);
             c.ScaleAllItems(2, 0, 2, 0);
             c.RemoveFirstItem();
             c.AdjustCanInfoOfSharedCharts();
         },
         0,
         0},
        {"RangeLoX", [](C& c) { c.SetRangeLoX(-1); }, 1, 0},
        {"refused bound still repaints", [](C& c) { c.SetRangeLoX(std::nan("")); }, 1, 0},
        {"ForceRange never", [](C& c) { c.ForceRange(-1, -1, 2, 2, true, false); }, 0, 0},
        {"SetRange", [](C& c) { c.SetRange(-1, -1, 2, 2); }, 1, 0},
        {"AutoRange", [](C& c) { c.AutoRange(5); }, 1, 0},
        // The isometric step sets RangeHiY through its setter, which repaints too.
        {"Isometric on", [](C& c) { c.SetIsometric(true); }, 2, 0},
        {"Isometric off only stores", [](C& c) { c.SetIsometric(false); }, 0, 0},
        {"StyleChanged", [](C& c) { c.StyleChanged(&c); }, 1, 0},
        {"UseDataOf none when alone", [](C& c) { c.SetUseDataOf(nullptr); }, 0, 0},
    };
    for (bool autoRedraw : {true, false}) {
        for (const TCase& k : cases) {
            TChartHolder h = MakeChart(GetParam());
            // The switch is set before the counter is cleared, so paints caused by construction or
            // by the switch itself are not charged to the action under test.
            h.Chart->SetAutoRedraw(autoRedraw);
            *h.Paints = 0;
            k.Act(*h.Chart);
            EXPECT_EQ(*h.Paints, autoRedraw ? k.On : k.Off) << k.Name << (autoRedraw ? " on" : " off");
        }
    }
}

TEST_P(ChartComponent, InDesignModeSettersRepaintWithoutAutoRedraw)
{
    TComponent designer(nullptr);
    designer.SetDesigning(true);
    TChartHolder h = MakeChart(GetParam(), &designer);
    h.Chart->SetAutoRedraw(false);
    *h.Paints = 0;
    h.Chart->SetChartColor(clRed);
    // DataColor stays silent in design mode too, so the two setters give one paint, the one from
    // ChartColor. At run time with AutoRedraw off that one would be missing as well.
    h.Chart->SetDataColor(clRed);
    EXPECT_EQ(*h.Paints, 1);
}

TEST_P(ChartComponent, DateTimeFormats)
{
    TChartHolder h = MakeChart(GetParam());
    C& c = *h.Chart;
    for (TDTLabel* f : {c.DTXFormat(), c.DTYFormat()}) {
        EXPECT_EQ(f->TimeFormat(), tfHHMMSS);
        EXPECT_EQ(f->DateSeparator(), '-');
        EXPECT_EQ(f->TimeSeparator(), ':');
        EXPECT_EQ(f->YearLength(), ylYYYY);
        EXPECT_TRUE(f->MonthName());
        EXPECT_EQ(f->DateForTime(), dtOnePerDay);
        EXPECT_EQ(f->DateOrder(), doDDMMYY);
    }
    // The axes must not share one object, or a format set for one would change the other.
    EXPECT_NE(c.DTXFormat(), c.DTYFormat());
    // A change of either object repaints the chart.
    *h.Paints = 0;
    c.DTYFormat()->SetMonthName(false);
    // The X object's flag is still true from the defaults. If both axes shared an object, this
    // call would be a real change back and the count would be 2.
    c.DTXFormat()->SetMonthName(true);  // unchanged: no notification
    EXPECT_EQ(*h.Paints, 1);
    // Setting copies the values; the chart keeps its object and its link.
    TDTLabel other;
    other.SetTimeFormat(tfAMPM);
    other.SetDateOrder(doYYMMDD);
    TDTLabel* own = c.DTXFormat();
    *h.Paints = 0;
    // Several fields differ here, yet the assignment repaints once, not once per field.
    c.SetDTXFormat(&other);
    EXPECT_EQ(*h.Paints, 1);
    EXPECT_EQ(c.DTXFormat(), own);
    EXPECT_EQ(own->TimeFormat(), tfAMPM);
    EXPECT_EQ(own->DateOrder(), doYYMMDD);
    // A bare TDTLabel has no date separator, whereas the chart's own objects start with '-'. The
    // copy takes over that unset value too, so assigning a partly filled object also resets the
    // fields nobody touched.
    EXPECT_EQ(own->DateSeparator(), '\0');
    other.SetTimeFormat(tfHHhMM);
    EXPECT_EQ(own->TimeFormat(), tfAMPM);
    // Null leaves the values alone but still repaints. The final count of 3 is one for the copy,
    // one for this call and one for the change made through own.
    c.SetDTXFormat(nullptr);
    EXPECT_EQ(own->TimeFormat(), tfAMPM);
    own->SetTimeFormat(tfHHhMM);
    EXPECT_EQ(*h.Paints, 3);
}

TEST_P(ChartComponent, PaintFillsTheBackgroundAndTheDataArea)
{
    TChartHolder h = MakeChart(GetParam());
    C& c = *h.Chart;
    // Without scales, no ticks or numerals can fall on the probed pixels in the rims, which should
    // show nothing but WindColor.
    c.SetXLabelType(ftNoScales);
    c.SetYLabelType(ftNoScales);
    c.SetWindColor(clBlue);
    c.SetChartColor(clYellow);
    c.SetScaleColor(clRed);
    TBitmap& p = c.Picture();
    // The colour constants are resolved by the chart's own widget set, so the same table of pixels
    // holds for both editions.
    const TColor wind = c.WidgetSet().ColorToRGB(clBlue), data = c.WidgetSet().ColorToRGB(clYellow);
    const TColor frame = c.WidgetSet().ColorToRGB(clRed);
    // The data area spans x 50..230 and y 16..128, its outline in ScaleColor.
    struct TPixel {
        // The points come in pairs on either side of an edge, for example x 49 and 50 or 230 and
        // 231, so a shift by one pixel shows. The far corner follows from the size and the rims:
        // 240 - 10 = 230 and 160 - 32 = 128, and it belongs to the frame.
        int X, Y;
        TColor Want;
    } pixels[] = {{0, 0, wind},
                  {49, 16, wind},
                  {50, 16, frame},
                  {51, 17, data},
                  {229, 127, data},
                  {230, 128, frame},
                  {231, 128, wind},
                  {230, 129, wind},
                  {239, 159, wind}};
    for (const TPixel& px : pixels)
        EXPECT_EQ(p.Canvas().Pixel(px.X, px.Y), px.Want) << px.X << "," << px.Y;
}

}  // namespace
}  // namespace orv::test
