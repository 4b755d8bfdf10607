// Rebuilding a finished record under another conditional state.

#include "config/Args.h"
#include "config/Config.h"
#include "config/ReplayIterator.h"

namespace nimbrel::config {

Result<std::unique_ptr<Config>> Config::changeConditionalState(ConditionalState state,
                                                                const Surroundings& surroundings) const noexcept {
  // A difference counts only for a key the record depends on: with just the theme bit set, a
  // change of os alone gives null.
  const bool theme_changed = _conditional_set.has(ConditionKey::theme) && state.theme != _conditional_state.theme;
  const bool os_changed = _conditional_set.has(ConditionKey::os) && state.os != _conditional_state.os;
  if (!theme_changed && !os_changed) return std::unique_ptr<Config>();

  std::unique_ptr<Config> fresh = TRY(makeDefault(_arena->upstream()));
  // Set before the replay and finalize(), so that both work under the new state instead of the
  // default one makeDefault leaves.
  fresh->_conditional_state = state;
  Replay::Iterator replay(*fresh, _replay_steps.items(), surroundings.environment);
  TRY(cli::args::parse(*fresh, replay));
  TRY(fresh->finalize(surroundings));
  return fresh;
}

}  // namespace nimbrel::config
