/*
 * Keeps one process-wide list of class infos and a list of palette pages whose entries point to
 * the same infos. RegisterComponents fills both, going through RegisterClass so that the name and
 * edition check covers palette classes too. Lookups walk the lists in registration order, and
 * FindClass narrows the matches of FindClasses by edition. Only pointers are stored, so a
 * registered class info must live as long as the registry is used.
 */
#include "orvikon/framework/registry.h"

#include <algorithm>

#include "orvikon/rtl/stringlist.h"

namespace orv {

namespace {

struct TPalettePage {
    std::string Name;
    std::vector<const TClassInfo*> Classes;
};

struct TRegistry {
    std::vector<const TClassInfo*> classes;
    std::vector<TPalettePage> pages;
};

// Process-wide, made on first use (units register from the package's start-up).
TRegistry& Registry()
{
    static TRegistry registry;
    return registry;
}

}  // namespace

void RegisterClass(const TClassInfo& Class)
{
    auto& classes = Registry().classes;
    for (const TClassInfo* c : classes) {
        if (c == &Class) return;
        // One name may occur once per edition, so two infos with equal names pass when their
        // editions differ.
        if (CompareText(c->Name(), Class.Name()) == 0 && c->Edition() == Class.Edition())
            throw EComponentError("A class named " + Class.Name() + " already exists");
    }
    classes.push_back(&Class);
}

void RegisterComponents(const std::string& Page, std::initializer_list<const TClassInfo*> Classes)
{
    auto& pages = Registry().pages;
    auto page = std::find_if(pages.begin(), pages.end(), [&](const TPalettePage& p) { return p.Name == Page; });
    if (page == pages.end()) {
        pages.push_back({Page, {}});
        // push_back may have moved the pages, so the iterator is taken again.
        page = pages.end() - 1;
    }
    for (const TClassInfo* c : Classes) {
        if (c == nullptr) continue;
        RegisterClass(*c);
        if (std::find(page->Classes.begin(), page->Classes.end(), c) == page->Classes.end()) page->Classes.push_back(c);
    }
}

std::vector<const TClassInfo*> FindClasses(std::string_view ClassName)
{
    std::vector<const TClassInfo*> found;
    for (const TClassInfo* c : Registry().classes)
        if (CompareText(c->Name(), ClassName) == 0) found.push_back(c);
    return found;
}

const TClassInfo* FindClass(std::string_view ClassName, TEdition Edition)
{
    std::vector<const TClassInfo*> found = FindClasses(ClassName);
    // A lone match also passes when either side is neutral; among several, the loops below want
    // the exact edition first, then a neutral class.
    if (found.size() == 1 &&
        (Edition == edNeutral || found[0]->Edition() == edNeutral || found[0]->Edition() == Edition))
        return found[0];
    for (TEdition wanted : {Edition, edNeutral})
        for (const TClassInfo* c : found)
            if (c->Edition() == wanted) return c;
    return nullptr;
}

std::vector<std::string> PalettePages()
{
    std::vector<std::string> names;
    for (const TPalettePage& p : Registry().pages)
        names.push_back(p.Name);
    return names;
}

std::vector<const TClassInfo*> PaletteClasses(std::string_view Page)
{
    for (const TPalettePage& p : Registry().pages)
        if (p.Name == Page) return p.Classes;
    return {};
}

}  // namespace orv
