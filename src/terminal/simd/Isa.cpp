/*
 * Combines a build-time architecture check with a runtime processor query to pick the widest
 * usable instruction set, with scalar as the choice that holds on any build.
 */
#include "terminal/simd/Isa.h"

namespace nimbrel::terminal::simd {

std::string_view isaName(Isa isa) {
  switch (isa) {
    case Isa::scalar:
      return "scalar";
    case Isa::sse2:
      return "sse2";
    case Isa::avx2:
      return "avx2";
  }
  return "";
}

bool supported(Isa isa) {
  switch (isa) {
    case Isa::scalar:
      return true;
    case Isa::sse2:
#if defined(__x86_64__)
      return true;  // part of the x86-64 baseline
#else
      return false;
#endif
    case Isa::avx2:
#if defined(__x86_64__)
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

Isa bestIsa() {
  // The static makes the query run once, on the first call.
  static const Isa best = supported(Isa::avx2) ? Isa::avx2 : supported(Isa::sse2) ? Isa::sse2 : Isa::scalar;
  return best;
}

}  // namespace nimbrel::terminal::simd
