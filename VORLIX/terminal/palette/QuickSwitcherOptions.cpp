/*
 * Turns a QuickSwitcherSources snapshot into the quick switcher's list of CommandOption values.
 * One builder per group reads its part of the sources and binds the caller's actions to the
 * entries, and quickSwitcherOptions joins the groups in a fixed order. The recent and history
 * groups are tied: both take the same leading recent commands through firstRecent, so history can
 * leave out what the recent group already shows. The action lambdas hold copies of their callback
 * and argument, so they do not depend on the sources or actions still existing. Disk access is
 * confined to visibleFolderEntries.
 */
#include "terminal/palette/QuickSwitcherOptions.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <span>
#include <system_error>
#include <utility>

namespace vorlix {

namespace {

constexpr std::string_view untitledPane = "Untitled";

// Keeps an absent path absent, so the option has no subtitle rather than an empty one.
std::optional<std::string> abbreviated(const std::optional<std::string>& path, std::string_view home) {
  if (!path) return std::nullopt;
  return abbreviatedPath(*path, home);
}

// A command run from the recent or the history group.
struct CommandGroup {
  const char* icon;
  const char* badge;
};

// The identifier depends on the command alone, not on the group, so the same command in both
// groups would yield two options with one identifier; quickSwitcherHistoryOptions leaves such
// repeats out.
CommandOption commandOption(const std::string& command, CommandGroup group, const QuickSwitcherActions& actions) {
  return CommandOption({.commandID = "shellcmd:" + command,
                        .title = command,
                        .leadingIcon = group.icon,
                        .badge = group.badge,
                        .alternateHint = "run in new split",
                        .alternateAction = [run = actions.runInNewSplit, command] { run(command); },
                        .action = [run = actions.runHere, command] { run(command); }});
}

std::vector<std::string> firstRecent(const QuickSwitcherSources& sources) {
  // Clamps the count so that a short list is taken whole: 20 commands give 15, 3 give 3.
  const auto count = std::min(sources.recent.size(), QuickSwitcherLimits::recent);
  return {sources.recent.begin(), sources.recent.begin() + static_cast<std::ptrdiff_t>(count)};
}

}  // namespace

// Pane identities compare by their numeric value; anything else is equal.
AnySortKey paneSortKey(std::uintptr_t identity) {
  // any_cast on a pointer yields null for another type instead of throwing, which leads to same.
  // Identities 7 and 42 compare as ascending, where their texts would order the other way.
  return {identity, [](const std::any& a, const std::any& b) {
            const auto* left = std::any_cast<std::uintptr_t>(&a);
            const auto* right = std::any_cast<std::uintptr_t>(&b);
            if (left == nullptr || right == nullptr || *left == *right) return ComparisonResult::same;
            return *left < *right ? ComparisonResult::ascending : ComparisonResult::descending;
          }};
}

std::string shownPaneTitle(const QuickSwitcherWindow& window, const QuickSwitcherPane& pane) {
  const std::string* const windowOverride = window.titleOverride ? &*window.titleOverride : nullptr;
  // An empty title counts as missing. With an empty override, an empty pane title and the window
  // title "w2" the result is "w2"; an override "Build" wins over a pane titled "vim".
  for (const std::string* title : {windowOverride, &pane.title, &window.title}) {
    if (title != nullptr && !title->empty()) return *title;
  }
  return std::string(untitledPane);
}

std::string abbreviatedPath(std::string_view path, std::string_view home) {
  // An empty home needs its own test: every text starts with the empty text, so "/srv/x" would
  // turn into "~/srv/x".
  if (home.empty() || !path.starts_with(home)) return std::string(path);
  return "~" + std::string(path.substr(home.size()));
}

std::vector<QuickSwitcherFolderEntry> visibleFolderEntries(const std::string& folder, std::size_t limit) {
  std::vector<QuickSwitcherFolderEntry> entries;
  std::error_code error;
  // The error_code form reports a folder that cannot be listed through error instead of throwing.
  std::filesystem::directory_iterator listing(folder, error);
  if (error) return entries;
  // The limit counts kept entries, so hidden ones do not use it up. A failed increment turns the
  // iterator into the end iterator, which ends the loop and returns what was gathered so far.
  for (auto entry = listing; entry != std::filesystem::directory_iterator() && entries.size() < limit;
       entry.increment(error)) {
    if (entry->path().filename().string().starts_with('.')) continue;
    std::error_code kindError;
    // is_directory follows symbolic links, so a link to a folder counts as a folder.
    const bool isFolder = entry->is_directory(kindError) && !kindError;
    entries.push_back({entry->path().string(), isFolder});
  }
  return entries;
}

std::vector<CommandOption> quickSwitcherPaneOptions(const QuickSwitcherSources& sources,
                                                    const QuickSwitcherActions& actions) {
  std::vector<CommandOption> options;
  for (const QuickSwitcherWindow& window : sources.windows) {
    for (const QuickSwitcherPane& pane : window.panes) {
      const std::uintptr_t identity = pane.identity;
      CommandOptionFields fields{.commandID = "tab:" + std::to_string(identity),
                                 .title = shownPaneTitle(window, pane),
                                 .subtitle = abbreviated(pane.workingDirectory, sources.home),
                                 .leadingIcon = "rectangle.on.rectangle",
                                 .leadingColor = displayColor(window.tabColor),
                                 .badge = "Tab",
                                 .sortKey = paneSortKey(identity),
                                 .action = [present = actions.presentPane, identity] { present(identity); }};
      // A pane with no known folder gets neither hint nor alternate action, since there is no
      // folder to open in a split.
      if (pane.workingDirectory) {
        fields.alternateHint = "open here in new split";
        fields.alternateAction = [open = actions.openFolderInNewSplit, folder = *pane.workingDirectory] {
          open(folder);
        };
      }
      options.emplace_back(std::move(fields));
    }
  }
  return options;
}

std::vector<CommandOption> quickSwitcherProjectOptions(const QuickSwitcherSources& sources,
                                                       const QuickSwitcherActions& actions) {
  std::vector<CommandOption> options;
  for (const TerminalProject& project : sources.projects) {
    options.emplace_back(CommandOptionFields{.commandID = "project:" + project.id.string(),
                                             .title = project.name,
                                             .subtitle = abbreviated(project.folderPath, sources.home),
                                             .leadingIcon = "folder",
                                             .badge = "Project",
                                             .action = [open = actions.openProject, id = project.id] { open(id); }});
  }
  return options;
}

std::vector<CommandOption> quickSwitcherFolderOptions(const QuickSwitcherSources& sources,
                                                      const QuickSwitcherActions& actions) {
  std::vector<CommandOption> options;
  for (const QuickSwitcherFolderEntry& entry : sources.folderEntries) {
    // For the file "/home/u/src/README.md" with home "/home/u" the title is "README.md", the
    // subtitle is "~/src" and both actions get "/home/u/src".
    const std::filesystem::path path(entry.path);
    // A file's entry goes to the folder that holds it.
    const std::string folder = entry.isFolder ? entry.path : path.parent_path().string();
    options.emplace_back(CommandOptionFields{
        .commandID = "file:" + entry.path,
        .title = path.filename().string(),
        .subtitle = abbreviatedPath(path.parent_path().string(), sources.home),
        .leadingIcon = entry.isFolder ? "folder.fill" : "doc",
        .badge = entry.isFolder ? "Folder" : "File",
        .alternateHint = "open in new split",
        .alternateAction = [open = actions.openFolderInNewSplit, folder] { open(folder); },
        .action = [change = actions.changeDirectory, folder] { change(folder); }});
  }
  return options;
}

std::vector<CommandOption> quickSwitcherRecentOptions(const QuickSwitcherSources& sources,
                                                      const QuickSwitcherActions& actions) {
  std::vector<CommandOption> options;
  for (const std::string& command : firstRecent(sources)) {
    options.push_back(commandOption(command, {"arrow.uturn.left", "Recent"}, actions));
  }
  return options;
}

std::vector<CommandOption> quickSwitcherHistoryOptions(const QuickSwitcherSources& sources,
                                                       const QuickSwitcherActions& actions) {
  const std::vector<std::string> recent = firstRecent(sources);
  // The cut comes before the filter, so dropped repeats are not replaced by later commands. Of 100
  // commands the first 75 are examined, and one repeat among them leaves 74.
  const auto count = std::min(sources.history.size(), QuickSwitcherLimits::history);
  std::vector<CommandOption> options;
  for (const std::string& command : std::span(sources.history).first(count)) {
    if (std::ranges::find(recent, command) == recent.end()) {
      options.push_back(commandOption(command, {"clock", "History"}, actions));
    }
  }
  return options;
}

std::vector<CommandOption> quickSwitcherOptions(const QuickSwitcherSources& sources,
                                                const QuickSwitcherActions& actions) {
  std::vector<CommandOption> options;
  // The builders share one signature, which lets them sit in one list; its order is the order of
  // the result.
  for (auto group : {quickSwitcherPaneOptions, quickSwitcherProjectOptions, quickSwitcherFolderOptions,
                     quickSwitcherRecentOptions, quickSwitcherHistoryOptions}) {
    std::ranges::move(group(sources, actions), std::back_inserter(options));
  }
  return options;
}

}  // namespace vorlix
