#pragma once

// The parameter types of binding actions: small enumerations, whose value
// names are their text form, and three records.

#include <cstdint>
#include <string_view>

#include "base/NamedEnum.h"

namespace nimbrel::input::Binding {

#define NIMBREL_COPY_FORMATS(X) X(plain) X(vt) X(html) X(mixed)
NIMBREL_NAMED_ENUM(CopyFormat, std::uint8_t, NIMBREL_COPY_FORMATS)

#define NIMBREL_NAVIGATE(X) X(previous) X(next)
NIMBREL_NAMED_ENUM(Navigate, std::uint8_t, NIMBREL_NAVIGATE)

#define NIMBREL_ADJUST_SELECTION(X) \
  X(left) X(right) X(up) X(down) X(page_up) X(page_down) X(home) X(end) X(beginning_of_line) X(end_of_line)
NIMBREL_NAMED_ENUM(AdjustSelection, std::uint8_t, NIMBREL_ADJUST_SELECTION)

#define NIMBREL_WRITE_FILE_ACTIONS(X) X(copy) X(paste) X(open)
NIMBREL_NAMED_ENUM(WriteFileAction, std::uint8_t, NIMBREL_WRITE_FILE_ACTIONS)

#define NIMBREL_WRITE_FILE_FORMATS(X) X(plain) X(vt) X(html)
NIMBREL_NAMED_ENUM(WriteFileFormat, std::uint8_t, NIMBREL_WRITE_FILE_FORMATS)

#define NIMBREL_SPLIT_DIRECTIONS(X) X(right) X(down) X(left) X(up) X(auto_)
NIMBREL_NAMED_ENUM(SplitDirection, std::uint8_t, NIMBREL_SPLIT_DIRECTIONS)

#define NIMBREL_SPLIT_FOCUS_DIRECTIONS(X) X(previous) X(next) X(up) X(left) X(down) X(right)
NIMBREL_NAMED_ENUM(SplitFocusDirection, std::uint8_t, NIMBREL_SPLIT_FOCUS_DIRECTIONS)

#define NIMBREL_SPLIT_RESIZE_DIRECTIONS(X) X(up) X(down) X(left) X(right)
NIMBREL_NAMED_ENUM(SplitResizeDirection, std::uint8_t, NIMBREL_SPLIT_RESIZE_DIRECTIONS)

#define NIMBREL_INSPECTOR_MODES(X) X(toggle) X(show) X(hide)
NIMBREL_NAMED_ENUM(InspectorMode, std::uint8_t, NIMBREL_INSPECTOR_MODES)

#define NIMBREL_CLOSE_TAB_MODES(X) X(this_) X(other) X(right)
NIMBREL_NAMED_ENUM(CloseTabMode, std::uint8_t, NIMBREL_CLOSE_TAB_MODES)

#define NIMBREL_CRASH_THREADS(X) X(main) X(io) X(render)
NIMBREL_NAMED_ENUM(CrashThread, std::uint8_t, NIMBREL_CRASH_THREADS)

// What a write-file action does with the file, and what the file holds.
struct WriteFile {
  WriteFileAction action = WriteFileAction::copy;
  WriteFileFormat emit = WriteFileFormat::plain;

  friend constexpr bool operator==(WriteFile, WriteFile) = default;
};

// Move a split's divider by `amount` pixels.
struct SplitResize {
  SplitResizeDirection direction = SplitResizeDirection::up;
  std::uint16_t amount = 0;

  friend constexpr bool operator==(SplitResize, SplitResize) = default;
};

// The texts sent in normal and in application cursor key mode.
struct CursorKey {
  std::string_view normal;
  std::string_view application;

  friend constexpr bool operator==(CursorKey, CursorKey) = default;
};

}  // namespace nimbrel::input::Binding
