// A theme's record taking the place of the record being finished.

#include <utility>

#include "config/Config.h"

namespace nimbrel::config {

// The record must stay where it is, since its owner (the embedder) holds its
// address, so the fresh record's values move in instead. They cannot simply
// be copied: the key bindings and the diagnostics keep the address of the
// arena they allocate from, and the fresh record's arena object cannot move.
// So the values are swapped, and the fresh record, now holding this record's
// earlier values, is kept in `_replaced` to live as long as this one. Those
// earlier values are gone for every purpose, though their memory is released
// only with the record; a record is finished once, so at most one earlier
// generation is kept.
void Config::replaceWith(std::unique_ptr<Config> fresh) noexcept {
#define NIMBREL_CONFIG_SWAP(identifier, ...) std::swap(identifier, fresh->identifier);
  NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_SWAP)
#undef NIMBREL_CONFIG_SWAP
  std::swap(_diagnostics, fresh->_diagnostics);
  std::swap(_conditional_state, fresh->_conditional_state);
  std::swap(_conditional_set, fresh->_conditional_set);
  std::swap(_replay_steps, fresh->_replay_steps);
  // `_xdg_terminal_exec` tells how the process was started, which no step
  // records: it stays.
  std::swap(_replaced, fresh->_replaced);
  _replaced = std::move(fresh);
}

}  // namespace nimbrel::config
