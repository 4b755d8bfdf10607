// Trading a record's contents with another's, so that a record rebuilt
// beside it can take its place under the same handle.

#include <utility>

#include "config/Config.h"

namespace nimbrel::config {

void Config::swap(Config& other) noexcept {
  using std::swap;
  swap(_arena, other._arena);
#define NIMBREL_CONFIG_SWAP(identifier, ...) swap(identifier, other.identifier);
  NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_SWAP)
#undef NIMBREL_CONFIG_SWAP
  swap(_diagnostics, other._diagnostics);
  swap(_conditional_state, other._conditional_state);
  swap(_conditional_set, other._conditional_set);
  swap(_replay_steps, other._replay_steps);
  swap(_xdg_terminal_exec, other._xdg_terminal_exec);
  swap(_read_default_files, other._read_default_files);
}

}  // namespace nimbrel::config
