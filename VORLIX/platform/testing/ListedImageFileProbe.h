#pragma once

// An image decoder that knows only the paths it lists, installed while it
// lives.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/ImageFileProbe.h"

namespace vorlix::testing {

class ListedImageFileProbe final : public ImageFileProbe {
 public:
  explicit ListedImageFileProbe(std::vector<std::string> images) : images_(std::move(images)), previous_(installed()) {
    install(this);
  }
  ~ListedImageFileProbe() override { install(previous_); }
  ListedImageFileProbe(const ListedImageFileProbe&) = delete;
  ListedImageFileProbe& operator=(const ListedImageFileProbe&) = delete;

  bool canDecode(const std::string& path) const override { return std::ranges::find(images_, path) != images_.end(); }

 private:
  const std::vector<std::string> images_;
  ImageFileProbe* previous_;
};

}  // namespace vorlix::testing
