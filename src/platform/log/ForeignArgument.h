#pragma once

// An argument of an error message whose type belongs to a module above the
// log (a control sequence of the terminal, a binding action of the input
// module). That module names its type's form once:
//
//   template <> struct nimbrel::LogFormOf<terminal::Parser::CsiRecord> {
//     static constexpr ForeignForm form = ForeignForm::csi_sequence;
//   };
//
// and a message routine taking `CsiSequence` then accepts that type and no
// other, and writes it through its fmt formatter, only when a line is written.

#include <fmt/core.h>

namespace nimbrel {

enum class ForeignForm { csi_sequence, binding_action };

template <class T>
struct LogFormOf;

template <ForeignForm form>
class ForeignArgument {
 public:
  template <class T>
    requires(LogFormOf<T>::form == form)
  ForeignArgument(const T& value) noexcept : value_(&value), format_(&formatValue<T>) {}  // NOLINT: implicit by design

  fmt::format_context::iterator format(fmt::format_context& context) const { return format_(value_, context); }

 private:
  template <class T>
  static fmt::format_context::iterator formatValue(const void* value, fmt::format_context& context) {
    return fmt::formatter<T>().format(*static_cast<const T*>(value), context);
  }

  const void* value_;
  fmt::format_context::iterator (*format_)(const void*, fmt::format_context&);
};

using CsiSequence = ForeignArgument<ForeignForm::csi_sequence>;
using BindingActionText = ForeignArgument<ForeignForm::binding_action>;

}  // namespace nimbrel

template <nimbrel::ForeignForm form>
struct fmt::formatter<nimbrel::ForeignArgument<form>> {
  constexpr fmt::format_parse_context::iterator parse(fmt::format_parse_context& context) const {
    return context.begin();
  }
  fmt::format_context::iterator format(const nimbrel::ForeignArgument<form>& argument,
                                       fmt::format_context& context) const {
    return argument.format(context);
  }
};
