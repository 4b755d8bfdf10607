/*
 * Finds the GPU to draw with and opens a context on it. probeDevices lists the EGL devices and
 * asks drmDeviceTraits what sysfs says of the hardware ones; chooseDevice picks an index from the
 * traits alone, so it needs neither EGL nor files; chosenDevice turns that index back into a
 * device handle, and openChosenDevice opens it. The probed list belongs to the caller's allocator
 * and must be released by hand.
 */
#include "platform/gpu/DeviceChoice.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <array>

namespace nimbrel::platform::gpu {
namespace {

using PathBuffer = std::array<char, 512>;

// More GPUs than any machine has; the rest are not looked at.
constexpr std::size_t max_devices = 16;

// One byte is held back for the zero, so a longer path is cut to 511 characters. The result points
// into `buffer` and changes with its next use.
template <class... Args>
const char* formatPath(PathBuffer& buffer, fmt::format_string<Args...> format, Args&&... args) noexcept {
  const auto written = fmt::format_to_n(buffer.data(), buffer.size() - 1, format, std::forward<Args>(args)...);
  *written.out = '\0';
  return buffer.data();
}

// The first line of a small attribute file; empty when it cannot be read.
std::string_view readAttribute(const char* path, std::array<char, 64>& buffer) noexcept {
  const int file = ::open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return {};
  const ssize_t count = ::read(file, buffer.data(), buffer.size());
  ::close(file);
  if (count <= 0) return {};
  std::string_view text(buffer.data(), static_cast<std::size_t>(count));
  // The kernel ends an attribute with a newline: "removable\n" gives "removable". Without one,
  // find returns npos and the whole text is kept. The view points into the caller's buffer.
  return text.substr(0, text.find('\n'));
}

bool hasConnector(std::string_view sysfs, std::string_view card) noexcept {
  PathBuffer path;
  DIR* const directory = ::opendir(formatPath(path, "{}/class/drm", sysfs));
  if (directory == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name(entry->d_name);
    // Connectors are entries named after their card, such as "card1-HDMI-A-1". The dash keeps
    // "card1" from matching "card10-HDMI-A-1", and the size test keeps the index in range.
    if (name.size() > card.size() && name.starts_with(card) && name[card.size()] == '-') {
      found = true;
      break;
    }
  }
  ::closedir(directory);
  return found;
}

bool onPciBusZero(std::string_view sysfs, std::string_view card) noexcept {
  PathBuffer path;
  PathBuffer target;
  const ssize_t count =
      ::readlink(formatPath(path, "{}/class/drm/{}/device", sysfs, card), target.data(), target.size());
  if (count <= 0) return false;
  // readlink writes no zero byte, so the count sets the length.
  std::string_view device(target.data(), static_cast<std::size_t>(count));
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole text.
  device = device.substr(device.rfind('/') + 1);
  // A PCI address is domain:bus:slot.function.
  const std::size_t bus = device.find(':');
  // "0000:00:02.0" leaves "00:02.0" after the first colon and matches; "0000:01:00.0" leaves
  // "01:00.0" and does not.
  return bus != std::string_view::npos && device.substr(bus + 1).starts_with("00:");
}

}  // namespace

std::optional<std::size_t> chooseDevice(std::span<const DeviceTraits> devices) noexcept {
  std::optional<std::size_t> plain;
  for (std::size_t index = 0; index < devices.size(); ++index) {
    const DeviceTraits& device = devices[index];
    if (device.headless) continue;
    if (device.removable || device.low_power) return index;
    // Overwritten by each later plain device, so three plain ones give index 2.
    plain = index;
  }
  return plain;
}

DeviceTraits drmDeviceTraits(std::optional<std::string_view> primary_node, std::string_view sysfs) noexcept {
  if (!primary_node) return {.headless = true};
  const std::string_view card = primary_node->substr(primary_node->rfind('/') + 1);
  if (!hasConnector(sysfs, card)) return {.headless = true};
  PathBuffer path;
  std::array<char, 64> value;
  return {.removable = readAttribute(formatPath(path, "{}/class/drm/{}/device/removable", sysfs, card), value) ==
                       "removable",
          .low_power = onPciBusZero(sysfs, card)};
}

Result<GrowableArray<ProbedDevice>> probeDevices(Allocator& allocator, std::string_view sysfs) noexcept {
  GrowableArray<ProbedDevice> probed;
  const auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  const auto queryString =
      reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
  if (queryDevices == nullptr || queryString == nullptr) return probed;
  std::array<EGLDeviceEXT, max_devices> devices{};
  EGLint count = 0;
  if (queryDevices(static_cast<EGLint>(devices.size()), devices.data(), &count) != EGL_TRUE) return probed;
  // EGL stores no more handles than it was given room for and counts those it stored, so the index
  // stays inside the array.
  for (EGLint index = 0; index < count; ++index) {
    const EGLDeviceEXT device = devices[static_cast<std::size_t>(index)];
    const char* const extensions = queryString(device, EGL_EXTENSIONS);
    DeviceTraits traits;
    // A software rasteriser draws anywhere and has no node of its own.
    const bool software = extensions != nullptr && std::string_view(extensions).find("EGL_MESA_device_software") !=
                                                       std::string_view::npos;
    // A software device keeps the default traits. Looked up like the others it would count as
    // headless for want of a node, and could not be chosen.
    if (!software) {
      const char* const node = queryString(device, EGL_DRM_DEVICE_FILE_EXT);
      traits = drmDeviceTraits(node != nullptr ? std::optional<std::string_view>(node) : std::nullopt, sysfs);
    }
    if (const Result<void> added = probed.append(allocator, {.device = device, .traits = traits}); !added) {
      // The array needs its allocator to free itself, so the entries added so far are released
      // before the error goes out.
      probed.release(allocator);
      return fail(added.error());
    }
  }
  return probed;
}

Result<EGLDeviceEXT> chosenDevice(Allocator& allocator, std::string_view sysfs) noexcept {
  GrowableArray<ProbedDevice> devices = TRY(probeDevices(allocator, sysfs));
  // probeDevices yields at most max_devices entries, so a fixed array holds all their traits.
  std::array<DeviceTraits, max_devices> traits{};
  for (std::size_t index = 0; index < devices.size(); ++index) traits[index] = devices[index].traits;
  const std::optional<std::size_t> chosen = chooseDevice(std::span(traits).first(devices.size()));
  // The handle is copied out before the list that holds it is released.
  const EGLDeviceEXT device = chosen ? devices[*chosen].device : EGL_NO_DEVICE_EXT;
  devices.release(allocator);
  if (!chosen) return fail(Error::NoMetalDevice);
  return device;
}

Result<EglContext> openChosenDevice(Allocator& allocator, std::string_view sysfs) noexcept {
  EglContext context = TRY(EglContext::openOnDevice(TRY(chosenDevice(allocator, sysfs))));
  // EGL lets a context be current on one thread at a time; left current here, it could not be made
  // current on another.
  context.releaseCurrent();
  return context;
}

}  // namespace nimbrel::platform::gpu
