#include "shell/cheatsheet/KeybindingsCheatsheet.h"

#include <utility>

namespace vorlix {

namespace {

using Rows = std::vector<std::pair<const char*, const char*>>;

KeybindingsCheatsheet::Section section(const char* title, const Rows& rows) {
  KeybindingsCheatsheet::Section made{UUID(), title, {}};
  for (const auto& [keys, description] : rows) made.entries.push_back({UUID(), keys, description});
  return made;
}

std::vector<KeybindingsCheatsheet::Section> buildSections() {
  return {
      section("Agent", {{"Super+Shift+N", "New chat"},
                        {"Super+Shift+F", "Search chats"},
                        {"Super+Shift+I", "What the model sees"},
                        {"Ctrl+Super+I", "Hands-free conversation"},
                        {"Super+Enter", "Send message"},
                        {"Ctrl+J / Ctrl+K", "Next / previous tool call"},
                        {"Space", "Expand or collapse focused tool call"},
                        {"Super+C", "Copy focused tool call"}}),
      section("Terminal", {{"Super+T", "New tab"},
                           {"Super+W", "Close tab"},
                           {"Super+D", "Split right"},
                           {"Super+Shift+D", "Split down"},
                           {"Super+K", "Clear scrollback"}}),
      section("Windows & panels", {{"Super+\\", "Toggle sidebar"},
                                   {"Super+Shift+\\", "Toggle right sidebar"},
                                   {"Super+1\u20269", "Switch tab by index"},
                                   {"Super+`", "Cycle windows"}}),
      section("Accessibility", {{"Hold Alt (long-press)", "Show this cheatsheet"},
                                {"Super++ / Super+-", "Increase / decrease chat text"}}),
  };
}

}  // namespace

const std::vector<KeybindingsCheatsheet::Section>& KeybindingsCheatsheet::sections() {
  static const auto* built = new std::vector<Section>(buildSections());
  return *built;
}

}  // namespace vorlix
