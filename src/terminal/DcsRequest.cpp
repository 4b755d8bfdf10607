/*
 * Collects the payload of a DCS byte by byte and turns it into a command when the string ends. The
 * kind given to hook picks the store: capability names go to an allocated buffer, a setting to the
 * small array inside the object. unhook ends the request but keeps its bytes, because the names
 * command is only a view into the buffer. That command must therefore be used before a reset, the
 * next hook or destruction releases the memory.
 */
#include "terminal/DcsRequest.h"

#include <algorithm>
#include <utility>

namespace nimbrel::terminal {
namespace {

constexpr std::size_t initial_names_capacity = 128;

// The bytes must match as a whole: "q" without its leading space gives none, and so does a request
// with no bytes.
DecrqssSetting settingOf(std::string_view bytes) noexcept {
  if (bytes == "m") return DecrqssSetting::sgr;
  if (bytes == " q") return DecrqssSetting::decscusr;
  if (bytes == "r") return DecrqssSetting::decstbm;
  if (bytes == "s") return DecrqssSetting::decslrm;
  return DecrqssSetting::none;
}

char upper(char c) noexcept { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

// The source becomes inactive, so it ignores further bytes, but keeps its allocator, which its
// destructor still needs for reset.
DcsRequest::DcsRequest(DcsRequest&& other) noexcept
    : alloc_(other.alloc_),
      max_bytes_(other.max_bytes_),
      kind_(std::exchange(other.kind_, Kind::inactive)),
      names_(std::move(other.names_)),
      setting_(other.setting_),
      setting_length_(other.setting_length_) {}

DcsRequest::Kind DcsRequest::kindOf(const Parser::DcsRecord& header) noexcept {
  if (header.final != 'q' || header.intermediates.size() != 1) return Kind::inactive;
  if (header.intermediates[0] == '$') return Kind::decrqss;
  if (header.intermediates[0] == '+') return Kind::xtgettcap;
  return Kind::inactive;
}

Result<void> DcsRequest::hook(Kind kind) noexcept {
  reset();
  if (kind == Kind::xtgettcap) {
    // A failure returns before kind_ is set. The first reservation respects a small limit: with
    // max_bytes_ 50 it asks for 50, not 128.
    TRY(names_.reserve(*alloc_, std::min<std::uint64_t>(initial_names_capacity, max_bytes_), max_bytes_));
  }
  kind_ = kind;
  return {};
}

Result<void> DcsRequest::put(std::uint8_t byte) noexcept {
  switch (kind_) {
    case Kind::inactive:
      return {};
    case Kind::xtgettcap:
      if (names_.size() >= max_bytes_) return std::unexpected(Error::OutOfMemory);
      // Grown no further than the limit.
      TRY(names_.reserve(*alloc_, names_.size() + 1, max_bytes_));
      return names_.append(*alloc_, char(byte));
    case Kind::decrqss:
      // The longest known setting, " q", fills the array, so a third byte could not lead to a
      // match.
      if (setting_length_ == setting_.size()) return std::unexpected(Error::OutOfMemory);
      setting_[setting_length_++] = byte;
      return {};
  }
  return {};
}

std::optional<DcsCommand> DcsRequest::unhook() noexcept {
  const Kind kind = std::exchange(kind_, Kind::inactive);
  switch (kind) {
    case Kind::inactive:
      return std::nullopt;
    case Kind::xtgettcap:
      // Done in place, so that hex digits have one spelling: "544e" becomes "544E".
      for (char& c : names_) c = upper(c);
      return XtgettcapCommand{{names_.items().data(), names_.size()}};
    case Kind::decrqss:
      return settingOf({reinterpret_cast<const char*>(setting_.data()), setting_length_});
  }
  return std::nullopt;
}

void DcsRequest::reset() noexcept {
  names_.release(*alloc_);
  setting_length_ = 0;
  kind_ = Kind::inactive;
}

}  // namespace nimbrel::terminal
