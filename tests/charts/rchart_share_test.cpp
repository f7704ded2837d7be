// Sharing one display list between charts: the three refusals (recorded from the dialog
// service), the user lists, and randomised sequences of list operations and sharing changes
// over several charts checked against a model after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvikon/framework/dialogs.h"

#include "tests/charts/rchart_testutil.h"

namespace orv::test {
namespace {

using C = TCustomRChart;

const std::string kSelf = "RChart: Cannot share data with myself";
const std::string kHasUsers = "RChart: Cannot use foreign data. Other RCharts are using my own data.";
const std::string kFull = "RChart: Max. number of data shares exceeded";

// Records every box the charts show, answering OK.
class TBoxRecorder {
public:
    TBoxRecorder()
    {
        old_ = SetMessageBoxHandler([this](const TMessageBoxRequest& R) {
            Texts.push_back(R.Text);
            EXPECT_EQ(R.Type, mtInformation);
            EXPECT_EQ(R.Buttons, TMsgDlgButtons{mbOK});
            return mrOk;
        });
    }
    ~TBoxRecorder() { SetMessageBoxHandler(old_); }
    std::vector<std::string> Texts;

private:
    TMessageBoxHandler old_;
};

std::vector<C*> UsersOf(const C& Chart)
{
    std::vector<C*> v;
    for (int p = 1; p <= Chart.UserCount(); ++p)
        v.push_back(Chart.User(p));
    EXPECT_EQ(Chart.User(Chart.UserCount() + 1), nullptr);
    return v;
}

class ChartSharing : public ::testing::TestWithParam<TChartEdition> {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 6; ++i)
            charts.push_back(MakeChart(GetParam()));
    }
    C& Chart(int i) { return *charts[i].Chart; }
    std::vector<TChartHolder> charts;
    TBoxRecorder boxes;
};
INSTANTIATE_TEST_SUITE_P(Editions, ChartSharing, ::testing::Values(ceVcl, ceClx), ChartEditionName);

TEST_P(ChartSharing, RefusalsShowTheirMessageAndChangeNothing)
{
    C &a = Chart(0), &b = Chart(1), &c = Chart(2);
    a.SetUseDataOf(&a);
    b.SetUseDataOf(&a);
    a.SetUseDataOf(&c);
    a.SetUseDataOf(nullptr);
    b.SetUseDataOf(&a);  // already so: nothing, no box
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>{kSelf, kHasUsers, kHasUsers}));
    EXPECT_EQ(a.UseDataOf(), nullptr);
    EXPECT_EQ(UsersOf(a), (std::vector<C*>{&b}));

    for (int i = 2; i <= 4; ++i)
        Chart(i).SetUseDataOf(&a);
    C& f = Chart(5);
    f.MarkAt(1, 1, 1);
    C::TDrawCan* own = f.GetFirstItemLL();
    f.SetUseDataOf(&a);
    EXPECT_EQ(boxes.Texts.back(), kFull);
    EXPECT_EQ(f.UseDataOf(), nullptr);
    EXPECT_EQ(f.GetFirstItemLL(), own);
    EXPECT_EQ(f.GetItemCount(C::tkMarkAt), 1);
    EXPECT_EQ(a.UserCount(), 4);
}

TEST_P(ChartSharing, AChainResolvesToTheOwner)
{
    C &a = Chart(0), &b = Chart(1), &c = Chart(2);
    b.SetUseDataOf(&a);
    c.SetUseDataOf(&b);
    EXPECT_EQ(c.UseDataOf(), &a);
    EXPECT_EQ(UsersOf(a), (std::vector<C*>{&b, &c}));
    EXPECT_EQ(b.UserCount(), 0);
    EXPECT_TRUE(boxes.Texts.empty());
}

