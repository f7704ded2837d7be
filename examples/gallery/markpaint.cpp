// Markpaint: the 48 mark types and the character mark 'A', as the charts draw them.
#include "orvikon/charts/markpaint.h"

#include <cstdint>
#include <string>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/framework/colors.h"

#include "gallery.h"

void ShowMarks(const std::string& out)
{
    orv::vcl::TBitmap sheet(7 * 18, 7 * 18);
    sheet.Canvas().Pen().SetColor(orv::clNavy);
    for (int type = 0; type <= 48; ++type)
        orv::DrawMark(
            sheet.Canvas(), static_cast<uint8_t>(type < 48 ? type : 'A'), (type % 7) * 18 + 9, (type / 7) * 18 + 9);
    SavePicture(sheet, out + "/marks");
}
