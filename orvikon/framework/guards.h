// Guards: scoped objects that put shared state back when a scope ends, also when an
// exception leaves it. A control that draws, suppresses painting or switches a flag for a
// while uses one of these instead of saving and restoring by hand:
//
//   void TMyChart::DrawLegend(TCanvas& c)
//   {
//       TCanvasStateGuard keep(c);                      // pen, brush, font, clip, ...
//       c.Brush().SetStyle(bsClear);
//       c.SetClipRect(legendRect_);
//       ...
//   }                                                   // all back as the caller left them
//
//   TValueRollback busy(drawing_, true);                // drawing_ is false again after
//   TPropertyRollback<&TBrush::Color, &TBrush::SetColor> colour(c.Brush());
//
//   void TMyChart::SetRange(double lo, double hi)
//   {
//       TUpdateLock lock(updateCount_, [this] { Repaint(); });
//       SetMin(lo);                                     // each setter sees updateCount_ > 0
//       SetMax(hi);                                     // and leaves the repaint to the lock
//   }                                                   // one repaint, by the outermost lock
#pragma once

#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "orvikon/framework/canvas.h"

namespace orv {

// Saves a canvas's pen, brush, font, clip rectangle (also whether one is set at all), pen
// position and copy mode, and restores them on destruction. Only what differs is
// restored, each item through the canvas's own setters: a pen, brush or font that changed
// is assigned back (one OnChange), one that did not change fires nothing, and the pen
// position is moved back only when it moved. The canvas must outlive the guard.
class TCanvasStateGuard {
public:
    explicit TCanvasStateGuard(TCanvas& canvas);
    TCanvasStateGuard(const TCanvasStateGuard&) = delete;
    TCanvasStateGuard& operator=(const TCanvasStateGuard&) = delete;
    ~TCanvasStateGuard();

private:
    TCanvas& canvas_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    bool clipSet_;
    TRect clipRect_;
    TPoint penPos_;
    TCopyMode copyMode_;
};

// Gives a variable its previous value back at scope exit; the two-argument form sets the
// new value first.
template <typename T>
class TValueRollback {
public:
    explicit TValueRollback(T& variable) : variable_(variable), saved_(variable) {}
    template <typename U>
    TValueRollback(T& variable, U&& newValue) : TValueRollback(variable)
    {
        variable_ = std::forward<U>(newValue);
    }
    TValueRollback(const TValueRollback&) = delete;
    TValueRollback& operator=(const TValueRollback&) = delete;
    ~TValueRollback() { variable_ = std::move(saved_); }

    const T& Saved() const { return saved_; }

private:
    T& variable_;
    T saved_;
};

namespace guards_detail {

template <typename Getter>
struct TGetterOf;
template <typename O, typename V>
struct TGetterOf<V (O::*)() const> {
    using Object = O;
    using Value = std::remove_cvref_t<V>;
};
template <typename O, typename V>
struct TGetterOf<V (O::*)() const noexcept> : TGetterOf<V (O::*)() const> {
};

}  // namespace guards_detail

// The same for a property read by Getter and written by Setter: the setter gets the
// value read at construction back at scope exit.
template <auto Getter, auto Setter>
class TPropertyRollback {
public:
    using Object = typename guards_detail::TGetterOf<decltype(Getter)>::Object;
    using Value = typename guards_detail::TGetterOf<decltype(Getter)>::Value;

    explicit TPropertyRollback(Object& object) : object_(object), saved_((object.*Getter)()) {}
    TPropertyRollback(Object& object, const Value& newValue) : TPropertyRollback(object)
    {
        (object_.*Setter)(newValue);
    }
    TPropertyRollback(const TPropertyRollback&) = delete;
    TPropertyRollback& operator=(const TPropertyRollback&) = delete;
    ~TPropertyRollback() { (object_.*Setter)(saved_); }

    const Value& Saved() const { return saved_; }

private:
    Object& object_;
    Value saved_;
};

// The unlocked action of a lock that only counts.
struct TNoAction {
    void operator()() const {}
};

// One level of a counted lock: raises the counter for its lifetime; the release that
// brings it back to zero runs Unlocked once, also when an exception unwinds the scope.
// While unwinding, an exception from Unlocked is dropped so that the first one goes on.
template <typename Unlocked = TNoAction>
class TUpdateLock {
public:
    explicit TUpdateLock(int32_t& counter, Unlocked unlocked = {})
        : counter_(counter), unlocked_(std::move(unlocked)), exceptions_(std::uncaught_exceptions())
    {
        ++counter_;
    }
    TUpdateLock(const TUpdateLock&) = delete;
    TUpdateLock& operator=(const TUpdateLock&) = delete;
    ~TUpdateLock() noexcept(false)
    {
        if (--counter_ != 0) return;
        if (std::uncaught_exceptions() == exceptions_) {
            unlocked_();
            return;
        }
        try {
            unlocked_();
        } catch (...) {
        }
    }

private:
    int32_t& counter_;
    Unlocked unlocked_;
    int exceptions_;
};

}  // namespace orv
