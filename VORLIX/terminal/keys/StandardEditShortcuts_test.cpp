/*
 * Checks the shortcut table on its own, then the monitor as a coordinator drives it. The second
 * test uses its own monitor and coordinator instead of the shared ones, so that registration
 * starts fresh and no responder is left behind for other tests.
 */
#include "terminal/keys/StandardEditShortcuts.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

constexpr KeyModifiers ctrlShift{.control = true, .shift = true};

// The rows without an action matter as much as the others: they show that one modifier too many or
// too few, an empty text or a repeated letter such as "cc" finds nothing.
TEST(StandardEditShortcuts, TheCommandModifierIsCtrlShiftOrSuperAndAltMakesThePasteAPlainOne) {
  const struct {
    KeyModifiers modifiers;
    std::string_view characters;
    std::optional<EditAction> action;
  } cases[] = {
      {ctrlShift, "c", EditAction::copy},
      {ctrlShift, "C", EditAction::copy},  // as a layout reports it with shift
      {ctrlShift, "v", EditAction::paste},
      {{.control = true, .option = true, .shift = true}, "v", EditAction::pasteAsPlainText},
      {ctrlShift, "x", EditAction::cut},
      {ctrlShift, "a", EditAction::selectAll},
      {{.command = true}, "c", EditAction::copy},
      {{.option = true, .command = true}, "v", EditAction::pasteAsPlainText},
      {{.shift = true, .command = true}, "v", std::nullopt},
      {{.control = true, .shift = true, .capsLock = true, .numericPad = true}, "a", EditAction::selectAll},
      {{.control = true, .option = true}, "c", std::nullopt},
      {{.control = true}, "c", std::nullopt},
      {ctrlShift, "b", std::nullopt},
      {{.control = true, .option = true, .shift = true}, "c", std::nullopt},  // only the paste has a plain form
      {{.control = true, .shift = true, .command = true}, "c", std::nullopt},
      {ctrlShift, "", std::nullopt},
      {ctrlShift, "cc", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(standardEditAction(c.modifiers, c.characters), c.action)
        << c.characters << " control=" << c.modifiers.control << " option=" << c.modifiers.option
        << " shift=" << c.modifiers.shift << " super=" << c.modifiers.command;
  }
}

// The focused widget as a test plays it.
class RecordingResponder final : public EditResponder {
 public:
  // The press's text stands in for the keyboard layout, so the tests choose the character directly
  // and the keycodes play no part in the result.
  std::string charactersIgnoringModifiers(const KeyDownEvent& event) const override { return event.text; }
  bool perform(EditAction action) override {
    // Recorded before answering, so a refused action is listed too.
    performed.push_back(action);
    return takes;
  }

  bool takes = true;
  std::vector<EditAction> performed;
};

// One copy press is sent in three situations: with no responder, with one that accepts and with
// one that refuses. Only the accepted press disappears.
TEST(StandardEditShortcuts, APressTheResponderTakesIsSwallowedAndAnyOtherGoesOnUnchanged) {
  RecordingResponder responder;
  KeyDownMonitorCoordinator coordinator;
  StandardEditShortcutsMonitor monitor;
  monitor.registerOnce(coordinator);
  monitor.registerOnce(coordinator);
  ASSERT_EQ(coordinator.entries().size(), 1u) << "registered once";
  // Pins the number behind the priority's name, which decides this handler's place among others.
  EXPECT_EQ(coordinator.entries()[0].priority, 300);

  const KeyDownEvent copy{.keycode = 54, .modifiers = ctrlShift, .text = "c"};
  EXPECT_EQ(coordinator.dispatch(copy), copy) << "without a responder";
  monitor.useResponder(&responder);
  EXPECT_EQ(coordinator.dispatch(copy), std::nullopt);
  // Ctrl+Shift+B has no action, so it comes back although the responder would accept one.
  const KeyDownEvent other{.keycode = 56, .modifiers = ctrlShift, .text = "b"};
  EXPECT_EQ(coordinator.dispatch(other), other);
  responder.takes = false;  // no text has the focus
  EXPECT_EQ(coordinator.dispatch(copy), copy);
  // Two entries from four presses: the first had no responder and "b" had no action, while the
  // refused copy was still offered.
  EXPECT_EQ(responder.performed, (std::vector{EditAction::copy, EditAction::copy}));
}

}  // namespace
}  // namespace vorlix
