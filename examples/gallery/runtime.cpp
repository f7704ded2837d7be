// Run-time services: date-time values and their text, Format, FloatToStr, MulDiv and
// the colour names of form files.
#include <cstdio>

#include "orvikon/framework/colors.h"
#include "orvikon/rtl/datetime.h"
#include "orvikon/rtl/format.h"
#include "orvikon/rtl/muldiv.h"

#include "gallery.h"

// Prints one line for each group of run-time conversions. Nothing is kept between the groups, and
// the temporary texts behind the c_str() calls live until their printf has returned.
void ShowRunTime()
{
    const orv::TDateTime when = orv::EncodeDate(2004, 3, 5) + orv::EncodeTime(15, 5, 30, 250);
    std::printf("date-time %s is \"%s\", \"%s\"; -1.25 is \"%s\"\n",
                orv::FloatToStr(when).c_str(),
                orv::FormatDateTime("dddd, mmmm d, yyyy hh:nn:ss.zzz", when).c_str(),
                orv::FormatDateTime("h:nn am/pm", when).c_str(),
                orv::FormatDateTime("c", -1.25).c_str());
    // Each '*' takes its number from the argument list, so every field uses three arguments:
    // width, precision, value. The first field reads 1, 2, 0.125. In MulDiv, 5 * 1 / 2 = 2.5 is a
    // tie, so the result shows the rounding.
    std::printf("Format: \"%s\"; MulDiv(5, 1, 2) = %d\n",
                orv::Format("%*.*f|%*.*e|%*.*g|%*.*x", {1, 2, 0.125, 1, 3, 12345.678, 1, 4, 1e-5, 1, 4, 255}).c_str(),
                orv::MulDiv(5, 1, 2));
    std::printf("colours: %s = $%06X, %s, $00FF8000 reads %s\n",
                orv::ColorToString(orv::clBtnFace).c_str(),
                static_cast<unsigned>(orv::ColorToRGB(orv::clBtnFace)),
                orv::ColorToString(orv::clx::clBtnFace, orv::ceClx).c_str(),
                orv::ColorToString(orv::StringToColor("$00FF8000")).c_str());
}
