// The image, the bevel, the picture and the timer in both editions: pixels worked out by
// hand on a lime form, the picture's loads and copies, and timers driven through the
// application's queue by a clock the test sets.
#include "orvikon/framework/extctrls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "orvikon/backends/clx/qgraphics.h"
#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/framework/application.h"

#include "tests/framework/smallctl_testutil.h"
#include "tests/tempdir_testutil.h"

namespace orv::test {
namespace {

class SmallControls : public ::testing::TestWithParam<TSmallEdition> {};
INSTANTIATE_TEST_SUITE_P(Editions, SmallControls, ::testing::ValuesIn(SmallEditions()), SmallEditionName);

TEST_P(SmallControls, BevelShapesAndStyles)
{
    // A 6 x 5 bevel: s shadow, h highlight, . the form beneath.
    struct TCase {
        TBevelShape Shape;
        TBevelStyle Style;
        // One string for each row of pixels. The lowered frame is two 5 x 4 outlines, highlight at
        // (1, 1) and shadow at (0, 0) on top of it. That leaves the top right and bottom left
        // pixels to the form, and the raised frame swaps the two letters.
        std::vector<std::string> Rows;
    } cases[] = {
        {bsBox, bsLowered, {"sssssh", "s....h", "s....h", "s....h", "shhhhh"}},
        {bsBox, bsRaised, {"hhhhhs", "h....s", "h....s", "h....s", "hsssss"}},
        {bsFrame, bsLowered, {"sssss.", "shhhsh", "sh..sh", "sssssh", ".hhhhh"}},
        {bsFrame, bsRaised, {"hhhhh.", "hssshs", "hs..hs", "hhhhhs", ".sssss"}},
        {bsTopLine, bsLowered, {"ssssss", "hhhhhh", "......", "......", "......"}},
        {bsTopLine, bsRaised, {"hhhhhh", "ssssss", "......", "......", "......"}},
        {bsBottomLine, bsLowered, {"......", "......", "......", "ssssss", "hhhhhh"}},
        {bsLeftLine, bsLowered, {"sh....", "sh....", "sh....", "sh....", "sh...."}},
        {bsRightLine, bsLowered, {"....sh", "....sh", "....sh", "....sh", "....sh"}},
        {bsRightLine, bsRaised, {"....hs", "....hs", "....hs", "....hs", "....hs"}},
        {bsSpacer, bsRaised, {"......", "......", "......", "......", "......"}},
    };
    TEditionForm f(GetParam().Edition);
    // The expected letters rest on the widget set's own colours, which need not be the same in
    // both editions.
    const TBevelColors bevel = f.WidgetSet().SystemBevelColors();
    const std::map<TColor, char> legend = {
        {f.Rgb(bevel.Shadow), 's'}, {f.Rgb(bevel.Highlight), 'h'}, {TEditionForm::Background, '.'}};
    // Equal colours would fall together as one key of the map, and the letters could no longer
    // tell shadow, highlight and form apart.
    ASSERT_EQ(legend.size(), 3u);
    // One bevel serves all cases, so shape and style are both set anew before each paint.
    auto& b = f.Make<TBevel>(3, 4, 6, 5);
    for (const TCase& k : cases) {
        b.SetShape(k.Shape);
        b.SetStyle(k.Style);
        f.Paint(b);
        EXPECT_EQ(Letters(b, legend), k.Rows) << TBevelShapeNames[k.Shape] << " " << TBevelStyleNames[k.Style];
    }
}

TEST_P(SmallControls, ImagePlainCentredAndStretched)
{
    // A 2 x 2 picture: r b over y k; yellow, at the bottom left, is its transparent colour.
    struct TCase {
        // Centred, the picture starts at column (6 - 2) / 2 = 2 and row (4 - 2) / 2 = 1.
        // Stretched, each of its pixels becomes 3 wide and 2 high; it then fills the image, and
        // centring makes no difference.
        bool Center, Stretch, Transparent;
        std::vector<std::string> Rows;  // of a 6 x 4 image
    } cases[] = {
        {false, false, false, {"rb....", "yk....", "......", "......"}},
        {true, false, false, {"......", "..rb..", "..yk..", "......"}},
        {false, true, false, {"rrrbbb", "rrrbbb", "yyykkk", "yyykkk"}},
        {true, true, false, {"rrrbbb", "rrrbbb", "yyykkk", "yyykkk"}},
        {false, false, true, {"rb....", ".k....", "......", "......"}},
        {false, true, true, {"rrrbbb", "rrrbbb", "...kkk", "...kkk"}},
    };
    TEditionForm f(GetParam().Edition);
    auto& image = f.Make<TImage>(10, 5, 6, 4);
    TBitmap& bmp = image.Picture()->Bitmap();
    bmp.SetSize(2, 2);
    bmp.Canvas().SetPixel(0, 0, clRed);
    bmp.Canvas().SetPixel(1, 0, clBlue);
    bmp.Canvas().SetPixel(0, 1, clYellow);
    bmp.Canvas().SetPixel(1, 1, clBlack);
    // Reports the pixels that were drawn straight on the bitmap's canvas, behind the picture's
    // back.
    image.Picture()->Changed();
    const std::map<TColor, char> legend = {
        {clRed, 'r'}, {clBlue, 'b'}, {clYellow, 'y'}, {clBlack, 'k'}, {TEditionForm::Background, '.'}};
    // All three flags are set in each round, so nothing carries over from the case before.
    for (const TCase& k : cases) {
        image.SetCenter(k.Center);
        image.SetStretch(k.Stretch);
        image.SetTransparent(k.Transparent);
        f.Paint(image);
        EXPECT_EQ(Letters(image, legend), k.Rows) << k.Center << k.Stretch << k.Transparent;
    }
    // An empty picture leaves the form showing.
    image.Picture()->Clear();
    // The bitmap reference from above is not used again once the picture has been cleared.
    f.Paint(image);
    EXPECT_EQ(Letters(image, legend), Filled(6, 4, '.'));
}

// Adds the name prefix for the temporary directory; the tests build their file names with Path.
class PictureFiles : public TempDirTest {
protected:
    PictureFiles() : TempDirTest("orv_picture_") {}
};

TEST_F(PictureFiles, LoadReportsTheSizeAndAFailedLoadKeepsThePicture)
{
    vcl::TBitmap source(5, 3);
    // The last pixel of the last row, so finding it red after the load shows that the file was
    // read to its end and the right way up.
    source.Canvas().SetPixel(4, 2, clRed);
    // Written once by the VCL bitmap and read by both editions, so the CLX round also checks that
    // one edition's file loads in the other.
    source.SaveToFile(Path("five.bmp"));
    for (TEdition edition : {edVcl, edClx}) {
        TEditionForm f(edition);
        auto& image = f.Make<TImage>(0, 0, 8, 8);
        int changes = 0;
        // Counts the notifications: one for the load that works, and no more after the one that
        // fails.
        image.Picture()->OnChange = [&](TObject*) { ++changes; };
        // This form of LoadFromFile hands the size back through its last two arguments.
        int32_t w = 0, h = 0;
        image.Picture()->LoadFromFile(Path("five.bmp"), w, h);
        EXPECT_EQ(w, 5);
        EXPECT_EQ(h, 3);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(image.Picture()->Bitmap().Canvas().Pixel(4, 2), clRed);
        // The bitmap is the image's edition's.
        if (edition == edVcl)
            EXPECT_NE(dynamic_cast<vcl::TBitmap*>(&image.Picture()->Bitmap()), nullptr);
        else
            EXPECT_NE(dynamic_cast<clx::TBitmap*>(&image.Picture()->Bitmap()), nullptr);
        // The throw must leave the picture as it was: the same width, the same red pixel and still
        // a single change counted.
        EXPECT_THROW(image.Picture()->LoadFromFile(Path("missing.bmp")), EInvalidGraphic);
        EXPECT_EQ(image.Picture()->Width(), 5);
        EXPECT_EQ(image.Picture()->Bitmap().Canvas().Pixel(4, 2), clRed);
        EXPECT_EQ(changes, 1);
    }
}

TEST(Picture, AssignCopiesAcrossEditionsAndDataRoundTrips)
{
    // A plain TEST has no fixture to prepare Qt, and a CLX bitmap is made before there is a form.
    EnsureApplication();
    clx::TBitmap source(3, 2);
    // Its three bytes all differ, so a swap of the colour channels on the way would show.
    source.Canvas().SetPixel(0, 0, 0x123456);
    source.Canvas().SetPixel(2, 1, clBlue);
    TPicture from;
    from.Assign(source);
    // The source is a CLX bitmap and the image sits on a VCL form, so SetPicture has to carry the
    // pixels over into a bitmap of the other edition.
    TEditionForm f(edVcl);
    auto& image = f.Make<TImage>(0, 0, 8, 8);
    image.SetPicture(&from);
    TBitmap& copy = image.Picture()->Bitmap();
    EXPECT_NE(dynamic_cast<vcl::TBitmap*>(&copy), nullptr);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Canvas().Pixel(0, 0), 0x123456);
    EXPECT_EQ(copy.Canvas().Pixel(2, 1), clBlue);

