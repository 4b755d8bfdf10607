// Running a graphics command and choosing the reply the client gets.

#include <array>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/log/Log.h"
#include "terminal/Terminal.h"
#include "terminal/kitty/Graphics.h"

namespace nimbrel::terminal::kitty::graphics {
namespace {

// Success is recognised by comparing this text, so the replies made by display must spell it the
// same way.
constexpr std::string_view ok = "OK";

constexpr std::array<std::pair<Error, std::string_view>, 8> error_texts = {{
    {Error::OutOfMemory, "ENOMEM: out of memory"},
    {Error::UnsupportedMedium, "EINVAL: unsupported medium"},
    {Error::TemporaryFileNotInTempDir, "EINVAL: temporary file not in temp dir"},
    {Error::TemporaryFileNotNamedCorrectly, "EINVAL: temporary file not named correctly"},
    {Error::InternalError, "EINVAL: internal error"},
    {Error::DecompressionFailed, "EINVAL: decompression failed"},
    {Error::DimensionsRequired, "EINVAL: dimensions required"},
    {Error::DimensionsTooLarge, "EINVAL: dimensions too large"},
}};

std::string_view errorText(Error error) noexcept {
  for (const auto& [known, text] : error_texts) {
    if (known == error) return text;
  }
  return "EINVAL: invalid data";
}

Response transmitReply(Terminal& terminal, const Command& command, const Transmission& transmission,
                       const platform::Environment& environment) noexcept {
  if (transmission.image_id != 0 && transmission.image_number != 0) {
    return {"EINVAL: image ID and number are mutually exclusive"};
  }
  const Result<TransmitResult> sent = transmit(terminal, command, environment);
  if (!sent) {
    return {errorText(sent.error()), transmission.image_id, transmission.image_number, transmission.placement_id};
  }
  if (sent->display && !sent->more_expected) {
    // The command may have named the image by number or not at all, so the copy gets the id
    // transmit settled on before display looks it up.
    Display shown = *sent->display;
    shown.image_id = sent->image_id;
    const Response placed = display(terminal, shown);
    if (sent->implicit_id) return {ok};
    return {placed.message, sent->image_id, placed.image_number, placed.placement_id};
  }
  // The bare reply has zero ids and execute sends it at no quiet level, so chunks still in
  // progress and images the client never named go unanswered.
  if (sent->more_expected || sent->implicit_id) return {ok};
  return {ok, sent->image_id, transmission.image_number, transmission.placement_id};
}

// Leaves the storage unchanged, even with an upload in progress; the reply repeats the client's
// own id though no image is kept under it.
Response queryReply(Terminal& terminal, const Command& command, const Transmission& transmission,
                    const platform::Environment& environment) noexcept {
  if (transmission.image_id == 0) return {"EINVAL: image ID required"};
  const ImageStorage& storage = terminal.screen().kitty_images;
  // Read from the medium as an upload would, and let go of it: the client
  // learns only whether the data could be had.
  const Result<LoadingImage> read = LoadingImage::init(storage.allocator(), command, storage.accepted_media, environment);
  return {read ? ok : errorText(read.error()), transmission.image_id, transmission.image_number,
          transmission.placement_id};
}

}  // namespace

// Returns nullopt when nothing is to be sent back. A command goes through three steps: settle the
// quiet level, run the action, then filter its reply by that level.
std::optional<Response> execute(Terminal& terminal, const Command& command,
                                const platform::Environment& environment) noexcept {
  ImageStorage& storage = terminal.screen().kitty_images;
  // A limit of 0 ignores the command altogether, deletions and queries included.
  if (storage.total_limit == 0) return std::nullopt;
  Quiet quiet = command.quiet;

  // If the first chunk said no_ok and the next says all, the next is handled as no_ok. A query
  // during an upload keeps its own level and leaves the upload's alone.
  if (storage.loading && command.transmission() != nullptr && !std::holds_alternative<Query>(command.control)) {
    // A chunked upload keeps its first chunk's quiet level unless a later
    // chunk names another.
    if (quiet != Quiet::all) {
      storage.loading->quiet = quiet;
    } else {
      quiet = storage.loading->quiet;
    }
  }
  const Response reply = std::visit(
      [&]<class Action>(const Action& action) -> Response {
        if constexpr (std::is_same_v<Action, Query>) {
          return queryReply(terminal, command, action.transmission, environment);
        } else if constexpr (std::is_same_v<Action, Transmit> || std::is_same_v<Action, TransmitAndDisplay>) {
          return transmitReply(terminal, command, action.transmission, environment);
        } else if constexpr (std::is_same_v<Action, Display>) {
          return display(terminal, action);
        } else if constexpr (std::is_same_v<Action, Delete>) {
          deleteImages(terminal, action);
          return {ok};
        } else {
          // A new action type fails to compile here until it is given a branch or listed as
          // unimplemented.
          static_assert(std::is_same_v<Action, TransmitAnimationFrame> || std::is_same_v<Action, AnimationControl> ||
                        std::is_same_v<Action, AnimationComposition>);
          return {"ERROR: unimplemented action"};
        }
      },
      command.control);

  // Logged before the filter below, so a failure is recorded even when the client hears nothing.
  if (reply.message != ok) log(Level::warning, "kitty_gfx", "erroneous kitty graphics response: {}", reply.message);
  // The names tell which replies are sent: `all` passes successes and errors that carry an image
  // id or number, `no_ok` errors only, `none` nothing.
  switch (quiet) {
    case Quiet::all:
      if (reply.image_id == 0 && reply.image_number == 0) return std::nullopt;
      return reply;
    case Quiet::no_ok:
      if (reply.message == ok) return std::nullopt;
      return reply;
    case Quiet::none:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal::kitty::graphics
