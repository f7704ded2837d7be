// The string array's XML file reader on any file content.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "orvikon/foundation/dstruct.h"
#include "orvikon/rtl/stringlist.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const orv::fuzz::TempFile input("strarray", data, size);
    const std::string& file = input.Path();
    orv::TStringArray a(2, 3, 4);
    a.SetString(1, 1, "keep");
    // Without a root line there is no array in the file: a failed load leaves the array as
    // it was. (Once a root was found, what was read before a failure is kept.)
    const bool hasRoot = orv::LowerCase(orv::fuzz::AsText(data, size)).find("<strarray") != std::string::npos;
    if (!a.LoadFromXMLFile(file, "fuzz") && !hasRoot)
        orv::fuzz::Require(a.NrCols() == 2 && a.NrRows() == 3 && a.GetString(1, 1) == "keep",
                           "a failed load without an array leaves the array");
    return 0;
}