    // Width 3, height 2 (little-endian), then blue, green, red of each pixel row by row.
    const std::vector<uint8_t> data = image.Picture()->Data();
    // Eight bytes of size, then 3 * 2 pixels of three bytes each, 26 in all. The pixels that were
    // not drawn are expected to be white.
    std::vector<uint8_t> expected = {3, 0, 0, 0, 2, 0, 0, 0};
    for (TColor c : {0x123456, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFF0000}) {
        // A TColor keeps blue in its high byte, so 0x123456 goes out as 12, 34, 56 and clBlue,
        // 0xFF0000, as FF, 00, 00.
        expected.push_back(static_cast<uint8_t>(c >> 16));
        expected.push_back(static_cast<uint8_t>(c >> 8));
        expected.push_back(static_cast<uint8_t>(c));
    }
    EXPECT_EQ(data, expected);
    TPicture back;
    back.SetData(data);
    EXPECT_EQ(back.Data(), data);
    // The first is shorter than the eight bytes of the size; the second claims 1 x 1 but brings
    // one of the three bytes that pixel needs.
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>{3, 0, 0}, std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 9}})
        EXPECT_THROW(back.SetData(bad), EInvalidGraphic);
    // Data that was refused must leave the earlier picture in place.
    EXPECT_EQ(back.Data(), data);
    back.Assign(TPicture());
    EXPECT_TRUE(back.Empty());
}

