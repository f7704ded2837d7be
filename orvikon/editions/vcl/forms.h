// The VCL edition's forms and the framework's own controls: each fixed to the edition's
// widget set, with the framework class's published properties and the edition's own
// (the 3-D look and docking of the windowed controls).
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/framework/buttons.h"
#include "orvikon/framework/edition.h"
#include "orvikon/framework/extctrls.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/grids.h"
#include "orvikon/framework/stdctrls.h"

namespace orv::vcl {

class TForm : public TEditionClass<TForm, orv::TForm, WidgetSet, edVcl, TVclOnlyProperties> {
public:
    using TEditionClass::TEditionClass;
};

class TDrawGrid : public TEditionClass<TDrawGrid, orv::TDrawGrid, WidgetSet, edVcl, TVclOnlyProperties> {
public:
    using TEditionClass::TEditionClass;
};

class TEdit : public TEditionClass<TEdit, orv::TEdit, WidgetSet, edVcl, TVclOnlyProperties> {
public:
    using TEditionClass::TEditionClass;
};

class TMemo : public TEditionClass<TMemo, orv::TMemo, WidgetSet, edVcl, TVclOnlyProperties> {
public:
    using TEditionClass::TEditionClass;
};

class TComboBox : public TEditionClass<TComboBox, orv::TComboBox, WidgetSet, edVcl, TVclOnlyProperties> {
public:
    using TEditionClass::TEditionClass;
};

class TLabel : public TEditionClass<TLabel, orv::TLabel, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

class TCheckBox : public TEditionClass<TCheckBox, orv::TCheckBox, WidgetSet, edVcl, TVclOnlyProperties> {
public:
    using TEditionClass::TEditionClass;
};

class TSpeedButton : public TEditionClass<TSpeedButton, orv::TSpeedButton, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

class TImage : public TEditionClass<TImage, orv::TImage, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

class TBevel : public TEditionClass<TBevel, orv::TBevel, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

// Makes the edition's classes known to form readers; part of the package's start-up.
void EditionStartup();

}  // namespace orv::vcl
