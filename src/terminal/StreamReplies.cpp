// The answers of the terminal-only stream to queries, written to the
// write_pty callback byte for byte; without it every reply is dropped.

#include <array>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "terminal/Screen.h"
#include "terminal/Reports.h"
#include "terminal/StreamHandler.h"
#include "terminal/Title.h"

namespace nimbrel::terminal {
namespace {

// Room for one whole report each: the encoders below write into stack arrays of these sizes, and
// when one yields no text the query goes unanswered.
constexpr std::size_t mode_report_size = 13;
constexpr std::size_t xtversion_size = 288;
constexpr std::size_t cursor_report_size = 64;
constexpr std::size_t kitty_keyboard_report_size = 8;

void logEncodingFailure(Error error) { log(Level::warning, "stream_terminal", "error encoding size report err={}", error); }

}  // namespace

// An answer of 255 bytes is sent whole, while one of 256 is dropped rather than cut short. An
// empty answer sends nothing.
void StreamHandler::enquiryReply() noexcept {
  if (enquiry == nullptr) return;
  const std::string_view answer = enquiry(*this);
  if (!answer.empty() && answer.size() <= 255) reply(answer);
}

// The callback supplies all three sets of attributes at once, and the request picks the one to
// format. With conformance level 62 and features 1 and 22, the primary reply is ESC [ ? 62 ; 1 ;
// 22 c.
void StreamHandler::deviceAttributes(DeviceAttributesRequest request) noexcept {
  if (device_attributes == nullptr) return;
  const DeviceAttributes attributes = device_attributes(*this);
  // The 128 bytes are only the inline part: the buffer grows on the heap, so a long feature list
  // isn't cut off.
  fmt::basic_memory_buffer<char, 128> out;
  switch (request) {
    case DeviceAttributesRequest::primary:
      fmt::format_to(std::back_inserter(out), "\x1b[?{}", attributes.primary.conformance_level);
      for (const std::uint16_t feature : attributes.primary.features) fmt::format_to(std::back_inserter(out), ";{}", feature);
      out.push_back('c');
      break;
    case DeviceAttributesRequest::secondary: {
      const DeviceAttributes::Secondary& secondary = attributes.secondary;
      fmt::format_to(std::back_inserter(out), "\x1b[>{};{};{}c", secondary.device_type, secondary.firmware_version,
                     secondary.rom_cartridge);
      break;
    }
    case DeviceAttributesRequest::tertiary:
      // The unit id is padded with zeros to eight uppercase hex digits: 0xAB goes out as 000000AB.
      fmt::format_to(std::back_inserter(out), "\x1bP!|{:08X}\x1b\\", attributes.tertiary.unit_id);
      break;
  }
  reply({out.data(), out.size()});
}

// A request that matches no case gets no reply.
void StreamHandler::deviceStatus(std::uint16_t request) noexcept {
  switch (request) {
    case 5:
      return reply(operating_status_report);
    case 6: {
      std::array<char, cursor_report_size> buffer;
      if (const auto text = encodeCursorPosition(buffer, terminal)) reply(*text);
      return;
    }
    case dec_status | 996: {
      // A missing callback and one that can't tell the scheme both end as nullopt, and the query
      // then stays unanswered instead of reporting a guess.
      const std::optional<bool> dark = color_scheme != nullptr ? color_scheme(*this) : std::nullopt;
      if (dark) reply(*dark ? "\x1b[?997;1n" : "\x1b[?997;2n");
      return;
    }
  }
}

void StreamHandler::xtversionReply() noexcept {
  std::string_view name = xtversion != nullptr ? xtversion(*this) : std::string_view();
  // Covers both a missing callback and one that returns an empty name.
  if (name.empty()) name = "libnimbrel";
  std::array<char, xtversion_size> buffer;
  if (const auto text = encodeXtversion(buffer, name, {})) reply(*text);
}

void StreamHandler::requestMode(Mode mode) noexcept {
  const ModeEntry& entry = entryOf(mode);
  std::array<char, mode_report_size> buffer;
  const auto text = encodeModeReport(buffer, entry.number, entry.kind == ModeKind::ansi, modeReportState(terminal, mode));
  if (text) reply(*text);
}

// There is no table entry to take the kind from here, so the caller says whether the number was
// asked for as an ANSI mode.
void StreamHandler::requestModeUnknown(std::uint16_t number, bool ansi) noexcept {
  std::array<char, mode_report_size> buffer;
  if (const auto text = encodeModeReport(buffer, number, ansi, ModeReportState::not_recognized)) reply(*text);
}

void StreamHandler::kittyKeyboardQuery() noexcept {
  std::array<char, kitty_keyboard_report_size> buffer;
  const auto text = encodeKittyKeyboardFlags(buffer, terminal.screen().kitty_keyboard.current());
  if (text) reply(*text);
}

// The report is built in memory of its exact size, counted first: a title
// may be longer than any fixed buffer.
void StreamHandler::titleReport() noexcept {
  // Without the callback the reply would be dropped anyway, so this spares two encoding passes and
  // an allocation.
  if (write_pty == nullptr) return;
  input::CountingWriter counter;
  (void)TitleReport::encode(counter, terminal.title());
  // The same allocator has to take the buffer back at the end.
  Allocator& allocator = terminal.screen().allocator;
  const Result<std::span<char>> buffer = allocator.allocArray<char>(counter.count);
  if (!buffer) return logEncodingFailure(buffer.error());
  input::SpanWriter writer(*buffer);
  // The title must be the one counted above, or the size would no longer fit. Success and failure
  // both go on to the single freeArray, which has to come after the reply has used the bytes.
  if (const Result<void> encoded = TitleReport::encode(writer, terminal.title()); encoded) {
    reply(writer.written());
  } else {
    logEncodingFailure(encoded.error());
  }
  allocator.freeArray(*buffer);
}

void StreamHandler::sizeReport(SizeReport kind) noexcept {
  // Handled before the size callback is looked at, since a title report needs no size and must
  // work without one.
  if (kind == SizeReport::title) return titleReport();
  if (size == nullptr) return;
  const std::optional<SizeReportSize> current = size(*this);
  if (!current) return;
  fmt::memory_buffer out;
  switch (kind) {
    case SizeReport::text_area_pixels:
      // Height goes before width, and the factors are widened to 64 bits so that the product can't
      // wrap at 32. With 24 rows of 16 pixels and 80 columns of 8, the reply is ESC [ 4 ; 384 ;
      // 640 t.
      fmt::format_to(std::back_inserter(out), "\x1b[4;{};{}t", std::uint64_t{current->rows} * current->cell_height,
                     std::uint64_t{current->columns} * current->cell_width);
      break;
    case SizeReport::cell_size:
      fmt::format_to(std::back_inserter(out), "\x1b[6;{};{}t", current->cell_height, current->cell_width);
      break;
    case SizeReport::text_area_cells:
      fmt::format_to(std::back_inserter(out), "\x1b[8;{};{}t", current->rows, current->columns);
      break;
    // Already answered at the top; returning keeps an empty buffer from reaching the shared reply
    // below.
    case SizeReport::title:
      return;
  }
  reply({out.data(), out.size()});
}

}  // namespace nimbrel::terminal
