#include "orvikon/editions/clx/qvazore.h"

#include "orvikon/framework/colors.h"
#include "orvikon/framework/registry.h"

namespace orv::clx {

namespace {

// The copy buffer of this edition's tables, alive while one of them is.
std::weak_ptr<TVAzoreCopyBuffer> copyBuffer;

}  // namespace

TVAzoRe::TVAzoRe(TComponent* AOwner) : TEditionClass(AOwner)
{
    InitWindowColor(clx::clWindow);
    InitAutoAdvanceIgnored();
    JoinCopyBuffer(copyBuffer);
}

void TVAzoRe::RaiseVAzoreError(const std::string& Message) const
{
    throw EORVVAzoreError(Message);
}

void RegisterQvazore()
{
    RegisterComponents(PackagePalettePage, {&TVAzoRe::StaticClassInfo()});
}

}  // namespace orv::clx
