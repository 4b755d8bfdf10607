/*
 * Covers the variant's way through a run: written to a JSON entry, read back as pending, and
 * turned into a controller by the factory. The `saved` state serves as the pending value
 * throughout, while a controller made by the test helper supplies the live one. Results are judged
 * by which alternative the variant holds and by comparing whole states.
 */
#include "terminal/quick/QuickTerminalState.h"

#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "terminal/testing/QuickTerminals.h"

namespace vorlix {
namespace {

using Json = nlohmann::json;

// A state as a launch reads it: a pane and a remembered frame.
const QuickTerminalRestorableState saved = [] {
  const Json tree = Json::parse(
      R"({"version": 1, "root": {"view": {"pwd": "/tmp", "uuid": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}}})");
  const auto seen = QuickTerminalScreenStateCache::Clock::time_point(std::chrono::seconds(1'766'000'000));
  return QuickTerminalRestorableState{
      "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
      tree,
      {{*UUID::fromString("1B4DB7EB-4057-5DDF-91E0-36DEC72071F5"), {{{0, 0}, {800, 300}}, {1600, 1000}, 1, seen}}}};
}();

// Reads under "default" whatever setting the entry was written with, so an empty result means that
// the entry held no readable state.
std::optional<QuickTerminalRestorableState> readBack(const Json& coder) {
  QuickTerminalState next;
  decodeQuickTerminalState(coder, "default", next);
  const auto* pending = std::get_if<QuickTerminalPendingRestore>(&next);
  return pending != nullptr ? std::optional(pending->state) : std::nullopt;
}

TEST(QuickTerminalState, EachStateWritesWhatTheNextRunReadsBack) {
  testing::QuickTerminals quick;
  const std::shared_ptr<QuickTerminalController> shown = quick.make(quick.windows.app, QuickTerminalPosition::top, {});
  quick.controller = shown;
  quick.showFully();
  // As writing it saves it.
  shown->saveScreenState(true);
  const QuickTerminalRestorableState shownState = shown->restorableState();
  struct Case {
    const char* what;
    QuickTerminalState state;
    std::string_view windowSaveState;
    std::optional<QuickTerminalRestorableState> read;
  };
  // Not const, because encodeQuickTerminalState takes the state by mutable reference.
  Case cases[] = {
      {"nothing made", std::monostate{}, "default", std::nullopt},
      {"pending, never shown: written back unchanged", QuickTerminalPendingRestore{saved}, "default", saved},
      {"live", QuickTerminalInitialized{shown}, "always", shownState},
      {"never saved", QuickTerminalPendingRestore{saved}, "never", std::nullopt},
      {"never saved, live", QuickTerminalInitialized{shown}, "never", std::nullopt},
  };
  for (Case& test : cases) {
    Json coder = Json::object();
    encodeQuickTerminalState(test.state, test.windowSaveState, coder);
    EXPECT_EQ(readBack(coder), test.read) << test.what << ": " << coder.dump();
    // An unreadable entry would also read back as nothing, so the entry itself has to be still the
    // empty object.
    if (!test.read) {
      EXPECT_EQ(coder, Json::object()) << test.what;
    }
  }
  // A live one's frame is saved with it.
  EXPECT_EQ(shownState.screenStateEntries.size(), 1u);
  EXPECT_TRUE(shownState.hasPanes());
}

TEST(QuickTerminalState, ReadingKeepsTheStateUnlessASavedOneReads) {
  testing::LogCapture log;
  Json written = Json::object();
  QuickTerminalState pending = QuickTerminalPendingRestore{saved};
  // The encoder supplies the good entry, and the failing cases below mostly take away or alter one
  // part of it. "never read" keeps the entry whole and changes the setting alone.
  encodeQuickTerminalState(pending, "default", written);
  struct Case {
    const char* what;
    Json coder;
    std::string_view windowSaveState;
    bool restored;
  };
  const Case cases[] = {
      {"saved", written, "default", true},
      {"never read", written, "never", false},
      {"no version", {{"state", written["state"]}}, "default", false},
      {"version 0", {{"version", 0}, {"state", written["state"]}}, "default", false},
      {"no state", {{"version", 1}}, "default", false},
      {"not an object", Json::array(), "default", false},
  };
  for (const Case& test : cases) {
    // Decoding does not follow the controller pointer, so null will do. Starting from this
    // alternative tells an untouched state apart from one reset to monostate as well as from a
    // restored one.
    QuickTerminalState state = QuickTerminalInitialized{nullptr};
    decodeQuickTerminalState(test.coder, test.windowSaveState, state);
    EXPECT_EQ(std::holds_alternative<QuickTerminalPendingRestore>(state), test.restored) << test.what;
    if (!test.restored) {
      EXPECT_TRUE(std::holds_alternative<QuickTerminalInitialized>(state)) << test.what;
    }
  }
}

TEST(QuickTerminalState, TheControllerIsMadeOnceFromAPendingState) {
  testing::QuickTerminals quick;
  // Gets one element per factory call, so its length shows how often the factory ran.
  std::vector<std::optional<QuickTerminalRestorableState>> made;
  const QuickTerminalFactory factory = [&](std::shared_ptr<App> app, QuickTerminalPosition position,
                                           std::optional<QuickTerminalRestorableState> restoring) {
    // Recorded before the next line moves the value away.
    made.push_back(restoring);
    return quick.make(std::move(app), position, std::move(restoring));
  };
  QuickTerminalState state = QuickTerminalPendingRestore{saved};
  const std::shared_ptr<QuickTerminalController> first =
      quickController(state, factory, quick.windows.app, QuickTerminalPosition::left);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->position(), QuickTerminalPosition::left);
  // Asking with another position returns the same controller; `top` is not applied to it.
  EXPECT_EQ(quickController(state, factory, quick.windows.app, QuickTerminalPosition::top), first);
  EXPECT_EQ(made, (std::vector<std::optional<QuickTerminalRestorableState>>{saved}));
  // The remembered frames have to reach the new controller's own cache.
  EXPECT_EQ(first->screenStateCache().stateByDisplay(), saved.screenStateEntries);
  QuickTerminalState none;
  // The null becomes an empty std::function, which quickController tests before calling. The state
  // stays unmade, so a later call with a factory could still make one.
  EXPECT_EQ(quickController(none, nullptr, quick.windows.app, QuickTerminalPosition::top), nullptr);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(none));
}

}  // namespace
}  // namespace vorlix
