// Formula text of any bytes: the parts read are whole elements with byte-sized counts, the
// scanner always moves on, and the written form of the result reads back into the same parts.
#include "orvikon/chemistry/cform.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = orv::fuzz::AsText(data, size);
    orv::TFormulaRec f;
    f.ReadFromString(text);
    orv::fuzz::Require(f.NumAtoms >= 0 && f.NumAtoms <= orv::MaxFormulaParts, "part count in range");
    for (int32_t i = 1; i <= f.NumAtoms; ++i) {
        orv::fuzz::Require(f.AtNum[i] >= 1 && f.AtNum[i] <= 103, "an element");
        orv::fuzz::Require(f.AtCnt[i] >= 1, "a count of at least one");
    }
    if (f.NumAtoms > 0) orv::fuzz::Require(f.CompareTo(f) == 0, "a formula equals itself");

    // Every call that reads a part moves past at least one character.
    int32_t pos = 1, z = 0, mass = 0, count = 0, parts = 0;
    while (true) {
        const int32_t before = pos;
        if (!orv::ScanNextFormPart(text, pos, z, mass, count)) break;
        orv::fuzz::Require(pos > before && pos <= static_cast<int64_t>(text.size()) + 1, "the scanner moves on");
        ++parts;
    }
    orv::fuzz::Require(parts >= f.NumAtoms, "the record holds the parts read");

    orv::TFormulaRec back;
    back.ReadFromString(f.AsString(1));
    orv::fuzz::Require(back.NumAtoms == f.NumAtoms, "the written form reads as many parts");
    for (int32_t i = 1; i <= f.NumAtoms; ++i)
        orv::fuzz::Require(back.AtNum[i] == f.AtNum[i] && back.AtWgt[i] == f.AtWgt[i] && back.AtCnt[i] == f.AtCnt[i],
                           "the written form reads back into the same parts");
    return 0;
}
