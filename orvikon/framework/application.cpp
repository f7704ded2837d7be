/*
 * Runs the message loop of the process: posted callbacks enter a queue guarded by mutex_, and the
 * loops take them out in order, then run due timers, paint waiting forms and finally sleep.
 * HandleMessage is one turn of that cycle, which Run and ModalLoop repeat, while ProcessMessages
 * drains pending work without sleeping. Callbacks run with the mutex released, so they may post,
 * process messages or open a modal loop themselves. Messages and timers bound to a component are
 * dropped through free notifications when it is destroyed.
 */
#include "orvikon/framework/application.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "orvikon/framework/dialogs.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/guards.h"
#include "orvikon/framework/screen.h"

namespace orv {

namespace {

// Null until the first Application() call and again after ApplicationShutdown.
std::unique_ptr<TApplication> application;

// Watches one component for its destruction.
class TDestroyWatch : public TComponent {
public:
    explicit TDestroyWatch(TComponent* Subject) : TComponent(nullptr), subject_(Subject)
    {
        // A null subject is allowed: nothing is registered and Destroyed() stays false.
        if (subject_ != nullptr) subject_->FreeNotification(this);
    }
    ~TDestroyWatch() override
    {
        // The watch lives on ModalLoop's stack, so a subject that outlives it must forget it, or
        // it would later notify a dead object.
        if (subject_ != nullptr) subject_->RemoveFreeNotification(this);
    }
    bool Destroyed() const { return destroyed_; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        if (Operation == opRemove && AComponent == subject_) {
            // Cleared so that the destructor does not touch the destroyed subject.
            subject_ = nullptr;
            destroyed_ = true;
        }
    }

private:
    TComponent* subject_;
    bool destroyed_ = false;
};

}  // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() = default;

void TApplication::Post(std::function<void()> Callback, TComponent* Target)
{
    // An empty Run marks a dropped message in the queue, so an empty callback is never queued.
    if (!Callback) return;
    if (Target != nullptr) Target->FreeNotification(this);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(Callback), Target});
    }
    // Notified after the lock is released, so that a woken waiter can take the mutex at once. A
    // loop waiting in the pump does not see wake_ and needs its own call.
    wake_.notify_all();
    if (pump_ != nullptr) pump_->Wake();
}

void TApplication::PostInput(TWinControl& Root, const TInputEvent& Event)
{
    TWinControl* root = &Root;
    // The event is copied and the root is also the target, so the raw pointer is not used once the
    // root is destroyed.
    Post([root, Event] { DispatchInput(*root, Event); }, root);
}

void TApplication::PostClick(TWinControl& Root, int32_t X, int32_t Y, TMouseButton Button)
{
    TInputEvent e;
    e.Kind = ikMouseDown;
    e.Button = Button;
    e.X = X;
    e.Y = Y;
    // Down and up are separate messages: if handling the first destroys Root, the second is
    // dropped.
    PostInput(Root, e);
    e.Kind = ikMouseUp;
    PostInput(Root, e);
}

