// The string array's XML file reader on any file content.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "foundation/dstruct.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = "/tmp/orv_strarray_fuzz_" + std::to_string(getpid()) + ".xml";
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    orv::TStringArray a(2, 3, 4);
    a.SetString(1, 1, "keep");
    if (!a.LoadFromXMLFile(file, "fuzz"))
        orv::fuzz::Require(a.NrCols() == 2 && a.NrRows() == 3 && a.GetString(1, 1) == "keep",
                           "a failed load leaves the array");
    std::remove(file.c_str());
    return 0;
}