// ---------------------------------------------------------------------------------------
// Timers, with the application's clock set by the test.

class Timers : public ::testing::TestWithParam<TSmallEdition> {
protected:
    // Sets how the queue is run, then the clock. The CLX tests go through Qt's event loop, the VCL
    // ones through the application's own with no pump.
    void SetUp() override
    {
        savedPump_ = Application().EventPump();
        if (GetParam().Edition == edClx) {
            // Showing a form of the edition joins the application to Qt's loop.
            form_ = std::make_unique<TEditionForm>(edClx);
            form_->Form().Show();
            ASSERT_NE(Application().EventPump(), nullptr);
        } else {
            Application().SetEventPump(nullptr);
        }
        // The clock reads now_ through this, so time stands still until a test moves it, and
        // TearDown must take the clock out before the fixture is gone.
        savedClock_ = Application().SetClock([this] { return now_; });
    }
    void TearDown() override
    {
        Application().SetClock(savedClock_);
        // The VCL branch of SetUp is the one that removed the pump, so it is put back for that
        // edition alone.
        if (GetParam().Edition == edVcl) Application().SetEventPump(savedPump_);
    }

    // In milliseconds. A timer of 100 started at this time is first due at 1100.
    int64_t now_ = 1000;
    // Filled in the CLX runs and kept for the whole test; it stays null for VCL.
    std::unique_ptr<TEditionForm> form_;

private:
    TEventPump* savedPump_ = nullptr;
    std::function<int64_t()> savedClock_;
};
INSTANTIATE_TEST_SUITE_P(Editions, Timers, ::testing::ValuesIn(SmallEditions()), SmallEditionName);

