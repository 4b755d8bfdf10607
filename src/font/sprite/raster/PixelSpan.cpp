/*
 * Moves pixels between a surface's memory and a batch of four 16-bit planes, whatever the
 * surface's format. The four public methods share one load and one store, which branch on word,
 * byte and packed formats; full batches pass batch_size as the count, partial ones their own n.
 * Positions are counted in pixels from the start of the span, and the caller must keep them inside
 * it, as nothing here checks.
 */
#include "font/sprite/raster/PixelSpan.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "font/sprite/raster/PackedField.h"

namespace nimbrel::raster {

namespace {

// Where each plane's byte sits in the word of a word format.
struct WordLayout {
  // Indexed by plane. Red and blue trade places between the two layouts, while green and alpha
  // stay at bits 8 and 24.
  std::array<unsigned, 4> shift;
  bool has_alpha;
};

constexpr WordLayout wordLayout(PixelFormat format) noexcept {
  const bool has_alpha = format == PixelFormat::argb || format == PixelFormat::abgr;
  if (format == PixelFormat::argb || format == PixelFormat::xrgb) return {{16, 8, 0, 24}, has_alpha};
  return {{0, 8, 16, 24}, has_alpha};
}

IntBatch fromWords(const std::array<std::uint32_t, batch_size>& words, WordLayout layout) noexcept {
  IntBatch batch;
  for (std::size_t p = 0; p < batch.planes.size(); ++p) {
    for (std::size_t i = 0; i < batch_size; ++i) batch.planes[p][i] = std::uint16_t((words[i] >> layout.shift[p]) & 0xFF);
  }
  // The top byte of these formats carries no alpha, so whatever was read from it is replaced by
  // full opacity.
  if (!layout.has_alpha) batch.planes[alpha_plane].fill(255);
  return batch;
}

std::array<std::uint32_t, batch_size> toWords(const IntBatch& batch, WordLayout layout) noexcept {
  // Without alpha the fourth plane is skipped, which leaves the top byte 0.
  const std::size_t planes = layout.has_alpha ? 4 : colour_planes;
  std::array<std::uint32_t, batch_size> words{};
  for (std::size_t p = 0; p < planes; ++p) {
    // The mask keeps a plane value above 255 from spilling into the next byte of the word.
    for (std::size_t i = 0; i < batch_size; ++i) words[i] |= std::uint32_t(batch.planes[p][i] & 0xFF) << layout.shift[p];
  }
  return words;
}

// n may be at most batch_size, the length of the local arrays that are copied into.
IntBatch load(const PixelSpan& span, std::size_t at, std::size_t n) noexcept {
  if (isWordFormat(span.format)) {
    // Zeroed first, so that after a partial load the lanes from n on do not hold indeterminate
    // values.
    std::array<std::uint32_t, batch_size> words{};
    // Copying bytes avoids any demand on the alignment of span.data, which a cast to a word
    // pointer would make.
    std::memcpy(words.data(), span.data + at * sizeof(std::uint32_t), n * sizeof(std::uint32_t));
    return fromWords(words, wordLayout(span.format));
  }
  IntBatch batch;
  Plane<std::uint16_t>& alpha = batch.planes[alpha_plane];
  if (span.format == PixelFormat::alpha8) {
    std::array<std::uint8_t, batch_size> bytes{};
    std::memcpy(bytes.data(), span.data + at, n);
    std::copy(bytes.begin(), bytes.end(), alpha.begin());
    return batch;
  }
  const PackedField field{alphaBits(span.format)};
  // Packed pixels can begin inside a byte, so they are addressed one by one, with span.offset
  // added to the position; the other formats do not use the offset.
  for (std::size_t k = 0; k < n; ++k) alpha[k] = field.widen(field.read(span.data, span.offset + at + k));
  return batch;
}

// Writes n pixels and leaves those after them untouched. The alpha-only formats take the alpha
// plane and drop the colour.
void store(const PixelSpan& span, const IntBatch& batch, std::size_t at, std::size_t n) noexcept {
  if (isWordFormat(span.format)) {
    const std::array<std::uint32_t, batch_size> words = toWords(batch, wordLayout(span.format));
    std::memcpy(span.data + at * sizeof(std::uint32_t), words.data(), n * sizeof(std::uint32_t));
    return;
  }
  const Plane<std::uint16_t>& alpha = batch.planes[alpha_plane];
  if (span.format == PixelFormat::alpha8) {
    std::array<std::uint8_t, batch_size> bytes;
    // The whole batch is narrowed, but only the first n bytes are copied out below.
    for (std::size_t i = 0; i < batch_size; ++i) bytes[i] = std::uint8_t(alpha[i]);
    std::memcpy(span.data + at, bytes.data(), n);
    return;
  }
  const PackedField field{alphaBits(span.format)};
  for (std::size_t k = 0; k < n; ++k) field.write(span.data, span.offset + at + k, field.narrow(alpha[k]));
}

}  // namespace

IntBatch PixelSpan::loadBatch(std::size_t at) const noexcept { return load(*this, at, batch_size); }

IntBatch PixelSpan::loadPartial(std::size_t at, std::size_t n) const noexcept { return load(*this, at, n); }

// const although it writes: the pixels are reached through the data pointer, and the span itself
// does not change.
void PixelSpan::storeBatch(const IntBatch& batch, std::size_t at) const noexcept {
  store(*this, batch, at, batch_size);
}

void PixelSpan::storePartial(const IntBatch& batch, std::size_t at, std::size_t n) const noexcept {
  store(*this, batch, at, n);
}

}  // namespace nimbrel::raster
