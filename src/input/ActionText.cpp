#include "input/ActionText.h"

#include <algorithm>
#include <new>

#include <fmt/format.h>

#include "input/CommandAction.h"

namespace {

// Writes the action's text straight into the line being formatted.
class FormatWriter final : public nimbrel::input::Writer {
 public:
  explicit FormatWriter(fmt::format_context::iterator out) noexcept : out_(out) {}

  nimbrel::Result<void> write(std::string_view bytes) noexcept override {
    try {
      out_ = std::copy(bytes.begin(), bytes.end(), out_);
      return {};
    } catch (...) {
      return nimbrel::fail(nimbrel::Error::OutOfMemory);
    }
  }

  fmt::format_context::iterator out() const noexcept { return out_; }

 private:
  fmt::format_context::iterator out_;
};

}  // namespace

fmt::format_context::iterator fmt::formatter<nimbrel::input::Binding::Action>::format(
    const nimbrel::input::Binding::Action& action, fmt::format_context& context) const {
  FormatWriter writer(context.out());
  // A line that cannot grow is dropped by the log, which catches this.
  if (!nimbrel::input::formatCommandAction(action, writer)) throw std::bad_alloc();
  return writer.out();
}
