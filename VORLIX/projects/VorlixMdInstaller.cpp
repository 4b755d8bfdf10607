/*
 * Keeps the one pointer to the guide's writer. It is read on each call of installed(), so a
 * reference obtained earlier does not follow a later install().
 */
#include "projects/VorlixMdInstaller.h"

#include "base/Logger.h"

namespace vorlix {
namespace {

const Logger installer_log{"VorlixMdInstaller"};

class NoGuideYet final : public VorlixMdInstaller {
 public:
  InstallResult install(const std::optional<std::string>& /*folder*/, std::string_view /*serverName*/,
                        bool /*overwrite*/) override {
    if (!told_) {
      told_ = true;
      installer_log.info("agent guide not available yet");
    }
    return InstallResult::failed;
  }

 private:
  bool told_ = false;
};

VorlixMdInstaller* installed_installer = nullptr;

}  // namespace

VorlixMdInstaller& VorlixMdInstaller::installed() {
  // Static, so the reference stays valid and told_ is remembered across calls.
  static NoGuideYet stand_in;
  return installed_installer != nullptr ? *installed_installer : stand_in;
}

void VorlixMdInstaller::install(VorlixMdInstaller* installer) { installed_installer = installer; }

}  // namespace vorlix
