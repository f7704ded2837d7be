// The owner-drawn combo box's open list in both editions: drawn item by item through
// DrawItem on the list's picture (the highlighted one selected), shown below the field in
// the form's composed look, and chosen from by keys and clicks posted as a user's. On a
// live CLX form the list is a Qt popup below the combo, showing the list's picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/clx/qgraphics.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/stdctrls.h"

#include "tests/qt_testutil.h"

namespace {

using namespace orv;

struct TComboEdition {
    const char* Name;
    std::function<std::unique_ptr<orv::TForm>()> MakeForm;
};

void PrintTo(const TComboEdition& edition, std::ostream* os)
{
    *os << edition.Name;
}

std::vector<TComboEdition> ComboEditions()
{
    return {
        {"VCL", [] { return std::make_unique<vcl::TForm>(nullptr); }},
        {"CLX",
         [] {
             EnsureApplication();
             return std::make_unique<clx::TForm>(nullptr);
         }},
    };
}

// A 145 x 21 combo at the form's origin with three items of 16: the open list is 145 x 48,
// at y 21..69 of the form.
struct ComboList : ::testing::TestWithParam<TComboEdition> {
    std::unique_ptr<orv::TForm> form;
    TCustomComboBox* combo = nullptr;
    std::vector<std::string> log;    // the host's events
    std::vector<std::string> drawn;  // the list's items as DrawItem got them

    void SetUp() override
    {
        form = GetParam().MakeForm();
        form->SetBounds(0, 0, 300, 200);
        combo = &MakeOwned<TCustomComboBox>(*form);
        combo->SetParent(form.get());
        combo->SetStyle(csOwnerDrawFixed);
        combo->SetItems({"red", "green", "blue"});
        combo->SetItemIndex(0);
        form->Show();
        combo->SetFocus();
        combo->OnDrawItem = [this](TWinControl* c, int32_t i, TRect r, TOwnerDrawState s) {
            // Drawn with the brush the combo prepared, on whatever canvas it offers.
            c->Canvas().FillRect(r);
            if (s.Contains(odComboBoxEdit)) return;
            drawn.push_back(std::to_string(i) + "@" + std::to_string(r.Top) + (s.Contains(odSelected) ? " sel" : ""));
        };
        combo->OnChange = [this](TObject*) { log.push_back("change " + std::to_string(combo->ItemIndex())); };
        combo->OnClick = [this](TObject*) { log.push_back("click " + std::to_string(combo->ItemIndex())); };
    }
    void TearDown() override { form.reset(); }

