// Storing transmitted images: chunked uploads, id assignment, eviction.

#include "terminal/Terminal.h"
#include "terminal/kitty/Graphics.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

// The answer to a chunk that is not the last: the ids are known, but there is no finished image to
// display.
TransmitResult pending(const LoadingImage& upload) noexcept {
  return {.image_id = upload.image.image_id,
          .image_number = upload.image.image_number,
          .implicit_id = upload.image.implicit_id,
          .display = std::nullopt,
          .more_expected = true};
}

}  // namespace

CellGeometry cellGeometry(const Terminal& terminal) noexcept {
  return {terminal.cols, terminal.rows, terminal.width_px, terminal.height_px};
}

// A storage holds one unfinished upload at a time. While it exists, each transmission on that
// screen is taken as its next chunk, whatever id it carries.
Result<TransmitResult> transmit(Terminal& terminal, const Command& command,
                                const platform::Environment& environment) noexcept {
  ImageStorage& storage = terminal.screen().kitty_images;
  const Transmission* const transmission = command.transmission();
  if (transmission == nullptr) return fail(Error::InvalidData);
  const bool more = transmission->more_chunks;

  std::optional<LoadingImage> upload;
  if (storage.loading) {
    // A later chunk only adds data: the first one's keys hold.
    TRY(storage.loading->addData(command.data.bytes()));
    // Taken from this command, not the first chunk: the chunk without the flag ends the upload.
    if (more) return pending(*storage.loading);
    upload = std::move(storage.loading);
    // A moved-from optional still holds a value; without the reset the next command would count as
    // another chunk.
    storage.loading.reset();
  } else {
    upload = TRY(LoadingImage::init(storage.allocator(), command, storage.accepted_media, environment));
    Image& image = upload->image;
    if (image.image_id == 0) {
      image.image_id = storage.takeImageId();
      // With number 5 and no id, an id is assigned but is not implicit; with neither, it is.
      image.implicit_id = image.image_number == 0;
    }
    if (more) {
      storage.loading = std::move(upload);
      return pending(*storage.loading);
    }
  }

  std::optional<Display> shown = upload->display;
  // The upload has already left the storage, so a failure here discards it and the next
  // transmission starts afresh.
  Image image = TRY(upload->complete(storage.total_limit));
  // Filled in before the image is moved into the storage.
  TransmitResult result{.image_id = image.image_id,
                        .image_number = image.image_number,
                        .implicit_id = image.implicit_id,
                        .display = shown,
                        .more_expected = false};
  TRY(storage.store(std::move(image)));
  return result;
}

}  // namespace nimbrel::terminal::kitty::graphics