TEST_P(Timers, FireThroughTheQueueAsTimePasses)
{
    TTimer timer(nullptr);
    timer.SetInterval(100);
    std::vector<int64_t> fired;
    timer.OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &timer);
        fired.push_back(now_);
    };
    // A late timer fires once and is due again an interval after it ran.
    const struct {
        // Each step moves the clock to Now and handles the messages; Fired is the full list of
        // calls up to then, not just the new ones.
        int64_t Now;
        std::vector<int64_t> Fired;
    } steps[] = {
        {1099, {}},
        {1100, {1100}},
        {1199, {1100}},
        {1200, {1100, 1200}},
        {1450, {1100, 1200, 1450}},
        {1549, {1100, 1200, 1450}},
        {1550, {1100, 1200, 1450, 1550}},
    };
    for (const auto& s : steps) {
        now_ = s.Now;
        Application().ProcessMessages();
        // After the call at 1200 the next is due at 1300. The clock jumps to 1450, which gives one
        // call and not two, and the count restarts there: nothing at 1549, the next at 1550.
        EXPECT_EQ(fired, s.Fired) << s.Now;
    }
    // Disabled it stays quiet; enabled again it counts from then.
    fired.clear();
    timer.SetEnabled(false);
    now_ = 5000;
    Application().ProcessMessages();
    EXPECT_TRUE(fired.empty());
    // Counts from 5000, the time of enabling, so 5099 is still too early and 5100 is due. The time
    // spent disabled is not made up for.
    timer.SetEnabled(true);
    now_ = 5099;
    Application().ProcessMessages();
    EXPECT_TRUE(fired.empty());
    now_ = 5100;
    Application().ProcessMessages();
    EXPECT_EQ(fired, std::vector<int64_t>{5100});
    // A new interval starts the count again; 0 stops the timer.
    timer.SetInterval(30);
    now_ = 5130;
    Application().ProcessMessages();
    EXPECT_EQ(fired, (std::vector<int64_t>{5100, 5130}));
    // The timer remains enabled here; the interval of 0 alone keeps it quiet, even with the clock
    // far ahead.
    timer.SetInterval(0);
    now_ = 9000;
    Application().ProcessMessages();
    EXPECT_EQ(fired.size(), 2u);
}

TEST_P(Timers, EndAModalLoopAndMayDestroyThemselves)
{
    auto timer = std::make_unique<TTimer>(nullptr);
    timer->SetInterval(50);
    bool done = false;
    // Destroys the timer while its own handler runs. The flag is set first because reset may take
    // the handler, with its captured references, away with the timer.
    timer->OnTimer = [&](TObject*) {
        done = true;
        timer.reset();
    };
    // The clock does not move by itself, so the timer has to be due before the loop is entered.
    now_ += 50;
    EXPECT_TRUE(Application().ModalLoop([&] { return done; }));
    EXPECT_EQ(timer, nullptr);
    // The destroyed timer must leave nothing in the queue that would later call into it.
    EXPECT_EQ(Application().PendingCount(), 0);
}

TEST_P(Timers, TimersOfADesignerAndOfADisabledOneDoNotFire)
{
    TTimer designed(nullptr);
    designed.SetInterval(10);
    // The timer is enabled and has an interval, so the designing state alone must hold it back.
    designed.SetDesigning(true);
    TTimer disabled(nullptr);
    disabled.SetEnabled(false);
    // Setting an interval on a disabled timer must not start it.
    disabled.SetInterval(10);
    int fired = 0;
    designed.OnTimer = [&](TObject*) { ++fired; };
    disabled.OnTimer = [&](TObject*) { ++fired; };
    // Ten intervals go by, ample time for either timer to fire if it were running.
    now_ += 100;
    Application().ProcessMessages();
    EXPECT_EQ(fired, 0);
}

