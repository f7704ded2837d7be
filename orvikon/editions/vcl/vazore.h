// The VCL edition of the table editor: the core with the VCL edition's widget set, its own
// error class and the copy buffer its tables share.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/controls/vazore.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

class EORVVAzoreError : public orv::EORVVAzoreError {
public:
    using orv::EORVVAzoreError::EORVVAzoreError;
};

class TVAzoRe : public TEditionClass<TVAzoRe, TCustomVAzoRe, WidgetSet, edVcl> {
public:
    explicit TVAzoRe(TComponent* AOwner);

protected:
    [[noreturn]] void RaiseVAzoreError(const std::string& Message) const override;
};

// Puts TVAzoRe on the palette page "ORV".
void RegisterVazore();

}  // namespace orv::vcl
