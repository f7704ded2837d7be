// Qcstruct: the CLX package's name for the connection table unit. Both editions share one
// implementation, so the declarations are those of Cstruct.
#pragma once

#include "orvikon/chemistry/cstruct.h"
