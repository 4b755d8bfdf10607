#pragma once

// What the core's runtime actions ask of the application delegate: quitting,
// closing every window, the quick terminal, hiding and showing the
// application, updates, the application's undo manager, secure keyboard
// entry and the float-on-top menu item. The delegate installs itself; until
// it has, those actions do nothing. Main thread.

#include <cstdint>
#include <memory>

namespace vorlix {

class App;
class UndoManager;

class AppDelegateActions {
 public:
  enum class SecureInputMode : std::uint8_t { on, off, toggle };

  virtual ~AppDelegateActions() = default;

  virtual void quit() = 0;
  virtual void closeAllWindows() = 0;
  virtual void toggleQuickTerminal(App& sender) = 0;
  virtual void toggleVisibility(App& sender) = 0;
  virtual void checkForUpdates() = 0;
  virtual UndoManager& undoManager() = 0;
  // Switches secure keyboard entry for the whole application, its menu item
  // and its stored setting with it.
  virtual void setSecureInput(SecureInputMode mode) = 0;
  // The float-on-top menu item follows whether the window floats.
  virtual void syncFloatOnTopMenu(bool windowFloats) = 0;
  // The application's core app, for code that opens windows of its own;
  // none while the delegate has no core.
  virtual std::shared_ptr<App> coreApp() { return nullptr; }
  // A saved terminal window is being restored at launch.
  virtual void windowRestorationReceived() {}
  // The application accepted a quit and is ending: what closes now closes
  // with it, not by the user's choice.
  virtual bool isTerminating() const { return false; }

  // The installed delegate, or null; installing one or none.
  static AppDelegateActions* installed();
  static void install(AppDelegateActions* actions);
};

}  // namespace vorlix
