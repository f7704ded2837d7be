// The CLX edition of the table editor: the core with the CLX edition's widget set, its own
// error class and copy buffer, and the toolkit's window colour behind the corner cell.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/controls/vazore.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class EORVVAzoreError : public orv::EORVVAzoreError {
public:
    using orv::EORVVAzoreError::EORVVAzoreError;
};

class TVAzoRe : public TEditionClass<TVAzoRe, TCustomVAzoRe, WidgetSet, edClx> {
public:
    explicit TVAzoRe(TComponent* AOwner);

protected:
    [[noreturn]] void RaiseVAzoreError(const std::string& Message) const override;
};

// Puts TVAzoRe on the palette page "ORV".
void RegisterQvazore();

}  // namespace orv::clx