// The one wait on the real clock: a loop with nothing to do wakes for a due timer (1 ms).
TEST_P(Timers, AWaitingLoopWakesForTheNextTimer)
{
    // Done before the timer is made, so that its due time is counted on the real clock. TearDown
    // puts the saved clock back as usual.
    Application().SetClock(nullptr);
    TTimer timer(nullptr);
    timer.SetInterval(1);
    bool fired = false;
    timer.OnTimer = [&](TObject*) { fired = true; };
    // Nothing is posted, so a loop that waited for messages alone would never return.
    EXPECT_TRUE(Application().ModalLoop([&] { return fired; }));
}

// ---------------------------------------------------------------------------------------

TEST(ExtControlsFormFile, PublishedPropertiesRoundTrip)
{
    for (TEdition edition : {edVcl, edClx}) {
        TEditionForm f(edition);
        // The names are needed to find the components again after reading.
        f.Form().SetName("Form1");
        auto& bevel = f.Make<TBevel>(1, 2, 30, 4);
        bevel.SetName("Bevel1");
        bevel.SetShape(bsTopLine);
        bevel.SetStyle(bsRaised);
        auto& image = f.Make<TImage>(5, 6, 7, 8);
        image.SetName("Image1");
        image.SetCenter(true);
        image.SetStretch(true);
        image.SetTransparent(true);
        image.Picture()->Bitmap().SetSize(2, 1);
        // Three different low bytes, so a mix-up of the channels in the file shows when the pixel
        // is read back.
        image.Picture()->Bitmap().Canvas().SetPixel(1, 0, 0x010203);
        // A timer has no place on the form, so it is made as an owned component, without the
        // bounds the controls get.
        TTimer& timer = MakeOwned<TTimer>(f.Form());
        timer.SetName("Timer1");
        timer.SetEnabled(false);
        timer.SetInterval(250);

        // The values set above must all turn up in the text. For the picture just the start of its
        // block is looked for; the pixel check below covers the contents.
        const std::string text = WriteComponentText(f.Form());
        for (const char* line : {"Shape = bsTopLine",
                                 "Style = bsRaised",
                                 "Center = True",
                                 "Stretch = True",
                                 "Transparent = True",
                                 "Picture.Data = {",
                                 "Enabled = False",
                                 "Interval = 250"})
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
        std::unique_ptr<TComponent> read = ReadInEdition(text, edition);
        auto* bevel2 = dynamic_cast<TBevel*>(read->FindComponent("Bevel1"));
        auto* image2 = dynamic_cast<TImage*>(read->FindComponent("Image1"));
        auto* timer2 = dynamic_cast<TTimer*>(read->FindComponent("Timer1"));
        // The casts give null for a missing name or a wrong class, and the checks below use all
        // three pointers.
        ASSERT_TRUE(bevel2 && image2 && timer2);
        EXPECT_EQ(bevel2->Shape(), bsTopLine);
        EXPECT_EQ(bevel2->Style(), bsRaised);
        // The edition comes from the call that reads the text, and the bevel made must belong to
        // it.
        EXPECT_EQ(bevel2->ClassInfo().Edition(), edition);
        EXPECT_TRUE(image2->Center() && image2->Stretch() && image2->Transparent());
        EXPECT_EQ(image2->Picture()->Width(), 2);
        EXPECT_EQ(image2->Picture()->Bitmap().Canvas().Pixel(1, 0), 0x010203);
        EXPECT_FALSE(timer2->Enabled());
        EXPECT_EQ(timer2->Interval(), 250u);
        // Writing the copy must give the same text again, which also catches differences in
        // properties that are not compared one by one.
        EXPECT_EQ(WriteComponentText(*read), text);
    }
}

}  // namespace
}  // namespace orv::test
