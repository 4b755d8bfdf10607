/*
 * Turns a gathered description of windows, configured entries, menu, settings and project into one
 * sorted list of palette commands. Each family function reads the sources and wraps the caller's
 * action functions in closures that own copies of what they need, so the options don't refer back
 * to the sources. `buildSnapshot` appends the families in a fixed order and sorts them by title,
 * and that append order still decides between options the comparison finds equal. The one state
 * kept between calls is the collator, made at the first comparison.
 */
#include "terminal/palette/TerminalPaletteOptions.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <utility>
#include <variant>

#include "bridge/RawValues.h"
#include "terminal/palette/TerminalPaletteSettingArguments.h"

namespace vorlix::TerminalPaletteOptions {
namespace {

namespace Arguments = TerminalPaletteSettingArguments;

// Matched by equality against an entry's `actionKey`, whereas the prefixes below are tested
// against the start of its full action text.
constexpr std::array<std::string_view, 3> excludedEntries{"toggle_tab_overview", "toggle_window_decorations",
                                                          "show_gtk_inspector"};
// Actions about windows, tabs or the palettes themselves: a new split would
// not be where they act.
constexpr std::array<std::string_view, 6> sameWindowPrefixes{
    "new_window", "close_window", "new_tab", "close_tab", "toggle_command_palette", "toggle_quick_switcher"};

// `kindLook` indexes this table with the numeric value of a `ProjectKind`, so the rows must stay
// in the order of that enum.
constexpr std::array<KindLook, 11> kindLooks{{
    {"Generic", "folder"},
    {"Xcode", "hammer"},
    {"Capacitor", "iphone.gen3"},
    {"Tauri", "rectangle.connected.to.line.below"},
    {"React Native", "iphone.and.arrow.forward"},
    {"Flutter", "bird"},
    {"Node", "leaf"},
    {"Rust", "gearshape.2"},
    {"Python", "chevron.left.forwardslash.chevron.right"},
    {"Go", "g.circle"},
    {"Ruby", "diamond"},
}};
// Stops the build when a kind is added without a row, which would otherwise let `kindLook` read
// past the end. It compares counts only, so the order of the rows is still the editor's to keep.
static_assert(kindLooks.size() == RawValues<ProjectKind>::texts.size());

// The separator goes in front of every part but the first, so an empty list gives empty text and a
// single part comes back as it is. {"File", "New Window"} with "/" gives "File/New Window".
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    if (index > 0) text += separator;
    text += parts[index];
  }
  return text;
}

// Spaces and tabs only, as menu titles are trimmed.
std::string_view trimmedBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Empty or all-blank text ends here; going on would call `substr` with npos, which throws.
  // `menuOptions` relies on the empty result to drop such items.
  if (first == std::string_view::npos) return {};
  // The result is a view into the caller's text. For "  Close  " the first kept index is 2 and the
  // last is 6, so the length is 6 - 2 + 1 = 5.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A tab sorts before a space, while a colon sorts after it. With the swap, "Tab: z" comes before
// "Tab a", so titles sharing a "Name:" prefix stay together ahead of longer names.
std::string colonsAsTabs(std::string title) {
  std::ranges::replace(title, ':', '\t');
  return title;
}

// Made once, on first use, and kept for the life of the process, so a later change of the default
// locale has no effect on sorting. The collator stays owned here; callers must not delete it.
const icu::Collator* userCollator() {
  static const std::unique_ptr<icu::Collator> collator = [] {
    // The C locale's collation is code point order, letter case first: it
    // stands for no preference, so the root order applies.
    const icu::Locale& user = icu::Locale::getDefault();
    const icu::Locale& locale = std::string_view(user.getVariant()) == "POSIX" ? icu::Locale::getRoot() : user;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(locale, status));
    // A failure is remembered too: the null stays in the static, and `compareTitles` then compares
    // bytes each time.
    if (U_FAILURE(status) || made == nullptr) return std::unique_ptr<icu::Collator>();
    // Secondary strength ignores letter case but still tells accents apart: "same" and "Same" are
    // equal, "e" and "é" are not.
    made->setStrength(icu::Collator::SECONDARY);
    return made;
  }();
  return collator.get();
}

// Both titles are copied with their colons replaced before comparing, so the titles shown to the
// user are left as they were.
ComparisonResult compareTitles(const std::string& a, const std::string& b) {
  const std::string left = colonsAsTabs(a);
  const std::string right = colonsAsTabs(b);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Collator* const collator = userCollator();
  // Without a collator the order is by byte, which puts capitals before small letters and treats
  // "same" and "Same" as different.
  const int order = collator != nullptr ? collator->compareUTF8(left, right, status) : left.compare(right);
  if (order < 0) return ComparisonResult::ascending;
  if (order > 0) return ComparisonResult::descending;
  return ComparisonResult::same;
}

