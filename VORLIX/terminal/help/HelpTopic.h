#pragma once

// The built-in help topics: one markdown document each, in the fixed order
// of the Help panel's list. The agent's help tools and its fixed prompt read
// the same catalogue. The documents come with the Help panel; until then
// every topic's body is empty and not available.

#include <span>
#include <string>

namespace vorlix {

struct HelpTopic {
  // Also the name of the topic's document, "docs/<id>.md".
  std::string id;
  std::string title;
  // The symbol shown before the title.
  std::string symbolName;
  // Markdown.
  std::string body;
  bool available = false;

  // The sixty-three topics in list order; built once, safe to read from
  // any thread.
  static std::span<const HelpTopic> all();
};

}  // namespace vorlix
