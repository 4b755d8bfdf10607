/*
 * Tests the choice of a GPU in layers: the rule itself on hand-written traits, the reading of
 * traits from a made-up sysfs tree, and then probing and opening through the machine's own EGL.
 * The last group depends on what the machine offers, so its tests skip where no suitable device is
 * found. Several of them also check which thread holds the context, since an opened one is meant
 * to be handed to another thread.
 */
#include "platform/gpu/DeviceChoice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <fstream>
#include <vector>

#include "platform/gpu/EglContext.h"
#include "support/TemporaryDirectory.h"
#include "support/TestAllocators.h"

namespace nimbrel::platform::gpu {
namespace {

constexpr DeviceTraits plain{};
constexpr DeviceTraits headless{.headless = true};
constexpr DeviceTraits removable{.removable = true};
constexpr DeviceTraits low_power{.low_power = true};
constexpr DeviceTraits headless_removable{.headless = true, .removable = true};

TEST(DeviceChoice, TakesTheFirstRemovableOrLowPowerDeviceElseTheLastPlainOne) {
  struct Case {
    const char* name;
    std::vector<DeviceTraits> devices;
    std::optional<std::size_t> chosen;
  };
  // The second and third cases swap the removable and the low-power device and expect the same
  // index: neither trait outranks the other, the order decides.
  const std::vector<Case> cases{
      {"a headless and a built-in device", {headless, plain}, 1},
      {"plain, low-power, then removable", {plain, low_power, removable}, 1},
      {"plain, removable, then low-power", {plain, removable, low_power}, 1},
      {"only plain devices", {plain, plain, plain}, 2},
      {"plain devices around a headless one", {plain, headless}, 0},
      {"a headless device is skipped though removable", {headless_removable, plain}, 1},
      {"only headless devices", {headless, headless_removable}, std::nullopt},
      {"no device", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseDevice(c.devices), c.chosen) << c.name;
  }
}

// A sysfs tree with DRM cards: each card's device links to a PCI address,
// with an optional removable attribute and connectors.
class SysfsFixture {
 public:
  // Lays out one card as the kernel does: a directory under class/drm whose "device" links to the
  // PCI device, and one sibling directory per connector, such as "card0-HDMI-A-1". A null
  // `removable` leaves the attribute out, which differs from writing "fixed".
  void card(const std::string& name, const std::string& pci_address, const char* removable, int connectors) {
    const std::filesystem::path drm = directory_.path() / "class/drm";
    const std::filesystem::path device = directory_.path() / "devices/pci0000:00" / pci_address;
    std::filesystem::create_directories(drm / name);
    std::filesystem::create_directories(device);
    // The link's target ends in the PCI address, the part from which the bus number is read.
    std::filesystem::create_directory_symlink(device, drm / name / "device");
    if (removable != nullptr) std::ofstream(device / "removable") << removable << "\n";
    for (int i = 0; i < connectors; ++i) std::filesystem::create_directories(drm / (name + "-HDMI-A-" + std::to_string(i + 1)));
  }
  std::string root() const { return directory_.path().string(); }

