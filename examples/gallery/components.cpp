// Component model: the palette page "ORV", a component made by its class name, stored in
// a form file and read back.
#include <cstdio>
#include <memory>
#include <string>

#include "orvikon/framework/formfile.h"
#include "orvikon/framework/properties.h"
#include "orvikon/framework/registry.h"
#include "orvikon/package/register.h"

#include "gallery.h"

// Lists the classes on the palette page, then takes one component through a round trip: made by
// class name, named, given a property as text, written to a file and read back as a new object.
void ShowComponents(const std::string& out)
{
    std::string onPage;
    for (const orv::TClassInfo* info : orv::PaletteClasses(orv::PackagePalettePage))
        onPage += " " + info->Name();
    std::printf("palette page \"ORV\":%s\n", onPage.c_str());
    // Created without an owner, so the unique_ptr alone has to free it.
    std::unique_ptr<orv::TComponent> coder = orv::FindClass("TRLEncoder")->Create(nullptr);
    coder->SetName("Coder1");
    orv::SetPropText(*coder, *coder->ClassInfo().FindProperty("BufLeng"), "1024");
    orv::WriteComponentFile(out + "/coder1.txt", *coder);
    // The values printed below come from this second object, so they show what the file kept.
    std::unique_ptr<orv::TComponent> loaded = orv::ReadComponentFile(out + "/coder1.txt");
    std::printf("form file %s/coder1.txt read back: %s: %s, BufLeng %s\n",
                out.c_str(),
                loaded->Name().c_str(),
                loaded->ClassName().c_str(),
                orv::GetPropText(*loaded, *loaded->ClassInfo().FindProperty("BufLeng")).c_str());
}
