// vorlix-cmd: the application's command intelligence, driven from the
// command line for tests and reviewers.
//
//   vorlix-cmd errors [--limit N]
//       a command's output on standard input to a JSON array of the errors
//       found in it, {"kind","message","file"?,"line"?} in the order found;
//       8 at most unless told otherwise (N above zero)
//
// Exit 2 for a bad command line.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolNumbers.h"
#include "terminal/intel/CommandErrorExtractor.h"

namespace {

constexpr std::string_view usage = "usage: vorlix-cmd errors [--limit N]\n";

int badUsage() {
  std::fputs(usage.data(), stderr);
  return 2;
}

int errors(const std::vector<std::string_view>& arguments) {
  std::size_t limit = 8;
  for (std::size_t index = 0; index < arguments.size(); index += 2) {
    if (arguments[index] != "--limit" || index + 1 >= arguments.size()) return badUsage();
    const std::optional<std::size_t> value = nimbrel::tools::parsePositive<std::size_t>(arguments[index + 1]);
    if (!value) return badUsage();
    limit = *value;
  }
  const std::string output{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  std::cout << nlohmann::json(vorlix::CommandErrorExtractor::extract(output, limit)).dump() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return badUsage();
  const std::string_view command = argv[1];
  const std::vector<std::string_view> arguments(argv + 2, argv + argc);
  if (command == "errors") return errors(arguments);
  return badUsage();
}
