// The message queue, modal loops, deferred destruction, message boxes and the clipboard
// the controls use.
#include "orvikon/framework/application.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/dialogs.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/screen.h"

namespace {

using namespace orv;

// The tests share one application object, so each starts from what the last one left. TearDown
// first runs whatever is still queued and then restarts the application, because one test here
// ends with it terminated and the modal loops of later tests need it running.
struct TQueue : ::testing::Test {
    void TearDown() override
    {
        Application().ProcessMessages();
        Application().Restart();
    }
};

TEST_F(TQueue, ProcessMessagesIsReentrant)
{
    std::vector<std::string> order;
    // The outer call takes a, which posts c behind the waiting b. The nested call then runs b and
    // c before a gets to its last line, so the outer call finds an empty queue when a returns.
    Application().Post([&] {
        order.push_back("a");
        Application().Post([&] { order.push_back("c"); });
        Application().ProcessMessages();  // runs b and c inside a
        order.push_back("a end");
    });
    Application().Post([&] { order.push_back("b"); });
    Application().ProcessMessages();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a end"}));
    EXPECT_EQ(Application().PendingCount(), 0);
}

TEST_F(TQueue, MessagesOfADestroyedTargetAreDropped)
{
    TComponent owner(nullptr);
    auto* target = &MakeOwned<TComponent>(owner);
    int ran = 0;
    // The second argument ties the message to a component. The lambda never touches that
    // component, so the counter shows purely whether the message was run.
    Application().Post([&] { ++ran; }, target);
    Application().Post([&] { ++ran; });
    // RemoveComponent hands ownership to the caller, and the reset destroys the target while its
    // message is still queued. The untargeted message must survive this, which makes the expected
    // count 1 and not 0 or 2.
    std::unique_ptr<TComponent> gone = owner.RemoveComponent(*target);
    gone.reset();
    Application().ProcessMessages();
    EXPECT_EQ(ran, 1);
}

TEST_F(TQueue, ModalLoopEndsByAPostedMessage)
{
    TForm owner(nullptr);
    TForm& dlg = MakeOwned<TForm>(owner);
    // Posted before ShowModal because that call does not return until the loop ends; the message
    // runs inside the loop and sets the result that ends it.
    Application().Post([&] { dlg.SetModalResult(mrYes); });
    EXPECT_EQ(dlg.ShowModal(), mrYes);
    EXPECT_FALSE(dlg.Modal());
}

TEST_F(TQueue, ModalLoopEndsWhenItsFormIsDestroyed)
{
    TForm owner(nullptr);
    TForm& dlg = MakeOwned<TForm>(owner);
    // The form is released from inside its own ShowModal, so the loop has to finish without a
    // result from the form and answers mrCancel. After that dlg refers to a destroyed object, and
    // the last check therefore asks the owner.
    dlg.OnShow = [&](TObject*) { dlg.Release(); };
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST_F(TQueue, ModalLoopEndsWhenTheApplicationTerminates)
{
    TForm owner(nullptr);
    TForm& dlg = MakeOwned<TForm>(owner);
    // Terminate runs as a message of the modal loop. It ends that loop with mrCancel, and the flag
    // stays set afterwards, so HandleMessage also answers false.
    Application().Post([] { Application().Terminate(); });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    EXPECT_TRUE(Application().Terminated());
    EXPECT_FALSE(Application().HandleMessage());
}

TEST_F(TQueue, WaitIsWokenByAnotherThread)
{
    // A plain bool is enough here: the poster thread just queues the message, and the write to
    // done happens in the loop's own thread, where the condition is read.
    bool done = false;
    std::thread poster([&] { Application().Post([&] { done = true; }); });
    EXPECT_TRUE(Application().ModalLoop([&] { return done; }));
    // The thread must be joined before its object goes out of scope, or the program is terminated.
    poster.join();
}

TEST_F(TQueue, CloseGivesCancelToAModalForm)
{
    TForm owner(nullptr);
    TForm& dlg = MakeOwned<TForm>(owner);
    bool asked = false;
    dlg.OnCloseQuery = [&](TObject*, bool& can) {
        // The answer is taken before the flag changes: the first query gets false and keeps the
        // form open, the second gets true and lets Close end the loop with mrCancel.
        can = asked;
        asked = true;
    };
    Application().Post([&] { dlg.Close(); });  // refused
    Application().Post([&] { dlg.Close(); });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
}

TEST_F(TQueue, InjectedInputDrivesControls)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 50, 50);
    auto& c = MakeOwned<TCustomControl>(form);
    c.SetParent(&form);
    c.SetBounds(0, 0, 20, 20);
    form.Show();
    // Typed text goes to the focused control, while the click finds its control by position: (5,
    // 5) lies inside the 20 x 20 control at the form's origin.
    c.SetFocus();
    std::string typed;
    int clicks = 0;
    c.OnClick = [&](TObject*) { ++clicks; };
    c.OnKeyPress = [&](TObject*, char& k) { typed += k; };
    Application().PostClick(form, 5, 5);
    Application().PostText(form, "Hi!");
    // Posting input only queues it; no handler may run before ProcessMessages.
    EXPECT_EQ(clicks, 0);
    Application().ProcessMessages();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(typed, "Hi!");
}

