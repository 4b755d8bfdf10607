#pragma once

// Whether every device EGL can draw with is a software rasteriser (Mesa's
// llvmpipe or softpipe), asked of the device list alone, which loads no
// driver. False when EGL cannot enumerate its devices or finds none.

namespace vorlix::ui {

bool eglHasOnlySoftwareDevices();

}  // namespace vorlix::ui