TEST_P(ChartSharing, UsersShowAndExtendTheOwnersList)
{
    C &a = Chart(0), &b = Chart(1), &c = Chart(2);
    a.MarkAt(1, 2, 3);
    b.DrawTo(5, 5);
    b.SetUseDataOf(&a);  // b's own item is freed
    c.SetUseDataOf(&a);
    EXPECT_EQ(b.GetFirstItemLL(), a.GetFirstItemLL());
    EXPECT_EQ(b.GetItemCount(C::tkLineto), 0);
    EXPECT_EQ(b.GetItemCount(C::tkMarkAt), 1);
    b.MarkAt(4, 4, 1);
    for (C* x : {&a, &b, &c}) {
        EXPECT_EQ(x->GetItemCount(C::tkMarkAt), 2);
        EXPECT_EQ(x->GetLastItemLL()->X1, 4);
    }
    // Leaving gives an empty list of one's own; the owner's items stay.
    b.SetUseDataOf(nullptr);
    EXPECT_EQ(b.GetItemCount(C::tkMarkAt), 0);
    EXPECT_EQ(b.GetItemCount(C::tkNone), 1);
    EXPECT_EQ(a.GetItemCount(C::tkMarkAt), 2);
    EXPECT_EQ(UsersOf(a), (std::vector<C*>{&c}));
}

TEST_P(ChartSharing, LeavingMovesTheLaterUsersDown)
{
    C& a = Chart(0);
    for (int i = 1; i <= 3; ++i)
        Chart(i).SetUseDataOf(&a);
    Chart(1).SetUseDataOf(nullptr);
    EXPECT_EQ(UsersOf(a), (std::vector<C*>{&Chart(2), &Chart(3)}));
    // Naming another user of the same group moves the chart to the end.
    Chart(2).SetUseDataOf(&Chart(3));
    EXPECT_EQ(UsersOf(a), (std::vector<C*>{&Chart(3), &Chart(2)}));
}

TEST_P(ChartSharing, AUserOfAFullGroupCannotMoveWithinIt)
{
    C& a = Chart(0);
    for (int i = 1; i <= 4; ++i)
        Chart(i).SetUseDataOf(&a);
    Chart(1).SetUseDataOf(&Chart(3));
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>{kFull}));
    EXPECT_EQ(UsersOf(a), (std::vector<C*>{&Chart(1), &Chart(2), &Chart(3), &Chart(4)}));
    EXPECT_EQ(Chart(1).UseDataOf(), &a);
}

// The box runs the host's messages, which may destroy the chart: after it the setter must
// not touch the chart (a use after free under the address sanitizer).
TEST_P(ChartSharing, AHostMayDestroyTheChartWhileItsBoxIsOpen)
{
    for (int i = 1; i <= 4; ++i)
        Chart(i).SetUseDataOf(&Chart(0));
    TChartHolder fresh = MakeChart(GetParam());
    struct TCase {
        std::unique_ptr<C>* Victim;
        std::function<void(C&)> Refused;
    } cases[] = {
        {&charts[5].Chart, [](C& Self) { Self.SetUseDataOf(&Self); }},
        {&fresh.Chart, [this](C& Late) { Late.SetUseDataOf(&Chart(0)); }},  // the group is full
        {&charts[0].Chart, [](C& Owner) { Owner.SetUseDataOf(nullptr); }},  // it has users
    };
    for (TCase& c : cases) {
        C* chart = c.Victim->get();
        TMessageBoxHandler previous = SetMessageBoxHandler([&](const TMessageBoxRequest&) {
            c.Victim->reset();
            return mrOk;
        });
        c.Refused(*chart);
        SetMessageBoxHandler(previous);
        EXPECT_EQ(*c.Victim, nullptr);
    }
    // The owner went last: its users were detached without a box.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Chart(i).UseDataOf(), nullptr) << i;
    EXPECT_TRUE(boxes.Texts.empty());
}

TEST_P(ChartSharing, DestroyingAUserOrAnOwner)
{
    C &a = Chart(0), &b = Chart(1), &c = Chart(2);
    a.MarkAt(1, 1, 1);
    C::TDrawCan* item = a.GetFirstItemLL();
    b.SetUseDataOf(&a);
    c.SetUseDataOf(&a);
    charts[1].Chart.reset();
    EXPECT_EQ(UsersOf(a), (std::vector<C*>{&c}));
    EXPECT_EQ(a.GetFirstItemLL(), item);
    EXPECT_EQ(item->X1, 1);
    // An owner going first detaches its users without a box.
    charts[0].Chart.reset();
    EXPECT_EQ(c.UseDataOf(), nullptr);
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 0);
    c.MarkAt(2, 2, 2);
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 1);
    EXPECT_TRUE(boxes.Texts.empty());
}

