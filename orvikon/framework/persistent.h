// TPersistent: the base of every object whose published properties form files store and a
// designer edits (components and their sub-objects: fonts, crosshairs, labels, ...).
// A class publishes its properties through its class info (framework/properties.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "orvikon/rtl/object.h"

namespace orv {

class TClassInfo;
class TPropInfo;

class TPersistent : public TObject {
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = default;
    TPersistent& operator=(const TPersistent&) = default;
    ~TPersistent() override = default;

    // Copies the values of Source into this object. The base asks Source.AssignTo(*this);
    // a class that can take over values of another overrides Assign (and calls the base
    // for sources it does not know). Raises EConvertError "Cannot assign a TX to a TY".
    virtual void Assign(const TPersistent& Source);

    // The class info with this class's name and published properties. Every class that
    // publishes properties overrides it (and declares a static StaticClassInfo()).
    virtual const TClassInfo& ClassInfo() const;
    static const TClassInfo& StaticClassInfo();
    // ClassInfo().Name(): the class name form files store ("TFont").
    std::string ClassName() const;

protected:
    // Copies this object's values into Dest, for a Dest class that does not know this one.
    // The base raises EConvertError "Cannot assign a <this class> to a <Dest class>".
    virtual void AssignTo(TPersistent& Dest) const;

private:
    friend class TPropInfo;
    // Method names bound to event properties by a form reader or designer, so that a writer
    // can store them again.
    std::vector<std::pair<const TPropInfo*, std::string>> boundMethods_;
};

}  // namespace orv
