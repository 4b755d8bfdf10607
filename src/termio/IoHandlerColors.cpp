// Colour operations on the io stream: the same changes as on the
// terminal-only stream, the surface told of every xterm colour set or reset,
// and the queries answered in one write. A send to the surface may let go of
// the terminal lock, so colours are read again after each.

#include <fmt/format.h>

#include <array>
#include <iterator>
#include <variant>

#include "base/TextBuffer.h"
#include "platform/log/Log.h"
#include "terminal/ProgramColors.h"
#include "terminal/osc/CommandText.h"
#include "termio/IoHandler.h"

namespace nimbrel::termio {
namespace {

namespace osc = terminal::osc;
namespace xterm = osc::parsers::color;
namespace kitty_color = terminal::kitty::color;
using terminal::Rgb;
using ColorKind = SurfaceMessage::ColorChange::Kind;
using ReplyText = fmt::basic_memory_buffer<char, 64>;

constexpr Scope scope = "io_handler";

// The replies of one xterm colour command, on the stack: the list grows to
// 128, 320 and then 608 bytes, and replies that need more fail the command.
class ReplyList {
 public:
  [[nodiscard]] Result<void> append(const ReplyText& text) noexcept {
    std::size_t capacity = capacity_;
    while (capacity < size_ + text.size()) {
      capacity += capacity / 2 + first_capacity;
      if (capacity > storage_.size()) return fail(Error::OutOfMemory);
    }
    capacity_ = capacity;
    std::ranges::copy(text, storage_.begin() + size_);
    size_ += text.size();
    return {};
  }
  std::string_view text() const noexcept { return {storage_.data(), size_}; }

 private:
  static constexpr std::size_t first_capacity = 128;
  std::array<char, 1024> storage_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The replies of one OSC 21 command, in memory of the handler's allocator. A
// command may hold hundreds of queries in up to 32 MiB, so the reply is
// capped rather than left to flood the child.
class KittyReply final : public input::Writer {
 public:
  static constexpr std::size_t max_size = 65'536;

  explicit KittyReply(Allocator& allocator) noexcept : text_(allocator) {}
  [[nodiscard]] Result<void> write(std::string_view bytes) noexcept override {
    if (text_.text().size() + bytes.size() > max_size) return fail(Error::OutOfMemory);
    return text_.write(bytes);
  }
  std::string_view text() const noexcept { return text_.text(); }

