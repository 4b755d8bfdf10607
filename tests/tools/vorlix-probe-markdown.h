#pragma once

// vorlix-probe's Markdown subcommands:
//
//   vorlix-probe table-widths AVAILABLE NATURAL…   the widths a table row gives its columns, one per
//                                                  natural width, with three decimals, space-separated
//   vorlix-probe number-list JSON                 the markers of the items
//                                                  [{"text":…,"depth":…,"ordered":…,"number":N or null}]
//                                                  as a JSON list

#include "vorlix-probe.h"

namespace vorlix::probe {

int tableWidths(Arguments arguments);
int numberList(Arguments arguments);

}  // namespace vorlix::probe
