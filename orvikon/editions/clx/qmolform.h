// The CLX edition of the molecular-formula label; its background is the CLX button colour.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/chemistry/molform.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TMolForm : public TEditionClass<TMolForm, orv::TCustomMolForm, WidgetSet, edClx> {
public:
    explicit TMolForm(TComponent* AOwner) : TEditionClass(AOwner) { SetDefaultColorBkg(clButton); }
};

// Puts TMolForm on the package's palette page.
void RegisterQcform();

}  // namespace orv::clx
