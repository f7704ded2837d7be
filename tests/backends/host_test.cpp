// The editions' hosts: CLX controls as real Qt widgets (offscreen), their input and the
// application's loops on Qt's event loop; the VCL in-process clipboard and cursor table.
#include "orvikon/backends/clx/host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/clx/clipboard.h"
#include "orvikon/backends/vcl/clipboard.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/backends/vcl/printer.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/screen.h"

#include "tests/qt_testutil.h"

namespace {

using namespace orv;

// A control that appends what reaches it to a shared log, in order of arrival, and paints a
// picture with known pixels. The tests compare the whole log, so an extra or misplaced event fails
// them as surely as a missing one.
class TProbe : public TCustomControl {
public:
    TProbe(TComponent* AOwner, std::vector<std::string>& log) : TCustomControl(AOwner), log_(log)
    {
        OnClick = [this](TObject*) { log_.push_back("OnClick"); };
        OnDblClick = [this](TObject*) { log_.push_back("OnDblClick"); };
        OnMouseDown = [this](TObject*, TMouseButton, TShiftState s, int32_t x, int32_t y) {
            // The suffix tells the second press of a double click from an ordinary one.
            log_.push_back("down " + Pos(x, y) + (s.Contains(ssDouble) ? " double" : ""));
        };
        OnMouseMove = [this](TObject*, TShiftState, int32_t x, int32_t y) { log_.push_back("move " + Pos(x, y)); };
        OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) {
            log_.push_back("up " + Pos(x, y));
        };
    }
    static std::string Pos(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

protected:
    // Logs the raw message without calling the inherited handler. Its entry differs from the
    // "move" entry of OnMouseMove, so the log shows which of the two ways a movement came.
    void WMMouseMove(TWMMouseMove&) override { log_.push_back("WM_MOUSEMOVE"); }
    // At the fixture's 40 x 30 the green covers columns 0 to 19, and the red line climbs from (0,
    // 29) towards (40, 0). It passes x = 5 near y = 25, so (5, 5) is plain green.
    void Paint() override
    {
        TCanvas& c = Canvas();
        c.Brush().SetColor(clGreen);
        c.FillRect(Rect(0, 0, Width() / 2, Height()));
        c.Pen().SetColor(clRed);
        c.MoveTo(0, Height() - 1);
        c.LineTo(Width(), 0);
    }

private:
    std::vector<std::string>& log_;
};

struct TClxForm : ::testing::Test {
    // Declared before the form because members are destroyed in reverse order: the probe keeps a
    // reference to this log, which must outlive it.
    std::vector<std::string> log;
    std::unique_ptr<TForm> form;
    // Owned by the form, so it dangles once the form is reset.
    TProbe* probe = nullptr;
    void SetUp() override
    {
        // Qt widgets need an application object, so this comes before the form is made.
        EnsureApplication();
        form = std::make_unique<clx::TForm>(nullptr);
        form->SetBounds(0, 0, 120, 90);
        // The probe has no edition of its own: it takes the form's.
        probe = &MakeOwned<TProbe>(*form, log);
        probe->SetParent(form.get());
        probe->SetBounds(10, 20, 40, 30);
        form->Show();
    }
    // Button is the one that changed and held is the state after the event: a release of the left
    // button passes LeftButton and NoButton, a drag NoButton and LeftButton. sendEvent delivers
    // before it returns, so the log is complete at once and the event can live on the stack.
    void Send(QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* w = clx::WidgetOf(*probe);
        QMouseEvent e(type, QPointF(local), w->mapToGlobal(QPointF(local)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
};

TEST_F(TClxForm, GrabOfTheWidgetIsThePicture)
{
    QWidget* w = clx::WidgetOf(*probe);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), clx::WidgetOf(*form));
    EXPECT_EQ(w->geometry(), QRect(10, 20, 40, 30));
    // The grab makes the widget paint itself. Converting to RGB32 and masking the top byte below
    // leaves only colour to compare.
    QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The reference cast throws if the picture belongs to another edition, so this also checks
    // that the probe took the form's.
    auto& pic = dynamic_cast<clx::TBitmap&>(probe->Picture());
    // Must stop the test on a mismatch: the loops index both images by the grab's size.
    ASSERT_EQ(shot.size(), pic.Image().size());
    int differ = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != (pic.Image().pixel(x, y) & 0xFFFFFF)) ++differ;
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0x008000u);
    // Direct drawing outside a paint cycle reaches the widget with its next paint.
    probe->Canvas().Brush().SetColor(clBlue);
    probe->Canvas().FillRect(Rect(30, 2, 34, 6));
    shot = w->grab().toImage();
    // QImage pixels are 0xRRGGBB, so clBlue, 0xFF0000 as a TColor, reads as 0x0000FF here.
    EXPECT_EQ(shot.pixel(31, 3) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(TClxForm, QtInputReachesTheFrameworkInOrder)
{
    Send(QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton);
    // Qt keeps sending to the pressed widget: positions outside arrive as they are.
    Send(QEvent::MouseMove, {-7, 50}, Qt::NoButton, Qt::LeftButton);
    // The release is back inside the control, and OnClick is logged before the "up" entry.
    Send(QEvent::MouseButtonRelease, {5, 6}, Qt::LeftButton, Qt::NoButton);
    // Qt sends the double click in place of the second press. It yields OnDblClick and then a
    // "down" marked double, and the release after it brings no further OnClick.
    Send(QEvent::MouseButtonDblClick, {5, 6}, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, {5, 6}, Qt::LeftButton, Qt::NoButton);
    // No raw mouse-move message in this edition.
    EXPECT_EQ(log,
              (std::vector<std::string>{
                  "down 5,6", "move -7,50", "OnClick", "up 5,6", "OnDblClick", "down 5,6 double", "up 5,6"}));
}

TEST_F(TClxForm, QtKeysReachTheFocusedControl)
{
    // The key events below go to the form's widget, not the probe's, so it is the focus that
    // brings them here.
    probe->SetFocus();
    std::string keys;
    probe->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState s) {
        keys += "down " + std::to_string(k) + (s.Contains(ssShift) ? "S " : " ");
    };
    probe->OnKeyPress = [&](TObject*, char& k) { keys += std::string("press ") + k + " "; };
    probe->OnKeyUp = [&](TObject*, uint16_t& k, TShiftState) { keys += "up " + std::to_string(k); };
    QWidget* top = clx::WidgetOf(*form);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::ShiftModifier, QString::fromUtf8("\u00c9"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_E, Qt::ShiftModifier);
    QCoreApplication::sendEvent(top, &press);
    QCoreApplication::sendEvent(top, &release);
    // Qt::Key_E is 0x45, or 69. The key-down comes before the character, which is the event's text
    // U+00C9 as the single byte 0xC9. The release carries no text and gives only "up".
    EXPECT_EQ(keys, "down 69S press \xC9 up 69");  // the character in Windows-1252
}

TEST_F(TClxForm, ModalLoopRunsOnQtsLoop)
{
    TForm& dialog = MakeOwned<clx::TForm>(*form);
    // Posted before ShowModal, which does not return until a modal result is set: the call runs
    // inside the modal loop and ends it. Placed after ShowModal it would never be reached.
    Application().Post([&] { dialog.SetModalResult(mrOk); });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_NE(Application().EventPump(), nullptr);
}

TEST_F(TClxForm, DestroyingTheFormTakesTheWidgets)
{
    // QPointer turns null when its widget is deleted. Both are taken before the reset, since the
    // probe cannot be used afterwards.
    QPointer<QWidget> top = clx::WidgetOf(*form);
    QPointer<QWidget> child = clx::WidgetOf(*probe);
    form.reset();
    EXPECT_TRUE(top.isNull());
    EXPECT_TRUE(child.isNull());
}

TEST(ClxClipboard, TextAndBitmapThroughQt)
{
    EnsureApplication();
    clx::TQtClipboard& board = clx::QtClipboard();
    board.SetAsText("caf\xE9 \x80");  // cp1252: e acute, euro sign
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\u00e9 \u20ac"));
    EXPECT_EQ(board.AsText(), "caf\xE9 \x80");
    clx::TBitmap bmp(3, 2);
    bmp.Canvas().SetPixel(2, 1, clRed);
    board.Assign(bmp);
    EXPECT_TRUE(board.HasFormat(CF_BITMAP));
    // Starts without a size of its own and takes the 3 x 2 of the clipboard's picture.
    clx::TBitmap back;
    ASSERT_TRUE(board.GetBitmap(back));
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Canvas().Pixel(2, 1), clRed);
    EXPECT_FALSE(board.HasFormat(CF_ENHMETAFILE));
}

