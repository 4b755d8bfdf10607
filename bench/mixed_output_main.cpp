// mixed-output: writes mixed terminal output (MixedOutput.h) to standard
// output, for feeding to terminals by hand.
//   usage: mixed-output [MIB] [SEED]    64 MiB and seed 1 by default

#include <cstdio>
#include <cstdlib>
#include <string>

#include "MixedOutput.h"

int main(int argc, char** argv) {
  const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
  const auto seed = std::uint32_t(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);
  if (mib == 0) {
    std::fputs("usage: mixed-output [MIB] [SEED]\n", stderr);
    return 2;
  }
  const std::string bytes = nimbrel::bench::mixedOutput(mib << 20, seed);
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
