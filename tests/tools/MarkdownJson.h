#pragma once

// Markdown blocks and list items read from the JSON the tools take:
//
//   {"text": "a", "depth": 0, "ordered": true, "number": 3}     a list item
//   {"kind": "paragraph", "text": "…"}                           one block; the
//   other kinds carry their payload's fields by name ("heading": level,
//   text; "code": language, body; "mermaid": source; "image": dataURL, alt;
//   "list": ordered, items; "table": headers, rows, alignments of "leading",
//   "center" or "trailing"; "blockquote": text; "rule").

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/AgentMarkdown.h"

namespace vorlix::tools {

inline AgentMarkdown::ListItem listItemFromJson(const nlohmann::json& json) {
  const nlohmann::json& number = json.value("number", nlohmann::json());
  return {.text = json.value("text", std::string()),
          .depth = json.value("depth", 0),
          .ordered = json.value("ordered", false),
          .number = number.is_number_integer() ? std::optional(number.get<int>()) : std::nullopt};
}

inline std::vector<AgentMarkdown::ListItem> listItemsFromJson(const nlohmann::json& json) {
  std::vector<AgentMarkdown::ListItem> items;
  for (const nlohmann::json& item : json) items.push_back(listItemFromJson(item));
  return items;
}

inline AgentMarkdown::ColumnAlignment alignmentFromJson(const nlohmann::json& json) {
  const std::string name = json.get<std::string>();
  if (name == "center") return AgentMarkdown::ColumnAlignment::center;
  if (name == "trailing") return AgentMarkdown::ColumnAlignment::trailing;
  return AgentMarkdown::ColumnAlignment::leading;
}

// Nothing for a kind it does not know. Throws nlohmann's errors for values
// of the wrong type.
inline std::optional<AgentMarkdown::Block> blockFromJson(const nlohmann::json& json) {
  namespace md = AgentMarkdown;
  const std::string kind = json.value("kind", std::string());
  const auto text = [&](const char* key) { return json.value(key, std::string()); };
  if (kind == "paragraph") return md::Paragraph{text("text")};
  if (kind == "heading") return md::Heading{json.value("level", 1), text("text")};
  if (kind == "code") return md::Code{text("language"), text("body")};
  if (kind == "mermaid") return md::Mermaid{text("source")};
  if (kind == "image") return md::Image{text("dataURL"), text("alt")};
  if (kind == "list") return md::List{json.value("ordered", false), listItemsFromJson(json.value("items", nlohmann::json::array()))};
  if (kind == "table") {
    md::Table table{.headers = json.value("headers", std::vector<std::string>()),
                    .rows = json.value("rows", std::vector<std::vector<std::string>>()),
                    .alignments = {}};
    for (const nlohmann::json& alignment : json.value("alignments", nlohmann::json::array())) {
      table.alignments.push_back(alignmentFromJson(alignment));
    }
    return table;
  }
  if (kind == "blockquote") return md::Blockquote{text("text")};
  if (kind == "rule") return md::Rule{};
  return std::nullopt;
}

}  // namespace vorlix::tools
