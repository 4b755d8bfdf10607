/*
 * Loads the row density at construction and writes it back when it changes. The texts of rawValue
 * are the stored form, so renaming one makes saved choices load as comfortable.
 */
#include "shell/prefs/DensityPreference.h"

#include <string>

#include "base/Defaults.h"

namespace vorlix {

std::string_view DensityPreference::rawValue(Density density) {
  switch (density) {
    case Density::comfortable: return "comfortable";
    case Density::compact: return "compact";
    case Density::dense: return "dense";
  }
  return "comfortable";
}

DensityPreference::DensityPreference(Defaults& defaults) : defaults_(defaults) {
  const std::string stored = defaults_.stringValue(densityKey).value_or("");
  // A missing or unknown text matches none of the three and leaves comfortable in place.
  for (const Density density : allDensities) {
    if (rawValue(density) == stored) density_ = density;
  }
}

DensityPreference& DensityPreference::shared() {
  static auto* preference = new DensityPreference(Defaults::standard());
  return *preference;
}

void DensityPreference::setDensity(Density density) {
  willChange.emit();
  // Compared before the assignment, after which both would be equal.
  const bool changed = density != density_;
  density_ = density;
  if (changed) defaults_.set(std::string(densityKey), DefaultsValue(rawValue(density)));
}

}  // namespace vorlix
