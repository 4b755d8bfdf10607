#pragma once

// Images decoded by Qt's image plug-ins, installed while it lives.

#include "platform/ImageFileProbe.h"

namespace vorlix::ui {

class QtImageFileProbe final : public ImageFileProbe {
 public:
  QtImageFileProbe();
  ~QtImageFileProbe() override;
  QtImageFileProbe(const QtImageFileProbe&) = delete;
  QtImageFileProbe& operator=(const QtImageFileProbe&) = delete;

  bool canDecode(const std::string& path) const override;

 private:
  ImageFileProbe* previous_;
};

}  // namespace vorlix::ui