 private:
  testing::TemporaryDirectory directory_;
};

TEST(DeviceChoice, ReadsTheTraitsOfADrmDeviceFromSysfs) {
  SysfsFixture sysfs;
  sysfs.card("card0", "0000:00:02.0", "fixed", 1);      // integrated
  sysfs.card("card1", "0000:01:00.0", "fixed", 2);      // discrete
  sysfs.card("card2", "0000:07:00.0", "removable", 1);  // external
  sysfs.card("card3", "0000:02:00.0", nullptr, 0);      // compute only
  sysfs.card("card30", "0000:03:00.0", nullptr, 1);     // card3's name is a prefix of its own
  struct Case {
    std::optional<std::string_view> node;
    DeviceTraits traits;
  };
  const std::vector<Case> cases{
      {"/dev/dri/card0", low_power},
      {"/dev/dri/card1", plain},
      {"/dev/dri/card2", removable},
      {"/dev/dri/card3", headless},
      {"/dev/dri/card30", plain},
      {std::nullopt, headless},
  };
  // The fields are compared one by one, so a failure names both the trait and the node.
  for (const Case& c : cases) {
    const DeviceTraits traits = drmDeviceTraits(c.node, sysfs.root());
    EXPECT_EQ(traits.headless, c.traits.headless) << c.node.value_or("no node");
    EXPECT_EQ(traits.removable, c.traits.removable) << c.node.value_or("no node");
    EXPECT_EQ(traits.low_power, c.traits.low_power) << c.node.value_or("no node");
  }
}

TEST(DeviceChoice, TheSoftwareRasteriserIsAPlainDeviceThatCanBeChosen) {
  // No card can be looked up under this root, so the outcome does not depend on the hardware of
  // the machine.
  Result<GrowableArray<ProbedDevice>> devices = probeDevices(heapAllocator(), "/nonexistent");
  ASSERT_TRUE(devices);
  std::vector<DeviceTraits> traits;
  std::vector<EGLDeviceEXT> handles;
  for (const ProbedDevice& device : devices->items()) {
    traits.push_back(device.traits);
    handles.push_back(device.device);
  }
  // Released before the skips and assertions below, which return early. The handles copied out
  // stay usable, as the list does not own the devices.
  devices->release(heapAllocator());
  if (traits.empty()) GTEST_SKIP() << "EGL enumerates no device";
  // With sysfs unreadable every hardware device is headless; only a software
  // rasteriser can remain.
  const std::optional<std::size_t> chosen = chooseDevice(traits);
  if (!chosen) GTEST_SKIP() << "no software rasteriser";
  EXPECT_FALSE(traits[*chosen].headless);
  // It has none of the three traits, so it is chosen as a plain device and not ahead of others.
  EXPECT_FALSE(traits[*chosen].removable || traits[*chosen].low_power);
  Result<EglContext> context = EglContext::openOnDevice(handles[*chosen]);
  ASSERT_TRUE(context) << errorName(context.error());
  EXPECT_GE(context->maxTextureSize(), 1024U);
  EXPECT_LE(context->maxTextureSize(), max_texture_edge);
}

TEST(DeviceChoice, TheChosenContextIsLeftForAnotherThreadToMakeCurrent) {
  Result<EglContext> context = openChosenDevice(heapAllocator());
  if (!context && context.error() == Error::NoMetalDevice) GTEST_SKIP() << "no usable EGL device";
  ASSERT_TRUE(context) << errorName(context.error());
  // The open must have let go of the context on this thread, or the renderer below could not take
  // it.
  EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
  GLint max_texture_size = 0;
  std::thread renderer([&] {
    // A failed ASSERT_TRUE returns from this lambda alone; max_texture_size then stays 0 and the
    // comparison after the join runs regardless.
    ASSERT_TRUE(context->makeCurrent());
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size);
    // Let go before the thread ends, so that the context is not left current on it when the test
    // destroys it.
    context->releaseCurrent();
  });
  renderer.join();
  // The context reports the driver's limit capped at max_texture_edge, so the raw value is capped
  // the same way before comparing.
  EXPECT_EQ(std::min(static_cast<std::uint32_t>(max_texture_size), max_texture_edge), context->maxTextureSize());
}

TEST(DeviceChoice, AContextSharingTheChosenOneIsMadeOnItsDisplay) {
  Result<EglContext> context = openChosenDevice(heapAllocator());
  if (!context && context.error() == Error::NoMetalDevice) GTEST_SKIP() << "no usable EGL device";
  ASSERT_TRUE(context) << errorName(context.error());
  Result<EglContext> shared = EglContext::openHeadless(&*context);
  ASSERT_TRUE(shared) << errorName(shared.error());
  // EGL contexts can share objects within one display, so the second must not open its own.
  EXPECT_EQ(shared->display(), context->display());
  // Leaves no context current on the test thread, a state other tests here check for.
  shared->releaseCurrent();
}

TEST(DeviceChoice, AFailedProbeOpensNothingAndLeaksNothing) {
  testing::FailingAllocator allocator(1);
  Result<EglContext> context = openChosenDevice(allocator);
  // No attempt means the probe found nothing to store and so never met the failing allocator.
  if (allocator.attempts() == 0) GTEST_SKIP() << "EGL enumerates no device";
  ASSERT_FALSE(context);
  EXPECT_EQ(context.error(), Error::OutOfMemory);
  // What the probe took must be back with the allocator by the time the error arrives.
  EXPECT_EQ(allocator.live_bytes, 0U);
  EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

}  // namespace
}  // namespace nimbrel::platform::gpu
