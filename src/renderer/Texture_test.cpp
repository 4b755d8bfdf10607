/*
 * Checks texture creation and atlas syncing by the OpenGL calls they make, recorded by a fake that
 * needs no context. The sync tests that inspect calls clear the list after setup, so that what
 * remains comes from syncAtlasTexture alone. Expected uploads list eight numbers and no data
 * pointer, since the recorder does not keep it.
 */
#include "renderer/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "renderer/TestRecordingGl.h"
#include "support/LogCapture.h"

namespace nimbrel::renderer::OpenGL {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::GlCall;
using testing::RecordingGl;

TEST(SyncAtlasTexture, AGrownAtlasGetsANewTexture) {
  // Declared before the texture so that it outlives it: the texture's handle calls deleteTextures
  // on this object.
  RecordingGl gl;
  Texture texture = *initTexture(gl, PixelFormat::r8_unorm, 512, 512);
  // Taken before the sync overwrites the handle; a double because the recorder stores numbers that
  // way.
  const double old_name = texture.texture.name();
  const std::vector<std::byte> pixels(1024 * 1024);
  gl.calls.clear();
  ASSERT_TRUE(syncAtlasTexture(gl, {.data = pixels, .size = 1024, .format = AtlasFormat::grayscale}, texture));
  EXPECT_EQ(texture.width, 1024U);
  EXPECT_THAT(gl.callsNamed("texStorage2D"), ElementsAre(GlCall{"texStorage2D", {GL_TEXTURE_2D, 1, GL_R8, 1024, 1024}}));
  EXPECT_THAT(gl.callsNamed("texSubImage2D"),
              ElementsAre(GlCall{"texSubImage2D", {GL_TEXTURE_2D, 0, 0, 0, 1024, 1024, GL_RED, GL_UNSIGNED_BYTE}}));
  // Assigning the new texture over the old one must release the old name, or each growth would
  // leak a texture.
  EXPECT_THAT(gl.callsNamed("deleteTextures"), ElementsAre(GlCall{"deleteTextures", {1, old_name}}));
}

TEST(SyncAtlasTexture, AnUnchangedAtlasIsOnlyUploadedAgain) {
  RecordingGl gl;
  Texture texture = *initTexture(gl, PixelFormat::bgra8_unorm_srgb, 512, 512);
  const std::vector<std::byte> pixels(512 * 512 * 4);
  gl.calls.clear();
  // With equal sizes the texture is kept, and with no changed area given the upload covers all 512
  // × 512 pixels.
  ASSERT_TRUE(syncAtlasTexture(gl, {.data = pixels, .size = 512, .format = AtlasFormat::bgra}, texture));
  EXPECT_THAT(gl.callsNamed("genTextures"), IsEmpty());
  EXPECT_THAT(gl.callsNamed("texStorage2D"), IsEmpty());
  EXPECT_THAT(gl.callsNamed("deleteTextures"), IsEmpty());
  EXPECT_THAT(gl.callsNamed("texSubImage2D"),
              ElementsAre(GlCall{"texSubImage2D", {GL_TEXTURE_2D, 0, 0, 0, 512, 512, GL_BGRA, GL_UNSIGNED_BYTE}}));
}

TEST(SyncAtlasTextureDeathTest, ABgrAtlasHasNoTextureFormat) {
  RecordingGl gl;
  Texture texture = *initTexture(gl, PixelFormat::r8_unorm, 4, 4);
  const std::vector<std::byte> pixels(4 * 4 * 3);
  // The statement runs in a child process, whose error output must match the text. The format is
  // examined before the sizes, so the process stops although the texture is already large enough.
  EXPECT_DEATH((void)syncAtlasTexture(gl, {.data = pixels, .size = 4, .format = AtlasFormat::bgr}, texture),
               "unsupported atlas format for Metal texture");
}

TEST(InitTexture, PixelDataShorterThanTheTextureIsRefused) {
  const nimbrel::testing::LogCapture log;
  RecordingGl gl;
  // One byte short: 63 where 4 × 4 pixels of 4 bytes need 64.
  const std::vector<std::byte> pixels(4 * 4 * 4 - 1);
  const Result<Texture> made = initTexture(gl, PixelFormat::bgra8_unorm, 4, 4, pixels);
  EXPECT_EQ(made.error(), Error::MetalFailed);
  // Storage has been allocated by then, but the length check fails before any pixel is read.
  EXPECT_THAT(gl.callsNamed("texSubImage2D"), IsEmpty());
  EXPECT_THAT(log.lines(), ElementsAre("error(metal): metal error=pixel data shorter than its texture"));
}

}  // namespace
}  // namespace nimbrel::renderer::OpenGL