TEST(VclClipboard, OpenCloseKeepsFormatsTogether)
{
    vcl::TMemoryClipboard board;
    board.SetAsText("a");
    board.SetMetafile({1, 2, 3});
    EXPECT_FALSE(board.HasFormat(CF_TEXT));  // each change alone replaces the content
    // Between Open and Close the changes add up: the text survives the bitmap assigned after it,
    // while the metafile from before is dropped.
    board.Open();
    board.SetAsText("b");
    vcl::TBitmap bmp(2, 2);
    bmp.Canvas().SetPixel(1, 0, clLime);
    board.Assign(bmp);
    board.Close();
    EXPECT_FALSE(board.HasFormat(CF_ENHMETAFILE));
    EXPECT_EQ(board.AsText(), "b");
    vcl::TBitmap back;
    ASSERT_TRUE(board.GetBitmap(back));
    EXPECT_EQ(back.Canvas().Pixel(1, 0), clLime);
    board.Clear();
    EXPECT_FALSE(board.GetBitmap(back));
}

TEST(VclHost, CursorTableImagesDrawWithTheirHotSpot)
{
    // As the checks below show, X is black, o white, ~ inverts what lies beneath and a dot lets it
    // through. The last two arguments are the hot spot, here the X of the second row.
    TCursorImage img = MakeCursorImage({"Xo~", ".X."}, 1, 1);
    Screen().SetCursors(5, img);
    ASSERT_NE(Screen().Cursors(5), nullptr);
    EXPECT_EQ(Screen().Cursors(crCross), nullptr);
    vcl::TBitmap bmp(10, 10);
    // Lies under the ~ of the first row: black turns white there, which drawing on the white
    // background could not tell from leaving the pixel alone.
    bmp.Canvas().SetPixel(7, 4, clBlack);
    EXPECT_TRUE(vcl::DrawCursor(bmp.Canvas(), 6, 5, 5));
    // Hot spot (1, 1) lands on (6, 5): the image's origin is (5, 4).
    EXPECT_EQ(bmp.Canvas().Pixel(5, 4), clBlack);
    EXPECT_EQ(bmp.Canvas().Pixel(6, 4), clWhite);
    EXPECT_EQ(bmp.Canvas().Pixel(7, 4), clWhite);  // inverted black
    EXPECT_EQ(bmp.Canvas().Pixel(5, 5), clWhite);  // screen shows through
    EXPECT_EQ(bmp.Canvas().Pixel(6, 5), clBlack);
    // With no image to draw for this cursor, the call reports false.
    EXPECT_FALSE(vcl::DrawCursor(bmp.Canvas(), 0, 0, crHourGlass));
}

}  // namespace

