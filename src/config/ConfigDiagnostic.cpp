#include "config/Config.h"

namespace nimbrel::config {

Result<void> Config::recordReplayedDiagnostic(const Diagnostic& diagnostic) noexcept {
  TRY(_replay_steps.reserve(*_arena, _replay_steps.size() + 1));
  TRY(_diagnostics.append(diagnostic));
  // The step shares the texts the list copied into the arena.
  const Diagnostic& kept = _diagnostics.diagnostics().back();
  return _replay_steps.append(*_arena, Replay::Step(Replay::DiagnosticStep{kept}));
}

}  // namespace nimbrel::config
