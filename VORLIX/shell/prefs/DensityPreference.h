#pragma once

// How tightly sidebar rows are packed, kept in the user defaults. Readers
// index their per-density tables by the order of `allDensities`.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/Signal.h"

namespace vorlix {

class Defaults;

class DensityPreference {
 public:
  enum class Density : std::uint8_t { comfortable, compact, dense };
  static constexpr std::array<Density, 3> allDensities{Density::comfortable, Density::compact, Density::dense};
  static constexpr std::string_view densityKey = "vorlix.density";

  static std::string_view rawValue(Density density);

  // Reads the stored density; nothing is written back.
  explicit DensityPreference(Defaults& defaults);
  DensityPreference(const DensityPreference&) = delete;
  DensityPreference& operator=(const DensityPreference&) = delete;

  // Created on first use over the standard defaults, never released.
  static DensityPreference& shared();

  Density density() const { return density_; }
  // Stores only a value other than the current one.
  void setDensity(Density density);

  // Emitted before every assignment, also of an equal value.
  Signal<> willChange;

 private:
  Defaults& defaults_;
  Density density_ = Density::comfortable;
};

}  // namespace vorlix
