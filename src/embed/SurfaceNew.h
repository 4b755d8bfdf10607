#pragma once

// The making and the end of a surface the application holds.

#include <nimbrel/nimbrel.h>

#include "base/Error.h"
#include "embed/SurfaceHandle.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::embed {

// Whether the configuration's inherit-working-directory key of the
// context (window, tab, split) is on.
bool inheritsWorkingDirectory(const config::Config& config, std::int32_t context) noexcept;

// A surface of `app` made as `options` ask: NSViewMustBeSet,
// UIViewMustBeSet or LinuxHostMustBeSet for a platform whose view or host is
// missing, InvalidEnumTag for an unknown platform, Unexpected for one that
// has nothing to draw on here, OutOfMemory, or an error of starting the core
// surface or setting its font size. A failure leaves nothing made; it
// starts the quit timer when no surface is left.
[[nodiscard]] Result<SurfaceHandle*> newSurface(surface::EmbeddedApp& app,
                                                const nimbrel_surface_config_s& options) noexcept;
// Frees its inspector, ends the core surface (its threads joined,
// unlisted), then frees the record.
void freeSurface(SurfaceHandle* record) noexcept;

}  // namespace nimbrel::embed