namespace {

using namespace orv;

TEST(VclPrinter, DocumentPagesAndCaps)
{
    // Sizes are in tenths of a millimetre. The height follows like the width: 297 mm / 25.4 * 100
    // = 1169.3, so 1169 pixels.
    vcl::TRasterPrinter printer(2100, 2970, 100);  // A4 at 100 dpi
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 100);
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALWIDTH), 827);  // 210 mm / 25.4 * 100 = 826.8
    EXPECT_EQ(printer.PageHeight(), 1169);
    EXPECT_THROW(printer.EndDoc(), EPrinter);
    printer.BeginDoc();
    // A job that pumps messages may try to start another: refused.
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    TCanvas& first = printer.Canvas();
    first.SetPixel(1, 1, clRed);
    EXPECT_TRUE(printer.IsPrinterCanvas(first));
    printer.NewPage();
    EXPECT_EQ(printer.PageNumber(), 2);
    printer.EndDoc();
    ASSERT_EQ(printer.Pages().size(), 2u);
    EXPECT_EQ(printer.Pages()[0]->Canvas().Pixel(1, 1), clRed);
    // The reference is still usable because the printer keeps finished pages, but after EndDoc
    // none of them counts as its current canvas.
    EXPECT_FALSE(printer.IsPrinterCanvas(first));
    vcl::TBitmap other(2, 2);
    // The free function asks the process's current printer, and the local one was never installed
    // as that.
    EXPECT_FALSE(IsPrinterCanvas(other.Canvas()));  // the process's printer, nothing printing
}

