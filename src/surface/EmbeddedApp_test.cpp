#include "surface/EmbeddedApp.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <mutex>
#include <set>
#include <vector>

#include "config/Config.h"
#include "support/ConfigTesting.h"
#include "support/FakeRuntime.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

// What the app's end released, in order: a block given back to the
// allocator, or a keymap handed to xkbcommon's unref.
struct Release {
  enum class Kind { block, keymap } kind;
  const void* address;

  bool operator==(const Release&) const = default;
};

// Records every free and, while it is the one set, every keymap unref.
class RecordingAllocator final : public nimbrel::testing::CountingAllocator {
 public:
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    void* const block = CountingAllocator::allocate(size, alignment);
    const std::lock_guard lock(count_lock_);
    allocated.push_back(block);
    return block;
  }
  void free(void* block, std::size_t size, std::size_t alignment) noexcept override {
    {
      const std::lock_guard lock(count_lock_);
      released.push_back({Release::Kind::block, block});
    }
    CountingAllocator::free(block, size, alignment);
  }

  std::vector<const void*> allocated;
  std::vector<Release> released;
  // Called at each keymap unref, to look at the app then.
  std::function<void()> at_keymap_unref;
};

RecordingAllocator* recording = nullptr;

}  // namespace
}  // namespace nimbrel::surface

// Stands in for xkbcommon's unref in this test program, so that the app's end
// can be seen releasing its keymap; the library's own does the work.
extern "C" void xkb_keymap_unref(xkb_keymap* keymap) {
  using Unref = void (*)(xkb_keymap*);
  static const Unref real = reinterpret_cast<Unref>(dlsym(RTLD_NEXT, "xkb_keymap_unref"));
  if (nimbrel::surface::recording != nullptr && keymap != nullptr) {
    nimbrel::surface::recording->released.push_back({nimbrel::surface::Release::Kind::keymap, keymap});
    if (nimbrel::surface::recording->at_keymap_unref) nimbrel::surface::recording->at_keymap_unref();
  }
  real(keymap);
}

namespace nimbrel::surface {
namespace {

std::ptrdiff_t positionOf(const std::vector<Release>& released, Release release) {
  const auto found = std::ranges::find(released, release);
  return found == released.end() ? -1 : found - released.begin();
}

TEST(AppEnd, ReleasesTheLayoutThenTheBuffersThenTheRecordThenTheCoreApp) {
  nimbrel::testing::FakeRuntime runtime;
  RecordingAllocator allocator;
  std::unique_ptr<config::Config> config = nimbrel::testing::configFromArgs({"--font-size=13"}, allocator);
  ASSERT_NE(config, nullptr);
  const std::set<const void*> config_blocks(allocator.allocated.begin(), allocator.allocated.end());
  ASSERT_FALSE(config_blocks.empty());
  EmbeddedApp* const app = EmbeddedApp::create(allocator, runtime.options, std::move(config))->release();
  ASSERT_TRUE(app->keymap);
  const Release keymap{Release::Kind::keymap, app->keymap->keymap()};
  const Release record{Release::Kind::block, app};
  const Release core{Release::Kind::block, &app->core};

  recording = &allocator;
  EmbeddedApp::destroy(app);
  recording = nullptr;

  const std::vector<Release>& released = allocator.released;
  const std::ptrdiff_t layout_at = positionOf(released, keymap);
  const std::ptrdiff_t record_at = positionOf(released, record);
  const std::ptrdiff_t core_at = positionOf(released, core);
  ASSERT_GE(layout_at, 0);
  ASSERT_GT(record_at, layout_at);
  EXPECT_EQ(core_at, std::ptrdiff_t(released.size()) - 1) << "the core app goes last";
  for (const void* block : config_blocks) {
    const std::ptrdiff_t at = positionOf(released, {Release::Kind::block, block});
    EXPECT_GT(at, layout_at);
    EXPECT_LT(at, record_at);
  }
  // The core app's own state goes with it, after the record.
  EXPECT_GT(core_at, record_at + 1);
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(AppEnd, ClosesTheSurfacesItStillListsBeforeReleasingAnything) {
  TestApp app;
  TestSurface first(app, 10, 3);
  TestSurface second(app, 10, 3);
  CoreApp& core = app.app->core;
  RecordingAllocator allocator;
  std::optional<std::size_t> listed_at_unref;
  allocator.at_keymap_unref = [&] { listed_at_unref = core.surfaces().size(); };
  nimbrel::testing::LogCapture captured;
  recording = &allocator;
  EmbeddedApp::destroy(app.app.release());
  recording = nullptr;
  const auto closed = [](const TestSurface& s) {
    return fmt::format("info(surface): surface closed addr={}", static_cast<const void*>(s.surface.get()));
  };
  EXPECT_THAT(captured.lines(), ::testing::ElementsAre(closed(first), closed(second)));
  EXPECT_EQ(listed_at_unref, 0u);
}

}  // namespace
}  // namespace nimbrel::surface
