/*
 * Runs a script against one fake window and prints its observable state after each line, so that
 * the effects of a fullscreen style can be compared as text. The queue, tab group, window and
 * current style live for the whole script, and each line acts on what the earlier ones left.
 * Delegate calls and posted notices land in one shared list, which is cleared before a line runs
 * and printed after it. A bad line stops the run before its state is printed.
 */
#include "vorlix-probe-fullscreen.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ToolNumbers.h"
#include "vorlix-probe-undo.h"
#include "base/FullscreenStyle.h"
#include "base/MainThread.h"
#include "base/NotificationCenter.h"
#include "base/PresentationOptions.h"
#include "base/testing/FakeFullscreenWindow.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix::probe {

namespace {

using testing::FakeFullscreenWindow;

// What happened during one line, in order.
class Notices final : public FullscreenDelegate {
 public:
  void fullscreenDidChange() override { names.emplace_back("changed"); }
  std::vector<std::string> names;
};

std::string numberText(double value) { return fmt::format("{}", value); }

std::string stateLine(const FakeFullscreenWindow& window, const FullscreenStyle* style, const Notices& notices) {
  const Rect frame = window.frame();
  const WindowChrome chrome = window.chrome();
  std::string chrome_text = chrome.decorated ? "decorated" : "frameless";
  if (chrome.menuBarShown) chrome_text += ",menu-bar";
  if (chrome.tabStripShown) chrome_text += ",tab-strip";
  const TabGroup* group = window.tabGroup();
  // The index is empty both without a tab group and with a group that lacks this window, so both
  // print none.
  const std::optional<std::size_t> index = group ? group->index(window.id()) : std::nullopt;
  const PresentationOptions& options = PresentationOptions::shared();
  // The holds come from the shared options object, and without a style the fullscreen field reads
  // no.
  return fmt::format("frame={},{},{},{} chrome={} group={} holds=dock:{},menu-bar:{} native={} fullscreen={} notices={}",
                     numberText(frame.minX()), numberText(frame.minY()), numberText(frame.size.width),
                     numberText(frame.size.height), chrome_text, index ? fmt::format("{}", *index) : "none",
                     options.holders(PresentationOption::autoHideDock), options.holders(PresentationOption::autoHideMenuBar),
                     window.isNativeFullscreen() ? "yes" : "no", style && style->isFullscreen() ? "yes" : "no",
                     notices.names.empty() ? "none" : fmt::format("{}", fmt::join(notices.names, ",")));
}

}  // namespace

int fullscreenScript(Arguments arguments) {
  MainThread::adopt();
  // Declared before the window and the style, so it is destroyed after them.
  testing::ManualMainQueue queue;
  TabGroup tabs{WindowId{1}};
  for (const std::uint64_t id : {2, 3, 4}) tabs.add(WindowId{id}, TabOrdering::above, tabs.windows().back());
  const auto window = std::make_shared<FakeFullscreenWindow>(WindowId{3});
  const auto notices = std::make_shared<Notices>();
  std::unique_ptr<FullscreenStyle> style;
  std::vector<ObserverToken> observers;
  for (const std::string_view notice : {fullscreenDidEnterNotice, fullscreenDidExitNotice}) {
    observers.push_back(NotificationCenter::shared().addObserver(notice, nullptr, [&](const Notification& posted) {
      // Only the current style's notices count: one posted before a style is made, or by a style
      // already replaced, does not match and is left out.
      if (style && posted.sender == style.get()) {
        notices->names.emplace_back(posted.name == fullscreenDidEnterNotice ? "didEnter" : "didExit");
      }
    }));
  }

  for (const ScriptLine& line : scriptLines(arguments[0])) {
    const std::string& verb = line.words[0];
    const std::size_t operands = line.words.size() - 1;
    const int toggles = window->nativeToggles();
    notices->names.clear();
    if (verb == "make" && operands == 1) {
      const std::optional<FullscreenMode> mode = FullscreenMode::fromRawValue(line.words[1]);
      if (!mode) return badLine(line, "no such mode");
      style = mode->makeStyle(window);
      if (!style) return badLine(line, "the window cannot take that style");
      // The style gets its delegate only here, so nothing it does while being made reaches the
      // list as changed.
      style->setDelegate(notices);
    } else if ((verb == "enter" || verb == "exit") && operands == 0) {
      if (!style) return badLine(line, "no style made yet");
      if (verb == "enter") {
        style->enter();
      } else {
        style->exit();
      }
    } else if (verb == "native-entered" && operands == 0) {
      window->nativeEntered();
    } else if (verb == "native-left" && operands == 0) {
      window->nativeLeft();
    } else if (verb == "screen" && operands == 1) {
      const std::optional<std::uint32_t> identifier = nimbrel::tools::parseNumber<std::uint32_t>(line.words[1]);
      if (!identifier) return badLine(line, "a screen is a number");
      // A copy of the current screen with a new number, so the size and the other properties stay
      // the same.
      FullscreenScreen screen = *window->screen();
      screen.identifier = *identifier;
      window->moveToScreen(screen);
    } else if (verb == "close" && operands == 0) {
      window->willClose.emit();
    } else if (verb == "turn" && operands == 0) {
      queue.runUntilIdle();
    } else {
      return badLine(line, "a line is make MODE, enter, exit, native-entered, native-left, screen ID, close or turn");
    }
    // The counter is compared with its value before the line, and toggle goes first, once, however
    // many requests there were: 1 becoming 2 with didEnter recorded gives toggle,didEnter.
    if (window->nativeToggles() != toggles) notices->names.insert(notices->names.begin(), "toggle");
    std::puts(stateLine(*window, style.get(), *notices).c_str());
  }
  for (const ObserverToken observer : observers) NotificationCenter::shared().removeObserver(observer);
  return 0;
}

}  // namespace vorlix::probe
