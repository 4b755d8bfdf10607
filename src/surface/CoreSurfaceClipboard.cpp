#include <array>
#include <string_view>

#include "base/Arena.h"
#include "base/TextBuffer.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace nimbrel::surface {

namespace {

using terminal::Selection;
using terminal::formatter::Format;
using terminal::formatter::Options;
using terminal::formatter::ScreenFormatter;

// What one copy puts on each clipboard: at most a plain and an HTML item.
class Contents {
 public:
  void add(const char* mime, AllocatedText data) noexcept {
    mimes_[count_] = mime;
    data_[count_].emplace(std::move(data));
    ++count_;
  }

  std::size_t size() const noexcept { return count_; }
  ClipboardContent operator[](std::size_t i) const noexcept { return {mimes_[i], data_[i]->c_str()}; }

 private:
  std::array<const char*, 2> mimes_{};
  std::array<std::optional<AllocatedText>, 2> data_;
  std::size_t count_ = 0;
};

std::optional<terminal::Rgb> current(const terminal::DynamicColor& color) noexcept {
  return color.override_value ? color.override_value : color.default_value;
}

Result<AllocatedText> formatted(Allocator& allocator, const terminal::Screen& screen, const Options& opts,
                                const Selection& selection) noexcept {
  TextBuffer buffer(allocator);
  ScreenFormatter f;
  f.screen = &screen;
  f.opts = opts;
  f.content.selection = selection;
  TRY(f.format(buffer));
  return buffer.take();
}

// Hands the contents to the runtime for one clipboard; a failure is logged.
void writeClipboard(Allocator& allocator, const RuntimeOptions& options, const RuntimeSurface& runtime,
                    Clipboard clipboard, const Contents& contents) noexcept {
  if (options.write_clipboard_cb == nullptr) return;
  const Result<std::span<ClipboardContent>> pairs = allocator.allocArray<ClipboardContent>(contents.size());
  if (!pairs) {
    log(Level::error, "surface", "error setting clipboard string clipboard=.{} err={}", input::enumName(clipboard),
        pairs.error());
    return;
  }
  for (std::size_t i = 0; i < contents.size(); ++i) (*pairs)[i] = contents[i];
  options.write_clipboard_cb(runtime.userdata, clipboard, pairs->data(), pairs->size(), false);
  allocator.freeArray(*pairs);
}

// Ends compared by place only.
bool sameCells(const Selection& a, const Selection& b) noexcept {
  const auto same = [](const terminal::Pin& p, const terminal::Pin& q) {
    return p.node == q.node && p.y == q.y && p.x == q.x;
  };
  return same(a.start(), b.start()) && same(a.end(), b.end()) && a.rectangle == b.rectangle;
}

// The clipboards a new selection goes to.
std::span<const Clipboard> copyOnSelectClipboards(config::CopyOnSelect mode, bool has_selection_clipboard) noexcept {
  static constexpr std::array standard{Clipboard::standard};
  static constexpr std::array selection{Clipboard::selection};
  static constexpr std::array both{Clipboard::standard, Clipboard::selection};
  switch (mode) {
    case config::CopyOnSelect::false_:
      return {};
    case config::CopyOnSelect::true_:
      return has_selection_clipboard ? std::span<const Clipboard>(selection) : std::span<const Clipboard>(standard);
    case config::CopyOnSelect::clipboard:
      return both;
  }
  return {};
}

}  // namespace

Result<std::optional<AllocatedText>> CoreSurface::selectionString(Allocator& to) noexcept {
  const std::lock_guard lock(renderer_state_mutex);
  const terminal::Screen& screen = terminal.screen();
  if (!screen.selection()) return std::nullopt;
  return std::optional(TRY(screen.selectionString(to, {.selection = *screen.selection()})));
}

Result<void> CoreSurface::copySelectionToClipboard(const Selection& selection, std::span<const Clipboard> clipboards,
                                                   CopyFormat format) noexcept {
  config::Arena arena(allocator);
  const terminal::Screen& screen = terminal.screen();
  Options plain;
  plain.codepoint_map = config.clipboard_codepoint_map;
  plain.palette = &terminal.colors.palette;
  plain.unwrap = true;
  plain.trim = config.clipboard_trim_trailing_spaces;
  Options coloured = plain;
  coloured.background = current(terminal.colors.background);
  coloured.foreground = current(terminal.colors.foreground);
  const auto with = [](Options opts, Format emit) {
    opts.emit = emit;
    return opts;
  };

  Contents contents;
  switch (format) {
    case CopyFormat::plain:
      contents.add("text/plain", TRY(formatted(arena, screen, plain, selection)));
      break;
    case CopyFormat::vt:
      contents.add("text/plain", TRY(formatted(arena, screen, with(coloured, Format::vt), selection)));
      break;
    case CopyFormat::html:
      contents.add("text/html", TRY(formatted(arena, screen, with(coloured, Format::html), selection)));
      break;
    case CopyFormat::mixed:
      contents.add("text/plain", TRY(formatted(arena, screen, plain, selection)));
      contents.add("text/html", TRY(formatted(arena, screen, with(plain, Format::html), selection)));
      break;
  }
  for (const Clipboard clipboard : clipboards) writeClipboard(allocator, app.options, runtime, clipboard, contents);
  return {};
}

Result<void> CoreSurface::setSelection(const std::optional<Selection>& selection) noexcept {
  terminal::Screen& screen = terminal.screen();
  std::optional<Selection> previous;
  if (const std::optional<Selection>& before = screen.selection()) {
    previous = Selection::untracked(before->start(), before->end(), before->rectangle);
  }
  TRY(screen.select(selection));
  if (config.copy_on_select == config::CopyOnSelect::false_ || !selection) return {};
  if (previous && sameCells(*previous, *screen.selection())) return {};

  const bool has_selection_clipboard = app.options.supports_selection_clipboard;
  const std::span<const Clipboard> clipboards = copyOnSelectClipboards(config.copy_on_select, has_selection_clipboard);
  return copySelectionToClipboard(*screen.selection(), clipboards, CopyFormat::mixed);
}

}  // namespace nimbrel::surface