// Typed text arrives with the keys a keyboard sends: punctuation on its own keys, never as
// the navigation keys that share its character code ('.' is 46, VK_DELETE).
TEST_F(TQueue, TypedTextSendsTheKeysOfAKeyboard)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 50, 50);
    auto& c = MakeOwned<TCustomControl>(form);
    c.SetParent(&form);
    form.Show();
    c.SetFocus();
    std::vector<std::pair<uint16_t, bool>> downs;
    c.OnKeyDown = [&](TObject*, uint16_t& k, TShiftState s) { downs.push_back({k, s.Contains(ssShift)}); };
    // Eight characters give seven key downs. Letters arrive as their capital's key, with shift
    // only for 'B'; '$' is shift and '4'; the last character, \xE9, produces no key down.
    Application().PostText(form, "a.B$ -\r\xE9");
    Application().ProcessMessages();
    EXPECT_EQ(downs,
              (std::vector<std::pair<uint16_t, bool>>{{'A', false},
                                                      {0xBE, false},
                                                      {'B', true},
                                                      {'4', true},
                                                      {VK_SPACE, false},
                                                      {0xBD, false},
                                                      {VK_RETURN, false}}));
}

TEST(Dialogs, ReplacedHandlerSeesEveryBox)
{
    std::vector<TMessageBoxRequest> seen;
    TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageBoxRequest& r) {
        seen.push_back(r);
        // Two boxes offer No and get it. The other two get an answer they did not offer, which
        // must be replaced by one of their own buttons.
        return r.Buttons.Contains(mbNo) ? mrNo : mrRetry;  // retry is never offered here
    });
    ShowMessage("hello");
    EXPECT_EQ(MessageDlg("sure?", mtConfirmation, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(MessageDlg("ok?", mtWarning, mbOKCancel), mrOk);  // not offered: the first button
    EXPECT_EQ(Application().MessageBox("box", "Title", MB_YESNO | MB_ICONQUESTION), IDNO);
    // The handler holds a reference to seen, so the old one goes back before seen is destroyed,
    // and before the ASSERT, which would leave the test early.
    SetMessageBoxHandler(old);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].Text, "hello");
    EXPECT_EQ(seen[1].Caption, "Confirm");
    EXPECT_EQ(seen[3].Caption, "Title");
    EXPECT_EQ(seen[3].Type, mtConfirmation);
}

TEST(Dialogs, DefaultRecordsAndAnswersOk)
{
    // The log outlives a single call, so it is emptied first to make the final comparison exact.
    ClearMessageLog();
    EXPECT_EQ(MessageDlg("saved", mtInformation, mbOKCancel), mrOk);
    EXPECT_EQ(MessageDlg("no ok here", mtError, {mbYes, mbNo}), mrYes);
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"saved", "no ok here"}));
}

TEST(Dialogs, ColorDialogThroughItsHandler)
{
    TColorDialog dlg(nullptr);
    dlg.SetColor(clRed);
    EXPECT_FALSE(dlg.Execute());
    // The handler receives the dialog's current colour by reference. Red goes in, blue comes out,
    // and returning true makes Execute keep the change; with no handler set, Execute above
    // answered false.
    TColorDialogHandler old = SetColorDialogHandler([](TColor& c) {
        c = c == clRed ? clBlue : clRed;
        return true;
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.Color(), clBlue);
    SetColorDialogHandler(old);
}

TEST(Dialogs, OpenDialogThroughItsHandler)
{
    TOpenDialog dlg(nullptr);
    // The filter is read as pairs of description and pattern. The fifth piece has no pattern to go
    // with it and is dropped, leaving two pairs.
    dlg.SetFilter("Bitmap Files|*.bmp|All|*.*|dangling");
    dlg.SetFileName("*.bmp");
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.FilterParts(),
              (std::vector<std::pair<std::string, std::string>>{{"Bitmap Files", "*.bmp"}, {"All", "*.*"}}));
    TOpenDialogHandler old = SetOpenDialogHandler([](const TOpenDialog& d, std::string& name) {
        name = "/tmp/" + d.FilterParts()[0].first + ".bmp";
        return true;
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), "/tmp/Bitmap Files.bmp");
    SetOpenDialogHandler(old);
}

