/*
 * Sends quick terminal states through the encoder and the decoder and checks what survives. The
 * fake controller counts the screen-state saves asked of it and gives that count as its state, so
 * the written JSON shows whether saving came before reading. The first test goes from a state
 * through an application entry into a fresh state; the second hands the decoder entries of several
 * shapes and looks at the state left behind and at the errors logged.
 */
#include "shell/QuickTerminalState.h"

#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"

namespace vorlix {
namespace {

class FakeQuickTerminal final : public QuickTerminalController {
 public:
  explicit FakeQuickTerminal(bool restorable) : restorable_(restorable) {}

  bool visible() const override { return false; }
  bool restorable() const override { return restorable_; }
  void saveScreenState(bool exitFullscreen) override { saved_leaving_fullscreen.push_back(exitFullscreen); }
  void toggle() override {}
  std::vector<std::shared_ptr<SurfaceViewModel>> panes() const override { return {}; }
  // Read before any save this gives {"frames": 0}, after one save {"frames": 1}; the difference
  // shows the order in which the encoder made its two calls.
  QuickTerminalRestorableState restorableState() const override {
    // Its state as it is once the screen state is saved.
    return {{{"frames", saved_leaving_fullscreen.size()}}};
  }

  // One element for each call, holding the flag it was given, so both the number of saves and the
  // request to leave full screen can be checked.
  std::vector<bool> saved_leaving_fullscreen;

 private:
  bool restorable_;
};

// The outer braces are the struct, the rest is the JSON object {"tree": {"leaf": 1}, "focused":
// "a"}.
const QuickTerminalRestorableState saved{{{"tree", {{"leaf", 1}}}, {"focused", "a"}}};

TEST(QuickTerminalState, EachStateWritesWhatTheNextRunReadsBack) {
  const auto live = std::make_shared<FakeQuickTerminal>(true);
  const auto unsaved = std::make_shared<FakeQuickTerminal>(false);
  struct Case {
    const char* what;
    QuickTerminalState state;
    std::string_view windowSaveState;
    // What decoding must leave pending; nullopt means nothing pending and an entry left empty.
    std::optional<QuickTerminalRestorableState> read;
  };
  Case cases[] = {
      {"nothing made", std::monostate{}, "default", std::nullopt},
      {"pending, written back unchanged", QuickTerminalPendingRestore{saved}, "default", saved},
      {"live and restorable, after leaving full screen", QuickTerminalInitialized{live}, "always",
       QuickTerminalRestorableState{{{"frames", 1}}}},
      {"live but not restorable", QuickTerminalInitialized{unsaved}, "default", std::nullopt},
      {"never saved", QuickTerminalPendingRestore{saved}, "never", std::nullopt},
      {"never saved, live", QuickTerminalInitialized{live}, "never", std::nullopt},
  };
  for (Case& test : cases) {
    // An explicit empty object, since a default json is null and would not equal the object()
    // compared with below.
    nlohmann::json coder = nlohmann::json::object();
    encodeQuickTerminalState(test.state, test.windowSaveState, coder);
    QuickTerminalState next;
    // Decoding is given "default" in every row, so the "never" rows test the writing side alone.
    decodeQuickTerminalState(coder, "default", next);
    const auto* pending = std::get_if<QuickTerminalPendingRestore>(&next);
    // Fatal on a mismatch, because the comparison below dereferences test.read whenever something
    // is pending.
    ASSERT_EQ(pending != nullptr, test.read.has_value()) << test.what << ": " << coder.dump();
    if (pending != nullptr) {
      EXPECT_EQ(pending->state, *test.read) << test.what;
    }
    if (!test.read) {
      EXPECT_EQ(coder, nlohmann::json::object()) << test.what;
    }
  }
  // Two rows hold this controller, yet it was saved once: with "never" the encoder leaves the
  // controller's screen state alone too.
  EXPECT_EQ(live->saved_leaving_fullscreen, std::vector<bool>{true});
  EXPECT_TRUE(unsaved->saved_leaving_fullscreen.empty());
}

TEST(QuickTerminalState, ReadingKeepsTheStateUnlessASupportedOneIsSaved) {
  testing::LogCapture log;
  // Taken from the encoder itself, so the first two rows hold a real entry; the others are put
  // together by hand.
  const nlohmann::json written = [] {
    nlohmann::json coder = nlohmann::json::object();
    QuickTerminalState pending = QuickTerminalPendingRestore{saved};
    encodeQuickTerminalState(pending, "default", coder);
    return coder;
  }();
  struct Case {
    const char* what;
    nlohmann::json coder;
    std::string_view windowSaveState;
    bool restored;
  };
  const Case cases[] = {
      {"saved", written, "default", true},
      {"never read", written, "never", false},
      {"no version", {{"state", saved.internalState}}, "default", false},
      {"a later version", {{"version", 2}, {"state", saved.internalState}}, "default", false},
      {"no state", {{"version", 1}}, "default", false},
      {"not an object", nlohmann::json::array(), "default", false},
  };
  for (const Case& test : cases) {
    // Starts from the live alternative, not the launch value, so that a state left alone can be
    // told from one reset to empty. The null controller suffices, as only the alternative is
    // looked at.
    QuickTerminalState state = QuickTerminalInitialized{nullptr};
    decodeQuickTerminalState(test.coder, test.windowSaveState, state);
    EXPECT_EQ(std::holds_alternative<QuickTerminalPendingRestore>(state), test.restored) << test.what;
    if (!test.restored) {
      EXPECT_TRUE(std::holds_alternative<QuickTerminalInitialized>(state)) << test.what;
    }
  }
  std::vector<std::string> errors;
  for (const testing::LogEntry& entry : log.entries()) {
    if (entry.level == LogLevel::error) errors.push_back(entry.message);
  }
  // Errors come in row order. Five rows restore nothing but two errors are expected, so the other
  // three must be refused without one.
  EXPECT_EQ(errors, (std::vector<std::string>{"quick terminal state of unsupported version 2",
                                               "quick terminal state does not decode"}));
}

}  // namespace
}  // namespace vorlix
