#pragma once

// The kitty graphics operations on a terminal's active screen: storing a
// transmitted image, placing an image at the cursor, and deleting
// placements and images by the delete command's selectors.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"
#include "platform/Environment.h"
#include "terminal/Point.h"
#include "terminal/kitty/Command.h"
#include "terminal/kitty/Placement.h"

namespace nimbrel::terminal {
class Terminal;
}

namespace nimbrel::terminal::kitty::graphics {

// A reply to the client: a fixed text and the ids it concerns.
struct Response {
  std::string_view message;
  std::uint32_t image_id = 0;
  std::uint32_t image_number = 0;
  std::uint32_t placement_id = 0;

  bool operator==(const Response&) const = default;

  // The reply as the client reads it: ESC "_G", the ids present, ";", the
  // message and ESC "\". Nothing when it names neither id nor number.
  [[nodiscard]] Result<void> encode(input::Writer& out) const noexcept;
};

struct TransmitResult {
  // The stored image's, or the upload's while more chunks are expected.
  std::uint32_t image_id = 0;
  std::uint32_t image_number = 0;
  bool implicit_id = false;
  // Where to show the image, from the upload's first command.
  std::optional<Display> display;
  bool more_expected = false;
};

CellGeometry cellGeometry(const Terminal& terminal) noexcept;

// Runs a transmit or transmit_and_display command: starts or continues the
// upload, and once it is complete stores the image within the limit. The
// errors of LoadingImage; OutOfMemory when the image cannot be stored. An
// error leaves nothing of the image stored.
[[nodiscard]] Result<TransmitResult> transmit(Terminal& terminal, const Command& command,
                                              const platform::Environment& environment) noexcept;

// Places the image of a display command (or of the display half of a
// transmit_and_display) at the cursor and moves the cursor past it unless
// asked not to. Always answers; a failure changes nothing but the internal
// placement counter.
Response display(Terminal& terminal, const Display& display) noexcept;

// Carries out one command on the active screen and gives the reply the
// client asked for by its quiet level, or none. Failures become reply texts
// and the non-OK ones are logged. The command's payload stays the caller's.
std::optional<Response> execute(Terminal& terminal, const Command& command,
                                const platform::Environment& environment) noexcept;

// Removes the placements a delete command selects, and with upper-case
// kinds the images nothing shows any more. Never fails; bad values are
// logged and ignored.
void deleteImages(Terminal& terminal, const Delete& selector) noexcept;

// Removes the placements covering a cell of the active area (with `z`, only
// those at that z-index).
void deleteIntersecting(Terminal& terminal, point::Point point, bool delete_images,
                        std::optional<std::int32_t> z = std::nullopt) noexcept;

}  // namespace nimbrel::terminal::kitty::graphics
