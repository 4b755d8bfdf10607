/*
 * Turns a parser action into one line of text placed in an arena. describeAction() wraps the
 * action in a Description, whose formatter branches on the action's tag, and runs that formatter
 * twice: once to learn the length and once to write. Both passes must give the same text, since
 * the first sets how much the second may write.
 */
#include "inspector/VtEventText.h"

#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/Utf8.h"
#include "terminal/TextForms.h"
#include "terminal/osc/CommandText.h"

namespace nimbrel::inspector {
namespace {

using Action = terminal::Parser::Action;

// Indexed by the byte itself: 0x07 gives BEL. The size of 16 is also the bound tested before the
// lookup.
constexpr std::array<std::string_view, 16> c0_names = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                                       "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI"};

// Gives an action a second text form beside its own formatter, which the DCS and APC cases still
// use. It holds a reference, so the action must outlive it.
struct Description {
  const Action& action;
};

}  // namespace
}  // namespace nimbrel::inspector

template <>
struct fmt::formatter<nimbrel::inspector::Description> : nimbrel::terminal::PlainFormatter {
  using Out = fmt::format_context::iterator;

  static Out intermediates(std::string_view bytes, Out out) {
    for (const char byte : bytes) {
      *out++ = byte;
      *out++ = ' ';
    }
    return out;
  }

  Out format(nimbrel::inspector::Description description, fmt::format_context& context) const {
    using Tag = nimbrel::inspector::Action::Tag;
    const nimbrel::inspector::Action& action = description.action;
    Out out = context.out();
    switch (action.tag) {
      case Tag::print: {
        const char32_t c = action.codepoint;
        // A surrogate or a value past the last code point has no UTF-8 form, so U+FFFD stands
        // between the quotes while the number keeps the original: 0xD800 gives U+D800.
        const bool encodable = c <= 0x10FFFF && !nimbrel::unicode::isSurrogate(c);
        const auto bytes = nimbrel::unicode::encodeUtf8(encodable ? c : U'\uFFFD');
        return fmt::format_to(out, "'{}' (U+{:X})", bytes.view(), std::uint32_t(c));
      }
      case Tag::execute: {
        const std::uint8_t byte = action.byte;
        const std::string_view name =
            byte < nimbrel::inspector::c0_names.size() ? nimbrel::inspector::c0_names[byte] : "?";
        return fmt::format_to(out, "{} (0x{:X})", name, byte);
      }
      case Tag::csi_dispatch: {
        const auto& csi = action.csi;
        out = intermediates(csi.intermediates, out);
        out = fmt::format_to(out, "{}", fmt::join(csi.params, ";"));
        // Left out when the final byte stands alone, as in CSI m.
        if (!csi.intermediates.empty() || !csi.params.empty()) *out++ = ' ';
        *out++ = char(csi.final);
        return out;
      }
      case Tag::esc_dispatch:
        out = intermediates(action.esc.intermediates, out);
        *out++ = char(action.esc.final);
        return out;
      case Tag::osc_dispatch:
        return fmt::format_to(out, "{} ", nimbrel::terminal::osc::tagName(*action.osc));
      case Tag::dcs_hook:
      case Tag::dcs_put:
      case Tag::dcs_unhook:
      case Tag::apc_start:
      case Tag::apc_put:
      case Tag::apc_end:
        return fmt::format_to(out, "{}", action);
    }
    return out;
  }
};

namespace nimbrel::inspector {

Result<std::string_view> describeAction(Allocator& arena, const Action& action) noexcept {
  // Measured first, so that nothing but the arena allocates.
  const std::size_t size = fmt::formatted_size("{}", Description{action});
  // One byte more than the text, for the zero: "BEL (0x7)" has 9 characters and takes 10 bytes.
  auto* const text = static_cast<char*>(arena.allocate(size + 1, 1));
  if (text == nullptr) return fail(Error::OutOfMemory);
  fmt::format_to_n(text, size, "{}", Description{action});
  text[size] = '\0';
  return std::string_view(text, size);
}

}  // namespace nimbrel::inspector
