#include "terminal/sidebar/AgentLockController.h"

namespace vorlix {
namespace {

// Never armed: arming fails with the reason it cannot be had here.
class UnavailableLock final : public AgentLockController {
 public:
  bool isArmed() const override { return false; }
  bool isAuthenticating() const override { return false; }
  std::optional<std::string> lastArmError() const override { return last_error_; }
  bool arm() override {
    if (!last_error_) {
      last_error_ = std::string(unavailableReason);
      changed.emit();
    }
    return false;
  }
  void requestUnlock() override {}

 private:
  std::optional<std::string> last_error_;
};

AgentLockController*& installedLock() {
  static AgentLockController* installed = nullptr;
  return installed;
}

}  // namespace

AgentLockController& AgentLockController::shared() {
  static UnavailableLock standIn;
  AgentLockController* const installed = installedLock();
  return installed != nullptr ? *installed : standIn;
}

void AgentLockController::install(AgentLockController* controller) { installedLock() = controller; }

}  // namespace vorlix
