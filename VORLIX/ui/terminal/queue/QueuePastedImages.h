#pragma once

// The clipboard's image as the Queue panel stores it: PNG bytes.

#include <optional>
#include <string>

class QImage;

namespace vorlix::ui {

// None for a null image or one that cannot be written.
std::optional<std::string> pngData(const QImage& image);
// The standard clipboard's image, whatever type it came as; none when it
// holds no image.
std::optional<std::string> clipboardImagePng();
// Gives every Queue panel model the clipboard's image.
void installQueuePastedImages();

}  // namespace vorlix::ui
