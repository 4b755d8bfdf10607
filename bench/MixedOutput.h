#pragma once

// Output as a busy terminal sees it, for throughput measurements: plain log
// lines, lines coloured word by word in 256 colours and in true colour, CJK
// text, full-screen redraws with cursor addressing, and lines scrolling in a
// region. The same size and seed give the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nimbrel::bench {

// At least `size` bytes, ending after a whole piece, for an 80x24 screen.
std::string mixedOutput(std::size_t size, std::uint32_t seed = 1);

}  // namespace nimbrel::bench
