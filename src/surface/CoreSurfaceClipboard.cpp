/*
 * Turns a selection of terminal cells into text and hands it to the runtime's clipboard callback.
 * A new selection passes from setSelection to copyOnSelect, which picks the clipboards from the
 * configuration, then to copySelectionToClipboard, which formats the cells, and last to
 * setClipboardStrings, which calls the runtime. These steps read or change the terminal without
 * taking renderer_state_mutex; selectionString, which just returns the text, locks it for itself.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "base/Arena.h"
#include "base/TextBuffer.h"
#include "platform/log/ErrorMessages.h"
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
  // The pointer is taken from the stored text, not from the parameter, which is gone on return.
  // Nothing checks the count, so a third call would run past both arrays.
  void add(const char* mime, AllocatedText data) noexcept {
    data_[count_].emplace(std::move(data));
    pairs_[count_] = {mime, data_[count_]->c_str()};
    ++count_;
  }

  // The span and its strings point into this object and last no longer than it does.
  std::span<const ClipboardContent> pairs() const noexcept { return {pairs_.data(), count_}; }

 private:
  std::array<std::optional<AllocatedText>, 2> data_;
  std::array<ClipboardContent, 2> pairs_{};
  std::size_t count_ = 0;
};

std::optional<terminal::Rgb> current(const terminal::DynamicColor& color) noexcept {
  return color.override_value ? color.override_value : color.default_value;
}

// The text comes from the given allocator; copySelectionToClipboard passes its arena, so every
// format it makes is released together.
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

// Ends compared by place only.
bool sameCells(const Selection& a, const Selection& b) noexcept {
  const auto same = [](const terminal::Pin& p, const terminal::Pin& q) {
    return p.node == q.node && p.y == q.y && p.x == q.x;
  };
  // Start and end are compared in order, so the same cells selected in the opposite direction can
  // count as different.
  return same(a.start(), b.start()) && same(a.end(), b.end()) && a.rectangle == b.rectangle;
}

// The clipboards a new selection goes to.
std::span<const Clipboard> copyOnSelectClipboards(config::CopyOnSelect mode, bool has_selection_clipboard) noexcept {
  // Static, because the returned span points at these arrays after the call ends.
  static constexpr std::array standard{Clipboard::standard};
  static constexpr std::array selection{Clipboard::selection};
  static constexpr std::array both{Clipboard::standard, Clipboard::selection};
  switch (mode) {
    case config::CopyOnSelect::false_:
      return {};
    case config::CopyOnSelect::true_:
      return has_selection_clipboard ? std::span<const Clipboard>(selection) : std::span<const Clipboard>(standard);
    case config::CopyOnSelect::clipboard:
      // Both are returned even when the runtime reports no selection clipboard.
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

// Formatting comes first, so a failure there leaves every clipboard untouched. After that, a
// failed clipboard is logged and the next one is still tried.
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
      // Escape sequences travel as plain text here.
      contents.add("text/plain", TRY(formatted(arena, screen, with(coloured, Format::vt), selection)));
      break;
    case CopyFormat::html:
      contents.add("text/html", TRY(formatted(arena, screen, with(coloured, Format::html), selection)));
      break;
    case CopyFormat::mixed:
      contents.add("text/plain", TRY(formatted(arena, screen, plain, selection)));
      // Built on the plain options, so unlike the html case it carries no default foreground or
      // background, though the palette is still set.
      contents.add("text/html", TRY(formatted(arena, screen, with(plain, Format::html), selection)));
      break;
  }
  for (const Clipboard clipboard : clipboards) {
    if (const Result<void> written = setClipboardStrings(clipboard, contents.pairs(), false); !written) {
      error_log::clipboardStringFailedFor(enumText(clipboard), written.error());
    }
  }
  return {};
}

Result<void> CoreSurface::setClipboardStrings(Clipboard clipboard, std::span<const ClipboardContent> contents,
                                              bool confirm) noexcept {
  // Without a callback nothing is written, yet the call succeeds.
  const WriteClipboardCallback write = app.options.write_clipboard_cb;
  if (write == nullptr) return {};
  // The runtime's callback takes a C array it may not keep.
  const std::span<ClipboardContent> pairs = TRY(allocator.allocArray<ClipboardContent>(contents.size()));
  std::copy(contents.begin(), contents.end(), pairs.begin());
  // Just the array of pairs is a copy; its strings still belong to the caller. The array is freed
  // right after the call.
  write(runtime.userdata, std::to_underlying(clipboard), pairs.data(), pairs.size(), confirm);
  allocator.freeArray(pairs);
  return {};
}

Result<void> CoreSurface::setSelection(const std::optional<Selection>& selection) noexcept {
  terminal::Screen& screen = terminal.screen();
  std::optional<Selection> previous;
  if (const std::optional<Selection>& before = screen.selection()) {
    // An untracked copy is kept because select replaces the selection that `before` refers to.
    previous = Selection::untracked(before->start(), before->end(), before->rectangle);
  }
  TRY(screen.select(selection));
  // Clearing the selection leaves the clipboards as they are.
  if (!selection) return {};
  // Selecting the same cells again does not write the clipboards a second time.
  if (previous && sameCells(*previous, *screen.selection())) return {};
  return copyOnSelect(*screen.selection());
}

Result<void> CoreSurface::copyOnSelect(const Selection& selection) noexcept {
  const std::span<const Clipboard> clipboards =
      copyOnSelectClipboards(config.copy_on_select, app.options.supports_selection_clipboard);
  // With copy on select off the span is empty, and returning here spares the formatting.
  if (clipboards.empty()) return {};
  return copySelectionToClipboard(selection, clipboards, CopyFormat::mixed);
}

}  // namespace nimbrel::surface