// A host's clipboard that logs what the controls put there.
class TRecordingClipboard : public TClipboard {
public:
    void Open() override {}
    void Close() override {}
    void Clear() override { log.push_back("clear"); }
    bool HasFormat(TClipboardFormat f) const override { return f == CF_TEXT; }
    // A fixed answer, different from anything the test writes, shows that a read reached this
    // object.
    std::string AsText() const override { return "from host"; }
    void SetAsText(const std::string& t) override { log.push_back("text " + t); }
    void Assign(const TBitmap& b) override { log.push_back("bitmap " + std::to_string(b.Width())); }
    bool GetBitmap(TBitmap&) const override { return false; }
    void SetMetafile(const std::vector<uint8_t>& m) override { log.push_back("emf " + std::to_string(m.size())); }
    std::vector<uint8_t> Metafile() const override { return {}; }
    // One entry for each write, in the order of the calls; reads leave no trace.
    std::vector<std::string> log;
};

TEST(Clipboard, ReplacedClipboardIsTheOneUsed)
{
    Clipboard().SetAsText("default");
    TRecordingClipboard mine;
    TClipboard* old = SetClipboard(&mine);
    Clipboard().SetAsText("x");
    Clipboard().Assign(vcl::TBitmap(7, 1));
    EXPECT_EQ(Clipboard().AsText(), "from host");
    // Null brings the default clipboard back, still holding the text set before the swap. It must
    // happen before mine goes out of scope, since SetClipboard was given just its address.
    SetClipboard(nullptr);
    EXPECT_EQ(old, &Clipboard());
    EXPECT_EQ(Clipboard().AsText(), "default");
    EXPECT_EQ(mine.log, (std::vector<std::string>{"text x", "bitmap 7"}));
}

TEST(Screen, ResolutionAndCursor)
{
    EXPECT_EQ(Screen().PixelsPerInch(), 96);
    // A resolution of zero is ignored and the former value stays.
    Screen().SetPixelsPerInch(0);
    EXPECT_EQ(Screen().PixelsPerInch(), 96);
    TForm form(nullptr);
    TCustomControl c(nullptr);
    c.SetParent(&form);
    // The control has no cursor of its own and takes its parent's. A cursor set on the screen
    // overrides both until crDefault lifts it.
    form.SetCursor(crCross);
    EXPECT_EQ(Screen().CursorOf(c), crCross);
    Screen().SetCursor(crHourGlass);
    EXPECT_EQ(Screen().CursorOf(c), crHourGlass);
    Screen().SetCursor(crDefault);
    EXPECT_GE(Screen().FormCount(), 1);
}

}  // namespace

#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"

namespace {

using namespace orv;

TEST(Forms, FormFileNestsControlsOnTheForm)
{
    // The text names the control's class, and the reader needs that class registered to create the
    // control again.
    RegisterClass(TCustomControl::StaticClassInfo());
    TForm form(nullptr);
    form.SetName("Form1");
    form.SetCaption("Main");
    form.SetBounds(0, 0, 200, 100);
    TCustomControl& c = MakeOwned<TCustomControl>(form);
    c.SetName("Box");
    c.SetParent(&form);
    c.SetBounds(5, 6, 30, 40);
    std::string text = WriteComponentText(form);
    EXPECT_NE(text.find("Caption = 'Main'"), std::string::npos) << text;
    TForm back(nullptr);
    ReadComponentTextInto(back, text);
    ASSERT_EQ(back.ControlCount(), 1);
    // Rect takes edges, not sizes: 5 + 30 = 35 and 6 + 40 = 46.
    EXPECT_EQ(back.Controls(0)->BoundsRect(), Rect(5, 6, 35, 46));
    EXPECT_EQ(back.Caption(), "Main");
}

}  // namespace
