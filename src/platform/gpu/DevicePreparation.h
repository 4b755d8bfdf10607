#pragma once

// A GPU driver loads when its device's display is first initialised, which
// takes a software rasteriser tens of milliseconds. Initialising it on a
// thread of its own, once the process knows it will draw on a device, takes
// that wait off the first surface's start.

namespace nimbrel::platform::gpu {

// Initialises the display of the device openChosenDevice would open, on a
// thread of its own, and returns at once; later calls do nothing. A surface
// opening the device meanwhile waits for it inside EGL. A failure is left
// for that surface to meet and report. The thread is joined when the
// process ends.
void prepareChosenDevice() noexcept;

}  // namespace nimbrel::platform::gpu
