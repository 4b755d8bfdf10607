/*
 * Mirrors in C++ the memory layout of the custom shaders' uniform block. The alignas marks add the
 * padding that std140 asks for, and the assertions below pin the resulting offsets, so moving or
 * resizing a member stops the build instead of shifting what the shaders read.
 */
#pragma once

// The uniform block of the custom shaders, `Globals` in their prelude: 4496
// bytes in std140 layout, so a vec3 or an array element takes 16 bytes (the
// fourth float of each is unused).

#include <array>
#include <cstddef>
#include <cstdint>

namespace nimbrel::renderer::shadertoy {

using Vec4 = std::array<float, 4>;

struct alignas(16) Globals {
  // Three floats take 12 bytes, and std140 lets a scalar follow directly, which puts iTime at 12
  // and not at 16.
  std::array<float, 3> iResolution{};
  float iTime = 0;
  float iTimeDelta = 0;
  float iFrameRate = 0;
  std::int32_t iFrame = 0;
  // iFrame ends at 28, and the alignment moves this array to 32.
  alignas(16) std::array<Vec4, 4> iChannelTime{};
  std::array<Vec4, 4> iChannelResolution{};
  Vec4 iMouse{};
  Vec4 iDate{};
  float iSampleRate = 0;
  // iSampleRate ends at 196, so 12 bytes of padding come before this vector at 208.
  alignas(16) Vec4 iCurrentCursor{};
  Vec4 iPreviousCursor{};
  Vec4 iCurrentCursorColor{};
  Vec4 iPreviousCursorColor{};
  // Scalars pack without gaps: six of 4 bytes run from 272 to 296.
  std::int32_t iCurrentCursorStyle = 0;
  std::int32_t iPreviousCursorStyle = 0;
  std::int32_t iCursorVisible = 0;
  float iTimeCursorChange = 0;
  float iTimeFocus = 0;
  std::int32_t iFocus = 0;
  // Starts at 304 and takes 256 × 16 = 4096 bytes, so iBackgroundColor follows at 4400.
  alignas(16) std::array<Vec4, 256> iPalette{};
  Vec4 iBackgroundColor{};
  Vec4 iForegroundColor{};
  Vec4 iCursorColor{};
  Vec4 iCursorText{};
  Vec4 iSelectionForegroundColor{};
  Vec4 iSelectionBackgroundColor{};
};

static_assert(sizeof(Globals) == 4496);
static_assert(offsetof(Globals, iTime) == 12);
static_assert(offsetof(Globals, iFrame) == 24);
static_assert(offsetof(Globals, iChannelTime) == 32);
static_assert(offsetof(Globals, iChannelResolution) == 96);
static_assert(offsetof(Globals, iMouse) == 160);
static_assert(offsetof(Globals, iDate) == 176);
static_assert(offsetof(Globals, iSampleRate) == 192);
static_assert(offsetof(Globals, iCurrentCursor) == 208);
static_assert(offsetof(Globals, iPreviousCursor) == 224);
static_assert(offsetof(Globals, iCurrentCursorColor) == 240);
static_assert(offsetof(Globals, iPreviousCursorColor) == 256);
static_assert(offsetof(Globals, iCurrentCursorStyle) == 272);
static_assert(offsetof(Globals, iPreviousCursorStyle) == 276);
static_assert(offsetof(Globals, iCursorVisible) == 280);
static_assert(offsetof(Globals, iTimeCursorChange) == 284);
static_assert(offsetof(Globals, iTimeFocus) == 288);
static_assert(offsetof(Globals, iFocus) == 292);
static_assert(offsetof(Globals, iPalette) == 304);
static_assert(offsetof(Globals, iBackgroundColor) == 4400);
static_assert(offsetof(Globals, iForegroundColor) == 4416);
static_assert(offsetof(Globals, iCursorColor) == 4432);
static_assert(offsetof(Globals, iCursorText) == 4448);
static_assert(offsetof(Globals, iSelectionForegroundColor) == 4464);
static_assert(offsetof(Globals, iSelectionBackgroundColor) == 4480);

}  // namespace nimbrel::renderer::shadertoy
