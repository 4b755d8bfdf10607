/*
 * Compares change counts first and returns at once when the texture already holds the latest
 * write. Otherwise the old and new skylines decide which area to upload. The record of the last
 * upload is dropped beforehand and put back at the end, so an early exit means a whole upload next
 * time.
 */
#include "renderer/generic/AtlasCopy.h"

#include "renderer/AtlasChange.h"

namespace nimbrel::renderer::generic {
namespace {

OpenGL::AtlasFormat atlasFormat(font::Atlas::Format format) {
  return format == font::Atlas::Format::bgra ? OpenGL::AtlasFormat::bgra : OpenGL::AtlasFormat::grayscale;
}

// What changed since `copy` was uploaded; none for all of it.
std::optional<OpenGL::AtlasArea> changedArea(const font::Atlas& atlas, const AtlasCopy& copy) noexcept {
  // The skylines are compared only while the growth count stands still.
  if (!copy.uploaded || copy.resized != atlas.resized()) return std::nullopt;
  const std::optional<font::Atlas::Region> area = areaBetween(copy.skyline.items(), atlas.nodes());
  if (!area) return std::nullopt;
  return OpenGL::AtlasArea{.x = area->x, .y = area->y, .width = area->width, .height = area->height};
}

}  // namespace

Result<void> syncAtlas(platform::gpu::Gl& gl, Allocator& allocator, font::Atlas& atlas, AtlasCopy& copy) noexcept {
  const std::uint64_t modified = atlas.modified();
  // An equal count without a texture to hold the pixels falls through to a whole upload.
  if (copy.uploaded == modified && copy.texture.texture) return {};
  const std::optional<OpenGL::AtlasArea> changed = copy.texture.texture ? changedArea(atlas, copy) : std::nullopt;
  copy.uploaded.reset();
  TRY(OpenGL::syncAtlasTexture(
      gl, {.data = std::as_bytes(atlas.pixels()), .size = atlas.size(), .format = atlasFormat(atlas.format())},
      copy.texture, changed));
  Result<OwnedArray<font::Atlas::Node>> skyline = OwnedArray<font::Atlas::Node>::make(allocator, atlas.nodes().size());
  // Without its skyline the copy is sent whole next time.
  if (!skyline) return {};
  for (const font::Atlas::Node& node : atlas.nodes()) skyline->append(node);
  copy.skyline = std::move(*skyline);
  copy.resized = atlas.resized();
  // Set last, since a count here vouches for the skyline and the growth count stored above.
  copy.uploaded = modified;
  return {};
}

}  // namespace nimbrel::renderer::generic
