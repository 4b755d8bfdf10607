#pragma once

// Image files named by tool results, made ready for a model request or an
// MCP reply: a known format within 2000 pixels and 3.75 MiB passes through
// as it is; anything larger is scaled and re-encoded within those limits
// through the installed ImageTranscoder, and the result kept in the fitted
// cache. Every failure gives nothing, and the caller leaves the image out.
// Any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "agent/tools/images/AgentToolImageEncoded.h"
#include "agent/tools/images/AgentToolImageFittedCache.h"
#include "platform/ImageTranscoder.h"

namespace vorlix::AgentToolImageAttachment {

// The longest side passed through unchanged, and the target of scaling.
inline constexpr int longestSide = 2000;
// The most bytes an image may have before Base64.
inline constexpr std::size_t maximumBytes = 3'932'160;
// The JPEG qualities tried in turn.
inline constexpr double jpegQualities[] = {0.9, 0.75, 0.6, 0.45};

// By the path's extension, in any case: png, jpg, jpeg, gif and webp.
std::optional<std::string> mimeType(std::string_view path);
// By the first bytes: the signatures of PNG, JPEG, GIF and WebP.
std::optional<std::string> sniffMimeType(std::span<const std::uint8_t> bytes);
// Width and height from the headers of a PNG, JPEG, GIF or WebP, without
// decoding it.
std::optional<ImageTranscoder::Size> pixelSize(std::span<const std::uint8_t> bytes);
// Within the limits, or nothing: no transcoder, no image, or no candidate
// small enough.
std::optional<Encoded> fitForModel(std::span<const std::uint8_t> bytes, const std::optional<std::string>& sniffedType);
// The file ready for a request, or nothing when it is no usable image.
std::optional<Encoded> loadInlineImage(const std::string& path, FittedCache& cache = FittedCache::shared());

}  // namespace vorlix::AgentToolImageAttachment
