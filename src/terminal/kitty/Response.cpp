/*
 * Writes a graphics reply: image 3, placement 7 and message "OK" give "i=3,p=7;OK" between the APC
 * opening and its terminator.
 */
#include "terminal/kitty/Graphics.h"

namespace nimbrel::terminal::kitty::graphics {

Result<void> Response::encode(input::Writer& out) const noexcept {
  // Without an image id or number nothing is written, even when a placement id is set.
  if (image_id == 0 && image_number == 0) return {};
  TRY(out.write("\x1b_G"));
  if (image_id != 0) {
    TRY(out.write("i="));
    TRY(input::writeDecimal(out, image_id));
  }
  if (image_id != 0 && image_number != 0) TRY(out.write(","));
  if (image_number != 0) {
    TRY(out.write("I="));
    TRY(input::writeDecimal(out, image_number));
  }
  if (placement_id != 0) {
    TRY(out.write(",p="));
    TRY(input::writeDecimal(out, placement_id));
  }
  TRY(out.write(";"));
  TRY(out.write(message));
  return out.write("\x1b\\");
}

}  // namespace nimbrel::terminal::kitty::graphics
