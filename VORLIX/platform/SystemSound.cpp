#include "platform/SystemSound.h"

namespace vorlix {
namespace {

SystemSound* installed_system_sound = nullptr;

}  // namespace

void SystemSound::playBeep() {
  if (installed_system_sound != nullptr) installed_system_sound->beep();
}

void SystemSound::install(SystemSound* sound) { installed_system_sound = sound; }

SystemSound* SystemSound::installed() { return installed_system_sound; }

}  // namespace vorlix
