// The CONTAB and CTABG readers on any file: a read without a form leaves the table alone,
// and whatever a read produces writes as CONTAB and reads back to the same table (the
// coordinates to five digits, the name with control characters as blanks); the MolConnX
// export writes any such table.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "orvikon/chemistry/cstruct.h"
#include "orvikon/rtl/textfile.h"

#include "fuzz/fuzz_input.h"

namespace {

using orv::fuzz::Require;

void MakeSentinel(orv::TCTab& T)
{
    T.Clear();
    T.MolName = "\n";  // name pieces never hold a line end
    orv::CTElem e;
    e.AtNum = 99;
    (void)T.AddAtom(e);
}

void CheckRead(orv::TCTab& T, const orv::TCTab& Sentinel, const std::string& Out)
{
    if (T.MolName == "\n") {
        Require(T.CompareWith(Sentinel) == 0, "no form: table unchanged");
        return;
    }
    Require(T.NAtoms() >= 0 && T.NAtoms() <= orv::MaxAtoms, "atom count");
    orv::TextFile f;
    f.Assign(Out);
    f.Rewrite();
    T.WriteToClearTextFile(f);
    T.WriteToMolConnXFile(1, f);
    f.Close();
    if (T.NAtoms() == 0) return;
    f.Reset();
    orv::TCTab back;
    Require(back.ReadFromClearTextFile(f), "written form reads back");
    f.Close();
    // Coordinates (512, 1024, 2048) and the name (2) may differ.
    Require((T.CompareWith(back) & ~uint16_t{2 | 512 | 1024 | 2048}) == 0, "written form reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const orv::fuzz::TempFile input("contab", data, size);
    const std::string& file = input.Path();
    static const std::string out = "/tmp/orv_contab_fuzz_out_" + std::to_string(getpid()) + ".txt";
    orv::TCTab sentinel, t;
    MakeSentinel(sentinel);
    orv::TextFile tf;
    tf.Assign(file);
    for (const bool ctabg : {false, true}) {
        if (!tf.TryReset()) break;
        MakeSentinel(t);
        if (ctabg)
            (void)t.ReadFromClearTextFileCTABG(tf);
        else
            (void)t.ReadFromClearTextFile(tf);
        tf.Close();
        CheckRead(t, sentinel, out);
    }
    std::remove(out.c_str());
    return 0;
}
