// What the bus and ring files of Busverf share among themselves.
#pragma once

#include "visual/netarch/busverf.h"
#include "visual/waechter.h"

namespace Busverf {


}  // namespace Busverf
