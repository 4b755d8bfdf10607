#pragma once

// How the GUI opens URLs: with the desktop's default handler, or with one
// application through `gio launch` with its desktop file. The URL is one
// argument of its own, never a shell's text. While it lives it is the
// installed opener (the one before it comes back when it goes).

#include "bridge/OpenURL.h"

namespace vorlix::ui {

class QtURLOpener final : public URLOpener {
 public:
  QtURLOpener() : previous_(URLOpener::installed()) { URLOpener::install(this); }
  ~QtURLOpener() override { URLOpener::install(previous_); }
  QtURLOpener(const QtURLOpener&) = delete;
  QtURLOpener& operator=(const QtURLOpener&) = delete;

  void openWithApplication(const std::string& url, const std::string& application) override;
  void openWithDefaultHandler(const std::string& url) override;

 private:
  URLOpener* previous_;
};

}  // namespace vorlix::ui
