// A host program against the installed library: it includes every installed header (the
// list is made from the install tree) and checks a few results of different layers.
#include <cstdio>
#include <string>

#include "all_headers.h"

namespace {

int failures = 0;

void Check(const char* what, const std::string& got, const std::string& expected)
{
    const bool ok = got == expected;
    std::printf("%s %s: \"%s\"", ok ? "ok  " : "FAIL", what, got.c_str());
    if (!ok) {
        std::printf(", expected \"%s\"", expected.c_str());
        ++failures;
    }
    std::printf("\n");
}

}  // namespace

int main()
{
    // 2.675 is stored as 2.67499999999999982..., so two decimals round down.
    Check("rtl Format", orv::Format("%d|%-3s|%6.2f", {42, "ab", 2.675}), "42|ab |  2.67");
    Check("foundation StripLTBlanks", orv::StripLTBlanks("  a b  "), "a b");

    // | 1 2 |
    // | 3 4 |  has the determinant 1*4 - 2*3 = -2.
    orv::TMatrix m(2, 2);
    m.SetVal(1, 1, 1);
    m.SetVal(2, 1, 2);
    m.SetVal(1, 2, 3);
    m.SetVal(2, 2, 4);
    Check("numerics TMatrix element (2, 1)", std::to_string(m.GetVal(2, 1)), "2.000000");
    Check("numerics Determinant", std::to_string(m.Determinant()), "-2.000000");

    Check("chemistry CElemSymb(26)", orv::CElemSymb(26), "Fe");
    // Water, 7732-18-5: 8*1 + 1*2 + 2*3 + 3*4 + 7*5 + 7*6 = 105, check digit 5.
    Check("chemistry CheckCASNr(7732185)", orv::CheckCASNr(7732185) ? "true" : "false", "true");

    // The library's start-up at load time has registered the package's classes.
    const orv::TClassInfo* fourier = orv::FindClass("TFastFourier");
    Check("package registered TFastFourier", fourier != nullptr ? fourier->Name() : "(none)", "TFastFourier");
    return failures == 0 ? 0 : 1;
}