namespace {

// The key a US keyboard sends for a typed character, and whether Shift is held for it; 0
// for characters no key sends (the key press alone carries them).
std::pair<uint16_t, bool> KeyOfCharacter(unsigned char c)
{
    constexpr uint16_t kOemSemicolon = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE,
                       kOemSlash = 0xBF, kOemTilde = 0xC0, kOemOpen = 0xDB, kOemBackslash = 0xDC, kOemClose = 0xDD,
                       kOemQuote = 0xDE;
    // A letter's key code is its uppercase character, so 'a' and 'A' both give 0x41 and differ
    // only in Shift.
    if (c >= 'a' && c <= 'z') return {static_cast<uint16_t>(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z') return {c, true};
    if (c >= '0' && c <= '9') return {c, false};
    constexpr std::string_view shiftedDigits = ")!@#$%^&*(";
    // The position in the string is the digit on the same key: '$' is at index 4 and gives key '4'
    // with Shift.
    if (const size_t d = shiftedDigits.find(static_cast<char>(c)); d != std::string_view::npos)
        return {static_cast<uint16_t>('0' + d), true};
    switch (c) {
    case ' ':
        return {VK_SPACE, false};
    case '\r':
        return {VK_RETURN, false};
    case '\t':
        return {VK_TAB, false};
    case '\b':
        return {VK_BACK, false};
    case 27:
        return {VK_ESCAPE, false};
    case ';':
        return {kOemSemicolon, false};
    case ':':
        return {kOemSemicolon, true};
    case '=':
        return {kOemPlus, false};
    case '+':
        return {kOemPlus, true};
    case ',':
        return {kOemComma, false};
    case '<':
        return {kOemComma, true};
    case '-':
        return {kOemMinus, false};
    case '_':
        return {kOemMinus, true};
    case '.':
        return {kOemPeriod, false};
    case '>':
        return {kOemPeriod, true};
    case '/':
        return {kOemSlash, false};
    case '?':
        return {kOemSlash, true};
    case '`':
        return {kOemTilde, false};
    case '~':
        return {kOemTilde, true};
    case '[':
        return {kOemOpen, false};
    case '{':
        return {kOemOpen, true};
    case '\\':
        return {kOemBackslash, false};
    case '|':
        return {kOemBackslash, true};
    case ']':
        return {kOemClose, false};
    case '}':
        return {kOemClose, true};
    case '\'':
        return {kOemQuote, false};
    case '"':
        return {kOemQuote, true};
    default:
        return {0, false};
    }
}

}  // namespace

void TApplication::PostText(TWinControl& Root, const std::string& Text)
{
    for (char ch : Text) {
        // The cast keeps bytes above 127 from turning negative; they match no case and yield key
        // 0. Text is taken byte by byte, so a multi-byte character becomes several key presses.
        const auto [key, shift] = KeyOfCharacter(static_cast<unsigned char>(ch));
        TInputEvent e;
        e.Key = key;
        if (shift) e.Shift = TShiftState{ssShift};
        // A character no key sends arrives as its key press alone.
        if (key != 0) {
            e.Kind = ikKeyDown;
            PostInput(Root, e);
        }
        e.Kind = ikKeyPress;
        e.Char = ch;
        PostInput(Root, e);
        if (key != 0) {
            e.Kind = ikKeyUp;
            PostInput(Root, e);
        }
    }
}

void TApplication::ReleaseComponent(TComponent& AComponent)
{
    TComponent* c = &AComponent;
    // The component is also the target, so releasing it twice is harmless: destroying it in the
    // first message drops the second. Without an owner the message does nothing.
    Post(
        [c] {
            if (TComponent* owner = c->Owner()) {
                std::unique_ptr<TComponent> doomed = owner->RemoveComponent(*c);
            }
        },
        c);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The timers are only used on the main thread, so they are erased without the mutex.
    std::erase_if(timers_, [AComponent](const TTimerEntry& t) { return t.Target == AComponent; });
    std::lock_guard lock(mutex_);
    for (TMessage& m : queue_)
        if (m.Target == AComponent) {
            // The entry is emptied in place and stays in the queue; TakeMessage discards it later
            // and PendingCount skips it.
            m.Target = nullptr;
            m.Run = nullptr;
        }
}

// Moves the first live message out and discards emptied ones before it: with a dropped entry
// followed by A, both leave the queue and A is returned. The lock ends with this call, so the
// handler can post without deadlock.
bool TApplication::TakeMessage(TMessage& Message)
{
    std::lock_guard lock(mutex_);
    while (!queue_.empty()) {
        Message = std::move(queue_.front());
        queue_.pop_front();
        if (Message.Run) return true;
    }
    return false;
}

void TApplication::Dispatch(TMessage& Message)
{
    // Raises depth_ for the length of the handler, which is what Depth() reports.
    TUpdateLock nested(depth_);
    Message.Run();
}

void TApplication::PaintPending()
{
    TScreen* s = ScreenInstance();
    if (s == nullptr) return;
    for (int i = 0; i < s->FormCount(); ++i) {
        TForm* f = s->Forms(i);
        // Widgets of an edition paint in their own events.
        if (f->Peer() == nullptr) f->Update();
    }
}

int64_t TApplication::TickCount() const
{
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::function<int64_t()> TApplication::SetClock(std::function<int64_t()> Clock)
{
    // After the swap the parameter holds the previous clock. Due times of running timers are not
    // converted: one due at 5000 waits until the new clock reads 5000.
    std::swap(clock_, Clock);
    return Clock;
}

uint32_t TApplication::SetTimer(uint32_t Interval, std::function<void()> Callback, TComponent* Target)
{
    if (Target != nullptr) Target->FreeNotification(this);
    // Skips 0 when the counter wraps, since 0 is never a valid id.
    if (++lastTimerId_ == 0) ++lastTimerId_;
    // An interval of 0 would leave the timer permanently due, and the loops would spin instead of
    // sleeping.
    Interval = std::max<uint32_t>(Interval, 1);
    timers_.push_back({lastTimerId_, Interval, TickCount() + Interval, std::move(Callback), Target});
    return lastTimerId_;
}

void TApplication::KillTimer(uint32_t Id)
{
    std::erase_if(timers_, [Id](const TTimerEntry& t) { return t.Id == Id; });
}

bool TApplication::RunDueTimers()
{
    const int64_t now = TickCount();
    // Ids are collected rather than iterators, because a callback that adds or removes timers can
    // invalidate these.
    std::vector<uint32_t> due;
    for (const TTimerEntry& t : timers_)
        if (t.Due <= now) due.push_back(t.Id);
    bool ran = false;
    for (uint32_t id : due) {
        // A callback may end or start timers (its own too): look each one up again.
        auto it = std::find_if(timers_.begin(), timers_.end(), [id](const TTimerEntry& t) { return t.Id == id; });
        if (it == timers_.end()) continue;
        // Set before the callback, so that a loop nested in it does not find this timer still due.
        // It counts from now, not from the old due time: interval 100, due at 1000 and run at 1350
        // gives 1450.
        it->Due = now + it->Interval;
        // A copy, because the callback may kill its own timer and so destroy the stored function
        // while it runs.
        std::function<void()> run = it->Run;
        ran = true;
        TUpdateLock nested(depth_);
        run();
    }
    return ran;
}

int64_t TApplication::TimeToNextTimer() const
{
    if (timers_.empty()) return -1;
    int64_t next = timers_.front().Due;
    for (const TTimerEntry& t : timers_)
        next = std::min(next, t.Due);
    // A late timer must give 0, as a negative result would mean waiting without limit: due at 1000
    // with the clock at 1020 gives -20, raised to 0.
    return std::max<int64_t>(next - TickCount(), 0);
}

void TApplication::ProcessMessages()
{
    auto handlePending = [this] {
        for (;;) {
            // Called before each message, so that whatever the edition's events post is drained in
            // the same loop.
            if (pump_ != nullptr) pump_->ProcessEvents();
            TMessage m;
            if (!TakeMessage(m)) break;
            Dispatch(m);
        }
    };
    handlePending();
    // Once per call: a timer shorter than its own handler must not hold the caller here.
    if (RunDueTimers()) handlePending();
    PaintPending();
}

bool TApplication::HandleMessage()
{
    if (pump_ != nullptr) pump_->ProcessEvents();
    TMessage m;
    if (TakeMessage(m)) {
        Dispatch(m);
        // The message is handled even if the application has already terminated; the result only
        // tells the caller whether to go on.
        return !Terminated();
    }
    if (RunDueTimers()) return !Terminated();
    PaintPending();
    if (OnIdle) OnIdle(this);
    // Painting and OnIdle may have posted something, so the queue is checked again before
    // sleeping.
    if (TakeMessage(m)) {
        Dispatch(m);
        return !Terminated();
    }
    if (Terminated()) return false;
    const int64_t timeout = TimeToNextTimer();
    // A timer came due during painting or idling; the next call runs it.
    if (timeout == 0) return true;
    if (pump_ != nullptr) {
        pump_->WaitForEvents(timeout);
    } else {
        std::unique_lock lock(mutex_);
        // Reads terminated_ directly: the mutex is held here, and Terminated() would lock it a
        // second time.
        auto ready = [this] { return !queue_.empty() || terminated_; };
        if (timeout < 0)
            wake_.wait(lock, ready);
        else
            wake_.wait_for(lock, std::chrono::milliseconds(timeout), ready);
    }
    return !Terminated();
}

bool TApplication::ModalLoop(const std::function<bool()>& Done, TComponent* Subject)
{
    TDestroyWatch watch(Subject);
    for (;;) {
        // The subject first: Done may look at it.
        if (watch.Destroyed()) return false;
        // Tested before termination, so a loop whose condition holds returns true even if the
        // application has also terminated.
        if (Done && Done()) return true;
        if (Terminated()) return false;
        HandleMessage();
    }
}

void TApplication::Run()
{
    while (HandleMessage()) {}
}

void TApplication::Terminate()
{
    {
        std::lock_guard lock(mutex_);
        // Changed under the mutex, so that a waiter cannot miss it between testing its condition
        // and falling asleep.
        terminated_ = true;
    }
    wake_.notify_all();
    if (pump_ != nullptr) pump_->Wake();
}

bool TApplication::Terminated() const
{
    std::lock_guard lock(mutex_);
    return terminated_;
}

void TApplication::Restart()
{
    std::lock_guard lock(mutex_);
    terminated_ = false;
}

int TApplication::PendingCount() const
{
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const TMessage& m : queue_)
        if (m.Run) ++n;
    return n;
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags)
{
    TMessageBoxRequest r;
    r.Text = Text;
    r.Caption = Caption;
    // The low four bits choose the buttons and the next four the icon: MB_YESNO with
    // MB_ICONQUESTION is 0x24, which splits into 0x04 and 0x20. Higher bits are ignored, and an
    // unknown button value gives OK alone.
    switch (Flags & 0x0F) {
    case MB_OKCANCEL:
        r.Buttons = {mbOK, mbCancel};
        break;
    case MB_ABORTRETRYIGNORE:
        r.Buttons = {mbAbort, mbRetry, mbIgnore};
        break;
    case MB_YESNOCANCEL:
        r.Buttons = {mbYes, mbNo, mbCancel};
        break;
    case MB_YESNO:
        r.Buttons = {mbYes, mbNo};
        break;
    case MB_RETRYCANCEL:
        r.Buttons = {mbRetry, mbCancel};
        break;
    default:
        r.Buttons = {mbOK};
        break;
    }
    switch (Flags & 0xF0) {
    case MB_ICONERROR:
        r.Type = mtError;
        break;
    case MB_ICONQUESTION:
        r.Type = mtConfirmation;
        break;
    case MB_ICONWARNING:
        r.Type = mtWarning;
        break;
    case MB_ICONINFORMATION:
        r.Type = mtInformation;
        break;
    default:
        r.Type = mtCustom;
        break;
    }
    // The modal results and the box identifiers share their values.
    return ShowMessageBox(r);
}

TApplication& Application()
{
    // Creation is not locked, so the first call belongs on the main thread before others start;
    // ApplicationStartup makes it early.
    if (!application) application = std::make_unique<TApplication>(nullptr);
    return *application;
}

void ApplicationStartup()
{
    Application();
}

void ApplicationShutdown()
{
    // References from Application() end here; a later call would build a new object with an empty
    // queue.
    application.reset();
}

}  // namespace orv
