#pragma once

// Commands for tests, written as the configuration writes them, and read back
// as a list of texts.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "config/Command.h"

namespace nimbrel::termio::testing {

// "direct:a b" as the configuration reads it; any other text a command line.
inline config::Command command(config::Arena& arena, std::string_view text) {
  return config::Command::parse(text, arena).value();
}

// A direct command of these exact arguments, spaces and all.
inline config::Command direct(config::Arena& arena, const std::vector<std::string>& args) {
  config::Command::Direct direct;
  for (const std::string& arg : args) EXPECT_TRUE(direct.args.append(arena, config::copyText(arena, arg).value()));
  return config::Command{direct};
}

// A command line as "sh:" and its text; a direct command as its arguments.
inline std::vector<std::string> describe(const config::Command& command) {
  if (const auto* shell = std::get_if<config::Command::Shell>(&command.value)) {
    return {"sh:" + std::string(shell->command)};
  }
  const auto& args = std::get<config::Command::Direct>(command.value).args;
  return {args.begin(), args.end()};
}

// Every occurrence of `from` in `text` replaced.
inline std::string replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace nimbrel::termio::testing
