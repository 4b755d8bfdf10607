// The uniform records laid out as OpenGL lays out the blocks the shaders
// declare: every field's offset asked of the linked programs.
#define GL_GLEXT_PROTOTYPES
#include "renderer/Uniforms.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <fstream>
#include <string>

#include "config/Path.h"
#include "renderer/Shaders.h"
#include "renderer/ShadertoyGlobals.h"
#include "renderer/TestGpu.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::renderer {
namespace {

// Pairs a uniform's name as the linked program knows it with the offset the C++ struct gives the
// same bytes. The two spellings differ where the shader packs fields together: `flags_packed` is
// one uint at offset 132 that covers the four bools at 132 to 135.
struct Field {
  const char* name;
  std::size_t offset;
};

// Gives the byte offset within the uniform's block, or -1 when the program has no active uniform
// of that name. A misspelt or removed name therefore fails the caller's comparison, because
// offsetof never yields -1.
GLint offsetInProgram(GLuint program, const std::string& name) {
  const GLuint index = glGetProgramResourceIndex(program, GL_UNIFORM, name.c_str());
  if (index == GL_INVALID_INDEX) return -1;
  // The query takes arrays of properties and results, here one of each. `offset` starts at -1, so
  // a query that writes nothing still shows up as a mismatch.
  const GLenum property = GL_OFFSET;
  GLint offset = -1;
  glGetProgramResourceiv(program, GL_UNIFORM, index, 1, &property, 1, nullptr, &offset);
  return offset;
}

class UniformLayout : public testing::GpuTest {};

TEST_F(UniformLayout, TheBuiltinBlockMatchesUniforms) {
  // The empty third argument is the list of custom shader paths; this test needs only the built-in
  // programs.
  Result<OpenGL::Shaders> shaders = OpenGL::Shaders::init(gl(), {}, {}, heapAllocator());
  ASSERT_TRUE(shaders);
  // The shaders read the 16-bit pairs, byte colours and flags as whole uints.
  const Field fields[] = {
      {"projection_matrix", offsetof(Uniforms, projection_matrix)},
      {"screen_size", offsetof(Uniforms, screen_size)},
      {"cell_size", offsetof(Uniforms, cell_size)},
      {"grid_size_packed", offsetof(Uniforms, grid_size)},
      {"grid_padding", offsetof(Uniforms, grid_padding)},
      {"padding_extend_packed", offsetof(Uniforms, padding_extend)},
      {"min_contrast", offsetof(Uniforms, min_contrast)},
      {"cursor_pos_packed", offsetof(Uniforms, cursor_pos)},
      {"cursor_color_packed", offsetof(Uniforms, cursor_color)},
      {"bg_color_packed", offsetof(Uniforms, bg_color)},
      {"flags_packed", offsetof(Uniforms, cursor_wide)},
  };
  // EXPECT rather than ASSERT, so one wrong offset doesn't hide the others; the streamed name
  // tells which field moved.
  for (const Field& field : fields) {
    EXPECT_EQ(offsetInProgram(shaders->cell_text.program.name(), field.name), GLint(field.offset)) << field.name;
  }
  GLint block_size = 0;
  const GLuint program = shaders->cell_text.program.name();
  glGetActiveUniformBlockiv(program, glGetUniformBlockIndex(program, "Uniforms"), GL_UNIFORM_BLOCK_DATA_SIZE,
                            &block_size);
  // An upper bound, not equality: the last member ends at byte 136, while alignas(16) pads the
  // struct to 144. A block larger than the struct would read past the end of an uploaded record.
  EXPECT_LE(block_size, GLint(sizeof(Uniforms)));
}

// The shader written here uses iTime and iSelectionBackgroundColor without declaring them, so it
// links only if Shaders::init adds the declarations.
TEST_F(UniformLayout, ThePreludesGlobalsMatchTheRecord) {
  const nimbrel::testing::TemporaryDirectory directory;
  // The stream below is a temporary, so the file is flushed and closed at the end of its
  // statement, before init opens it. `directory` is declared first and outlives that read.
  const std::string path = directory / "uses.glsl";
  // A shader that reads the block; a std140 block keeps every member.
  std::ofstream(path) << "void mainImage(out vec4 c, in vec2 p) { c = vec4(iSelectionBackgroundColor, iTime); }\n";
  const std::array<config::Path, 1> paths{{{path, config::Path::Kind::required}}};
  Result<OpenGL::Shaders> shaders = OpenGL::Shaders::init(gl(), {}, paths, heapAllocator());
  ASSERT_TRUE(shaders);
  // Must hold before items()[0] is taken below.
  ASSERT_TRUE(shaders->hasCustomShaders());
  const GLuint program = shaders->post_pipelines.items()[0].program.name();
  using shadertoy::Globals;
  // OpenGL lists an array of basic types under its first element, hence the `[0]` in some names;
  // offsetof of the whole array is that element's offset.
  const Field fields[] = {
      {"iResolution", offsetof(Globals, iResolution)},
      {"iTime", offsetof(Globals, iTime)},
      {"iTimeDelta", offsetof(Globals, iTimeDelta)},
      {"iFrameRate", offsetof(Globals, iFrameRate)},
      {"iFrame", offsetof(Globals, iFrame)},
      {"iChannelTime[0]", offsetof(Globals, iChannelTime)},
      {"iChannelResolution[0]", offsetof(Globals, iChannelResolution)},
      {"iMouse", offsetof(Globals, iMouse)},
      {"iDate", offsetof(Globals, iDate)},
      {"iSampleRate", offsetof(Globals, iSampleRate)},
      {"iCurrentCursor", offsetof(Globals, iCurrentCursor)},
      {"iPreviousCursor", offsetof(Globals, iPreviousCursor)},
      {"iCurrentCursorColor", offsetof(Globals, iCurrentCursorColor)},
      {"iPreviousCursorColor", offsetof(Globals, iPreviousCursorColor)},
      {"iCurrentCursorStyle", offsetof(Globals, iCurrentCursorStyle)},
      {"iPreviousCursorStyle", offsetof(Globals, iPreviousCursorStyle)},
      {"iCursorVisible", offsetof(Globals, iCursorVisible)},
      {"iTimeCursorChange", offsetof(Globals, iTimeCursorChange)},
      {"iTimeFocus", offsetof(Globals, iTimeFocus)},
      {"iFocus", offsetof(Globals, iFocus)},
      {"iPalette[0]", offsetof(Globals, iPalette)},
      {"iBackgroundColor", offsetof(Globals, iBackgroundColor)},
      {"iForegroundColor", offsetof(Globals, iForegroundColor)},
      {"iCursorColor", offsetof(Globals, iCursorColor)},
      {"iCursorText", offsetof(Globals, iCursorText)},
      {"iSelectionForegroundColor", offsetof(Globals, iSelectionForegroundColor)},
      {"iSelectionBackgroundColor", offsetof(Globals, iSelectionBackgroundColor)},
  };
  for (const Field& field : fields) {
    // Members of a block declared with an instance name are listed under the block's name, so
    // these need the `Globals.` prefix that the built-in block's members go without.
    EXPECT_EQ(offsetInProgram(program, std::string("Globals.") + field.name), GLint(field.offset)) << field.name;
  }
  GLint block_size = 0;
  glGetActiveUniformBlockiv(program, glGetUniformBlockIndex(program, "Globals"), GL_UNIFORM_BLOCK_DATA_SIZE,
                            &block_size);
  // Exact here, unlike the built-in block: a member added at the end of one side alone changes the
  // size even when the listed offsets still agree.
  EXPECT_EQ(block_size, GLint(sizeof(Globals)));
}

}  // namespace
}  // namespace nimbrel::renderer
