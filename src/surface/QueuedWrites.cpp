/*
 * Turns a write request into an io message according to the form its bytes are held in.
 */
#include "surface/QueuedWrites.h"

namespace nimbrel::surface {

Result<termio::IoMessage> ioWriteOf(Allocator& allocator, const termio::WriteRequest& request) noexcept {
  termio::IoMessage message{};
  switch (request.form) {
    case termio::WriteRequest::Form::alloc:
      // The buffer is not copied: request and message now name the same memory, so only one of
      // them may free it.
      message.write_alloc = {.allocator = request.payload.alloc.allocator,
                             .data = request.payload.alloc.data,
                             .len = request.payload.alloc.len};
      return message;
    case termio::WriteRequest::Form::stable:
      message.write_stable = {.data = request.payload.stable.data, .len = request.payload.stable.len};
      return message;
    case termio::WriteRequest::Form::small:
      break;
  }
  return termio::IoMessage::writeReq(allocator, request.bytes());
}

}  // namespace nimbrel::surface
