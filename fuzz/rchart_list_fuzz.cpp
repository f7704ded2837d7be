// The 2D chart's display-list reader on any bytes: it takes whole records the list can hold
// only, its counts match the items it took, the list it read saves as one record per item
// and reads back to the same bytes, and an appending read keeps the items before it.
#include "orvikon/charts/rchart.h"

#include <string>

#include "orvikon/editions/vcl/rchart.h"

#include "fuzz/fuzz_input.h"

namespace {

int ItemsOf(const orv::TCustomRChart& Chart)
{
    int n = 0;
    for (const orv::TCustomRChart::TDrawCan* i = Chart.GetFirstItemLL(); i->ItemType != orv::TCustomRChart::tkNone;
         i = i->Next)
        ++n;
    return n;
}

int CountsOf(const orv::TCustomRChart& Chart)
{
    int n = 0;
    for (size_t k = 1; k < orv::TCustomRChart::kItemKinds; ++k)
        n += Chart.GetItemCount(static_cast<orv::TCustomRChart::ItemType>(k));
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orv;
    constexpr size_t kRec = 80;
    const fuzz::TempFile input("rll_in", data, size);
    const fuzz::TempFile out("rll_out", nullptr, 0);
    const fuzz::TempFile dump("rll_asc", nullptr, 0);

    vcl::TRChart chart(nullptr);
    chart.SetBounds(0, 0, 80, 40);  // small: every read repaints
    const bool whole = chart.LoadLinkedList(input.Path(), false);
    fuzz::Require(CountsOf(chart) == ItemsOf(chart), "the counts match the items read");
    fuzz::Require(chart.GetItemCount(TCustomRChart::tkNone) == 1, "one end marker");
    fuzz::Require(chart.SaveLinkedList(out.Path()), "the list read saves");
    const std::string first = fuzz::FileText(out.Path());
    fuzz::Require(first.size() % kRec == 0 && first.size() <= size / kRec * kRec, "only whole records are taken");
    if (whole) fuzz::Require(first.size() == size, "a file taken whole keeps every record");
    (void)chart.SaveLinkedListASC(dump.Path());

    vcl::TRChart again(nullptr);
    again.SetBounds(0, 0, 80, 40);
    fuzz::Require(again.LoadLinkedList(out.Path(), false), "the saved list reads back whole");
    fuzz::Require(again.SaveLinkedList(out.Path()), "the list read back saves");
    fuzz::Require(fuzz::FileText(out.Path()) == first, "save, read and save again gives the same bytes");

    vcl::TRChart appended(nullptr);
    appended.SetBounds(0, 0, 80, 40);
    appended.Ellipse(0.5, 0.5, 0.25, 0.25);
    (void)appended.LoadLinkedList(input.Path(), true);
    const TCustomRChart::TDrawCan* head = appended.GetFirstItemLL();
    fuzz::Require(head != nullptr && head->ItemType == TCustomRChart::tkEllipse,
                  "an appending read keeps the items before it");
    fuzz::Require(CountsOf(appended) == ItemsOf(appended), "the counts match after an appending read");
    fuzz::Require(appended.SaveLinkedList(out.Path()), "the appended list saves");
    fuzz::Require(fuzz::FileText(out.Path()).size() == first.size() + kRec, "an appending read adds what it reads");
    return 0;
}
