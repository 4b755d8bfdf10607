#pragma once

// The fields of one line of a command reply, one at a time: list-windows
// lines separate them with spaces, list-panes lines with ";". Two separators
// in a row make an empty field.

#include <cstdint>
#include <string_view>

#include "base/Error.h"
#include "base/NumberText.h"

namespace nimbrel::terminal::tmux::viewer {

class ReplyFields {
 public:
  ReplyFields(std::string_view line, char separator) noexcept : rest_(line), separator_(separator) {}

  // The next field; MissingEntry after the last.
  [[nodiscard]] Result<std::string_view> text() noexcept {
    if (done_) return fail(Error::MissingEntry);
    const std::size_t end = rest_.find(separator_);
    const std::string_view field = rest_.substr(0, end);
    if (end == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(end + 1);
    }
    return field;
  }
  // The next field as a number: MissingEntry, or FormatError.
  [[nodiscard]] Result<std::uint64_t> number() noexcept { return toNumber(TRY(text())); }
  // The next field, "1" for true; anything else, the empty field too, is false.
  [[nodiscard]] Result<bool> flag() noexcept { return TRY(text()) == "1"; }
  // A number after its sigil ("$3", "@1", "%5"): FormatError.
  [[nodiscard]] Result<std::uint64_t> id(char sigil) noexcept {
    const std::string_view field = TRY(text());
    if (field.size() < 2 || field[0] != sigil) return fail(Error::FormatError);
    return toNumber(field.substr(1));
  }
  // ExtraEntry when a field is left.
  [[nodiscard]] Result<void> end() const noexcept {
    if (!done_) return fail(Error::ExtraEntry);
    return {};
  }

  // An unsigned decimal number as the core's integer syntax writes it.
  [[nodiscard]] static Result<std::uint64_t> toNumber(std::string_view text) noexcept {
    const Result<std::uint64_t> value = input::parseInteger<std::uint64_t>(text);
    if (!value) return fail(Error::FormatError);
    return *value;
  }

 private:
  std::string_view rest_;
  char separator_;
  bool done_ = false;
};

// Each line of a reply, trimmed of spaces, tabs and carriage returns; empty
// lines are skipped. `use` returns Result<void>; its first error stops.
template <class Use>
[[nodiscard]] Result<void> forEachLine(std::string_view reply, Use&& use) noexcept {
  while (!reply.empty()) {
    const std::size_t end = reply.find('\n');
    std::string_view line = reply.substr(0, end);
    reply.remove_prefix(end == std::string_view::npos ? reply.size() : end + 1);
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) continue;
    line = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
    TRY(use(line));
  }
  return {};
}

}  // namespace nimbrel::terminal::tmux::viewer
