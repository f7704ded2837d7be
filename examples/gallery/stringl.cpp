// Stringl, Streams and the string array: text routines, a line and a number read from
// a stream, a sorted table saved as an XML file and read back.
#include "orvikon/foundation/stringl.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "orvikon/foundation/dstruct.h"
#include "orvikon/foundation/streams.h"
#include "orvikon/rtl/stream.h"

#include "gallery.h"

// Runs three independent demonstrations: text routines on literals, a memory stream written and
// then read back, and a string table sent through an XML file. The table part needs the out
// directory to be writable, because the second table is filled from the file just saved.
void ShowStringl(const std::string& out)
{
    std::printf("\"%s\" \"%s\" %s, UU line \"%s\"\n",
                orv::CenterString("ORV", 9).c_str(),
                orv::ExpandDiphtongs("Gr\xFC\xDF"
                                     "e")
                    .c_str(),
                orv::TimeString(3725.5, 0).c_str(),
                orv::UUEncodeStr("Orvikon").c_str());
    orv::TMemoryStream input;
    orv::WriteLnStream(input, "header line");
    orv::WriteStringStream(input, " 6.02E23 mol");
    // Writing leaves the position at the end, so it is set back before reading; the number is then
    // scanned from where the header line stopped.
    input.SetPosition(0);
    bool atEnd = false;
    const std::string header = orv::ReadLnStream(input, atEnd, 4);
    std::printf("stream: line \"%s\", then %g\n", header.c_str(), orv::ScanStreamFPNum(input, true, 1));
    orv::TStringArray table(1, 3, 16);
    const char* elements[][2] = {{"Fe", "iron"}, {"Au", "gold"}, {"Cu", "copper & more"}};
    for (int32_t r = 1; r <= 3; ++r) {
        table.SetString(0, r, elements[r - 1][0]);
        table.SetString(1, r, elements[r - 1][1]);
    }
    table.Sort(0, true);
    table.SaveAsXMLFile(out + "/elements.xml", "elements");
    orv::TStringArray back(1, 1, 16);
    // The name is given in capitals although it was saved in small letters, so the texts are
    // printed only if the load accepts that difference.
    if (back.LoadFromXMLFile(out + "/elements.xml", "ELEMENTS"))
        std::printf("%s/elements.xml read back: %s %s, %s %s, %s %s\n",
                    out.c_str(),
                    back.GetString(0, 1).c_str(),
                    back.GetString(1, 1).c_str(),
                    back.GetString(0, 2).c_str(),
                    back.GetString(1, 2).c_str(),
                    back.GetString(0, 3).c_str(),
                    back.GetString(1, 3).c_str());
}
