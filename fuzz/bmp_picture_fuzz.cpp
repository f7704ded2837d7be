// The BMP reader behind TWidgetSet::LoadPictureFile on any bytes (see picture_fuzz.h).
#include "fuzz/picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return orv::fuzz::ReadPicture(data, size, orv::pkBMP, "bmppic");
}
