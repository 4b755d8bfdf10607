// A copy of a record that shares nothing with it. The record keeps the steps
// it was loaded by, so the copy is those steps replayed onto defaults: what
// the steps set is set again in the copy's own arena.

#include "config/Args.h"
#include "config/Config.h"
#include "config/ReplayIterator.h"

namespace nimbrel::config {

Result<std::unique_ptr<Config>> Config::clone(Allocator& backing, const Surroundings& surroundings) const noexcept {
  std::unique_ptr<Config> copy = TRY(makeDefault(backing));
  copy->_conditional_state = _conditional_state;
  copy->_xdg_terminal_exec = _xdg_terminal_exec;
  Replay::Iterator replay(*copy, _replay_steps.items(), surroundings.environment);
  TRY(cli::args::parse(*copy, replay));
  if (_finalized) TRY(copy->finalize(surroundings));

  // The replay loses where a problem was found; the copy reports this
  // record's diagnostics as they are.
  DiagnosticList diagnostics(copy->arena());
  for (const Diagnostic& diagnostic : _diagnostics.diagnostics()) TRY(diagnostics.append(diagnostic));
  copy->_diagnostics = std::move(diagnostics);
  for (const std::string_view path : _read_default_files.items()) {
    TRY(copy->_read_default_files.append(copy->arena(), TRY(copyText(copy->arena(), path))));
  }
  return copy;
}

}  // namespace nimbrel::config
