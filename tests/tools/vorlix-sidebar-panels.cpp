// vorlix-sidebar's shared panel texts: the short age of a date, the snippet
// preview of a text and a section header's texts.

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "base/Date.h"
#include "terminal/sidebar/SidebarRelativeAge.h"
#include "terminal/sidebar/SidebarSectionText.h"
#include "terminal/sidebar/SnippetPreviewText.h"
#include "vorlix-sidebar.h"

namespace {

using nlohmann::json;

// The whole text must be the number. from_chars stops at the first character it can't use, so
// "12x" leaves end before the x and throws, as do an empty text, a value out of range and, for an
// integer type, "1.5".
template <class Number>
Number numberOf(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) throw std::invalid_argument("bad number");
  return value;
}

std::string jsonText(std::string_view text) { return json::parse(text).get<std::string>(); }

// Both dates come from one reading of the clock, so they lie the given seconds apart; a second
// reading would add the time between the two. A negative number puts the date after now.
std::string age(std::string_view seconds) {
  const vorlix::Date now = vorlix::Date::now();
  const double ago = numberOf<double>(seconds);
  return vorlix::relativeAgeText(vorlix::Date::fromSecondsSince1970(now.secondsSince1970() - ago), now);
}

json sectionHeader(std::string_view title, std::string_view count, std::string_view expanded) {
  // Checked here because the comparison below would take any other word as false.
  if (expanded != "true" && expanded != "false") throw std::invalid_argument("expanded is true or false");
  const std::string text = jsonText(title);
  const std::optional<std::string> shown = vorlix::sectionCountText(numberOf<std::int64_t>(count));
  return json{{"title", vorlix::sectionHeaderTitle(text)},
              {"count", shown ? json(*shown) : json(nullptr)},
              {"accessibilityLabel", vorlix::sectionHeaderAccessibilityLabel(text, expanded == "true")}};
}

}  // namespace

// The result has three cases: nullopt when no command with that number of arguments matches, 2
// when reading or answering throws, and 0 once the answer is printed. args must hold at least the
// command word.
std::optional<int> runPanelCommand(const std::vector<std::string_view>& args) {
  const std::string_view command = args[0];
  // The age as plain text, the others as JSON.
  std::optional<std::string> answer;
  try {
    if (command == "age" && args.size() == 2) answer = age(args[1]);
    if (command == "snippet-preview" && args.size() == 2) {
      answer = json(vorlix::snippetPreviewText(jsonText(args[1]))).dump();
    }
    if (command == "section-header" && args.size() == 4) answer = sectionHeader(args[1], args[2], args[3]).dump();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlix-sidebar: %s\n", error.what());
    return 2;
  }
  if (!answer) return std::nullopt;
  std::printf("%s\n", answer->c_str());
  return 0;
}
