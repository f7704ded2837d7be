// The polar chart's display-list reader on any bytes: it takes whole records of an item
// kind only, the list it read saves as one record per item and reads back to the same bytes,
// and an appending read keeps the items before it.
#include "orvikon/charts/polchart.h"

#include <string>

#include "orvikon/editions/vcl/polchart.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orv;
    constexpr size_t kRec = TpcDrawCan::kRecordSize;
    const fuzz::TempFile input("polll_in", data, size);
    const fuzz::TempFile out("polll_out", nullptr, 0);
    const fuzz::TempFile dump("polll_asc", nullptr, 0);

    vcl::TPolChart chart(nullptr);
    chart.SetBounds(0, 0, 16, 16);  // small: every read repaints
    const bool whole = chart.LoadLinkedList(input.Path(), false);
    fuzz::Require(chart.SaveLinkedList(out.Path()), "the list read saves");
    const std::string first = fuzz::FileText(out.Path());
    fuzz::Require(first.size() % kRec == 0 && first.size() <= size / kRec * kRec, "only whole records are taken");
    if (whole) fuzz::Require(first.size() == size, "a file taken whole keeps every record");
    (void)chart.SaveLinkedListASC(dump.Path());

    vcl::TPolChart again(nullptr);
    again.SetBounds(0, 0, 16, 16);  // small: every read repaints
    fuzz::Require(again.LoadLinkedList(out.Path(), false), "the saved list reads back whole");
    fuzz::Require(again.SaveLinkedList(out.Path()), "the list read back saves");
    fuzz::Require(fuzz::FileText(out.Path()) == first, "save, read and save again gives the same bytes");

    vcl::TPolChart appended(nullptr);
    appended.SetBounds(0, 0, 16, 16);  // small: every read repaints
    appended.PoleCircle(3);
    (void)appended.LoadLinkedList(input.Path(), true);
    const TpcDrawCan* head = appended.GetFirstItemLL();
    fuzz::Require(head != nullptr && head->ItemType == TCustomPolChart::tkPoleCircle,
                  "an appending read keeps the items before it");
    fuzz::Require(appended.SaveLinkedList(out.Path()), "the appended list saves");
    fuzz::Require(fuzz::FileText(out.Path()).size() == first.size() + kRec, "an appending read adds what it reads");
    return 0;
}
