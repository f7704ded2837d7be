// The CLX edition of the numeric edit field: the core with the CLX edition's widget set.
// It never beeps (Beep is stored and has no effect) and has no 3-D look to publish.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/controls/numio.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TNumIO : public TEditionClass<TNumIO, TCustomNumIO, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;

protected:
    void SoundBeep() override {}
};

// Puts TNumIO on the palette page "ORV".
void RegisterQnumio();

}  // namespace orv::clx
