#pragma once

// Which GPU a surface draws with. The devices are probed in EGL's enumeration
// order; the first removable or low-power one wins, so that an external GPU
// the user plugged in is used and a laptop does not wake its discrete GPU
// for a terminal. Failing that the last plain device is used; a device that
// cannot show anything is never used.

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"
#include "base/GrowableArray.h"
#include "platform/gpu/EglContext.h"

namespace nimbrel::platform::gpu {

struct DeviceTraits {
  bool headless = false;
  bool removable = false;
  bool low_power = false;
};

// The index of the device to draw with; none when every device is headless.
std::optional<std::size_t> chooseDevice(std::span<const DeviceTraits> devices) noexcept;

// What the kernel says of the DRM device whose primary node is
// `primary_node` (such as "/dev/dri/card1"), read under `sysfs` (normally
// "/sys"). A device without a primary node or without connectors is
// headless; removable is the bus's own attribute; a PCI device on bus 0 is
// part of the chipset, an integrated and so low-power GPU. Attributes that
// cannot be read count as absent.
DeviceTraits drmDeviceTraits(std::optional<std::string_view> primary_node, std::string_view sysfs) noexcept;

struct ProbedDevice {
  EGLDeviceEXT device = EGL_NO_DEVICE_EXT;
  DeviceTraits traits;
};

// The EGL devices in enumeration order with their traits. A software
// rasteriser has no DRM node and is a plain device. Empty when EGL cannot
// enumerate devices. OutOfMemory.
[[nodiscard]] Result<GrowableArray<ProbedDevice>> probeDevices(Allocator& allocator,
                                                               std::string_view sysfs = "/sys") noexcept;

// The device chooseDevice picks among the probed ones. NoMetalDevice when
// none can be used; OutOfMemory.
[[nodiscard]] Result<EGLDeviceEXT> chosenDevice(Allocator& allocator, std::string_view sysfs = "/sys") noexcept;

// A context on the device chooseDevice picks among the probed ones, made
// on the calling thread and released there, so that the thread which draws
// with it for its whole life can make it current. NoMetalDevice when no
// device can be used; OutOfMemory; the errors of openOnDevice.
[[nodiscard]] Result<EglContext> openChosenDevice(Allocator& allocator, std::string_view sysfs = "/sys") noexcept;

}  // namespace nimbrel::platform::gpu
