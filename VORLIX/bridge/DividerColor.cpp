/*
 * Picks the darkening by luminance; exactly 0.5 takes 0.4.
 */
#include "bridge/DividerColor.h"

namespace vorlix {

Rgba derivedDividerColor(Rgba background) { return background.darkened(background.luminance() > 0.5 ? 0.08 : 0.4); }

}  // namespace vorlix
