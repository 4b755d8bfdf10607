/*
 * Reads a terminal pane's text, or sends it text, Enter or a single key, turning a JSON tool input
 * into a text or error result. `findPane` settles the pane or a refusal, and the tools that type
 * then look at read-only and dry run before they submit. Text typed without Enter is kept by
 * AgentToolRunner as the pane's staged line, which `submitStagedLine` checks joined with the new
 * text. A submit keeps one order: check the staged line, mark the command as the agent's where
 * that applies, then send, so a refused line is neither marked nor entered.
 */
#include "agent/tools/terminal/AgentTerminalTools.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "agent/tools/ToolInput.h"
#include "agent/tools/terminal/AgentTerminalTargeting.h"
#include "agent/tools/terminal/SurfaceTerminalPane.h"
#include "base/TrimmedText.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"
#include "bridge/App.h"
#include "bridge/Config.h"
#include "bridge/InputKeys.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/TriggerShortcut.h"
#include "terminal/intel/CommandProvenanceTracker.h"
#include "terminal/manifest/FindSurfaceByID.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix::AgentTerminalTools {

// These two stand outside the file-local namespace because the tools'
// coroutine frames hold them.

// Which panes a tool may reach when the call names none that targeting
// settles: any pane the host offers, or only a live terminal surface.
enum class PaneReach : std::uint8_t { anyPane, liveSurface };

// What `findPane` settles on: either `pane` is set, or `refusal` says why it is not.
struct PaneTarget {
  std::shared_ptr<TerminalPane> pane;
  // The terminal surface view behind the pane; found only for the tools
  // that need a live surface.
  std::shared_ptr<SurfaceViewModel> surface;
  // Set exactly when `pane` is null, so callers test this first and may then dereference `pane`.
  std::optional<std::string> refusal;
};