    void Key(uint16_t key, TShiftState shift = {})
    {
        TInputEvent e;
        e.Kind = ikKeyDown;
        e.Key = key;
        e.Shift = shift;
        Application().PostInput(*form, e);
        e.Kind = ikKeyUp;
        Application().PostInput(*form, e);
        Application().ProcessMessages();
    }
    void Click(int32_t x, int32_t y)
    {
        Application().PostClick(*form, x, y);
        Application().ProcessMessages();
    }
    TColor Rgb(TColor c) const { return combo->WidgetSet().ColorToRGB(c); }
    // The list's row (0..2) that shows the highlight colour, or -1 when none or more do.
    int HighlightedRow() const
    {
        int found = -1;
        for (int row = 0; row < 3; ++row)
            if (combo->ListPicture()->Canvas().Pixel(140, row * 16 + 8) == Rgb(clHighlight)) {
                if (found >= 0) return -1;
                found = row;
            }
        return found;
    }
};

TEST_P(ComboList, ListIsDrawnItemByItemWithTheHighlightSelected)
{
    EXPECT_EQ(combo->ListPicture(), nullptr);
    combo->SetItemIndex(1);
    drawn.clear();
    Key(VK_DOWN, TShiftState{ssAlt});
    ASSERT_TRUE(combo->DroppedDown());
    ASSERT_NE(combo->ListPicture(), nullptr);
    EXPECT_EQ(combo->ListPicture()->Width(), 145);
    EXPECT_EQ(combo->ListPicture()->Height(), 48);
    EXPECT_EQ(drawn, (std::vector<std::string>{"0@0", "1@16 sel", "2@32"}));
    TCanvas& list = combo->ListPicture()->Canvas();
    struct {
        int32_t Y;
        TColor Expected;
    } rows[] = {{0, clWindow}, {15, clWindow}, {16, clHighlight}, {31, clHighlight}, {32, clWindow}, {47, clWindow}};
    for (auto& r : rows)
        EXPECT_EQ(list.Pixel(3, r.Y), Rgb(r.Expected)) << r.Y;

    // The form's composed look shows the list below the field.
    std::unique_ptr<TBitmap> shot = form->WidgetSet().NewBitmap();
    shot->SetSize(300, 200);
    form->PaintTo(shot->Canvas(), 0, 0, Rect(0, 0, 300, 200));
    EXPECT_EQ(shot->Canvas().Pixel(3, 21 + 20), Rgb(clHighlight));
    EXPECT_EQ(shot->Canvas().Pixel(3, 21 + 40), Rgb(clWindow));
    EXPECT_EQ(shot->Canvas().Pixel(3, 21 + 48), Rgb(form->Color()));  // past the list

    Key(VK_ESCAPE);
    EXPECT_EQ(combo->ListPicture(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_P(ComboList, KeysMoveTheHighlightAndEnterChooses)
{
    struct {
        uint16_t Key;
        TShiftState Shift;
        int Row;  // highlighted afterwards (-1: the list is closed)
    } steps[] = {
        {VK_F4, {}, 0},
        {VK_DOWN, {}, 1},
        {VK_DOWN, {}, 2},
        {VK_DOWN, {}, 2},  // held at the last
        {VK_UP, {}, 1},
        {VK_END, {}, 2},
        {VK_HOME, {}, 0},
        {VK_DOWN, {}, 1},
        {VK_RETURN, {}, -1},  // chooses the highlight
        {VK_DOWN, TShiftState{ssAlt}, 1},
        {VK_DOWN, {}, 2},
        {VK_ESCAPE, {}, -1},  // closes without choosing
    };
    for (auto& s : steps) {
        Key(s.Key, s.Shift);
        EXPECT_EQ(combo->DroppedDown(), s.Row >= 0) << s.Key;
        if (s.Row >= 0) {
            EXPECT_EQ(HighlightedRow(), s.Row) << s.Key;
        }
    }
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "green");
    EXPECT_EQ(log, (std::vector<std::string>{"click 1", "change 1"}));
}

TEST_P(ComboList, ClickOnAnItemChoosesItAndElsewhereCloses)
{
    Click(5, 5);
    ASSERT_TRUE(combo->DroppedDown());
    Click(20, 21 + 2 * 16 + 5);  // on "blue"
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    Click(5, 5);
    Click(250, 150);  // outside: closes, chooses nothing
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    // A click on the field itself is the combo's Click, as before.
    EXPECT_EQ(log, (std::vector<std::string>{"click 0", "click 2", "change 2", "click 2"}));
}

TEST_P(ComboList, ListOfAPlainComboWritesTheItems)
{
    combo->SetStyle(csDropDownList);
    combo->SetItemIndex(2);
    drawn.clear();
    Key(VK_F4);
    EXPECT_TRUE(drawn.empty());  // no owner drawing
    EXPECT_EQ(HighlightedRow(), 2);
    // Text shows in the rows: some pixel of "red" differs from the window colour.
    TCanvas& list = combo->ListPicture()->Canvas();
    bool inked = false;
    for (int32_t y = 0; y < 16 && !inked; ++y)
        for (int32_t x = 2; x < 40 && !inked; ++x)
            inked = list.Pixel(x, y) != Rgb(clWindow);
    EXPECT_TRUE(inked);
}

INSTANTIATE_TEST_SUITE_P(Editions, ComboList, ::testing::ValuesIn(ComboEditions()),
                         [](const auto& info) { return std::string(info.param.Name); });

// The open list on a shown CLX form: a Qt popup window.
using ComboPopup = ComboList;

// The shown popup window, or nullptr.
QWidget* ShownPopup()
{
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::Popup && w->isVisible()) {
            EXPECT_EQ(found, nullptr) << "two popups";
            found = w;
        }
    return found;
}

// Whether the popup's grab has the list picture's size and every one of its pixels.
::testing::AssertionResult ShowsList(QWidget& popup, const TBitmap& list)
{
    const QImage shot = popup.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage want = dynamic_cast<const clx::TBitmap&>(list).Image().convertToFormat(QImage::Format_RGB32);
    if (shot.size() != want.size())
        return ::testing::AssertionFailure()
               << "grab " << shot.width() << "x" << shot.height() << ", list " << want.width() << "x" << want.height();
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (shot.pixel(x, y) != want.pixel(x, y))
                return ::testing::AssertionFailure() << "differs at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

void SendMouse(QWidget& w, QEvent::Type type, QPoint p)
{
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

TEST_P(ComboPopup, PopupBelowTheComboShowsTheListPicture)
{
    EXPECT_EQ(ShownPopup(), nullptr);
    Key(VK_F4);
    ASSERT_TRUE(combo->DroppedDown());
    QWidget* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    // Below the 21-pixel field of the combo at the form's origin.
    EXPECT_EQ(popup->geometry(), QRect(clx::WidgetOf(*form)->mapToGlobal(QPoint(0, 21)), QSize(145, 48)));
    EXPECT_TRUE(ShowsList(*popup, *combo->ListPicture()));
    EXPECT_EQ(HighlightedRow(), 0);

    // Moving the highlight redraws the list, and the popup with it.
    Key(VK_DOWN);
    ASSERT_EQ(HighlightedRow(), 1);
    ASSERT_EQ(ShownPopup(), popup);
    EXPECT_TRUE(ShowsList(*popup, *combo->ListPicture()));
}

TEST_P(ComboPopup, MouseOnThePopupHighlightsAndChoosesAnItem)
{
    Key(VK_F4);
    QWidget* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    SendMouse(*popup, QEvent::MouseMove, QPoint(20, 16 + 5));  // over "green"
    EXPECT_EQ(HighlightedRow(), 1);
    EXPECT_TRUE(ShowsList(*popup, *combo->ListPicture()));
    SendMouse(*popup, QEvent::MouseButtonPress, QPoint(20, 2 * 16 + 5));  // on "blue"
    SendMouse(*popup, QEvent::MouseButtonRelease, QPoint(20, 2 * 16 + 5));
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"click 2", "change 2"}));
    EXPECT_EQ(ShownPopup(), nullptr);
}

TEST_P(ComboPopup, PopupGoesWhenTheListClosesWithoutChoosing)
{
    struct {
        const char* Name;
        std::function<void(QWidget&)> Close;
    } cases[] = {
        {"Escape on the popup",
         [](QWidget& popup) {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&popup, &e);
         }},
        {"Escape to the form", [this](QWidget&) { Key(VK_ESCAPE); }},
        {"press outside the popup",
         [](QWidget& popup) { SendMouse(popup, QEvent::MouseButtonPress, QPoint(200, 100)); }},
        {"F4 again", [this](QWidget&) { Key(VK_F4); }},
    };
    for (auto& c : cases) {
        Key(VK_F4);
        QWidget* popup = ShownPopup();
        ASSERT_NE(popup, nullptr) << c.Name;
        c.Close(*popup);
        EXPECT_FALSE(combo->DroppedDown()) << c.Name;
        EXPECT_EQ(combo->ListPicture(), nullptr) << c.Name;
        EXPECT_EQ(ShownPopup(), nullptr) << c.Name;
    }
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_P(ComboPopup, PopupGoesWithTheComboDestroyedWhileOpen)
{
    Key(VK_F4);
    ASSERT_NE(ShownPopup(), nullptr);
    form->RemoveComponent(*combo).reset();
    combo = nullptr;
    EXPECT_EQ(ShownPopup(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownPopup(), nullptr);
}

TEST_P(ComboPopup, ComboDestroyedByChoosingOnThePopup)
{
    // The popup is handling the press when the combo goes: it must outlive its own event.
    combo->OnChange = [this](TObject*) {
        // The handler goes with the combo: nothing of it is used after the reset.
        std::unique_ptr<TComponent> doomed = form->RemoveComponent(*combo);
        combo = nullptr;
        doomed.reset();
    };
    Key(VK_F4);
    QWidget* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    SendMouse(*popup, QEvent::MouseButtonPress, QPoint(20, 16 + 5));
    EXPECT_EQ(combo, nullptr);
    EXPECT_EQ(ShownPopup(), nullptr);
    QCoreApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Live, ComboPopup, ::testing::Values(ComboEditions()[1]),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
