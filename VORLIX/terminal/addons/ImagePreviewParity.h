#pragma once

// The three image protocols terminal programs draw with, what this terminal
// makes of each, and a minimal test image in each protocol's own escape
// sequence, followed by a line that says which test was sent.

#include <nimbrel/nimbrel.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {
class SurfaceViewModel;
}

namespace vorlix::ImagePreviewParity {

enum class Kind { kitty, iterm, sixel };
inline constexpr std::array allKinds{Kind::kitty, Kind::iterm, Kind::sixel};

enum class Tone { supported, unsupported };

struct Row {
  // Also the row's title.
  std::string_view rawValue;
  std::string_view symbol;
  Tone tone;
  std::string_view status;
  std::string_view detectedVia;
};

const Row& row(Kind kind);
std::optional<Kind> kindOfRawValue(std::string_view rawValue);

// A PNG of one grey pixel with alpha, as base64.
inline constexpr std::string_view testImageBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=";

// The escape sequence with the test image (none for Sixel, which no one
// here draws), a newline, the message and a newline.
std::string testPayload(Kind kind);

// Has the terminal take the bytes as output of its program; false when it
// could not.
using Feed = std::function<bool(nimbrel_surface_t surface, std::string_view bytes)>;
bool feedOutput(nimbrel_surface_t surface, std::string_view bytes);

// Shows the test in the pane's terminal as if its program had printed it,
// so that no shell's line editor takes the escape sequences for keys.
// Without a pane or its core surface: the system beep, and nothing sent.
void sendTest(Kind kind, const SurfaceViewModel* pane, const Feed& feed = feedOutput);
// Into the focused pane of the frontmost terminal window.
void sendTest(Kind kind);

}  // namespace vorlix::ImagePreviewParity
