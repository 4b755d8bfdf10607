#pragma once

// The layout commands of vorlix-splittree: the built-in layouts, applying a
// shape to a leaf of the session's tree, capturing a node's shape, and the
// saved presets over the user defaults of XDG_CONFIG_HOME.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "terminal/testing/NamedSplitTree.h"

class LayoutCommands {
 public:
  LayoutCommands();
  ~LayoutCommands();
  LayoutCommands(const LayoutCommands&) = delete;
  LayoutCommands& operator=(const LayoutCommands&) = delete;

  // The answer to `command` with the `rest` of its line, or none when it is
  // no layout command.
  std::optional<std::string> answer(const std::string& command, const std::string& rest,
                                    vorlix::testing::NamedTree& tree, vorlix::testing::NamedViews& views);

 private:
  struct Presets;

  Presets& presets();
  std::optional<std::string> presetAnswer(const std::string& command, const std::string& rest,
                                          const std::vector<std::string>& words);

  int made_ = 0;
  std::unique_ptr<Presets> presets_;
};
