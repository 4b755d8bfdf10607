/*
 * Finds a mode by number and kind together, scanning the table.
 */
#include "terminal/Modes.h"

namespace nimbrel::terminal::modes {

std::optional<Mode> modeFromInt(std::uint16_t number, bool ansi) {
  const ModeKind kind = ansi ? ModeKind::ansi : ModeKind::dec;
  for (std::size_t bit = 0; bit < mode_table.size(); ++bit) {
    // Index and enumerator match: both expand from NIMBREL_MODES.
    if (mode_table[bit].number == number && mode_table[bit].kind == kind) return Mode(bit);
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal::modes
