#pragma once

// Markdown text as a column of blocks, the shape the Markdown views draw.
// The block parser belongs to the agent's Markdown support, which registers
// itself here; until it does, parse() reports the parser unavailable.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/AppError.h"

namespace vorlix::AgentMarkdown {

enum class ColumnAlignment : std::uint8_t { leading, center, trailing };

struct ListItem {
  // Inline Markdown, still with a task prefix such as "[ ] ".
  std::string text;
  // 0 for the outermost level.
  int depth = 0;
  bool ordered = false;
  // The item's explicit number.
  std::optional<int> number = std::nullopt;

  friend bool operator==(const ListItem&, const ListItem&) = default;
};

// The payloads, every text inline Markdown unless it says otherwise.
struct Paragraph {
  std::string text;
  friend bool operator==(const Paragraph&, const Paragraph&) = default;
};
struct Heading {
  int level = 1;
  std::string text;
  friend bool operator==(const Heading&, const Heading&) = default;
};
struct Code {
  std::string language;
  // Plain text.
  std::string body;
  friend bool operator==(const Code&, const Code&) = default;
};
struct Mermaid {
  // Plain text.
  std::string source;
  friend bool operator==(const Mermaid&, const Mermaid&) = default;
};
struct Image {
  std::string dataURL;
  std::string alt;
  friend bool operator==(const Image&, const Image&) = default;
};
struct List {
  bool ordered = false;
  std::vector<ListItem> items;
  friend bool operator==(const List&, const List&) = default;
};
struct Table {
  std::vector<std::string> headers;
  // Each row may be shorter or longer than the header.
  std::vector<std::vector<std::string>> rows;
  std::vector<ColumnAlignment> alignments;

  // The larger of the header's count and the longest row's.
  std::size_t columnCount() const;
  // Leading beyond the alignments given.
  ColumnAlignment alignment(std::size_t column) const;

  friend bool operator==(const Table&, const Table&) = default;
};
struct Blockquote {
  std::string text;
  friend bool operator==(const Blockquote&, const Blockquote&) = default;
};
struct Rule {
  friend bool operator==(const Rule&, const Rule&) = default;
};

using Block = std::variant<Paragraph, Heading, Code, Mermaid, Image, List, Table, Blockquote, Rule>;

// One marker per item, in item order: "N." for ordered items, counted per
// depth, and "•", "◦", "▪" by depth for the others.
std::vector<std::string> numberListItems(std::span<const ListItem> items);

// The text's blocks in document order, from the registered parser.
using Parser = std::function<std::vector<Block>(std::string_view text)>;

inline constexpr std::string_view errorDomain = "AgentMarkdown";
inline constexpr std::string_view parserUnavailableMessage = "Markdown parser unavailable";

Expected<std::vector<Block>> parse(std::string_view text);

// Registers the parser parse() calls; an empty one makes it unavailable
// again. Any thread.
void installParser(Parser parser);
// Grows with every installParser, so that a view can say once per spell
// without a parser that it shows the source.
std::uint64_t parserGeneration();

}  // namespace vorlix::AgentMarkdown
