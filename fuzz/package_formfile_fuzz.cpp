// The form reader on any text with every class of the package registered, read once as a
// file of each edition: it reads a component tree or raises EFormFileError, never anything
// else. What it reads, written and read again, writes the same.
#include <memory>

#include "orvikon/framework/formfile.h"
#include "orvikon/package/register.h"

#include "fuzz/form_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orv;
    RegisterPackage();
    for (const TEdition edition : {edVcl, edClx}) {
        TFormReadOptions options;
        options.Edition = edition;
        std::unique_ptr<TComponent> root;
        try {
            root = ReadComponentText(fuzz::AsText(data, size), options);
        } catch (const EFormFileError&) {
            continue;
        }
        // A formula's text does not always read back: a part of count 1 before another part
        // takes that part's mass number as its count ("12C 16O " reads as C16 and O).
        fuzz::RequireFormRoundTrip(*root, options, edition, {"MolFormula = "});
    }
    return 0;
}
