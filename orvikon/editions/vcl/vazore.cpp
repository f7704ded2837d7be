#include "orvikon/editions/vcl/vazore.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

namespace {

// The copy buffer of this edition's tables, alive while one of them is.
std::weak_ptr<TVAzoreCopyBuffer> copyBuffer;

}  // namespace

TVAzoRe::TVAzoRe(TComponent* AOwner) : TEditionClass(AOwner)
{
    JoinCopyBuffer(copyBuffer);
}

void TVAzoRe::RaiseVAzoreError(const std::string& Message) const
{
    throw EORVVAzoreError(Message);
}

void RegisterVazore()
{
    RegisterComponents(PackagePalettePage, {&TVAzoRe::StaticClassInfo()});
}

}  // namespace orv::vcl