TEST(VclPrinter, PageCanvasesAreOfThePrinterKind)
{
    vcl::TRasterPrinter printer(1000, 1000, 100);
    // Outside a document the canvas is a page that nothing prints, still the printer's.
    EXPECT_EQ(printer.Canvas().DeviceKind(), dkPrinter);
    printer.BeginDoc();
    TCanvas& first = printer.Canvas();
    EXPECT_EQ(first.DeviceKind(), dkPrinter);
    printer.NewPage();
    // Each page has its own canvas, so a reference taken before NewPage goes on pointing at the
    // earlier page.
    EXPECT_NE(&printer.Canvas(), &first);
    EXPECT_EQ(printer.Canvas().DeviceKind(), dkPrinter);
    printer.EndDoc();
    // A finished page is still a printed page, though no longer the printer's current one.
    EXPECT_EQ(printer.Pages()[0]->Canvas().DeviceKind(), dkPrinter);
    EXPECT_FALSE(printer.IsPrinterCanvas(printer.Pages()[0]->Canvas()));
    vcl::TBitmap other(2, 2);
    EXPECT_EQ(other.Canvas().DeviceKind(), dkBitmap);
}

TEST(VclPrinter, ReplacedAndMissingPrinter)
{
    vcl::TRasterPrinter mine(100, 100, 254);
    // SetPrinter hands back the printer it replaces. Passing null later removes the replacement,
    // and the default, which is the same old printer, is current again.
    TPrinter* old = SetPrinter(&mine);
    EXPECT_EQ(&Printer(), &mine);
    SetPrinter(nullptr);
    EXPECT_EQ(&Printer(), old);
    SetDefaultPrinter(nullptr);
    EXPECT_THROW(Printer(), EPrinter);
    vcl::TBitmap other(2, 2);
    // With no printer at all this answers false, where Printer() throws.
    EXPECT_FALSE(IsPrinterCanvas(other.Canvas()));
    // The default is shared by the whole process, so it is put back for the tests that follow.
    SetDefaultPrinter(old);
}

TEST(VclHost, CursorResourcesHaveTheirHotSpots)
{
    struct {
        const char* name;
        int32_t x, y;
    } rows[] = {{"CURHAND", 12, 3}, {"CURZOOMW", 7, 9}, {"CURZOOMD", 15, 15}, {"CURZOOMP", 7, 8}};
    for (auto& r : rows) {
        TCursorImage img;
        ASSERT_TRUE(vcl::LoadCursorResource(r.name, img)) << r.name;
        EXPECT_EQ(img.HotX, r.x);
        EXPECT_EQ(img.HotY, r.y);
    }
    TCursorImage img;
    // An unknown name is reported by the return value, not by an exception.
    EXPECT_FALSE(vcl::LoadCursorResource("CURNONE", img));
    // The zoom window's cross is centred on its hot spot.
    ASSERT_TRUE(vcl::LoadCursorResource("CURZOOMW", img));
    // The first two points share the hot spot's column and the third its row, so the arms reach
    // the image's top and left edges. (3, 3) lies on neither arm and is transparent.
    EXPECT_EQ(img.PixelAt(7, 9), clBlack);
    EXPECT_EQ(img.PixelAt(7, 0), clBlack);
    EXPECT_EQ(img.PixelAt(0, 9), clBlack);
    EXPECT_EQ(img.PixelAt(3, 3), clNone);
}

}  // namespace
