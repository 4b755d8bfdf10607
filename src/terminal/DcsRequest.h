#pragma once

// The requests a DCS may carry that the terminal answers from itself: its
// terminfo capabilities (DCS + q, hex names separated by ";") and the value
// of one of its settings (DCS $ q, the setting's final bytes).
//
//   DcsRequest request(alloc, max_bytes);
//   request.hook(DcsRequest::kindOf(header));      // dcs_hook, when not inactive
//   request.put(byte);                             // each dcs_put
//   if (auto command = request.unhook()) answer(*command);   // dcs_unhook
//   request.reset();                               // the command is done
//
// A request that grows past its limit fails with OutOfMemory; the owner then
// resets it, and the rest of the DCS is ignored.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "terminal/Parser.h"

namespace nimbrel::terminal {

// The setting a DCS $ q asks for; none for one the terminal does not report.
enum class DecrqssSetting : std::uint8_t { none, sgr, decscusr, decstbm, decslrm };

// Capability names, upper-cased, in the order asked.
struct XtgettcapCommand {
  std::string_view names;
};

using DcsCommand = std::variant<XtgettcapCommand, DecrqssSetting>;

class DcsRequest {
 public:
  enum class Kind : std::uint8_t { inactive, xtgettcap, decrqss };

  // A capability request may hold up to `max_bytes` bytes.
  DcsRequest(Allocator& alloc, std::uint64_t max_bytes) noexcept : alloc_(&alloc), max_bytes_(max_bytes) {}
  ~DcsRequest() { reset(); }
  DcsRequest(DcsRequest&& other) noexcept;
  DcsRequest& operator=(DcsRequest&&) = delete;
  DcsRequest(const DcsRequest&) = delete;
  DcsRequest& operator=(const DcsRequest&) = delete;

  // The request a DCS header begins, or inactive.
  static Kind kindOf(const Parser::DcsRecord& header) noexcept;

  // Begins a request of `kind`; OutOfMemory when a capability request's
  // buffer cannot be had, leaving it inactive.
  [[nodiscard]] Result<void> hook(Kind kind) noexcept;
  // OutOfMemory when the request is full or cannot grow.
  [[nodiscard]] Result<void> put(std::uint8_t byte) noexcept;
  // The finished request; it stays readable until reset.
  std::optional<DcsCommand> unhook() noexcept;
  // Inactive, its buffer released.
  void reset() noexcept;

  Kind kind() const noexcept { return kind_; }

 private:
  Allocator* alloc_;
  std::uint64_t max_bytes_;
  Kind kind_ = Kind::inactive;
  GrowableArray<char> names_;
  std::array<std::uint8_t, 2> setting_{};
  std::uint8_t setting_length_ = 0;
};

}  // namespace nimbrel::terminal
