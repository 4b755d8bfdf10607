#pragma once

// What the chip of a finished command shows for its exit code: a sign and a
// label in one colour, and the text read out for the sign.

#include <string>

namespace vorlix {

struct ExitCodeChevron {
  enum class Tone { success, danger, accent };

  std::string glyph;
  std::string label;
  std::string accessibility;
  Tone tone;

  friend bool operator==(const ExitCodeChevron&, const ExitCodeChevron&) = default;
};

// "›" and "0" for 0, "»" and the code for a failure, "</>" and "?" for a
// negative code (the shell did not say); read out as "Exit code " and the
// code in decimal.
ExitCodeChevron exitCodeChevron(int exitCode);

}  // namespace vorlix
