#pragma once

// A kitty graphics command, as one APC string "G" control-data [";" payload]
// gives it: the action with its records, the quiet level and the decoded
// payload. Each record reads its keys from the control data with the
// protocol's defaults and checks; keys an action does not read are ignored.

#include <cstdint>
#include <variant>

#include "base/Error.h"
#include "terminal/kitty/ByteBuffer.h"
#include "terminal/kitty/KeyValueMap.h"

namespace nimbrel::terminal::kitty::graphics {

// Image data sent, or to be read from elsewhere (keys s v S O i I p f t o m).
struct Transmission {
  enum class Format : std::uint8_t { rgb, rgba, png, gray_alpha, gray };
  enum class Medium : std::uint8_t { direct, file, temporary_file, shared_memory };
  enum class Compression : std::uint8_t { none, zlib_deflate };

  std::uint32_t width = 0;   // s, pixels
  std::uint32_t height = 0;  // v, pixels
  std::uint32_t size = 0;    // S, bytes to read from a file or shared memory object
  std::uint32_t offset = 0;  // O, where in it to start
  std::uint32_t image_id = 0;
  std::uint32_t image_number = 0;
  std::uint32_t placement_id = 0;
  Format format = Format::rgba;
  Medium medium = Medium::direct;
  Compression compression = Compression::none;
  bool more_chunks = false;  // m; only a direct transmission comes in chunks

  // InvalidFormat.
  [[nodiscard]] static Result<Transmission> parse(const KeyValueMap& map) noexcept;
  bool operator==(const Transmission&) const = default;
};

// Bytes per pixel of the raw formats; a PNG's is known only once decoded.
constexpr std::uint32_t bytesPerPixel(Transmission::Format format) noexcept {
  switch (format) {
    case Transmission::Format::rgb:
      return 3;
    case Transmission::Format::rgba:
      return 4;
    case Transmission::Format::gray_alpha:
      return 2;
    case Transmission::Format::gray:
      return 1;
    case Transmission::Format::png:
      return 0;
  }
  return 0;
}

// Where and how to show an image (keys i I p x y w h X Y c r P Q H V z C U).
struct Display {
  enum class CursorMovement : std::uint8_t { after, none };

  std::uint32_t image_id = 0;
  std::uint32_t image_number = 0;
  std::uint32_t placement_id = 0;
  // The source rectangle, in image pixels.
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Where the image starts inside its first cell, in pixels.
  std::uint32_t x_offset = 0;
  std::uint32_t y_offset = 0;
  std::uint32_t columns = 0;
  std::uint32_t rows = 0;
  std::uint32_t parent_id = 0;
  std::uint32_t parent_placement_id = 0;
  std::int32_t horizontal_offset = 0;
  std::int32_t vertical_offset = 0;
  std::int32_t z = 0;
  CursorMovement cursor_movement = CursorMovement::after;
  bool virtual_placement = false;

  // InvalidFormat.
  [[nodiscard]] static Result<Display> parse(const KeyValueMap& map) noexcept;
  bool operator==(const Display&) const = default;
};

// Which placements to remove (key d), and with them the images when the
// kind's letter is upper case.
struct Delete {
  enum class Kind : std::uint8_t {
    all,
    id,
    newest,
    intersect_cursor,
    animation_frames,
    intersect_cell,
    intersect_cell_z,
    range,
    column,
    row,
    z_index,
  };

  Kind kind = Kind::all;
  bool delete_data = false;
  // The arguments of the kind; those it does not take stay 0. A range runs
  // from `x` to `y`.
  std::uint32_t image_id = 0;
  std::uint32_t image_number = 0;
  std::uint32_t placement_id = 0;
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::int32_t z = 0;

  // InvalidFormat.
  [[nodiscard]] static Result<Delete> parse(const KeyValueMap& map) noexcept;
  bool operator==(const Delete&) const = default;
};

// The animation records keep their keys' values; nothing runs them yet.
struct TransmitAnimationFrame {
  std::uint32_t x = 0, y = 0, c = 0, r = 0;
  std::int32_t z = 0;
  std::uint32_t X = 0, Y = 0;

  [[nodiscard]] static Result<TransmitAnimationFrame> parse(const KeyValueMap& map) noexcept;
  bool operator==(const TransmitAnimationFrame&) const = default;
};

struct AnimationControl {
  std::uint32_t s = 0, r = 0, c = 0, v = 0;
  std::int32_t z = 0;

  [[nodiscard]] static Result<AnimationControl> parse(const KeyValueMap& map) noexcept;
  bool operator==(const AnimationControl&) const = default;
};

struct AnimationComposition {
  std::uint32_t c = 0, r = 0, x = 0, y = 0, w = 0, h = 0, X = 0, Y = 0, C = 0;

  [[nodiscard]] static Result<AnimationComposition> parse(const KeyValueMap& map) noexcept;
  bool operator==(const AnimationComposition&) const = default;
};

struct Query {
  Transmission transmission;
  bool operator==(const Query&) const = default;
};

struct Transmit {
  Transmission transmission;
  bool operator==(const Transmit&) const = default;
};

struct TransmitAndDisplay {
  Transmission transmission;
  Display display;
  bool operator==(const TransmitAndDisplay&) const = default;
};

// The action (key a), in the order of its tags: query, transmit,
// transmit_and_display, display, delete, transmit_animation_frame,
// control_animation, compose_animation.
using Control = std::variant<Query, Transmit, TransmitAndDisplay, Display, Delete, TransmitAnimationFrame,
                             AnimationControl, AnimationComposition>;

// Which replies the client wants (key q).
enum class Quiet : std::uint8_t {
  all,    // 0
  no_ok,  // 1: failures only
  none,   // 2
};

struct Command {
  Control control;
  Quiet quiet = Quiet::all;
  // The decoded payload, owned by the command; empty when there was none.
  ByteBuffer data;

  // The Transmission of a query, transmit or transmit_and_display; null for
  // the other actions.
  const Transmission* transmission() const noexcept;
  // The Display of a display or transmit_and_display; null otherwise.
  const Display* display() const noexcept;
};

// The action with its records, then the quiet level. InvalidFormat.
[[nodiscard]] Result<Control> parseControl(const KeyValueMap& map) noexcept;
[[nodiscard]] Result<Quiet> parseQuiet(const KeyValueMap& map) noexcept;

}  // namespace nimbrel::terminal::kitty::graphics
