// The SD reader on any file: it reads record after record to the end of the file, each
// call consuming input; refused records leave the table alone, the others are consistent;
// property records hold known keys only.
#include <unistd.h>

#include <algorithm>
#include <cmath>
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
    T.MolName = "\n";  // ReadLn never delivers a line end
    T.CASNr = 50000;
    orv::CTElem e;
    e.AtNum = 99;
    (void)T.AddAtom(e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const orv::fuzz::TempFile input("sdfile", data, size);
    const std::string& file = input.Path();
    orv::TextFile tf;
    tf.Assign(file);
    if (!tf.TryReset()) return 0;
    orv::TCTab sentinel, t;
    MakeSentinel(sentinel);
    orv::TPropList props;
    for (size_t guard = 0; !tf.Eof(); ++guard) {
        Require(guard <= size, "every record consumes input");
        MakeSentinel(t);
        const bool ok = t.ReadFromMDLSDFile(tf, props);
        if (t.MolName == "\n") {
            Require(!ok && t.CompareWith(sentinel) == 0 && t.CASNr == 50000, "refused record changed the table");
        } else {
            Require(t.NAtoms() >= 0 && t.NAtoms() <= orv::MaxAtoms, "atom count");
            for (int32_t a = 1; a <= t.NAtoms(); ++a)
                for (int32_t s = 1; s <= orv::MaxConn; ++s) {
                    const int32_t b = t.GetConnTo(a, s);
                    if (b != 0)
                        Require(b <= t.NAtoms() && t.CheckConnect(b, a) == t.GetTypConn(a, s), "bond on both sides");
                    if (s <= 3) {
                        const float v = t.GetCoords(a, s);
                        Require(std::isfinite(v) && v >= 0 && v <= 32767, "scaled coordinate");
                    }
                }
        }
        for (const orv::TPropRec& p : props)
            Require(p.Name.empty() ||
                        std::find(orv::SDPropKeys.begin(), orv::SDPropKeys.end(), p.Name) != orv::SDPropKeys.end(),
                    "property key");
    }
    tf.Close();
    return 0;
}
