// Sharing one display list between charts: a user chart shows, extends and edits the list
// of its owner, which has at most four users. The charts of a group point at the owner's
// one list object, so a change made through any of them is seen by all at once.
#include "orvikon/charts/rchart.h"

#include "orvikon/framework/dialogs.h"

namespace orv {

namespace {

void Refuse(const char* Message)
{
    // The box runs the host's messages: it is the last thing the setter does.
    MessageDlg(Message, mtInformation, TMsgDlgButtons{mbOK});
}

}  // namespace

TCustomRChart* TCustomRChart::User(int32_t Place) const
{
    return Place >= 1 && Place <= userCount_ ? users_[Place - 1] : nullptr;
}

void TCustomRChart::SetUseDataOf(TCustomRChart* Value)
{
    if (Value == this) return Refuse("RChart: Cannot share data with myself");
    if (userCount_ > 0) return Refuse("RChart: Cannot use foreign data. Other RCharts are using my own data.");
    if (Value == useDataOf_) return;
    if (Value == nullptr) {
        LeaveGroup();
        RepaintIfDue();
        return;
    }
    // A user's owner is the chart that really holds the list.
    TCustomRChart* owner = Value->useDataOf_ != nullptr ? Value->useDataOf_ : Value;
    if (owner->userCount_ >= kMaxUsers) return Refuse("RChart: Max. number of data shares exceeded");
    if (useDataOf_ == nullptr)
        ownList_.reset();
    else
        useDataOf_->DropUser(this);
    useDataOf_ = owner;
    list_ = owner->list_;
    owner->users_[owner->userCount_++] = this;
    RepaintIfDue();
}

void TCustomRChart::DropUser(TCustomRChart* User)
{
    for (int32_t p = 0; p < userCount_; ++p) {
        if (users_[p] != User) continue;
        for (int32_t q = p; q + 1 < kMaxUsers; ++q)
            users_[q] = users_[q + 1];
        users_[kMaxUsers - 1] = nullptr;
        --userCount_;
        return;
    }
}

void TCustomRChart::LeaveGroup()
{
    ownList_ = std::make_unique<TDisplayList>();
    list_ = ownList_.get();
    TCustomRChart* owner = useDataOf_;
    useDataOf_ = nullptr;
    owner->DropUser(this);
}

void TCustomRChart::AdjustCanInfoOfSharedCharts()
{
    // Every chart of the group shows this chart's list state.
    TCustomRChart* owner = useDataOf_ != nullptr ? useDataOf_ : this;
    owner->list_ = list_;
    for (int32_t p = 0; p < owner->userCount_; ++p)
        owner->users_[p]->list_ = list_;
}

}  // namespace orv
