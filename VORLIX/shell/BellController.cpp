#include "shell/BellController.h"

#include <fcntl.h>

#include "base/FileDescriptor.h"
#include "platform/BellOutput.h"

namespace vorlix {
namespace {

// A file that cannot be read makes no sound, and says nothing about it.
bool readable(const std::filesystem::path& file) {
  return FileDescriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC)).valid();
}

}  // namespace

void BellController::ring(BellOutput* output) const {
  if (output == nullptr) return;
  const Config config = config_();
  const std::uint32_t features = config.bellFeatures();
  if ((features & systemFeature) != 0) output->playAlertSound();
  if ((features & audioFeature) != 0) {
    const std::optional<Config::Path> file = config.bellAudioPath();
    const double volume = config.bellAudioVolume();
    if (file && volume > 0 && readable(file->path)) output->playSoundFile(file->path, bellVolumeDecibels(volume));
  }
  if ((features & attentionFeature) != 0) output->requestAttention();
}

}  // namespace vorlix
