/*
 * Keeps the installed bell backend, unowned and null at first, and converts volumes to decibels.
 */
#include "platform/BellOutput.h"

#include <cmath>

namespace vorlix {
namespace {

BellOutput* installed_bell_output = nullptr;

}  // namespace

BellOutput* BellOutput::installed() { return installed_bell_output; }

void BellOutput::install(BellOutput* output) { installed_bell_output = output; }

// A volume of 0.5 gives about -6.
double bellVolumeDecibels(double volume) { return 20 * std::log10(volume); }

}  // namespace vorlix
