/*
 * Supplies the fallback for assignment between objects: Assign hands over to the source's
 * AssignTo, which throws unless a class overrides it.
 */
#include "orvikon/framework/persistent.h"

#include "orvikon/framework/properties.h"
#include "orvikon/rtl/exception.h"

namespace orv {

void TPersistent::Assign(const TPersistent& Source)
{
    Source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& Dest) const
{
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + Dest.ClassName());
}

const TClassInfo& TPersistent::ClassInfo() const
{
    return StaticClassInfo();
}

const TClassInfo& TPersistent::StaticClassInfo()
{
    static const TClassInfo info(TClassBuilderBase("TPersistent"));
    return info;
}

std::string TPersistent::ClassName() const
{
    // ClassInfo is virtual, so this names the object's actual class when that class overrides it.
    return ClassInfo().Name();
}

}  // namespace orv
