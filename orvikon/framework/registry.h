// The component registry: the classes form files may create by name, and the palette pages
// a designer or host lists (RegisterComponents("ORV", {...}) from each unit's Register).
// The two editions of a control share their class name; each class info tells its edition.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/framework/properties.h"

namespace orv {

// The palette page of the package's components.
inline constexpr const char* PackagePalettePage = "ORV";

// Makes Class known to form readers by its name. Registering the same class again does
// nothing; another class of the same name and edition raises EComponentError "A class named
// X already exists".
void RegisterClass(const TClassInfo& Class);

// Registers the classes and puts them on the palette page Page, in this order (a class
// already on the page keeps its place).
void RegisterComponents(const std::string& Page, std::initializer_list<const TClassInfo*> Classes);

// The registered classes of that name (case ignored), in registration order.
std::vector<const TClassInfo*> FindClasses(std::string_view ClassName);
// The class of that name for the edition: its own edition's class, else an edition-neutral
// one. For edNeutral: the only class of that name, or the neutral one among several; nullptr
// when there is none (or only several edition classes).
const TClassInfo* FindClass(std::string_view ClassName, TEdition Edition = edNeutral);

// Palette pages in the order of their first registration, and the classes of one page.
std::vector<std::string> PalettePages();
std::vector<const TClassInfo*> PaletteClasses(std::string_view Page);

}  // namespace orv
