// Cdata: element data, CAS registry numbers and chemical-name compression.
#include "orvikon/chemistry/cdata.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "gallery.h"

// Looks up element 26 by its atomic number, turns a CAS number from text to an integer and back,
// and packs and unpacks a chemical name, printing each result.
void ShowCdata()
{
    int32_t col = 0, row = 0;
    orv::PerSysCoord(26, col, row);
    std::printf("%s (%s): mass %d, exact %.6f, average %.3f; periodic table column %d, row %d\n",
                orv::CElemName(26).c_str(),
                orv::CElemSymb(26).c_str(),
                orv::IntAtWeight(26),
                orv::ExactAtWeight(26),
                orv::ChemAtWeight(26),
                col,
                row);
    int32_t cas = 0;
    // The blanks around the number are deliberate input. Its check digit fits: 7*1 + 1*2 + 4*3 +
    // 6*4 = 45, which ends in 5.
    const bool casOk = orv::ConvertStrToCASNr(" 64-17-5 ", cas);
    std::printf("CAS \"64-17-5\" %s: held as %d, written %s\n",
                casOk ? "valid" : "invalid",
                cas,
                orv::FormatCASNr(cas).c_str());
    const std::string packed = orv::CompressChemName("2,4-Dinitrotoluene");
    std::printf("\"2,4-Dinitrotoluene\" compressed to %zu bytes, expanded \"%s\"\n",
                packed.size(),
                orv::DeCompressChemName(packed).c_str());
}