// The model of a randomised run: which chart each chart's list belongs to, the owners' user
// lists, and the kinds of the items of each owner's list in order.
struct TModel {
    std::vector<int> UseDataOf;           // -1: own list
    std::vector<std::vector<int>> Users;  // per chart, in joining order
    std::vector<std::deque<int>> Kinds;   // per owner: item kinds in list order
    int Root(int I) const { return UseDataOf[I] < 0 ? I : UseDataOf[I]; }
};

class ChartSharingRandom : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Seeds, ChartSharingRandom, ::testing::Range(1, 9));

TEST_P(ChartSharingRandom, ListsAndGroupsStayConsistent)
{
    std::mt19937 rng(GetParam());
    auto pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(rng); };
    const int n = 2 + GetParam() % 5;
    std::vector<std::unique_ptr<TVclChart>> charts;
    TModel m;
    for (int i = 0; i < n; ++i) {
        charts.push_back(std::make_unique<TVclChart>(nullptr));
        m.UseDataOf.push_back(-1);
        m.Users.emplace_back();
        m.Kinds.emplace_back();
    }
    TBoxRecorder boxes;
    const C::ItemType drawable[] = {C::tkMarkAt,
                                    C::tkLine,
                                    C::tkLineto,
                                    C::tkRect,
                                    C::tkRectFrame,
                                    C::tk3DBar,
                                    C::tkText,
                                    C::tkMoveTo,
                                    C::tkEllipse,
                                    C::tkMoveRelPix,
                                    C::tkLineRelPix,
                                    C::tkArrow};
    auto add = [&](C& Chart, C::ItemType Kind) {
        switch (Kind) {
        case C::tkMarkAt:
            Chart.MarkAt(pick(9), pick(9), 1);
            break;
        case C::tkLine:
            Chart.Line(1, 2, 3, 4);
            break;
        case C::tkLineto:
            Chart.DrawTo(pick(9), 1);
            break;
        case C::tkRect:
            Chart.Rectangle(0, 0, 1, 1);
            break;
        case C::tkRectFrame:
            Chart.RectFrame(0, 0, 1, 1, rbRaised, 1, 2);
            break;
        case C::tk3DBar:
            Chart.Bar3D(0, 0, 1, 1, 5, 45);
            break;
        case C::tkText:
            Chart.Text(0, 0, 10, "t");
            break;
        case C::tkMoveTo:
            Chart.MoveTo(0, 0);
            break;
        case C::tkEllipse:
            Chart.Ellipse(0, 0, 1, 1);
            break;
        case C::tkMoveRelPix:
            Chart.MoveToRelPix(1, 1);
            break;
        case C::tkLineRelPix:
            Chart.DrawToRelPix(1, 1);
            break;
        default:
            Chart.Arrow(0, 0, 1, 1, 4);
            break;
        }
    };
    auto nth = [](C& Chart, int K) {
        C::TDrawCan* i = Chart.GetFirstItemLL();
        while (K-- > 0)
            i = i->Next;
        return i;
    };
    auto check = [&](int Step) {
        for (int i = 0; i < n; ++i) {
            C& c = *charts[i];
            const int root = m.Root(i);
            ASSERT_EQ(c.UseDataOf(), m.UseDataOf[i] < 0 ? nullptr : charts[m.UseDataOf[i]].get()) << Step;
            ASSERT_EQ(c.UserCount(), int(m.Users[i].size())) << Step;
            for (size_t p = 0; p < m.Users[i].size(); ++p)
                ASSERT_EQ(c.User(int(p) + 1), charts[m.Users[i][p]].get()) << Step;
            // The walk: links, kinds against the model, one end marker, the drawn mark inside.
            std::vector<int> counts(C::kItemKinds, 0);
            std::deque<int> kinds;
            bool drawnSeen = false;
            const C::TDrawCan* prev = nullptr;
            for (const C::TDrawCan* it = c.GetFirstItemLL(); it != nullptr; it = it->Next) {
                ASSERT_EQ(it->Prev, prev) << Step;
                drawnSeen = drawnSeen || it == c.DrawnUpTo();
                ++counts[it->ItemType];
                if (it->ItemType == C::tkNone)
                    ASSERT_EQ(it->Next, nullptr) << Step << ": an end marker inside the list";
                else
                    kinds.push_back(it->ItemType);
                prev = it;
            }
            ASSERT_TRUE(drawnSeen) << Step;
            ASSERT_EQ(kinds, m.Kinds[root]) << Step << " chart " << i;
            for (int k = 0; k < int(C::kItemKinds); ++k)
                ASSERT_EQ(c.GetItemCount(C::ItemType(k)), counts[k]) << Step << " kind " << k;
            // Every member of a group shows the owner's state.
            const C& owner = *charts[root];
            ASSERT_EQ(c.GetFirstItemLL(), owner.GetFirstItemLL()) << Step;
            ASSERT_EQ(c.DrawnUpTo(), owner.DrawnUpTo()) << Step;
        }
    };
    auto join = [&](int I, int Target) {
        // The model of the setter, message for message.
        const size_t before = boxes.Texts.size();
        std::string want;
        if (Target == I)
            want = kSelf;
        else if (!m.Users[I].empty())
            want = kHasUsers;
        charts[I]->SetUseDataOf(Target < 0 ? nullptr : charts[Target].get());
        if (want.empty() && Target != m.UseDataOf[I]) {
            auto leaveOwner = [&] {
                auto& u = m.Users[m.UseDataOf[I]];
                u.erase(std::find(u.begin(), u.end(), I));
            };
            if (Target < 0) {
                leaveOwner();
                m.UseDataOf[I] = -1;
                m.Kinds[I].clear();
            } else {
                const int owner = m.Root(Target);
                if (m.Users[owner].size() >= 4) {
                    want = kFull;
                } else {
                    if (m.UseDataOf[I] < 0)
                        m.Kinds[I].clear();
                    else
                        leaveOwner();
                    m.UseDataOf[I] = owner;
                    m.Users[owner].push_back(I);
                }
            }
        }
        if (want.empty()) {
            EXPECT_EQ(boxes.Texts.size(), before);
        } else {
            ASSERT_EQ(boxes.Texts.size(), before + 1);
            EXPECT_EQ(boxes.Texts.back(), want);
        }
    };
    for (int step = 0; step < 400; ++step) {
        const int i = pick(n);
        C& c = *charts[i];
        std::deque<int>& kinds = m.Kinds[m.Root(i)];
        switch (pick(8)) {
        case 0:
        case 1: {
            const C::ItemType kind = drawable[pick(12)];
            add(c, kind);
            kinds.push_back(kind);
            break;
        }
        case 2:
            if (!kinds.empty()) {
                const int k = pick(int(kinds.size()));
                c.RemoveItem(nth(c, k));
                kinds.erase(kinds.begin() + k);
            } else {
                c.RemoveItem(c.GetFirstItemLL());  // the end marker stays
            }
            break;
        case 3:
            c.RemoveFirstItem();
            if (!kinds.empty()) kinds.pop_front();
            c.RemoveLastItem();
            if (!kinds.empty()) kinds.pop_back();
            break;
        case 4: {
            if (kinds.empty()) break;
            const int k = pick(int(kinds.size()));
            C::TDrawCan params = c.GetItemParams(nth(c, k));
            const int kind = pick(16);
            params.ItemType = C::ItemType(kind);
            c.SetItemParams(nth(c, k), params);
            if (kind != C::tkNone && kind != C::tkEverything && kind != C::tkNotMoveTo && kind < 15) kinds[k] = kind;
            break;
        }
        case 5: {
            // Items of class 1 are the ones marked inside 0..4 by 0..4; then remove them.
            c.MarkItemsInWindow(0, 0, 4, 4, C::tkEverything, 1);
            const int before = int(kinds.size());
            std::deque<int> left;
            C::TDrawCan* it = c.GetFirstItemLL();
            for (int k = 0; k < before; ++k, it = it->Next)
                if (it->ClassNum != 1) left.push_back(kinds[k]);
            EXPECT_EQ(c.RemoveItemsByClass(1), before - int(left.size()));
            kinds = left;
            break;
        }
        case 6:
            join(i, pick(n + 1) - 1);
            break;
        default: {
            // Destroy a chart and put a new one in its place (an owner detaches its users).
            if (m.UseDataOf[i] >= 0) {
                auto& u = m.Users[m.UseDataOf[i]];
                u.erase(std::find(u.begin(), u.end(), i));
            }
            for (int user : m.Users[i]) {
                m.UseDataOf[user] = -1;
                m.Kinds[user].clear();
            }
            charts[i] = std::make_unique<TVclChart>(nullptr);
            m.UseDataOf[i] = -1;
            m.Users[i].clear();
            m.Kinds[i].clear();
            break;
        }
        }
        check(step);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace orv::test
