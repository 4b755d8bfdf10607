/*
 * Turns operands into the inputs of the table layout and the list numbering and prints their
 * results, with malformed input answered as bad usage.
 */
#include "vorlix-probe-markdown.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "MarkdownJson.h"
#include "ToolNumbers.h"
#include "base/TableRowLayout.h"

namespace vorlix::probe {

int tableWidths(Arguments arguments) {
  std::vector<double> numbers;
  for (const char* argument : arguments) {
    const std::optional<double> number = nimbrel::tools::parseNumber<double>(argument);
    if (!number) return badUsage(fmt::format("not a number: {}", argument));
    numbers.push_back(*number);
  }
  // The first number is the available width and the rest are the columns, so 300 100 50 shares 300
  // between two columns; 300 alone leaves no columns.
  const std::vector<double> natural(numbers.begin() + 1, numbers.end());
  std::string line;
  for (const double width : TableRowLayout::distribute(natural.size(), natural, numbers.front())) {
    line += fmt::format("{}{:.3f}", line.empty() ? "" : " ", width);
  }
  std::printf("%s\n", line.c_str());
  return 0;
}

int numberList(Arguments arguments) {
  const nlohmann::json items = nlohmann::json::parse(arguments[0], nullptr, false);
  if (items.is_discarded() || !items.is_array()) return badUsage("the items are a JSON list");
  // An item of the wrong shape can throw while being converted, and the catch turns that into a
  // bad-usage exit.
  try {
    const std::vector<AgentMarkdown::ListItem> parsed = tools::listItemsFromJson(items);
    std::printf("%s\n", nlohmann::json(AgentMarkdown::numberListItems(parsed)).dump().c_str());
  } catch (const nlohmann::json::exception& error) {
    return badUsage(fmt::format("not a list item: {}", error.what()));
  }
  return 0;
}

}  // namespace vorlix::probe
