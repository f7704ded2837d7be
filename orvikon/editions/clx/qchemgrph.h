// The CLX edition of the structure display; its background is the CLX button colour, and
// having no mouse-move message, it never fires OnMoveOverStruct.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/chemistry/chemgrph.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TChemGraph : public TEditionClass<TChemGraph, orv::TCustomChemGraph, WidgetSet, edClx> {
public:
    explicit TChemGraph(TComponent* AOwner) : TEditionClass(AOwner) { SetDefaultColorBkg(clButton); }
};

// Puts TChemGraph on the package's palette page.
void RegisterQchemgrph();

}  // namespace orv::clx
