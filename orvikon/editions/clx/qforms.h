// The CLX edition's forms and the framework's own controls: each fixed to the edition's
// widget set, with the framework class's published properties.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/framework/buttons.h"
#include "orvikon/framework/edition.h"
#include "orvikon/framework/extctrls.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/grids.h"
#include "orvikon/framework/stdctrls.h"

namespace orv::clx {

class TForm : public TEditionClass<TForm, orv::TForm, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

class TDrawGrid : public TEditionClass<TDrawGrid, orv::TDrawGrid, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

class TEdit : public TEditionClass<TEdit, orv::TEdit, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

class TMemo : public TEditionClass<TMemo, orv::TMemo, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

class TComboBox : public TEditionClass<TComboBox, orv::TComboBox, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

class TLabel : public TEditionClass<TLabel, orv::TLabel, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

class TCheckBox : public TEditionClass<TCheckBox, orv::TCheckBox, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

class TSpeedButton : public TEditionClass<TSpeedButton, orv::TSpeedButton, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

class TImage : public TEditionClass<TImage, orv::TImage, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

class TBevel : public TEditionClass<TBevel, orv::TBevel, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

// Makes the edition's classes known to form readers; part of the package's start-up.
void EditionStartup();

}  // namespace orv::clx
