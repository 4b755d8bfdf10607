#pragma once

// The user's zsh, bash and fish histories merged into one list, newest
// first, each command once: zsh's, then bash's not seen in zsh, then fish's
// not seen before, at most `maxLinesPerSource` distinct commands from each.
// Reread on every load; nothing is cached or watched. Main thread.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Environment.h"

namespace vorlix {

class ShellHistoryProvider {
 public:
  static constexpr std::size_t maxLinesPerSource = 2000;

  using Parser = std::vector<std::string> (*)(std::string_view text);
  struct Source {
    std::filesystem::path path;
    Parser parse;
  };

  // Made on first use with no commands, over the process's environment.
  static ShellHistoryProvider& shared();

  explicit ShellHistoryProvider(const Environment& environment = Environment::process());

  // Rereads every source; one that is missing or unreadable adds nothing.
  void load();
  const std::vector<std::string>& commands() const { return commands_; }

  // The files in the order they are merged: ~/.zsh_history,
  // ~/.bash_history, and fish's under the XDG data folder, or under
  // ~/.config when only that one exists. None without a home folder.
  std::vector<Source> sources() const;

  // Commands in file order, oldest first. Lines that are not UTF-8 are
  // dropped, as are blank ones and those continued by a trailing backslash.
  static std::vector<std::string> parseZsh(std::string_view text);
  static std::vector<std::string> parseBash(std::string_view text);
  static std::vector<std::string> parseFish(std::string_view text);

  // zsh writes the byte after 0x83 XOR 0x20; the bytes it stood for.
  static std::string unmetafy(std::string_view bytes);

  // Each source's commands newest first, those seen before skipped, at most
  // `perSource` taken from each.
  static std::vector<std::string> merge(const std::vector<std::vector<std::string>>& sources,
                                        std::size_t perSource = maxLinesPerSource);

 private:
  const Environment* environment_;
  std::vector<std::string> commands_;
};

}  // namespace vorlix