// The folder appears as a subtitle only when the shown title doesn't contain it already. With home
// "/home/me", a pane in "/home/me/src" titled "vim ~/src" gets no subtitle, while one titled
// "shell" gets "~/src".
CommandOption paneFocusOption(const QuickSwitcherWindow& window, const QuickSwitcherPane& pane,
                              const TerminalPaletteSources& sources, const TerminalPaletteActions& actions) {
  const std::string shown = shownPaneTitle(window, pane);
  std::optional<std::string> subtitle;
  if (pane.workingDirectory) {
    std::string folder = abbreviatedPath(*pane.workingDirectory, sources.home);
    if (shown.find(folder) == std::string::npos) subtitle = std::move(folder);
  }
  // The closures take this number instead of the pane, so the option stays usable after the
  // sources are gone. The alternate action likewise copies the full working directory, not the
  // shortened text, since "~/src" is for display.
  const std::uintptr_t identity = pane.identity;
  return CommandOption({.commandID = "focus:" + std::to_string(identity),
                        .title = "Focus: " + shown,
                        .subtitle = std::move(subtitle),
                        .leadingIcon = "rectangle.on.rectangle",
                        .leadingColor = displayColor(window.tabColor),
                        .sortKey = paneSortKey(identity),
                        .alternateHint = "open in new split",
                        .alternateAction = [open = actions.openFolderInNewSplit,
                                            folder = pane.workingDirectory] { open(folder); },
                        .action = [focus = actions.focusPane, identity] { focus(identity); }});
}

// `title` arrives already trimmed, while the titles in `path` are used exactly as the menu has
// them. `shared` is the same item as `item`: the reference is read now, and the pointer moves into
// the action, keeping the item alive until the option is dropped.
CommandOption menuItemOption(const MenuItem& item, std::string title, const std::vector<std::string>& path,
                             const TerminalPaletteActions& actions, std::shared_ptr<MenuItem> shared) {
  std::vector<std::string> fullPath = path;
  // The title is copied into the path before it is moved into the fields below.
  fullPath.push_back(title);
  CommandOptionFields fields{.commandID = "menu:" + joined(fullPath, "/"),
                             .title = std::move(title),
                             .leadingIcon = "command",
                             .action = [perform = actions.performMenuItem, item = std::move(shared)] {
                               perform(item);
                             }};
  // The subtitle is built from `path` without the item's own title, so a top-level command has
  // none, and one inside File > Open Recent shows both parents.
  if (!path.empty()) fields.subtitle = joined(path, " \u203A ");
  // A shortcut whose key has no character is treated as no shortcut, so the row doesn't show
  // modifiers alone.
  if (item.keyEquivalent && !item.keyEquivalent->key.character().empty()) {
    fields.symbols = item.keyEquivalent->symbolParts();
  }
  return CommandOption(std::move(fields));
}

}  // namespace

bool isExcludedEntry(std::string_view actionKey) {
  return std::ranges::find(excludedEntries, actionKey) != excludedEntries.end();
}

bool offersNewSplit(std::string_view action) {
  // The test is on the start of the text, so an action with a parameter after one of these names
  // is refused as well. "new_split:right" matches none of them and does get the alternate.
  return std::ranges::none_of(sameWindowPrefixes,
                              [action](std::string_view prefix) { return action.starts_with(prefix); });
}

KindLook kindLook(std::optional<ProjectKind> kind) {
  return kindLooks[static_cast<std::size_t>(kind.value_or(ProjectKind::generic))];
}

// Goes window by window and pane by pane; a window without panes adds nothing. This order is
// provisional, since `buildSnapshot` sorts by title and then by the identity key set in
// `paneFocusOption`.
std::vector<CommandOption> paneFocusOptions(const TerminalPaletteSources& sources,
                                            const TerminalPaletteActions& actions) {
  std::vector<CommandOption> options;
  for (const QuickSwitcherWindow& window : sources.windows) {
    for (const QuickSwitcherPane& pane : window.panes) {
      options.push_back(paneFocusOption(window, pane, sources, actions));
    }
  }
  return options;
}

