/*
 * Tests how a surface takes a new configuration, font size or content scale, by looking at what it
 * leaves in its fields, its two mailboxes and the recorded runtime actions. No renderer or io
 * thread reads the mailboxes, so a test must drain them itself, both to see only the messages of
 * its next step and to dispose of what they own. Failures are provoked with a regular expression
 * that does not compile, unusable resolutions, a missing grid set and an allocator that fails on
 * demand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "config/Config.h"
#include "font/SharedGridSet.h"
#include "support/FontFixtures.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "renderer/TestMailbox.h"
#include "surface/TestSurface.h"
#include "termio/DerivedConfig.h"

namespace nimbrel::surface {
namespace {

using IoTag = termio::IoMessage::Tag;
using RendererTag = renderer::Message::Tag;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Reads the bytes of a write whether they sit in the message or in an allocation. Other messages
// give an empty string, so one that slips in among expected writes still shows up in a comparison.
std::string bytesOf(const termio::IoMessage& message) {
  switch (message.tag()) {
    case IoTag::write_small:
      return {reinterpret_cast<const char*>(message.write_small.data.data()), message.write_small.len};
    case IoTag::write_alloc:
      return {reinterpret_cast<const char*>(message.write_alloc.data), message.write_alloc.len};
    default:
      return {};
  }
}

// Fails the allocation it is armed for, counted from the arming on.
class ArmedAllocator : public nimbrel::testing::CountingAllocator {
 public:
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    // Zero means disarmed. Just one allocation fails: after arm(2) the first succeeds, the second
    // returns null, and later ones succeed again because the count has moved past fail_at.
    if (fail_at != 0 && ++since_armed == fail_at) {
      failed = true;
      return nullptr;
    }
    return CountingAllocator::allocate(size, alignment);
  }
  // Leaves failed as it is, so a test can disarm the allocator and still ask whether the failure
  // happened.
  void arm(std::size_t at) {
    fail_at = at;
    since_armed = 0;
  }
  std::size_t fail_at = 0;
  std::size_t since_armed = 0;
  bool failed = false;
};

// A surface with the app's grid set and a renderer mailbox nobody reads:
// the test drains both mailboxes itself.
class SurfaceConfigTest : public ::testing::Test {
 public:
  explicit SurfaceConfigTest(Allocator& allocator = heapAllocator(), std::vector<std::string_view> arguments = {})
      : s(20, 5, std::move(arguments), allocator) {
    surface().font_grid_set = &grids;
    surface().renderer_mailbox = &renderer;
  }

  CoreSurface& surface() { return *s.surface; }

  std::unique_ptr<config::Config> config(std::vector<std::string_view> arguments = {}) {
    return nimbrel::testing::configFromArgs(std::move(arguments));
  }

  // The io messages queued so far, which the caller disposes of.
  std::vector<termio::IoMessage> ioMessages() {
    std::vector<termio::IoMessage> messages;
    while (const std::optional<termio::IoMessage> message = surface().io_mailbox.pop()) messages.push_back(*message);
    return messages;
  }
  // Also serves to empty the mailbox between steps when the result is ignored.
  std::vector<IoTag> ioTags() {
    std::vector<IoTag> tags;
    for (const termio::IoMessage& message : ioMessages()) {
      tags.push_back(message.tag());
      termio::dispose(message);
    }
    return tags;
  }
  std::vector<RendererTag> rendererTags() { return renderer::testing::drainTags(renderer); }
  // Reading does not clear the recorded actions, so a test that wants those of one step clears
  // them beforehand.
  std::vector<nimbrel_action_tag_e> actionTags() {
    std::vector<nimbrel_action_tag_e> tags;
    for (const nimbrel::testing::RecordedAction& action : s.runtime.actions) tags.push_back(nimbrel_action_tag_e(action.action.tag));
    return tags;
  }

  std::unique_ptr<platform::fonts::FontSystem> system_ = nimbrel::testing::makeFontSystem();
  std::unique_ptr<platform::fonts::FontCatalog> catalog_ = nimbrel::testing::makeFontCatalog(*system_);
  // Before the surface and the mailbox, which hold shares of its grids.
  font::SharedGridSet grids{heapAllocator(), *catalog_};
  renderer::Mailbox renderer;
  TestSurface s;
};

TEST_F(SurfaceConfigTest, ConfiguredSizesAreHeldToWhatAGridCanBeBuiltAt) {
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    float configured;
    float used;
  } cases[] = {{0, 1}, {300, 255}, {13.5f, 13.5f}, {255, 255}, {std::nanf(""), 1}, {infinity, 1}, {-infinity, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configured);
    const std::unique_ptr<config::Config> reloaded = config();
    // Set on the record itself, so that NaN and the infinities reach the surface without passing
    // through argument parsing.
    reloaded->font_size = c.configured;
    ASSERT_TRUE(surface().updateConfig(*reloaded));
    EXPECT_EQ(surface().font_size, c.used);
    // The grid must be built at the held size too, not just the field.
    EXPECT_EQ(surface().font_grid.key().font_size.points, c.used);
    // The io thread hears of the grid's cell size.
    const std::vector<termio::IoMessage> sent = ioMessages();
    // Asserted before sent[0] is read, which would be out of bounds on an empty vector.
    ASSERT_FALSE(sent.empty());
    ASSERT_EQ(sent[0].tag(), IoTag::resize);
    EXPECT_EQ(sent[0].resize.size.cell_height, surface().font_grid.grid().metrics().cell_height);
    for (const termio::IoMessage& message : sent) termio::dispose(message);
    // Drained on every round, because a push to a full renderer mailbox would wait forever with no
    // other thread reading.
    rendererTags();
  }
}

TEST_F(SurfaceConfigTest, ASizeTheUserChoseSurvivesAReload) {
  ASSERT_TRUE(surface().updateConfig(*config({"--font-size=10"})));
  // setFontSize does not set this flag itself, so the test sets it in order for the reload to
  // treat 20 as the user's choice.
  surface().font_size_adjusted = true;
  ASSERT_TRUE(surface().setFontSize(20));
  const std::uint32_t enlarged_cell = surface().size.cell_height;

  const nimbrel::testing::LogCapture captured;
  ASSERT_TRUE(surface().updateConfig(*config({"--font-size=12"})));
  EXPECT_EQ(surface().font_size, 20);
  // The reload still acquires a grid, but at 20 points instead of the configured 12, so the cells
  // keep their height.
  EXPECT_EQ(surface().size.cell_height, enlarged_cell);
  EXPECT_THAT(captured.lines(),
              ElementsAre("info(surface): font size manually adjusted, preserving previous size on config reload"));
}

TEST_F(SurfaceConfigTest, ALinkThatDoesNotCompileLeavesTheSurfaceAndItsThreadsAsTheyWere) {
  ASSERT_TRUE(surface().updateConfig(*config({"--font-size=10", "--mouse-hide-while-typing"})));
  ioTags();
  rendererTags();
  // The address of the links' storage tells whether the derived settings were replaced, even by
  // equal ones.
  const Link* links = surface().config.links.data();
  surface().mouse.hidden = true;
  s.runtime.actions.clear();

  // The size and title would each leave a trace in the checks below if the reload went on past the
  // failed derivation.
  const std::unique_ptr<config::Config> broken = config({"--font-size=30", "--title=never"});
  // The unclosed group makes the expression fail to compile, which makes deriving the surface's
  // settings fail.
  ASSERT_TRUE(broken->link.links.append(broken->arena(), {.regex = "(unclosed", .highlight_mods = {}}));
  const nimbrel::testing::LogCapture captured;
  // The failure is reported through the log alone; the result is a success.
  EXPECT_TRUE(surface().updateConfig(*broken));

  ASSERT_EQ(captured.lines().size(), 1u);
  EXPECT_THAT(captured.lines()[0], ::testing::StartsWith("error(surface): error updating configuration err=error."));
  EXPECT_EQ(surface().config.links.data(), links);
  EXPECT_TRUE(surface().config.mouse_hide_while_typing);
  // The default configuration of the broken reload does not matter here: the pointer stays hidden
  // because the old settings stay in force.
  EXPECT_TRUE(surface().mouse.hidden);
  EXPECT_EQ(surface().font_size, 10);
  EXPECT_THAT(ioTags(), ElementsAre());
  EXPECT_THAT(rendererTags(), ElementsAre());
  EXPECT_THAT(actionTags(), ElementsAre());
}

TEST_F(SurfaceConfigTest, ATurnedOffHidingShowsAHiddenPointerAtOnce) {
  // Only the first case needs an action: hiding is off and the pointer is hidden. In the second
  // hiding stays allowed, and in the third the pointer is already visible.
  const struct {
    std::string_view setting;
    bool hidden;
    bool shown;
  } cases[] = {{"--mouse-hide-while-typing=false", true, true},
               {"--mouse-hide-while-typing=true", true, false},
               {"--mouse-hide-while-typing=false", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    surface().mouse.hidden = c.hidden;
    s.runtime.actions.clear();
    ASSERT_TRUE(surface().updateConfig(*config({c.setting})));
    const auto shown = s.runtime.actionsTagged(NIMBREL_ACTION_MOUSE_VISIBILITY);
    ASSERT_EQ(shown.size(), c.shown ? 1u : 0u);
    if (c.shown) {
      EXPECT_EQ(shown[0].action.action.mouse_visibility, NIMBREL_MOUSE_VISIBLE);
    }
    // A pointer that was hidden stays so unless the action was raised: the three cases give false,
    // true and false.
    EXPECT_EQ(surface().mouse.hidden, c.hidden && !c.shown);
    ioTags();
    rendererTags();
  }
}

TEST_F(SurfaceConfigTest, AConfigurationThatDoesNotHangOnTheThemeIsUsedAsGiven) {
  surface().conditional_state.theme = config::ConditionalTheme::dark;
  const std::unique_ptr<config::Config> given = config({"--background=#102030"});
  ASSERT_TRUE(surface().updateConfig(*given));
  const auto changed = s.runtime.actionsTagged(NIMBREL_ACTION_CONFIG_CHANGE);
  ASSERT_EQ(changed.size(), 1u);
  // The same address shows that the given record itself was used and no conditional copy was made.
  EXPECT_EQ(changed[0].action.action.config_change.config, reinterpret_cast<nimbrel_config_t>(given.get()));
  // The io thread's colours are the given record's.
  for (const termio::IoMessage& message : ioMessages()) {
    if (message.tag() == IoTag::change_config) {
      // The digits 102030 split into the bytes 0x10, 0x20 and 0x30.
      EXPECT_EQ(message.change_config.config->background, (terminal::Rgb{0x10, 0x20, 0x30}));
    }
    termio::dispose(message);
  }
}

TEST_F(SurfaceConfigTest, TheSizeGoesOutBeforeTheGridAndTheSettingsInOrder) {
  // A full renderer mailbox holds the surface at each push: what the io
  // thread has been sent by then shows the order across both mailboxes.
  for (std::uint32_t i = 0; i < renderer::Mailbox::capacity; ++i) {
    // These fillers carry neither a grid nor a share of one, so they can be disposed of without
    // effect on the grid set.
    renderer.push(renderer::Message{.font_grid = {.grid = nullptr, .old_grid = {}}}, platform::PushMode::instant());
  }
  std::vector<std::vector<IoTag>> io_at_each_wait;
  std::thread drain([&] {
    // One wait for the grid and one for the settings, the two messages a reload pushes to the
    // renderer.
    for (int waits = 0; waits < 2; ++waits) {
      while (renderer.backlog() <= renderer::Mailbox::capacity) std::this_thread::yield();
      io_at_each_wait.push_back(ioTags());
      // Popping one filler makes room for just the waiting push, so the next push is held in turn.
      renderer::dispose(*renderer.pop());
    }
  });
  const Result<void> updated = surface().updateConfig(*config({"--window-height=10", "--window-width=30"}));
  // Comes before the assertion, since a failed one returns from the test and destroying a thread
  // that is still joinable ends the program. It also makes the vector complete before it is read
  // here.
  drain.join();
  ASSERT_TRUE(updated);

  // The resize is out before the grid is pushed. Nothing more has gone to the io thread when the
  // renderer's settings are pushed, so the io thread's own settings must follow them.
  EXPECT_THAT(io_at_each_wait, ElementsAre(ElementsAre(IoTag::resize), ElementsAre()));
  std::vector<RendererTag> queued = rendererTags();
  ASSERT_GE(queued.size(), 2u);
  // The fillers are still at the front of the queue; the reload's two messages are the last ones.
  queued.erase(queued.begin(), queued.end() - 2);
  EXPECT_THAT(queued, ElementsAre(RendererTag::font_grid, RendererTag::change_config));
  EXPECT_THAT(ioTags(), ElementsAre(IoTag::change_config));
  EXPECT_THAT(actionTags(), ElementsAre(NIMBREL_ACTION_KEY_SEQUENCE, NIMBREL_ACTION_INITIAL_SIZE,
                                        NIMBREL_ACTION_CELL_SIZE, NIMBREL_ACTION_CONFIG_CHANGE));
}

TEST_F(SurfaceConfigTest, ANewSizeHandsTheOldGridToTheRenderer) {
  ASSERT_TRUE(surface().updateConfig(*config({"--font-size=10"})));
  // Refers to the key of the grid itself, so it stays usable while that grid lives, which the
  // message's share ensures until it is disposed of.
  const font::GridKey& first = surface().font_grid.key();
  rendererTags();
  ASSERT_TRUE(surface().setFontSize(20));

  const std::optional<renderer::Message> switched = renderer.pop();
  ASSERT_TRUE(switched);
  ASSERT_EQ(switched->tag(), RendererTag::font_grid);
  EXPECT_EQ(switched->font_grid.grid, &surface().font_grid.grid());
  // Comparing addresses shows that the share handed over is the old grid's own and not one with an
  // equal key.
  EXPECT_EQ(switched->font_grid.old_grid.key, &first);
  // The old grid lives until the renderer gives it back.
  EXPECT_EQ(grids.holders(first), 1u);
  EXPECT_EQ(grids.size(), 2u);
  // Stands in for the renderer giving the old grid back. That was its last share, so only the new
  // grid remains in the set.
  renderer::dispose(*switched);
  EXPECT_EQ(grids.size(), 1u);
  ioTags();
}

TEST_F(SurfaceConfigTest, AContentScaleOfTwoDrawsAtTwiceTheResolution) {
  ASSERT_TRUE(surface().updateConfig(*config({"--font-size=12"})));
  const termio::SurfaceSize before = surface().size;
  ioTags();
  rendererTags();
  s.runtime.actions.clear();

  // A resolution of 144 in both directions is a content scale of 2, while the points stay at 12.
  ASSERT_TRUE(surface().contentScaleCallback({.points = 12, .xdpi = 144, .ydpi = 144}));
  EXPECT_EQ(surface().font_grid.key().font_size, (font::DesiredSize{.points = 12, .xdpi = 144, .ydpi = 144}));
  EXPECT_EQ(surface().content_scale.x, 2);
  EXPECT_EQ(surface().content_scale.y, 2);
  // Whole-pixel cells double give or take the rounding of each.
  EXPECT_NEAR(double(surface().size.cell_width), 2.0 * before.cell_width, 2);
  EXPECT_NEAR(double(surface().size.cell_height), 2.0 * before.cell_height, 2);
  const std::vector<termio::IoMessage> sent = ioMessages();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].tag(), IoTag::resize);
  EXPECT_EQ(sent[0].resize.size.cell_height, surface().size.cell_height);
  EXPECT_THAT(rendererTags(), ElementsAre(RendererTag::font_grid));
  EXPECT_THAT(actionTags(), ElementsAre(NIMBREL_ACTION_CELL_SIZE));

  // A later size keeps the resolution.
  ASSERT_TRUE(surface().setFontSize(20));
  EXPECT_EQ(surface().font_grid.key().font_size, (font::DesiredSize{.points = 20, .xdpi = 144, .ydpi = 144}));
  ioTags();
  rendererTags();
}

TEST_F(SurfaceConfigTest, ARefusedContentScaleLeavesTheSurfaceDrawingAsBefore) {
  ASSERT_TRUE(surface().updateConfig(*config({"--font-size=12"})));
  ioTags();
  rendererTags();
  s.runtime.actions.clear();
  ArmedAllocator failing;
  // Uses an allocator of its own, so that the armed failure strikes the acquiring of the grid and
  // nothing else on the surface.
  font::SharedGridSet failing_grids(failing, *catalog_);
  // Every case asks for 14 points and a scale other than 1, so a value that was not put back would
  // differ from the 12 and 1 expected below.
  const struct {
    std::string_view reason;
    font::SharedGridSet* grid_set;
    font::DesiredSize scale;
    Error error;
  } cases[] = {
      {"no vertical resolution", &grids, {.points = 14, .xdpi = 144, .ydpi = 0}, Error::InvalidValue},
      {"no horizontal resolution", &grids, {.points = 14, .xdpi = 0, .ydpi = 144}, Error::InvalidValue},
      {"no grids to draw from", nullptr, {.points = 14, .xdpi = 144, .ydpi = 144}, Error::Unexpected},
      {"no memory for the grid", &failing_grids, {.points = 14, .xdpi = 144, .ydpi = 144}, Error::OutOfMemory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const termio::SurfaceSize size = surface().size;
    // The address is compared afterwards, which shows that the surface still holds the same grid
    // and not a rebuilt one.
    const font::GridKey& key = surface().font_grid.key();
    surface().font_grid_set = c.grid_set;
    // The first allocation from failing_grids fails. The cases that use another set, or none, are
    // not affected.
    failing.arm(1);
    const Result<void> scaled = surface().contentScaleCallback(c.scale);
    failing.arm(0);
    // Put back before any assertion can return, because failing_grids is local and is gone before
    // the fixture's surface is.
    surface().font_grid_set = &grids;
    ASSERT_FALSE(scaled);
    EXPECT_EQ(scaled.error(), c.error);
    EXPECT_EQ(surface().font_size, 12);
    EXPECT_EQ(surface().content_scale.x, 1);
    EXPECT_EQ(surface().content_scale.y, 1);
    // Compares all of the size at once, so cells, padding and screen must be unchanged together.
    EXPECT_EQ(std::memcmp(&surface().size, &size, sizeof size), 0);
    EXPECT_EQ(&surface().font_grid.key(), &key);
    EXPECT_THAT(ioTags(), ElementsAre());
    EXPECT_THAT(rendererTags(), ElementsAre());
    EXPECT_THAT(actionTags(), ElementsAre());
  }
  // A grid that could not be built must not leave an entry in the set.
  EXPECT_EQ(failing_grids.size(), 0u);
}

TEST_F(SurfaceConfigTest, AReloadDropsThePendingSequenceWithoutWritingItsKeys) {
  // Counts the memory of the held keys apart from the surface's, so a zero at the end shows that
  // dropping them freed it all.
  nimbrel::testing::CountingAllocator keys;
  const std::string long_key(300, 'x');
  // An empty set is enough, because the test only needs pending_sequence to be non-null before the
  // reload and null after it.
  const input::Binding::Set leader(heapAllocator());
  surface().pending_sequence = &leader;
  for (std::string_view held : {std::string_view("ab"), std::string_view(long_key)}) {
    ASSERT_TRUE(surface().queued_writes.append(
        *termio::WriteRequest::init(keys, {reinterpret_cast<const std::uint8_t*>(held.data()), held.size()})));
  }

  ASSERT_TRUE(surface().updateConfig(*config()));
  for (const termio::IoMessage& message : ioMessages()) {
    EXPECT_FALSE(message.isWrite());
    termio::dispose(message);
  }
  EXPECT_EQ(surface().pending_sequence, nullptr);
  // A reload ends the sequence with SequenceStorage::free, so the list gives up its storage as
  // well as its items.
  EXPECT_EQ(surface().queued_writes.capacity(), 0u);
  EXPECT_EQ(keys.live_bytes, 0u);
  const auto ended = s.runtime.actionsTagged(NIMBREL_ACTION_KEY_SEQUENCE);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_FALSE(ended[0].action.action.key_sequence.active);
  rendererTags();
}

TEST_F(SurfaceConfigTest, EndingASequenceWritesItsKeysInOrderOrDropsThem) {
  using End = CoreSurface::SequenceEnd;
  using Storage = CoreSurface::SequenceStorage;
  const std::string long_key(300, 'y');
  const struct {
    End end;
    bool readonly;
    Storage storage;
    std::vector<std::string> written;
  } cases[] = {
      {End::flush, false, Storage::keep, {"ab", long_key, "c"}},
      {End::flush, true, Storage::free, {}},
      {End::drop, false, Storage::free, {}},
  };
  for (const auto& c : cases) {
    // Combines both fields into one number that differs between the cases.
    SCOPED_TRACE(int(c.end) * 2 + c.readonly);
    nimbrel::testing::CountingAllocator keys;
    for (std::string_view held : {std::string_view("ab"), std::string_view(long_key), std::string_view("c")}) {
      ASSERT_TRUE(surface().queued_writes.append(
          *termio::WriteRequest::init(keys, {reinterpret_cast<const std::uint8_t*>(held.data()), held.size()})));
    }
    surface().readonly = c.readonly;
    s.runtime.actions.clear();

    surface().endKeySequence(c.end, c.storage);
    std::vector<std::string> written;
    for (const termio::IoMessage& message : ioMessages()) {
      written.push_back(bytesOf(message));
      termio::dispose(message);
    }
    // The comparison covers order as well as content: ab, then the 300 bytes, then c.
    EXPECT_EQ(written, c.written);
    // Checked after the messages are disposed of, since flushed keys may keep their memory until
    // then.
    EXPECT_EQ(keys.live_bytes, 0u);
    EXPECT_TRUE(surface().queued_writes.items().empty());
    // With keep the emptied list holds on to its capacity for the next sequence; with free none is
    // left.
    EXPECT_EQ(surface().queued_writes.capacity() == 0, c.storage == Storage::free);
    // The end is told also without a pending sequence.
    EXPECT_THAT(actionTags(), ElementsAre(NIMBREL_ACTION_KEY_SEQUENCE));
    // Gives up what the keep case left behind, so each case starts from an unallocated list.
    surface().queued_writes.release();
  }
}

// Every allocation of a reload fails in turn: a failure while the threads'
// settings are built sends them nothing and leaves nothing behind.
TEST(SurfaceConfigOutOfMemory, AFailureBuildingTheThreadsSettingsSendsNothingAndFreesWhatWasBuilt) {
  const nimbrel::testing::LogCapture quiet;
  bool thread_settings_failed = false;
  // Each round fails one allocation later than the one before. The loop ends at the first round in
  // which the reload finishes without reaching the armed one.
  for (std::size_t at = 1;; ++at) {
    SCOPED_TRACE(at);
    // Declared outside the inner block so that it outlives the fixture, and its live bytes can be
    // checked after the surface is gone.
    ArmedAllocator allocator;
    bool failed = false;
    {
      struct Fixture : SurfaceConfigTest {
        explicit Fixture(Allocator& allocator) : SurfaceConfigTest(allocator) {}
        // The base class leaves this pure virtual, so a fixture created by hand has to define it.
        void TestBody() override {}
      } t(allocator);
      const std::unique_ptr<config::Config> reloaded = t.config({"--enquiry-response=hello"});
      // Armed only after the fixture is built, so allocation 1 is the first one of the reload
      // itself.
      allocator.arm(at);
      const Result<void> updated = t.surface().updateConfig(*reloaded);
      failed = allocator.failed;
      allocator.arm(0);
      const std::vector<IoTag> io = t.ioTags();
      const std::vector<RendererTag> drawn = t.rendererTags();
      // A round ends in one of three ways: an error from building the threads' settings, a success
      // despite a failure while deriving the surface's own settings, or a success with no failure
      // at all.
      if (!updated) {
        EXPECT_EQ(updated.error(), Error::OutOfMemory);
        thread_settings_failed = true;
        // The size went out before; the settings never did.
        EXPECT_THAT(io, ElementsAre(IoTag::resize));
        EXPECT_THAT(drawn, ElementsAre(RendererTag::font_grid));
      } else if (failed) {
        // The surface's own settings failed first, which is logged and returned as success before
        // anything is sent.
        EXPECT_THAT(io, ElementsAre());
        EXPECT_THAT(drawn, ElementsAre());
      }
    }
    EXPECT_EQ(allocator.live_bytes, 0u);
    if (!failed) break;
  }
  // Guards against the loop passing without a single failure in the part it is meant to test.
  EXPECT_TRUE(thread_settings_failed);
}

}  // namespace
}  // namespace nimbrel::surface
