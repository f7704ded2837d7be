// The MDL CTAB and molfile readers (stream and text file) on any bytes: a refused block
// leaves the table alone, a filled one is consistent, and what it holds writes and reads
// back to the same atoms and bonds.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "orvikon/chemistry/cstruct.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/textfile.h"

#include "fuzz/fuzz_input.h"

namespace {

using orv::fuzz::Require;

// A table no reader can produce: line readers never deliver a line end in a name.
void MakeSentinel(orv::TCTab& T)
{
    T.Clear();
    // This name is the mark by which CheckRead tells an untouched table from one a reader has
    // filled, so it must be set again before each read.
    T.MolName = "\n";
    T.CASNr = 50000;
    orv::CTElem e;
    e.AtNum = 99;
    (void)T.AddAtom(e);
}

// Walks the connection slots of each atom, so a bond is met once from either end and a one-sided
// bond fails at the atom that holds it.
void CheckConsistent(const orv::TCTab& T)
{
    const int32_t n = T.NAtoms();
    Require(n >= 0 && n <= orv::MaxAtoms, "atom count");
    for (int32_t a = 1; a <= n; ++a) {
        Require(T.GetNBonds(a) <= orv::MaxConn, "bond count");
        for (int32_t s = 1; s <= orv::MaxConn; ++s) {
            const int32_t b = T.GetConnTo(a, s);
            // Zero marks a free slot; the loop goes on because used slots may follow a free one.
            if (b == 0) continue;
            Require(b >= 1 && b <= n && b != a, "neighbour inside the table");
            const int32_t t = T.GetTypConn(a, s);
            Require(t >= 1 && t <= 4, "bond type");
            Require(T.CheckConnect(b, a) == t, "bond on both sides");
        }
        for (int32_t c = 1; c <= 3; ++c) {
            const float v = T.GetCoords(a, c);
            Require(std::isfinite(v) && v >= 0 && v <= 32767, "scaled coordinate");
        }
    }
}

// Looks bonds up by atom pair, so the slot order may differ between the tables but the atom
// numbering may not. Names and coordinates are left out of the comparison.
bool SameAtomsAndBonds(const orv::TCTab& A, const orv::TCTab& B)
{
    if (A.NAtoms() != B.NAtoms()) return false;
    for (int32_t i = 1; i <= A.NAtoms(); ++i) {
        if (A.GetAtNum(i) != B.GetAtNum(i) || A.GetAtWeight(i) != B.GetAtWeight(i) || A.GetCharge(i) != B.GetCharge(i))
            return false;
        for (int32_t j = 1; j <= A.NAtoms(); ++j)
            if (A.CheckConnect(i, j) != B.CheckConnect(i, j)) return false;
    }
    return true;
}

void CheckRead(orv::TCTab& T, const orv::TCTab& Sentinel, bool Result)
{
    if (T.MolName == "\n") {
        // An untouched table must come with a false result. The reverse is not required: a read
        // that returns false after changing the name still goes through the checks below.
        Require(!Result && T.CompareWith(Sentinel) == 0 && T.CASNr == 50000, "refused read changed the table");
        return;
    }
    CheckConsistent(T);
    if (T.NAtoms() == 0) return;
    orv::TMemoryStream s;
    T.WriteToMDLMolStream(s, "fz", "fuzz", 1, "round trip");
    s.SetPosition(0);
    orv::TCTab back;
    Require(back.ReadFromMDLMolStream(s), "written table reads back");
    Require(SameAtomsAndBonds(T, back), "written table reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orv::TCTab sentinel;
    MakeSentinel(sentinel);
    orv::TMemoryStream s;
    orv::fuzz::FillStream(s, data, size);
    orv::TCTab t;
    MakeSentinel(t);
    // The read runs while the arguments are evaluated, and t is passed by reference, so CheckRead
    // sees the table after the read.
    CheckRead(t, sentinel, t.ReadFromMDLMolStream(s));
    // The second reader gets the same bytes from the start and a fresh sentinel, so nothing left
    // by the first read can affect its check.
    s.SetPosition(0);
    MakeSentinel(t);
    CheckRead(t, sentinel, t.ReadFromMDLCTabStream(s));

    const orv::fuzz::TempFile input("molfile", data, size);
    const std::string& file = input.Path();
    orv::TextFile tf;
    tf.Assign(file);
    if (tf.TryReset()) {
        MakeSentinel(t);
        CheckRead(t, sentinel, t.ReadFromMDLMolFile(tf));
        tf.Close();
    }
    return 0;
}
