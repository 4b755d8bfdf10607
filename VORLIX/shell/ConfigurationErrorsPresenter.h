#pragma once

// Shows the user the errors of the configuration last applied. Until the
// application has a window for them, the errors go to the log, and whether
// they would be showing is kept for the test control. Main thread.

#include <string>
#include <vector>

namespace vorlix {

class ConfigurationErrorsPresenter {
 public:
  virtual ~ConfigurationErrorsPresenter() = default;

  // An empty list closes the window.
  virtual void setErrors(std::vector<std::string> errors) = 0;
  virtual const std::vector<std::string>& errors() const = 0;
  virtual bool visible() const = 0;
  // Brings the window up, in front.
  virtual void show() = 0;
};

// Logs each error of a configuration that has some as it is applied.
class LoggedConfigurationErrors final : public ConfigurationErrorsPresenter {
 public:
  void setErrors(std::vector<std::string> errors) override;
  const std::vector<std::string>& errors() const override { return errors_; }
  bool visible() const override { return visible_; }
  void show() override { visible_ = true; }

  // The application's one.
  static LoggedConfigurationErrors& shared();

 private:
  std::vector<std::string> errors_;
  bool visible_ = false;
};

}  // namespace vorlix