std::vector<CommandOption> bindingActionOptions(const TerminalPaletteSources& sources,
                                                const TerminalPaletteActions& actions) {
  std::vector<CommandOption> options;
  for (const Command& entry : sources.entries) {
    if (isExcludedEntry(entry.actionKey)) continue;
    // The id holds the whole action, not just its key, so entries that differ only in their
    // parameter get different ids, as in "nimbrel:new_split:right".
    CommandOptionFields fields{.commandID = "nimbrel:" + entry.action,
                               .title = entry.title,
                               .description = entry.description,
                               .action = [perform = actions.performAction, action = entry.action] { perform(action); }};
    // The lookup may be left unset by the caller, and calling an empty `std::function` throws, so
    // the symbols then stay absent.
    if (sources.entrySymbols) fields.symbols = sources.entrySymbols(entry.action);
    if (offersNewSplit(entry.action)) {
      fields.alternateHint = "run in new split";
      fields.alternateAction = [run = actions.runActionInNewSplit, action = entry.action] { run(action); };
    }
    options.emplace_back(std::move(fields));
  }
  return options;
}

// Walks depth first, so a submenu's commands stand where the submenu itself stood. Each level gets
// its own extended copy of `path`, which keeps one submenu's title out of the paths of its
// siblings.
std::vector<CommandOption> menuOptions(const Menu& menu, const std::vector<std::string>& path,
                                       const TerminalPaletteActions& actions) {
  std::vector<CommandOption> options;
  for (const std::shared_ptr<MenuItem>& item : menu.items) {
    // Checked before the submenu branch, so a hidden submenu or one titled "Services" is dropped
    // with everything beneath it.
    if (item->separator || item->hidden || item->title == "Services") continue;
    // An item with a submenu is never listed as a command, even if it has an action: it is
    // expanded and the loop moves on.
    if (item->submenu != nullptr) {
      std::vector<std::string> deeper = path;
      deeper.push_back(item->title);
      std::ranges::move(menuOptions(*item->submenu, deeper, actions), std::back_inserter(options));
      continue;
    }
    // Items that do nothing, or whose action merely opens a submenu, would be dead rows in the
    // palette.
    if (!item->action || *item->action == "submenuAction:") continue;
    const std::string_view title = trimmedBlanks(item->title);
    if (title.empty()) continue;
    options.push_back(menuItemOption(*item, std::string(title), path, actions, item));
  }
  return options;
}

std::vector<CommandOption> settingOptions(const TerminalPaletteSources& sources,
                                          const TerminalPaletteActions& actions) {
  std::vector<CommandOption> options;
  // An unavailable setting is left out whatever value it holds.
  if (sources.defaultFontSize.available) {
    options.emplace_back(CommandOptionFields{
        .commandID = "setting:font_size",
        .title = "Set Default Font Size",
        .description = "Override the terminal's default font size",
        .leadingIcon = "textformat.size",
        .argumentPrompt = "Font size in points (e.g. 14)",
        .argumentDefault = Arguments::fontSizeDefault(sources.defaultFontSize.stored),
        .argumentAction =
            [set = actions.setDefaultFontSize](const std::string& typed) {
              // There are three outcomes: a number is set, a clear request passes nullopt, and
              // anything else matches neither test and changes nothing. " 16.5 " sets 16.5, an
              // empty text clears, and "16pt" or "-3" is ignored.
              const Arguments::FontSizeChange change = Arguments::fontSizeChange(typed);
              if (const double* size = std::get_if<double>(&change)) set(*size);
              if (std::holds_alternative<Arguments::ClearSetting>(change)) set(std::nullopt);
            },
        .action = [] {}});
  }
  // Listed without an availability check, unlike the other two settings. Its plain action is empty
  // because the change is made by `argumentAction`, once the text has been typed.
  options.emplace_back(CommandOptionFields{
      .commandID = "setting:title",
      .title = "Set Tab Title",
      .description = "Override the current tab's title",
      .leadingIcon = "character.cursor.ibeam",
      .argumentPrompt = "New title (empty clears the override)",
      .argumentDefault = sources.titleOverride,
      .argumentAction = [set = actions.setTabTitle](
                            const std::string& typed) { set(Arguments::tabTitleOverride(typed)); },
      .action = [] {}});
  if (sources.theme.available) {
    options.emplace_back(CommandOptionFields{
        .commandID = "setting:theme",
        .title = "Set Theme",
        .description = "Switch the active VORLIX theme",
        .leadingIcon = "paintpalette",
        .argumentPrompt = "Theme name (e.g. Dracula). Empty to inherit.",
        .argumentDefault = sources.theme.stored,
        .argumentAction = [set = actions.setTheme](const std::string& typed) { set(Arguments::themeOverride(typed)); },
        .action = [] {}});
  }
  return options;
}

