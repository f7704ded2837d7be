// TApplication: the message queue of the process. Messages are callbacks posted for later,
// optionally bound to a component (dropped when it is destroyed first); input events are
// posted the same way, so that tests and headless hosts drive controls as a user would.
// ProcessMessages handles what is pending (it may be called again from inside a handler),
// HandleMessage waits for the next message, modal loops run until their subject is
// destroyed, their condition holds or the application terminates. The CLX edition joins
// Qt's event loop through an event pump.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "orvikon/framework/component.h"
#include "orvikon/framework/controls.h"

namespace orv {

// An edition's own event loop, run by the application's waits and ProcessMessages.
class TEventPump {
public:
    virtual ~TEventPump() = default;
    // Handles the edition's pending events without waiting.
    virtual void ProcessEvents() = 0;
    // Waits until the edition has an event, or Wake is called.
    virtual void WaitForEvents() = 0;
    // Ends a WaitForEvents (from any thread).
    virtual void Wake() = 0;
};

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Posts Callback to run in a later message loop. With a Target, the message is dropped
    // if Target is destroyed before it runs (targets: from the main thread only; a
    // message without one may be posted from any thread).
    void Post(std::function<void()> Callback, TComponent* Target = nullptr);
    // Posts one input event for the top-level control Root.
    void PostInput(TWinControl& Root, const TInputEvent& Event);
    // Posts a left click (down and up) at (X, Y) of Root, and typed text: each character
    // as key down, key press and key up.
    void PostClick(TWinControl& Root, int32_t X, int32_t Y, TMouseButton Button = mbLeft);
    void PostText(TWinControl& Root, const std::string& Text);
    // Destroys AComponent (which must have an owner) once the current message is handled.
    void ReleaseComponent(TComponent& AComponent);

    // Handles every pending message (also those posted meanwhile), the edition's events,
    // then the paint cycles of the forms that wait for one. Re-entrant.
    void ProcessMessages();
    // Handles one message, waiting for it if none is pending; false once terminated.
    bool HandleMessage();
    // Runs HandleMessage until Done() holds, Subject (if given) is destroyed or the
    // application terminates. True when Done() ended it.
    bool ModalLoop(const std::function<bool()>& Done, TComponent* Subject = nullptr);
    // Runs the message loop until Terminate.
    void Run();
    // Ends Run and every modal loop; wakes a waiting loop.
    void Terminate();
    bool Terminated() const;
    // Clears the terminated state (a test or host starting again).
    void Restart();

    int PendingCount() const;
    // Nesting depth of the message handlers now running (0 outside any).
    int Depth() const { return depth_; }

    void SetEventPump(TEventPump* Pump) { pump_ = Pump; }
    TEventPump* EventPump() const { return pump_; }

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& Value) { title_ = Value; }
    // A message box with the Windows flags (MB_OK ...), through the message-box handler
    // (framework/dialogs.h); returns IDOK, IDCANCEL, ...
    int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags = 0);

    // Runs when the queue is empty, before waiting.
    TNotifyEvent OnIdle;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TMessage {
        std::function<void()> Run;
        TComponent* Target = nullptr;
    };
    [[nodiscard]] bool TakeMessage(TMessage& Message);
    void Dispatch(TMessage& Message);
    void PaintPending();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<TMessage> queue_;
    bool terminated_ = false;
    int depth_ = 0;
    TEventPump* pump_ = nullptr;
    std::string title_;
};

// The process's application object, made by the package's start-up.
TApplication& Application();
void ApplicationStartup();
void ApplicationShutdown();

}  // namespace orv
