// TApplication: the message queue of the process. Messages are callbacks posted for later,
// optionally bound to a component (dropped when it is destroyed first); input events are
// posted the same way, so that tests and headless hosts drive controls as a user would.
// ProcessMessages handles what is pending (it may be called again from inside a handler),
// HandleMessage waits for the next message, modal loops run until their subject is
// destroyed, their condition holds or the application terminates. Timers run in the same
// loops, by the application's clock, which a test or host may replace to drive time itself.
// The CLX edition joins Qt's event loop through an event pump.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "orvikon/framework/component.h"
#include "orvikon/framework/controls.h"

namespace orv {

// An edition's own event loop, run by the application's waits and ProcessMessages.
class TEventPump {
public:
    virtual ~TEventPump() = default;
    // Handles the edition's pending events without waiting.
    virtual void ProcessEvents() = 0;
    // Waits until the edition has an event, Wake is called or Timeout milliseconds passed
    // (a negative Timeout: no limit).
    virtual void WaitForEvents(int64_t Timeout) = 0;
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
    // as key down, key press and key up, the key and Shift as a US keyboard sends them
    // ('.' is the period key 0xBE, '$' Shift and '4'); a character no key sends arrives as
    // its key press alone.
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

    // Milliseconds of the application's clock: a steady clock unless replaced.
    int64_t TickCount() const;
    // Replaces the clock (empty: the steady clock again); returns the one it replaces.
    std::function<int64_t()> SetClock(std::function<int64_t()> Clock);
    // A timer: Callback runs in the message loops once Interval milliseconds (at least 1)
    // passed, then again Interval after it ran; a late timer runs once, not once per
    // interval missed. With a Target, the timer ends when Target is destroyed. Returns the
    // timer's id (never 0); from the main thread only.
    uint32_t SetTimer(uint32_t Interval, std::function<void()> Callback, TComponent* Target = nullptr);
    // Ends a timer; an unknown id does nothing.
    void KillTimer(uint32_t Id);
    // Runs the timers that are due now, each once; true when one ran. The loops call it when
    // no message is pending.
    bool RunDueTimers();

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
    struct TTimerEntry {
        uint32_t Id = 0;
        uint32_t Interval = 0;
        int64_t Due = 0;
        std::function<void()> Run;
        TComponent* Target = nullptr;
    };
    [[nodiscard]] bool TakeMessage(TMessage& Message);
    void Dispatch(TMessage& Message);
    void PaintPending();
    // Milliseconds until the next timer is due (0 when one is), or -1 without timers.
    int64_t TimeToNextTimer() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<TMessage> queue_;
    bool terminated_ = false;
    int depth_ = 0;
    TEventPump* pump_ = nullptr;
    std::string title_;
    std::function<int64_t()> clock_;
    std::vector<TTimerEntry> timers_;
    uint32_t lastTimerId_ = 0;
};

// The process's application object, made by the package's start-up.
TApplication& Application();
void ApplicationStartup();
void ApplicationShutdown();

}  // namespace orv
