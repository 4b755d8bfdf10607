// A record rebuilt beside another taking its place under the same handle.

#include <utility>

#include "config/Config.h"

namespace nimbrel::config {

// The record stays where it is, since its owner holds its address. Values
// keep pointers to the arena object they allocate from (key bindings,
// diagnostics), and the arena lives on the heap, so the two records trade
// arenas along with their values; `fresh` then dies with this record's
// earlier values and arena.
void Config::replaceWith(std::unique_ptr<Config> fresh) noexcept {
  using std::swap;
  swap(_arena, fresh->_arena);
#define NIMBREL_CONFIG_SWAP(identifier, ...) swap(identifier, fresh->identifier);
  NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_SWAP)
#undef NIMBREL_CONFIG_SWAP
  swap(_diagnostics, fresh->_diagnostics);
  swap(_conditional_state, fresh->_conditional_state);
  swap(_conditional_set, fresh->_conditional_set);
  swap(_replay_steps, fresh->_replay_steps);
  swap(_read_default_files, fresh->_read_default_files);
  swap(_finalized, fresh->_finalized);
  // `_xdg_terminal_exec` tells how the process was started, which no step
  // records: it stays.
}

}  // namespace nimbrel::config
