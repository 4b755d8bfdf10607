#pragma once

// What the global event tap asks of the core app: whether it exists, the
// triggers of its global bindings, and whether a key fires one. The app's
// own reaches the core through nimbrel.h; tests play a core of their own.

#include <nimbrel/nimbrel.h>

#include <functional>
#include <vector>

#include "bridge/Input.h"

namespace vorlix {

class GlobalKeyCore {
 public:
  virtual ~GlobalKeyCore() = default;

  virtual bool hasApp() const = 0;
  // In configuration order; none without an app.
  virtual std::vector<nimbrel_input_trigger_s> globalTriggers() const = 0;
  // True when one of the app's bindings used the key.
  virtual bool key(const Input::KeyEvent& event) = 0;
};

// The core app whose handle `app` gives (null while there is none).
class CoreAppGlobalKeys final : public GlobalKeyCore {
 public:
  explicit CoreAppGlobalKeys(std::function<nimbrel_app_t()> app) : app_(std::move(app)) {}

  bool hasApp() const override { return app_() != nullptr; }
  std::vector<nimbrel_input_trigger_s> globalTriggers() const override;
  bool key(const Input::KeyEvent& event) override;

 private:
  std::function<nimbrel_app_t()> app_;
};

}  // namespace vorlix
