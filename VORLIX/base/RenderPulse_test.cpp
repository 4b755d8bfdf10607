/*
 * Checks the counting, the switch that turns it on and the lifetime of what is tracked. Each test
 * builds its own defaults in a temporary folder, so the process's own settings and shared pulse
 * stay out of it.
 */
#include "base/RenderPulse.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

// The member order matters: defaults is built from folder and queue, and pulse keeps a reference
// to defaults, so it must be destroyed before it.
struct PulseFixture {
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  RenderPulse pulse{defaults};
};

TEST(RenderPulse, CountsEveryAnnouncementUnderItsNameWhenSwitchedOn) {
  PulseFixture fixture;
  // Set before the first track, which is when the switch is read and kept.
  fixture.defaults.set(std::string(RenderPulse::enabledKey), true);
  Signal<> first;
  Signal<> second;
  Signal<> other;
  fixture.pulse.track(first, "NotesModel");
  fixture.pulse.track(second, "NotesModel");
  fixture.pulse.track(other, "TabRuntime");

  first.emit();
  second.emit();
  second.emit();
  other.emit();

  // One emission from first and two from second, added under their common name.
  EXPECT_EQ(fixture.pulse.publishes().at("NotesModel"), 3);
  EXPECT_EQ(fixture.pulse.publishes().at("TabRuntime"), 1);
}

TEST(RenderPulse, OffOrAbsentTracksNothing) {
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored false" : "absent");
    PulseFixture fixture;
    if (stored) fixture.defaults.set(std::string(RenderPulse::enabledKey), false);
    Signal<> announcements;
    fixture.pulse.track(announcements, "NotesModel");
    announcements.emit();
    EXPECT_EQ(fixture.pulse.trackedCount(), 0U);
    EXPECT_TRUE(fixture.pulse.publishes().empty());
  }
}

TEST(RenderPulse, ReadsTheSwitchOnceAndKeepsWhatItTracks) {
  PulseFixture fixture;
  fixture.defaults.set(std::string(RenderPulse::enabledKey), true);
  auto gone = std::make_unique<Signal<>>();
  fixture.pulse.track(*gone, "Gone");
  // Switched off later in the run: the pulse keeps counting.
  fixture.defaults.set(std::string(RenderPulse::enabledKey), false);
  Signal<> later;
  fixture.pulse.track(later, "Later");
  later.emit();
  gone.reset();

  // The connection to the destroyed signal still counts, as entries are not removed.
  EXPECT_EQ(fixture.pulse.trackedCount(), 2U);
  EXPECT_EQ(fixture.pulse.publishes().at("Later"), 1);
}

}  // namespace
}  // namespace vorlix
