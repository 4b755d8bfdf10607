#pragma once

// The desktop's ways of ringing the bell: the sound theme's alert, a sound
// file, and asking the user to look at the front terminal window. The GUI
// installs its backend while it lives; without one the bell is silent.

#include <filesystem>

namespace vorlix {

class BellOutput {
 public:
  virtual ~BellOutput() = default;

  // The desktop sound theme's "bell" event.
  virtual void playAlertSound() = 0;
  // `decibels` relative to the desktop's volume; 0 plays at that volume.
  virtual void playSoundFile(const std::filesystem::path& file, double decibels) = 0;
  virtual void requestAttention() = 0;

  // The installed backend or null, and installing one or none.
  static BellOutput* installed();
  static void install(BellOutput* output);
};

// A volume from 0 to 1 relative to the desktop's as decibels: 20·log10(v).
// Meaningful only above 0.
double bellVolumeDecibels(double volume);

}  // namespace vorlix
