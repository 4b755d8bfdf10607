#pragma once

// The clipboards a surface reads and writes through its runtime.

#include "base/NamedEnum.h"

namespace nimbrel::termio {

// The values the runtime receives: 0 standard, 1 selection, 2 primary.
#define NIMBREL_CLIPBOARDS(X) X(standard) X(selection) X(primary)
NIMBREL_NAMED_ENUM(Clipboard, int, NIMBREL_CLIPBOARDS)

}  // namespace nimbrel::termio
