/*
 * Saves the screen, the history or the selection of a terminal to a file in a new temporary
 * directory, then copies, types or opens the file's path. writeContentFile creates the directory
 * and decides whether it stays, while writeInto creates the file, has it filled and passes its
 * path on. The terminal is read only under the renderer state mutex, which is free again before
 * the last bytes are flushed and the path is handed on. If there is no content or a step fails,
 * the directory is removed.
 */
#include <unistd.h>

#include <array>
#include <mutex>

#include "platform/BufferedFileWriter.h"
#include "platform/TempDir.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace nimbrel::surface {

namespace {

using Location = CoreSurface::ContentLocation;
using input::Binding::WriteFileAction;
using input::Binding::WriteFileFormat;
using terminal::Selection;
using terminal::point::Tag;
using terminal::formatter::Format;

// By location, then plain and VT, or HTML.
constexpr std::array<std::array<const char*, 2>, 3> file_names{{
    {"screen.txt", "screen.html"},
    {"history.txt", "history.html"},
    {"selection.txt", "selection.html"},
}};

// Owns an open file descriptor and closes it at the end of its scope. Copying is deleted because
// two owners would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) noexcept : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  ~Descriptor() { ::close(descriptor_); }
  int get() const noexcept { return descriptor_; }

 private:
  int descriptor_;
};

Format formatOf(WriteFileFormat emit) noexcept {
  switch (emit) {
    case WriteFileFormat::plain:
      return Format::plain;
    case WriteFileFormat::vt:
      return Format::vt;
    case WriteFileFormat::html:
      return Format::html;
  }
  // Reached only by a value outside the enumerators, as the switch covers each of them.
  return Format::plain;
}

// An override wins over the default; with neither set the result is empty and the formatter gets
// no colour.
std::optional<terminal::Rgb> currentColor(const terminal::DynamicColor& color) noexcept {
  return color.override_value ? color.override_value : color.default_value;
}

// The cells at `location`, top-left first; none when there are none.
std::optional<Selection> contentAt(const terminal::Terminal& terminal, Location location) noexcept {
  const terminal::Screen& screen = terminal.screen();
  const terminal::PageList& pages = screen.pages;
  switch (location) {
    case Location::screen:
      return Selection::untracked(pages.topLeftPin(Tag::screen), *pages.bottomRightPin(Tag::screen), false);
    case Location::history: {
      // The alternate screen is treated as having no history, so asking for it gives no content
      // and not an error.
      if (terminal.screens.active_key == terminal::ScreenKey::alternate) return std::nullopt;
      const std::optional<terminal::Pin> end = pages.bottomRightPin(Tag::history);
      if (!end) return std::nullopt;
      return Selection::untracked(pages.topLeftPin(Tag::history), *end, false);
    }
    case Location::selection: {
      const std::optional<Selection>& selection = screen.selection();
      if (!selection) return std::nullopt;
      // The corners are put in order first, so a selection dragged backwards gives the same
      // content. The rectangle flag is kept, since the same corners cover different cells with and
      // without it.
      return Selection::untracked(selection->topLeft(pages.first), selection->bottomRight(pages.first),
                                  selection->rectangle);
    }
  }
  return std::nullopt;
}

// Formats the content into `out` under the lock; false when there is none.
Result<bool> formatContent(CoreSurface& surface, Location location, Format emit, int out) noexcept {
  // Lives outside the locked block so that the final flush to the file does not hold up other
  // users of the terminal.
  platform::BufferedFileWriter writer(out);
  {
    const std::lock_guard lock(surface.renderer_state_mutex);
    const terminal::Terminal& terminal = surface.terminal;
    const std::optional<Selection> content = contentAt(terminal, location);
    // Leaves the new file empty; the caller removes it along with its directory.
    if (!content) return false;
    terminal::formatter::ScreenFormatter formatter;
    formatter.screen = &terminal.screen();
    formatter.opts.palette = &terminal.colors.palette;
    formatter.opts.background = currentColor(terminal.colors.background);
    formatter.opts.foreground = currentColor(terminal.colors.foreground);
    formatter.opts.emit = emit;
    formatter.opts.unwrap = true;
    formatter.content.selection = content;
    TRY(formatter.format(writer));
  }
  // An explicit flush lets a failed write of the remaining bytes reach the caller as an error.
  TRY(writer.flush());
  return true;
}

// Copies, types or opens `path`.
Result<void> handOn(CoreSurface& surface, std::string_view path, input::Binding::WriteFile file) noexcept {
  switch (file.action) {
    case WriteFileAction::copy: {
      // Only the pointer is passed, without a length, so the path must end in a null byte.
      const ClipboardContent contents[] = {{.mime = "text/plain", .data = path.data()}};
      return surface.setClipboardStrings(Clipboard::standard, contents, false);
    }
    case WriteFileAction::paste: {
      // A read-only surface types nothing but still reports success, so the file is kept.
      if (surface.readonly) return {};
      const termio::IoMessage request = TRY(termio::IoMessage::writeReq(
          surface.allocator, {reinterpret_cast<const std::uint8_t*>(path.data()), path.size()}));
      surface.io_mailbox.send(request, nullptr);
      surface.io_mailbox.notify();
      return {};
    }
    case WriteFileAction::open:
      // VT output is opened as text, like plain output.
      return surface.openUrl(path, file.emit == WriteFileFormat::html ? OpenUrl::Kind::html : OpenUrl::Kind::text);
  }
  return {};
}

// Writes the file in `dir` and hands its path on; false when there was
// nothing to write.
Result<bool> writeInto(CoreSurface& surface, const platform::TempDir& dir, Location location,
                       input::Binding::WriteFile file) noexcept {
  const bool html = file.emit == WriteFileFormat::html;
  // The flag picks the column, 0 or 1: history as VT gives history.txt, and history as HTML gives
  // history.html.
  const Descriptor out(TRY(dir.createFile(file_names[std::size_t(location)][html])));
  if (!TRY(formatContent(surface, location, formatOf(file.emit), out.get()))) return false;
  std::array<char, platform::path_buffer_size> buffer;
  // The path is a view into the local buffer, so it has to be used before this function returns.
  const std::string_view path = TRY(platform::openFilePath(out.get(), buffer));
  TRY(handOn(surface, path, file));
  return true;
}

}  // namespace

Result<void> CoreSurface::writeContentFile(ContentLocation location, input::Binding::WriteFile file) noexcept {
  platform::TempDir dir = TRY(platform::TempDir::create(*app.environment));
  // Holds one of three results: true when the path was handed on, false when there was no content,
  // or an error. By now writeInto has closed the file.
  const Result<bool> kept = writeInto(*this, dir, location, file);
  // A failure to hand the path on also removes the directory. After a success it has to stay,
  // because whoever received the path still needs the file.
  if (!kept || !*kept) dir.remove();
  if (!kept) return fail(kept.error());
  // Having nothing to write counts as success: with no selection, for example, the directory is
  // removed and no error is returned.
  return {};
}

}  // namespace nimbrel::surface
