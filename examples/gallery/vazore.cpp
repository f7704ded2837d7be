// Table editor: a table of readings with named columns and rows, written while painting is
// held, a mark on the largest reading, then the rows sorted by the first column with their
// names and marks carried along. The table of each edition is written as BMP and PNG, and
// as its table text, which a second table reads back.
#include "orvikon/editions/vcl/vazore.h"

#include <cstdio>
#include <string>

#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qvazore.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"
#include "orvikon/numerics/matrix.h"

#include "gallery.h"

namespace {

template <class Form, class VAzoRe>
void ShowEdition(const std::string& out, const char* edition)
{
    Form form(nullptr);
    form.SetBounds(0, 0, 330, 160);
    // The form owns the table; the host keeps its matrix alive while it is bound.
    auto& table = orv::MakeOwned<VAzoRe>(form);
    table.SetParent(&form);
    table.SetBounds(0, 0, 330, 160);
    int changes = 0;
    table.OnChange = [&](orv::TObject*) { ++changes; };

    table.SetSuppressPaint(true);  // many writes, one repaint at the end
    table.Redimension(3, 5);
    const char* names[] = {"Mass", "Volume", "Density"};
    for (int32_t c = 1; c <= 3; ++c)
        table.SetColName(c, names[c - 1]);
    const double mass[] = {12.5, 3.25, 40, 7.75, 21};
    for (int32_t r = 1; r <= 5; ++r) {
        table.SetRowName(r, "Sample " + std::to_string(r));
        table.SetElem(1, r, mass[r - 1]);
        table.SetElem(2, r, r * 1.5);
        table.SetElem(3, r, mass[r - 1] / (r * 1.5));
    }
    table.SetElemMarkedA(1, 3, true);
    table.SetDecPlaces(3, 2);
    table.SortRows(1, false, 1, 1, 3, 5, true);  // the mark and the names move along
    table.SetSuppressPaint(false);
    form.Show();
    orv::Application().ProcessMessages();

    const std::string path = out + "/vazore-" + edition;
    SavePicture(form, path);
    std::printf("table editor (%s): first row after the sort \"%s\" = %g, marked %s, %d changes\n",
                edition,
                table.GetRowName(1).c_str(),
                table.GetElem(1, 1),
                table.GetElemMarkedA(1, 1) ? "yes" : "no",
                changes);

    // The table text: tab-separated, CR LF; names, attributes and values (two decimals).
    table.ExportASCFile(path + ".txt", 2);
    VAzoRe copy(nullptr);
    const int32_t code = copy.ImportASCFile(path + ".txt");
    std::printf("table editor (%s): %s.txt read back with code %d, %d x %d, first row \"%s\"\n",
                edition,
                path.c_str(),
                code,
                copy.NrOfColumns(),
                copy.NrOfRows(),
                copy.GetRowName(1).c_str());
}

}  // namespace

void ShowVAzoRe(const std::string& out)
{
    ShowEdition<orv::vcl::TForm, orv::vcl::TVAzoRe>(out, "vcl");
    ShowEdition<orv::clx::TForm, orv::clx::TVAzoRe>(out, "clx");
}
