/*
 * Builds the help catalogue from one table and lends it out as a read-only view. The first call of
 * `all` turns each row into a topic that owns its strings, and later calls return a view of the
 * same vector. Nothing changes the vector after that, so pointers and views into it hold until the
 * process tears down its statics. The order of the rows is the order callers see.
 */
#include "terminal/help/HelpTopic.h"

#include <string_view>
#include <vector>

#include "base/VorlixServiceDomain.h"

namespace vorlix {
namespace {

// The id and the symbol are views because they come from literals, which live as long as the
// program. The title owns its text because one row joins it at run time from the service domain; a
// view of that temporary would dangle once the table was initialized.
struct CatalogueRow {
  std::string_view id;
  std::string title;
  std::string_view symbolName;
};

// Runs once, from the static in `all`. A row moved here moves in the list, and a changed id
// changes the document name derived from it: "agent-lock" stands for docs/agent-lock.md. Ids are
// unique in the table, but symbols are not ("sparkles" and "text.bubble" each appear twice), so
// only the id can serve as a key.
std::vector<HelpTopic> builtInTopics() {
  const CatalogueRow rows[] = {
      {"getting-started", "Getting started", "sparkles"},
      {"orientation", "Orientation", "map"},
      {"ui-menus", "UI reference — menus", "menubar.rectangle"},
      {"ui-window", "UI reference — window", "macwindow"},
      {"ui-right-sidebar", "UI reference — right sidebar", "sidebar.right"},
      {"ui-agent-tab", "UI reference — Agent tab", "sparkles"},
      {"ui-settings", "UI reference — Settings", "gearshape.2"},
      {"platforms", "Platforms", "macwindow.on.rectangle"},
      {"projects", "Projects", "folder.badge.gearshape"},
      {"worktrees", "Worktrees", "arrow.triangle.branch"},
      {"agent", "Agent", "wand.and.stars"},
      {"safety", "Agent safety", "checkmark.shield"},
      {"agent-lock", "Agent lock", "lock.shield"},
      {"vesk", "Vesk wallet", "creditcard"},
      {"schedules", "Scheduled runs", "calendar.badge.clock"},
      {"background-jobs", "Background jobs", "clock.arrow.circlepath"},
      {"local-llm", "Local LLM", "cpu"},
      {"vorlix-code", "vorlix-code CLI", "apple.terminal"},
      {"pane-manifests", "Pane manifests & vorlix CLI", "tag"},
      {"dictation", "Dictation", "mic"},
      {"hands-free", "Hands-Free", "waveform.circle"},
      {"telegram", "Telegram", "paperplane"},
      {"terminal-intel", "Terminal intel", "waveform.and.magnifyingglass"},
      {"plugins", "Plugins", "puzzlepiece.extension"},
      {"connections", "Connections", "server.rack"},
      {"docker", "Docker", "shippingbox"},
      {"ports", "Ports", "antenna.radiowaves.left.and.right"},
      {"prompts", "Prompts", "text.bubble"},
      {"queue", "Queue", "list.number"},
      {"claude-sessions", "Claude Code sessions", "arrow.uturn.left"},
      {"files", "Files", "folder"},
      {"notes", "Notes", "note.text"},
      {"chat", "Chat", "bubble.left.and.bubble.right"},
      {"kanban", "Kanban", "checklist"},
      {"review", "Review", "text.bubble"},
      {"fleet", "Fleet", "person.3.sequence"},
      {"keys", "Access keys", "key"},
      {"browser", "Browser", "globe"},
      {"workflows", "Workflows", "flowchart"},
      {"activity", "Activity Monitor", "chart.bar.xaxis"},
      {"simulators", "Devices", "iphone"},
      {"quick-terminal", "Quick Terminal", "rectangle.bottomthird.inset.filled"},
      {"splits", "Splits", "rectangle.split.2x1"},
      {"tab-monitor", "Tab Monitor", "eye"},
      {"awake", "Awake", "cup.and.saucer"},
      {"sharing", "Sharing & export", "square.and.arrow.up"},
      {"sync", "Sync", "arrow.triangle.2.circlepath"},
      {"loomdex", "Loomdex", "cloud"},
      {"mcp", "MCP server", "point.3.connected.trianglepath.dotted"},
      {"cloud", "Cloud workspace", "cloud.fill"},
      {"web-dashboard", std::string(VorlixServiceDomain::standard) + " dashboard", "rectangle.grid.2x2"},
      {"conversation-archive", "Conversation archive", "archivebox"},
      {"terminal-history", "Terminal history", "text.alignleft"},
      {"account", "Account & GitHub", "person.badge.key"},
      {"feedback", "Report a bug or request a feature", "exclamationmark.bubble"},
      {"remote", "Remote control", "iphone.radiowaves.left.and.right"},
      {"updates", "Updates", "arrow.down.circle"},
      {"troubleshooting", "Troubleshooting", "wrench.and.screwdriver"},
      {"settings", "Settings", "gearshape"},
      {"keybinds", "Keybinds", "keyboard"},
      {"shortcuts", "Custom shortcuts", "command"},
      {"scripting", "Scripting", "curlybraces"},
      {"api-reference", "Web API reference", "network"},
  };
  std::vector<HelpTopic> topics;
  // The row count is known, so the vector is allocated once and no topic is moved while it fills.
  topics.reserve(std::size(rows));
  for (const CatalogueRow& row : rows) {
    // Each string is copied out of the row, because the table is local and gone when the function
    // returns. The body stays empty and the topic unavailable, so a reader has to check
    // `available` before showing a body.
    topics.push_back({.id = std::string(row.id), .title = row.title, .symbolName = std::string(row.symbolName), .body = {}, .available = false});
  }
  return topics;
}

}  // namespace

std::span<const HelpTopic> HelpTopic::all() {
  // Initialization of a local static is guarded by the language: threads that arrive together wait
  // for one of them to build the list.
  static const std::vector<HelpTopic> topics = builtInTopics();
  return topics;
}

}  // namespace vorlix