namespace {

using nlohmann::json;
using Result = AgentToolRunner::Result;

// Starts with a full stop because pressKey joins it straight onto the quoted key and its mods.
constexpr std::string_view unknown_key_names =
    ". Names: a letter or digit, `escape`, `tab`, `enter`, `backspace`, `arrowUp`/`up`, `arrowDown`, `arrowLeft`, "
    "`arrowRight`, `home`, `end`, `pageUp`, `pageDown`, `f1`…; modifiers `ctrl`, `alt`, `shift`, `super`, or folded in "
    "as `ctrl+c` / `^c`.";

// Names the user's key for toggle_readonly when one is bound: it has no
// default key here.
std::string readOnlyText(const TerminalPane& pane) {
  // Stands when any step below comes up empty: no view for the pane, no controller, no
  // configuration or no binding.
  std::string key = "a key bound to toggle_readonly";
  const std::shared_ptr<SurfaceViewModel> view = findSurfaceByID(pane.id());
  const std::shared_ptr<BaseTerminalController> controller =
      view ? BaseTerminalController::controllerForView(*view) : nullptr;
  // Holding the shared pointer keeps the configuration alive while its binding is looked up.
  const std::shared_ptr<const Config> config = controller && controller->nimbrel() ? controller->nimbrel()->config.get()
                                                                                  : nullptr;
  if (const std::string bound = config ? shortcutTextForAction(config->config(), "toggle_readonly") : std::string();
      !bound.empty()) {
    key = bound;
  }
  return "That pane is read-only; input was not sent. Turn read-only off for this pane (its context menu, or " + key +
         ") to let the agent type into it.";
}

// The order decides the wording: targeting's own failure text comes first, and a `tab_id` outranks
// a `pane_id` when the input has both.
std::string paneRefusal(const json& input, const AgentTerminalTargeting::Resolution& resolution) {
  if (resolution.kind == AgentTerminalTargeting::Resolution::Kind::failure) return resolution.failure;
  if (toolInputString(input, "tab_id")) return "That pane has no live terminal behind it.";
  if (const std::optional<std::string> paneId = toolInputString(input, "pane_id")) {
    return "No pane with id " + *paneId + " in the current tab. Call `list_panes` to see what's available.";
  }
  return "No focused terminal.";
}

// A pane that targeting resolves is taken as it stands; the `legacy` kind asks the context's host
// instead, by the reach wanted. A failure matches neither branch, so `found` stays empty and ends
// as a refusal.
PaneTarget findPane(const AgentToolRunner::Invocation& invocation, PaneReach reach) {
  const json& input = invocation.input;
  AgentTerminalTargeting::SurfaceResolution target = AgentTerminalTargeting::resolveSurface(input);
  PaneTarget found;
  if (target.resolution.kind == AgentTerminalTargeting::Resolution::Kind::pane) {
    found.surface = std::move(target.surface);
    found.pane = SurfaceTerminalPane::of(found.surface);
  } else if (target.resolution.kind == AgentTerminalTargeting::Resolution::Kind::legacy) {
    const std::optional<std::string> paneId = toolInputString(input, "pane_id");
    if (reach == PaneReach::anyPane) {
      found.pane = invocation.context.surfaceForPaneId(paneId);
    } else {
      found.surface = invocation.context.surfaceView(paneId);
      found.pane = SurfaceTerminalPane::of(found.surface);
    }
  }
  // For `liveSurface` the view must also have its `surfaceModel`, which pressKey dereferences
  // without a further test. With `anyPane` a pane is enough, and sendKeys asks `acceptsInput`
  // itself.
  const bool missing = !found.pane || (reach == PaneReach::liveSurface && !(found.surface && found.surface->surfaceModel));
  if (missing) return {nullptr, nullptr, paneRefusal(input, target.resolution)};
  return found;
}

// Gives the string untrimmed, so a lone space is real input for send_keys. A missing, empty or
// non-string value gives nullopt.
std::optional<std::string> rawStringInput(const json& input, std::string_view key) {
  const auto found = input.find(key);
  if (found == input.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) return std::nullopt;
  return found->get<std::string>();
}

// Only the JSON boolean true submits; the string "true" or the number 1 leaves the text typed
// without Enter.
bool submitInput(const json& input) {
  const auto found = input.find("submit");
  return found != input.end() && found->is_boolean() && found->get<bool>();
}

// The element check comes before the conversion because `get` throws on an element that is not a
// string. One such element empties the whole list.
std::vector<std::string> keyModsInput(const json& input) {
  const auto found = input.find("mods");
  if (found == input.end() || !found->is_array() ||
      !std::ranges::all_of(*found, [](const json& mod) { return mod.is_string(); })) {
    return {};
  }
  return found->get<std::vector<std::string>>();
}

bool isDryRun(const AgentToolRunner::Invocation& invocation) { return invocation.context.mode == AgentMode::dryRun; }

// Carries the pane's id for replay; refusals, dry runs and text left staged return results without
// it.
Result submittedResult(std::string text, const UUID& paneId) {
  Result result = AgentToolRunner::textResult(std::move(text));
  result.replaySurfaceId = paneId;
  return result;
}

// The command rules' refusal of the pane's staged line with `text`
// appended; a pane with nothing staged is not checked. A line that passes
// is submitted, so it is no longer staged.
std::optional<std::string> submitStagedLine(const UUID& paneId, std::string_view text) {
  // The text is joined with no separator because it lands on the same input line: "echo " staged
  // and "x" given are checked as "echo x".
  const std::vector<std::string> staged = AgentToolRunner::stagedLineCandidates(paneId.string(), "");
  if (staged.empty()) return std::nullopt;
  // A refusal returns before the clear, so the line stays staged and the next attempt to submit it
  // is checked again.
  if (std::optional<std::string> refusal = AgentToolRunner::checkStagedLine(staged.front() + std::string(text))) {
    return refusal;
  }
  AgentToolRunner::clearStagedLine(paneId);
  return std::nullopt;
}

// `command` is nullopt when a bare Enter submits a line whose text the calling tool was not given.
void markAgentCommand(const UUID& paneId, std::optional<std::string> command) {
  CommandProvenanceTracker::shared().markPending(paneId, std::move(command), CommandProvenance::agent);
}

// Steps back one newline for each line kept. For "a\nb\nc" and 2, `start` goes from 5 to 3 to 1,
// and the text after index 1 is "b\nc". With too few newlines the whole text is returned. `count`
// must be at least 1, which readTerminal ensures.
std::string lastLines(std::string_view text, std::int64_t count) {
  std::size_t start = text.size();
  for (std::int64_t kept = 0; kept < count; ++kept) {
    // At 0 there is nothing further left to search, and `start - 1` would wrap round and search
    // from the end again.
    const std::size_t newline = start == 0 ? std::string_view::npos : text.rfind('\n', start - 1);
    if (newline == std::string_view::npos) return std::string(text);
    start = newline;
  }
  return std::string(text.substr(start + 1));
}

bool isLineEnd(char32_t scalar) { return scalar == '\n' || scalar == '\r'; }
bool isBlankOrLineEnd(char32_t scalar) { return isWhiteSpace(scalar) || isLineEnd(scalar); }

// Each mod is dumped as JSON, so quotes inside a name are escaped: `["ctrl", "shift"]`.
std::string writtenModList(const std::vector<std::string>& mods) {
  std::string text = "[";
  for (std::size_t at = 0; at < mods.size(); ++at) text += (at > 0 ? ", " : "") + json(mods[at]).dump();
  return text + "]";
}

bool holdsMod(const TerminalKeySpec& spec, std::uint32_t mod) { return spec.mods.contains(mod); }

// Enter alone, or ctrl with J or M, submits the line.
bool submitsLine(const TerminalKeySpec& spec) {
  // Enter with a modifier, such as shift+enter, does not count as a submit.
  if (spec.key == Input::Key::enter) return spec.mods.rawValue == 0;
  // Terminals encode ctrl+J as line feed and ctrl+M as carriage return, so both can enter a line
  // just as Enter does.
  return (spec.key == Input::Key::j || spec.key == Input::Key::m) && holdsMod(spec, Input::Mods::ctrl);
}

// By usual terminal defaults ctrl+C interrupts and ctrl+U erases the input line, so pressKey
// forgets the staged text for both.
bool discardsLine(const TerminalKeySpec& spec) {
  return (spec.key == Input::Key::c || spec.key == Input::Key::u) && holdsMod(spec, Input::Mods::ctrl);
}

// Builds the press half of a keystroke; pressKey turns the same event into the release. A key
// without a key code gets 0.
Input::KeyEvent keyPress(const TerminalKeySpec& spec) {
  const std::optional<std::string> own = keyText(spec.key);
  Input::KeyEvent event{.action = Input::Action::press, .keycode = keyCode(spec.key).value_or(0), .mods = spec.mods};
  // Set from the key's own text whatever the mods are, so ctrl+c still names 'c' though it carries
  // no text.
  if (own && !own->empty()) event.unshiftedCodepoint = decodeUtf8Scalar(*own, 0).value;
  const bool dropsText = holdsMod(spec, Input::Mods::ctrl) || holdsMod(spec, Input::Mods::alt) ||
                         holdsMod(spec, Input::Mods::super);
  if (own && !dropsText) {
    std::string text = *own;
    // Shift changes only a single ASCII lowercase letter: "a" (97) becomes "A" (65), while other
    // keys keep their own text.
    if (holdsMod(spec, Input::Mods::shift) && text.size() == 1 && text[0] >= 'a' && text[0] <= 'z') {
      text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    event.text = std::move(text);
  }
  return event;
}

}  // namespace

// Takes the invocation by value, so its input lives in the coroutine's frame for the whole call.
Task<Result> readTerminal(AgentToolRunner::Invocation invocation) {
  const PaneTarget target = findPane(invocation, PaneReach::anyPane);
  if (target.refusal) co_return AgentToolRunner::errorResult(*target.refusal);
  // Any scope but exactly "full" reads the visible part, "Full" included, whereas an unknown
  // format is refused below.
  const bool full = toolInputString(invocation.input, "scope") == "full";
  const std::int64_t maxLines = toolInputInt(invocation.input, "max_lines").value_or(0);
  const std::optional<std::string> format = toolInputString(invocation.input, "format");
  if (format && *format != "text" && *format != "vt") {
    co_return AgentToolRunner::errorResult("Unknown format \"" + *format + "\". Use \"text\" (default) or \"vt\".");
  }
  if (format == "vt") {
    // A pane that is no VT source and one whose screen can't be read end in the same refusal.
    auto* const source = dynamic_cast<TerminalScreenVTSource*>(target.pane.get());
    const std::optional<TerminalScreenVT> screen = source ? source->readScreenVT(full) : std::nullopt;
    if (!screen) co_return AgentToolRunner::errorResult(unreadableAsVTMessage);
    // Clamped before the cast, so a huge `max_lines` can't overflow the int: with 24 lines, 1000
    // gives 24 and -1 gives 0.
    const int kept = static_cast<int>(std::clamp<std::int64_t>(maxLines, 0, screen->lines));
    co_return AgentToolRunner::textResult(screen->keepingLastLines(kept).payloadText());
  }
  const std::string contents = (full ? target.pane->screenContents() : target.pane->visibleContents()).value_or("");
  // Trimmed before the cut, so blank rows at the bottom don't use up `max_lines`. The view points
  // into `contents`, which must outlive it.
  const std::string_view text = trimming(contents, isBlankOrLineEnd);
  if (text.empty()) co_return AgentToolRunner::textResult("<terminal empty>");
  co_return AgentToolRunner::textResult(maxLines >= 1 ? lastLines(text, maxLines) : std::string(text));
}

// Types the text as given, and with `submit` also enters it. The pane is asked whether it takes
// input before anything is flushed, staged or typed.
Task<Result> sendKeys(AgentToolRunner::Invocation invocation) {
  const std::optional<std::string> text = rawStringInput(invocation.input, "text");
  if (!text) co_return AgentToolRunner::errorResult("Missing or empty `text`.");
  const PaneTarget target = findPane(invocation, PaneReach::anyPane);
  if (target.refusal) co_return AgentToolRunner::errorResult(*target.refusal);
  const std::shared_ptr<TerminalPane>& pane = target.pane;
  if (!pane->acceptsInput()) {
    co_return AgentToolRunner::errorResult(pane->isReadOnly()
                                               ? readOnlyText(*pane)
                                               : "That pane has no live terminal behind it; input was not sent.");
  }
  const UUID paneId = pane->id();
  // An Enter still owed to an earlier long text must go out first, or the new text would join that
  // line.
  AgentToolRunner::flushPendingEnter(paneId);
  const bool submit = submitInput(invocation.input);
  const std::string count = std::to_string(userCharacters(*text).size());
  if (!submit) {
    // Recorded as staged so that a later Enter is checked against the whole line built up over
    // several calls.
    AgentToolRunner::appendStagedText(*text, paneId);
    pane->typeText(*text);
    co_return AgentToolRunner::textResult("Typed " + count + " character(s) into pane " + paneId.string() + ".");
  }
  if (isDryRun(invocation)) {
    pane->typeText(*text);
    co_return AgentToolRunner::textResult("Typed " + count + " character(s); dry-run skipped Enter.");
  }
  // Checked before any of this text is typed, so a refusal leaves none of it in the pane.
  if (std::optional<std::string> refusal = submitStagedLine(paneId, *text)) {
    co_return AgentToolRunner::errorResult(std::move(*refusal));
  }
  markAgentCommand(paneId, *text);
  // Such text is typed now and its Enter follows later from the runner; the result is returned
  // without waiting for it.
  if (AgentToolRunner::needsDeferredEnter(*text)) {
    pane->typeText(*text);
    AgentToolRunner::scheduleDeferredEnter(pane);
  } else {
    pane->send(*text, true);
  }
  co_return submittedResult("Typed " + count + " character(s) and pressed Enter.", paneId);
}

// Dry run is answered before read-only, so a dry run on a read-only pane succeeds: it sends
// nothing.
Task<Result> pressEnter(AgentToolRunner::Invocation invocation) {
  const PaneTarget target = findPane(invocation, PaneReach::liveSurface);
  if (target.refusal) co_return AgentToolRunner::errorResult(*target.refusal);
  if (isDryRun(invocation)) co_return AgentToolRunner::textResult("Dry-run; would press Enter.");
  if (target.pane->isReadOnly()) co_return AgentToolRunner::errorResult(readOnlyText(*target.pane));
  const UUID paneId = target.pane->id();
  AgentToolRunner::flushPendingEnter(paneId);
  if (std::optional<std::string> refusal = submitStagedLine(paneId, "")) {
    co_return AgentToolRunner::errorResult(std::move(*refusal));
  }
  markAgentCommand(paneId, std::nullopt);
  target.pane->send("", true);
  co_return submittedResult("Pressed Enter.", paneId);
}

// The key is parsed before the pane is looked up, so an unknown key is reported whatever the
// target. Read-only is tested before dry run here, unlike in pressEnter.
Task<Result> pressKey(AgentToolRunner::Invocation invocation) {
  const std::optional<std::string> key = toolInputString(invocation.input, "key");
  if (!key) co_return AgentToolRunner::errorResult("Missing `key`.");
  const std::vector<std::string> mods = keyModsInput(invocation.input);
  const std::optional<TerminalKeySpec> spec = parseTerminalKeySpec(*key, mods);
  if (!spec) {
    const std::string withMods = mods.empty() ? std::string() : " with mods " + writtenModList(mods);
    co_return AgentToolRunner::errorResult("Unknown key “" + *key + "”" + withMods + std::string(unknown_key_names));
  }
  const PaneTarget target = findPane(invocation, PaneReach::liveSurface);
  if (target.refusal) co_return AgentToolRunner::errorResult(*target.refusal);
  if (target.pane->isReadOnly()) co_return AgentToolRunner::errorResult("That pane is read-only; the key was not sent.");
  const std::string name = keySpecDisplayName(*spec);
  if (isDryRun(invocation)) co_return AgentToolRunner::textResult("Dry-run; would press " + name + ".");
  const UUID paneId = target.pane->id();
  AgentToolRunner::flushPendingEnter(paneId);
  if (submitsLine(*spec)) {
    if (std::optional<std::string> refusal = submitStagedLine(paneId, "")) {
      co_return AgentToolRunner::errorResult(std::move(*refusal));
    }
  } else if (discardsLine(*spec)) {
    AgentToolRunner::clearStagedLine(paneId);
  }
  // Narrower than `submitsLine`: ctrl+J and ctrl+M go through the staged-line check but leave no
  // mark.
  if (spec->key == Input::Key::enter && spec->mods.rawValue == 0) markAgentCommand(paneId, std::nullopt);
  Input::KeyEvent event = keyPress(*spec);
  Surface& surface = *target.surface->surfaceModel;
  surface.sendKeyEvent(event);
  // The release repeats the press's key and mods but without text, which belongs to the press
  // alone.
  event.action = Input::Action::release;
  event.text.reset();
  surface.sendKeyEvent(event);
  co_return submittedResult("Pressed " + name + ".", paneId);
}

// Submits a whole command line on top of anything already staged in the pane.
Task<Result> runCommand(AgentToolRunner::Invocation invocation) {
  const std::optional<std::string> given = rawStringInput(invocation.input, "command");
  if (!given) co_return AgentToolRunner::errorResult("Missing or empty `command`.");
  const PaneTarget target = findPane(invocation, PaneReach::liveSurface);
  if (target.refusal) co_return AgentToolRunner::errorResult(*target.refusal);
  // Only line ends are trimmed, because `send` adds the Enter itself: "ls\n" becomes "ls", and
  // spaces at either end stay.
  const std::string command(trimming(*given, isLineEnd));
  if (target.pane->isReadOnly()) co_return AgentToolRunner::errorResult(readOnlyText(*target.pane));
  if (isDryRun(invocation)) {
    target.pane->typeText("# dry-run: " + command);
    co_return AgentToolRunner::textResult("Dry-run; command staged in terminal without Enter.");
  }
  const UUID paneId = target.pane->id();
  if (std::optional<std::string> refusal = submitStagedLine(paneId, command)) {
    co_return AgentToolRunner::errorResult(std::move(*refusal));
  }
  markAgentCommand(paneId, command);
  target.pane->send(command, true);
  co_return submittedResult("Sent: " + command, paneId);
}

}  // namespace vorlix::AgentTerminalTools
