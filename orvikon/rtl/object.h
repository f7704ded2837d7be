// The root of the class hierarchy and the plain notification event.
#pragma once

#include <functional>

namespace orv {

// The plain object class: what events pass as their Sender.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;
};

// A notification that something changed; empty means unassigned.
using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace orv
