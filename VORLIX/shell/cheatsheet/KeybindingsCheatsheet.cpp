/*
 * Turns a table of shortcuts written with the Command key into the sections of text the cheatsheet
 * shows. Each row's keys are translated to their Linux form and joined into one string, and a row
 * without a full translation is dropped. The finished sections are built on the first request and
 * kept for the life of the process.
 */
#include "shell/cheatsheet/KeybindingsCheatsheet.h"

#include <optional>
#include <utility>

#include "base/KeyboardShortcut.h"

namespace vorlix {

namespace {

// A row's keys as a Command-key platform writes them, shown as their Linux
// keys: one shortcut, two joined by " / ", or a literal text for what is no
// shortcut ("Space", holding a modifier alone).
struct Row {
  // Empty for a row with a literal.
  std::vector<KeyboardShortcut> keys;
  const char* description;
  // After the keys: "…9" turns the first tab's key into the range.
  const char* after = "";
  // When set, it is the whole key text: keys and after are then ignored.
  const char* literal = nullptr;
};

using Rows = std::vector<Row>;

// None when a key has no Linux shortcut: the row is left out.
std::optional<std::string> keysText(const Row& row) {
  if (row.literal != nullptr) return row.literal;
  std::string text;
  for (const KeyboardShortcut& written : row.keys) {
    // One key without a Linux shortcut drops the whole row, even when the row's other key has one.
    const std::optional<KeyboardShortcut> linux = linuxShortcut(written);
    if (!linux) return std::nullopt;
    if (!text.empty()) text += " / ";
    text += linux->symbolString();
  }
  return text + row.after;
}

// Keeps the rows in table order and closes the gap a dropped row leaves. The section and its
// entries each get a UUID of their own.
KeybindingsCheatsheet::Section section(const char* title, const Rows& rows) {
  KeybindingsCheatsheet::Section made{UUID(), title, {}};
  for (const Row& row : rows) {
    if (std::optional<std::string> keys = keysText(row)) made.entries.push_back({UUID(), std::move(*keys), row.description});
  }
  return made;
}

KeyboardShortcut key(const char* character, KeyModifiers modifiers) {
  return {KeyEquivalent(character), modifiers};
}

constexpr KeyModifiers cmd{.command = true};
constexpr KeyModifiers shift_cmd{.shift = true, .command = true};
constexpr KeyModifiers control_cmd{.control = true, .command = true};
constexpr KeyModifiers control{.control = true};

std::vector<KeybindingsCheatsheet::Section> buildSections() {
  return {
      section("Agent", {{{key("n", shift_cmd)}, "New chat"},
                        {{key("f", shift_cmd)}, "Search chats"},
                        {{key("i", shift_cmd)}, "What the model sees"},
                        {{key("i", control_cmd)}, "Hands-free conversation"},
                        {{KeyboardShortcut{KeyEquivalent::returnKey(), cmd}}, "Send message"},
                        {{key("j", control), key("k", control)}, "Next / previous tool call"},
                        {{}, "Expand or collapse focused tool call", "", "Space"},
                        {{key("c", cmd)}, "Copy focused tool call"}}),
      section("Terminal", {{{key("t", cmd)}, "New tab"},
                           {{key("w", cmd)}, "Close tab"},
                           {{key("d", cmd)}, "Split right"},
                           {{key("d", shift_cmd)}, "Split down"},
                           {{key("k", cmd)}, "Clear scrollback"}}),
      section("Windows & panels", {{{key("\\", cmd)}, "Toggle sidebar"},
                                   {{key("\\", shift_cmd)}, "Toggle right sidebar"},
                                   {{key("1", cmd)}, "Switch tab by index", "\u20269"},
                                   {{key("`", cmd)}, "Cycle windows"}}),
      section("Accessibility", {{{}, "Show this cheatsheet", "", "Hold Alt (long-press)"},
                                {{key("+", cmd), key("-", cmd)}, "Increase / decrease chat text"}}),
  };
}

}  // namespace

const std::vector<KeybindingsCheatsheet::Section>& KeybindingsCheatsheet::sections() {
  // Allocated and never freed, so references handed out stay valid even while other statics are
  // destroyed at exit. The ids stay the same for the whole run, as the table is built once.
  static const auto* built = new std::vector<Section>(buildSections());
  return *built;
}

}  // namespace vorlix
