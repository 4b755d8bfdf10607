/*
 * Sorts the words in one pass, each either setting a field of `launch` or staying for the core in
 * its original order. Fields whose word is absent keep the values the caller gave them.
 */
#include "main/LaunchWords.h"

namespace vorlix {

std::vector<std::string> takeLaunchWords(std::span<const std::string> arguments, LaunchRecord& launch) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (i == 0) {
      kept.push_back(word);
    } else if (word == "--open") {
      // Skips "--open" itself; as the last word it leaves an empty list.
      launch.open.assign(arguments.begin() + std::ptrdiff_t(i) + 1, arguments.end());
      // The rest now belongs to the open list, so a later "--safe-mode" sets nothing.
      break;
    } else if (word == "--safe-mode") {
      launch.safeMode = true;
    } else if (word == "--new-window") {
      launch.action = LaunchAction::newWindow;
    } else if (word == "--new-tab") {
      launch.action = LaunchAction::newTab;
    } else {
      kept.push_back(word);
    }
  }
  return kept;
}

}  // namespace vorlix
