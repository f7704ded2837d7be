#include "orvikon/framework/application.h"

#include <memory>

#include "orvikon/framework/dialogs.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/guards.h"
#include "orvikon/framework/screen.h"

namespace orv {

namespace {

std::unique_ptr<TApplication> application;

// Watches one component for its destruction.
class TDestroyWatch : public TComponent {
public:
    explicit TDestroyWatch(TComponent* Subject) : TComponent(nullptr), subject_(Subject)
    {
        if (subject_ != nullptr) subject_->FreeNotification(this);
    }
    ~TDestroyWatch() override
    {
        if (subject_ != nullptr) subject_->RemoveFreeNotification(this);
    }
    bool Destroyed() const { return destroyed_; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        if (Operation == opRemove && AComponent == subject_) {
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
    if (!Callback) return;
    if (Target != nullptr) Target->FreeNotification(this);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(Callback), Target});
    }
    wake_.notify_all();
    if (pump_ != nullptr) pump_->Wake();
}

void TApplication::PostInput(TWinControl& Root, const TInputEvent& Event)
{
    TWinControl* root = &Root;
    Post([root, Event] { DispatchInput(*root, Event); }, root);
}

void TApplication::PostClick(TWinControl& Root, int32_t X, int32_t Y, TMouseButton Button)
{
    TInputEvent e;
    e.Kind = ikMouseDown;
    e.Button = Button;
    e.X = X;
    e.Y = Y;
    PostInput(Root, e);
    e.Kind = ikMouseUp;
    PostInput(Root, e);
}

void TApplication::PostText(TWinControl& Root, const std::string& Text)
{
    for (char ch : Text) {
        auto u = static_cast<unsigned char>(ch);
        TInputEvent e;
        // Letters and digits carry their upper-case key code; other characters only the
        // key press matters for.
        e.Key = static_cast<uint16_t>((u >= 'a' && u <= 'z') ? u - 'a' + 'A' : u);
        e.Kind = ikKeyDown;
        PostInput(Root, e);
        e.Kind = ikKeyPress;
        e.Char = ch;
        PostInput(Root, e);
        e.Kind = ikKeyUp;
        PostInput(Root, e);
    }
}

void TApplication::ReleaseComponent(TComponent& AComponent)
{
    TComponent* c = &AComponent;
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
    std::lock_guard lock(mutex_);
    for (TMessage& m : queue_)
        if (m.Target == AComponent) {
            m.Target = nullptr;
            m.Run = nullptr;
        }
}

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

void TApplication::ProcessMessages()
{
    for (;;) {
        if (pump_ != nullptr) pump_->ProcessEvents();
        TMessage m;
        if (!TakeMessage(m)) break;
        Dispatch(m);
    }
    PaintPending();
}

bool TApplication::HandleMessage()
{
    if (pump_ != nullptr) pump_->ProcessEvents();
    TMessage m;
    if (TakeMessage(m)) {
        Dispatch(m);
        return !Terminated();
    }
    PaintPending();
    if (OnIdle) OnIdle(this);
    if (TakeMessage(m)) {
        Dispatch(m);
        return !Terminated();
    }
    if (Terminated()) return false;
    if (pump_ != nullptr) {
        pump_->WaitForEvents();
    } else {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !queue_.empty() || terminated_; });
    }
    return !Terminated();
}

bool TApplication::ModalLoop(const std::function<bool()>& Done, TComponent* Subject)
{
    TDestroyWatch watch(Subject);
    for (;;) {
        // The subject first: Done may look at it.
        if (watch.Destroyed()) return false;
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
    if (!application) application = std::make_unique<TApplication>(nullptr);
    return *application;
}

void ApplicationStartup()
{
    Application();
}

void ApplicationShutdown()
{
    application.reset();
}

}  // namespace orv
