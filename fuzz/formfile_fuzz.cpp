// The form reader on any text: it reads a component tree or raises EFormFileError, never
// anything else, and leaks nothing. What it reads, written and read again, writes the same.
#include "orvikon/framework/formfile.h"

#include "orvikon/framework/registry.h"

#include "fuzz/form_roundtrip.h"
#include "fuzz/fuzz_input.h"
#include "tests/framework/testcomponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orv;
    RegisterComponents("Fuzz", {&test::TTestComp::StaticClassInfo()});
    static TMethodTable methods;
    if (methods.Empty()) methods.Add("Click", test::TTestNotify([](TObject*) {}));
    TFormReadOptions options;
    options.Methods = &methods;

    std::unique_ptr<TComponent> root;
    try {
        root = ReadComponentText(fuzz::AsText(data, size), options);
    } catch (const EFormFileError&) {
        fuzz::Require(test::TTestComp::Live == 0, "a failed read leaves no component");
        return 0;
    }
    fuzz::RequireFormRoundTrip(*root, options);
    return 0;
}
