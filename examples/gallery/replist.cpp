// Report list: a small order list on a form of each edition. The host names the columns,
// makes one a check-box column and one a password column, feeds rows, sorts by a column,
// selects a row and saves the list as XML; the clipboard receives the block as tab-separated
// text.
#include "orvikon/editions/vcl/replist.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <string>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qreplist.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"

#include "gallery.h"

namespace {

// Puts an order list on Form (which owns it) and returns it.
template <class List>
orv::TCustomReportListView& FeedOrders(orv::TForm& Form)
{
    Form.SetBounds(0, 0, 300, 170);
    auto& list = orv::MakeOwned<List>(Form);
    list.SetParent(&Form);
    list.SetBounds(10, 10, 280, 150);
    list.SetNrCols(3);
    list.SetNrRows(4);
    list.SetColName(1, "Item");
    list.SetColName(2, "Paid");
    list.SetColName(3, "Code");
    list.SetCheckedCol(2, true);
    list.SetColumnIsPwd(3, true);
    const char* items[] = {"pears", "Apples", "plums", "cherries"};
    for (int r = 1; r <= 4; ++r) {
        list.SetElem(1, r, items[r - 1]);
        list.SetElem(2, r, std::to_string(r * 12) + " EUR");
        list.SetElemChecked(2, r, r % 2 == 0);
        list.SetElem(3, r, "pin" + std::to_string(r));
    }
    list.Sort(1, true);
    list.SetRowSelect(2, true);
    list.AutoColWidth(1, true, 4);
    list.AutoColWidth(2, true, 4);
    return list;
}

}  // namespace

void ShowReplist(const std::string& out)
{
    orv::vcl::TForm vclForm(nullptr);
    orv::TCustomReportListView& vclList = FeedOrders<orv::vcl::TReportListView>(vclForm);
    orv::Application().ProcessMessages();
    SavePicture(*orv::vcl::ComposePicture(vclForm), out + "/replist-vcl");
    vclList.SaveAsXMLFile(out + "/replist.xml", "orders");

    orv::clx::TForm clxForm(nullptr);
    clxForm.SetCaption("Orvikon report list");
    orv::TCustomReportListView& clxList = FeedOrders<orv::clx::TReportListView>(clxForm);
    clxForm.Show();
    orv::Application().ProcessMessages();
    SavePicture(orv::clx::WidgetOf(clxForm)->grab().toImage(), out + "/replist-clx");
    clxList.CopyToClipBoard(1, 1, 2, 4, true, true);
    std::printf("replist: %s/replist.xml (first row %s)\n", out.c_str(), clxList.GetElem(1, 1).c_str());
}