 private:
  TextBuffer text_;
};

std::string_view terminatorOf(osc::Terminator terminator) {
  return terminator == osc::Terminator::st ? "\x1b\\" : "\x07";
}

// Foreground, background and cursor; the terminal keeps no other dynamic
// colour.
bool isKept(xterm::Dynamic which) { return which <= xterm::Dynamic::cursor; }

// The line for a target the terminal keeps no colour for.
void logNotKept(std::string_view doing, const xterm::Target& target, Level level) {
  if (std::holds_alternative<xterm::Special>(target)) {
    return log(level, scope, "{} special colors not implemented", doing);
  }
  log(level, scope, "{} dynamic color {} not implemented", doing, osc::valueName(std::get<xterm::Dynamic>(target)));
}

// The colour a query of a dynamic colour reports; the cursor shows the
// foreground's colour while it has none of its own.
std::optional<Rgb> reportedColor(const terminal::ColorSet& colors, xterm::Dynamic which) {
  if (which == xterm::Dynamic::foreground) return terminal::shownColor(colors.foreground);
  if (which == xterm::Dynamic::background) return terminal::shownColor(colors.background);
  if (const std::optional<Rgb> cursor = terminal::shownColor(colors.cursor)) return cursor;
  return terminal::shownColor(colors.foreground);
}

// ESC "]", `head` (the OSC's number and, for the palette, the entry), then
// ";rgb:" and the components: two hex digits each, or with `wide` four, the
// byte twice; then the terminator the query ended with.
void formatColorReply(ReplyText& text, std::string_view head, Rgb color, bool wide, osc::Terminator terminator) {
  const auto out = std::back_inserter(text);
  if (wide) {
    fmt::format_to(out, "\x1b]{};rgb:{:04x}/{:04x}/{:04x}{}", head, color.r * 257, color.g * 257, color.b * 257,
                   terminatorOf(terminator));
  } else {
    fmt::format_to(out, "\x1b]{};rgb:{:02x}/{:02x}/{:02x}{}", head, color.r, color.g, color.b,
                   terminatorOf(terminator));
  }
}

// The reply to one query; nothing for a colour the terminal does not keep.
ReplyText colorReply(const terminal::ColorSet& colors, const xterm::Target& target, bool wide,
                     osc::Terminator terminator) {
  ReplyText text;
  if (const auto* palette = std::get_if<xterm::Palette>(&target)) {
    formatColorReply(text, fmt::format("4;{}", palette->index), colors.palette[palette->index], wide, terminator);
  } else if (const auto* dynamic = std::get_if<xterm::Dynamic>(&target); dynamic == nullptr || !isKept(*dynamic)) {
    logNotKept("reporting", target, Level::info);
  } else if (const std::optional<Rgb> color = reportedColor(colors, *dynamic)) {
    formatColorReply(text, fmt::format("{}", int(*dynamic)), *color, wide, terminator);
  }
  return text;
}

SurfaceMessage colorChange(ColorKind kind, std::uint8_t number, Rgb color) {
  return {.payload = {.color_change = {.color = {color.r, color.g, color.b}, .kind = kind, .number = number}},
          .tag = SurfaceMessage::Tag::color_change};
}

// The message naming a request's target, with `color`.
SurfaceMessage colorChange(const xterm::Target& target, Rgb color) {
  if (const auto* palette = std::get_if<xterm::Palette>(&target)) {
    return colorChange(ColorKind::palette, palette->index, color);
  }
  if (const auto* special = std::get_if<xterm::Special>(&target)) {
    return colorChange(ColorKind::special, special->index, color);
  }
  return colorChange(ColorKind::dynamic, std::uint8_t(std::get<xterm::Dynamic>(target)), color);
}

// ";" and the key, "=", and the colour when it has one. OSC 21 keeps its
// cursor colour apart from the foreground.
Result<void> writeKittyColor(input::Writer& out, terminal::ColorSet& colors, const kitty_color::Kind& key) {
  std::optional<Rgb> color;
  if (const auto* palette = std::get_if<kitty_color::Palette>(&key)) {
    color = colors.palette[palette->index];
  } else {
    color = terminal::shownColor(*terminal::dynamicColor(colors, std::get<kitty_color::Special>(key)));
  }
  ReplyText text;
  fmt::format_to(std::back_inserter(text), ";{}=", key);
  if (color) fmt::format_to(std::back_inserter(text), "rgb:{:02x}/{:02x}/{:02x}", color->r, color->g, color->b);
  return out.write({text.data(), text.size()});
}

bool isKept(terminal::ColorSet& colors, const kitty_color::Kind& key) {
  const auto* special = std::get_if<kitty_color::Special>(&key);
  return special == nullptr || terminal::dynamicColor(colors, *special) != nullptr;
}

}  // namespace

void IoHandler::colorOperation(const osc::ColorOperation& operation) noexcept {
  ReplyList replies;
  for (const xterm::Request& request : operation.requests) {
    if (const auto* set = std::get_if<xterm::Set>(&request)) {
      const Rgb color = terminal::rgbOf(set->color);
      if (!terminal::applyColor(terminal, set->target, color)) logNotKept("setting", set->target, Level::info);
      // The surface hears of every colour asked for, kept or not.
      sendSurface(colorChange(set->target, color));
    } else if (const auto* query = std::get_if<xterm::Query>(&request)) {
      if (osc_color_report_format == config::OscColorReportFormat::none) continue;
      const bool wide = osc_color_report_format == config::OscColorReportFormat::sixteen_bit;
      if (const Result<void> kept = replies.append(colorReply(terminal.colors, query->target, wide,
                                                              operation.terminator));
          !kept) {
        return report("color_operation", kept);
      }
    } else if (const auto* reset = std::get_if<xterm::Reset>(&request)) {
      const xterm::Target& target = reset->target;
      if (!terminal::applyColor(terminal, target, std::nullopt)) {
        logNotKept("resetting", target, std::holds_alternative<xterm::Special>(target) ? Level::info : Level::warning);
      } else if (const auto* palette = std::get_if<xterm::Palette>(&target)) {
        sendSurface(colorChange(target, terminal.colors.palette[palette->index]));
      } else if (const std::optional<Rgb> restored =
                     terminal::dynamicColor(terminal.colors, std::get<xterm::Dynamic>(target))->default_value) {
        sendSurface(colorChange(target, *restored));
      }
    } else {
      // Every entry the program changed, from entry 0 up.
      for (std::size_t index = 0; index < terminal.colors.changed.size(); ++index) {
        if (!terminal.colors.changed.test(index)) continue;
        terminal::resetPaletteColor(terminal, std::uint8_t(index));
        sendSurface(colorChange(ColorKind::palette, std::uint8_t(index), terminal.colors.palette[index]));
      }
      terminal.colors.changed.reset();
    }
  }
  if (!replies.text().empty()) report("color_operation", queueWrite(bytesOf(replies.text())));
}

void IoHandler::kittyColorReport(const osc::KittyColorProtocol& list) noexcept {
  KittyReply reply(*allocator);
  for (const kitty_color::OSC::Request& request : list.list.items()) {
    Result<void> written;
    if (const auto* query = std::get_if<kitty_color::OSC::Query>(&request)) {
      // The reply opens before the key is looked at: one of unsupported keys
      // alone is still answered.
      if (reply.text().empty()) written = reply.write("\x1b]21");
      if (!isKept(terminal.colors, query->key)) {
        log(Level::warning, scope, "ignoring unsupported kitty color protocol key: {}", query->key);
      } else if (written) {
        written = writeKittyColor(reply, terminal.colors, query->key);
      }
    } else {
      const auto* set = std::get_if<kitty_color::OSC::Set>(&request);
      const kitty_color::Kind& key = set != nullptr ? set->key : std::get<kitty_color::OSC::Reset>(request).key;
      const std::optional<Rgb> color = set != nullptr ? std::optional(terminal::rgbOf(set->color)) : std::nullopt;
      if (!terminal::applyColor(terminal, key, color)) {
        log(Level::warning, scope, "ignoring unsupported kitty color protocol key: {}", key);
      }
    }
    if (!written) return report("kitty_color_report", written);
  }
  if (reply.text().empty()) return;
  if (const Result<void> ended = reply.write(terminatorOf(list.terminator)); !ended) {
    return report("kitty_color_report", ended);
  }
  report("kitty_color_report", queueWrite(bytesOf(reply.text())));
}

}  // namespace nimbrel::termio