std::vector<CommandOption> paneToolOptions(const TerminalPaletteActions& actions) {
  std::vector<CommandOption> options;
  options.emplace_back(CommandOptionFields{.commandID = "ai:rename_tab",
                                           .title = "Rename Tab with AI",
                                           .description = "Generate a tab title from recent terminal output",
                                           .leadingIcon = "sparkles",
                                           .action = actions.renameTabWithAI});
  options.emplace_back(CommandOptionFields{
      .commandID = "terminal:provenance_overlay",
      .title = "Toggle Command Provenance",
      .description =
          "Show who ran each recent command in this pane \u2014 you, the agent, the queue, a runbook, or a replay",
      .leadingIcon = "person.badge.clock",
      .action = actions.toggleProvenanceOverlay});
  return options;
}

std::vector<CommandOption> runActionOptions(const TerminalPaletteSources& sources,
                                            const TerminalPaletteActions& actions) {
  std::vector<CommandOption> options;
  // Without a project nothing is listed, even if `runActions` still holds some, because the id and
  // description need the project.
  if (!sources.project) return options;
  const TerminalProject& project = *sources.project;
  const KindLook look = kindLook(project.detectedKind);
  for (const RunAction& run : sources.runActions) {
    // The id joins the project's and the run action's ids, so renaming either leaves it unchanged.
    // Only a missing icon falls back to the project kind's; an icon that is an empty string is
    // kept.
    options.emplace_back(CommandOptionFields{
        .commandID = "run:" + project.id.string() + ":" + run.id.string(),
        .title = "Run: " + run.name,
        .subtitle = run.command,
        .description = project.name + " (" + std::string(look.label) + ")",
        .leadingIcon = run.icon.value_or(std::string(look.icon)),
        .action = [perform = actions.runCommand, command = run.command,
                   sendReturn = run.sendReturn] { perform(command, sendReturn); }});
  }
  return options;
}

std::vector<CommandOption> attachOptions(const TerminalPaletteActions& actions) {
  std::vector<CommandOption> options;
  options.emplace_back(CommandOptionFields{
      .commandID = "terminal:attach_file",
      .title = "Attach File to Terminal",
      .description = "Pick a file and type its path into this pane \u2014 @/path when a CLI agent is running here, "
                     "shell-escaped otherwise",
      .leadingIcon = "paperclip",
      .action = actions.attachFile});
  options.emplace_back(CommandOptionFields{
      .commandID = "github:auth_login_token",
      .title = "GitHub: Sign in with Token",
      .subtitle = "gh auth login --with-token",
      .description = "Non-interactive gh login \u2014 paste a personal access token, then press Ctrl-D. Sidesteps "
                     "gh's interactive-prompt escape-sequence bug.",
      .leadingIcon = "person.badge.key",
      .action = actions.signInGitHubWithToken});
  return options;
}

// Returns true only when `a` must come before `b`; a tie gives false in both directions, which
// lets the stable sort keep build order. For two panes titled "shell" with identities 9 and 4, the
// titles tie and the keys put 4 first.
bool optionPrecedes(const CommandOption& a, const CommandOption& b) {
  switch (compareTitles(a.title(), b.title())) {
    case ComparisonResult::ascending:
      return true;
    case ComparisonResult::descending:
      return false;
    case ComparisonResult::same:
      break;
  }
  if (!a.sortKey() || !b.sortKey()) return false;
  // The comparator of `a` judges both values, so options that can share a title need keys of the
  // same kind.
  return a.sortKey()->comparator(a.sortKey()->value, b.sortKey()->value) == ComparisonResult::ascending;
}

std::vector<CommandOption> buildSnapshot(const TerminalPaletteSources& sources, const TerminalPaletteActions& actions) {
  std::vector<CommandOption> options;
  // Takes the family by value, so the options of the temporary vector are moved into the list
  // instead of copied.
  const auto append = [&options](std::vector<CommandOption> family) {
    std::ranges::move(family, std::back_inserter(options));
  };
  append(paneFocusOptions(sources, actions));
  append(bindingActionOptions(sources, actions));
  if (sources.mainMenu != nullptr) append(menuOptions(*sources.mainMenu, {}, actions));
  append(settingOptions(sources, actions));
  append(paneToolOptions(actions));
  append(runActionOptions(sources, actions));
  append(attachOptions(actions));
  // The sort must be stable: options with equal titles and no pair of sort keys would otherwise
  // change places from one opening to the next.
  std::ranges::stable_sort(options, optionPrecedes);
  return options;
}

}  // namespace vorlix::TerminalPaletteOptions
