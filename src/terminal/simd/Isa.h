#pragma once

// The instruction sets the vector kernels have variants for, and which of
// them this processor runs. Every variant of a kernel gives the same result as
// the scalar one; the widest supported one is chosen on first use.

#include <array>
#include <cstdint>
#include <string_view>

namespace nimbrel::terminal::simd {

enum class Isa : std::uint8_t { scalar, sse2, avx2 };

inline constexpr std::array<Isa, 3> all_isas = {Isa::scalar, Isa::sse2, Isa::avx2};

std::string_view isaName(Isa isa);

// Whether this build has the variant and this processor can run it.
bool supported(Isa isa);

// The widest supported instruction set.
Isa bestIsa();

}  // namespace nimbrel::terminal::simd
