/*
 * Writes an action as its name followed by whatever the visitor adds for the parameter type it
 * holds. Every step can fail, and the first error is returned without attempting the later writes.
 */
#include "input/Action.h"

#include "base/NumberText.h"

namespace nimbrel::input::Binding {

namespace {

// Writes ":" and the parameter, or nothing for an action without one.
struct ParameterWriter {
  Writer& out;

  Result<void> operator()(Nothing) const { return {}; }
  Result<void> operator()(const CursorKey&) const { return {}; }

  Result<void> operator()(Text text) const {
    TRY(out.write(":"));
    return formatEscaped(text, out);
  }
  Result<void> operator()(float value) const {
    TRY(out.write(":"));
    return writeShortestFloat(out, value);
  }
  // Takes all three integer types of the variant; a negative value keeps its sign, as in
  // "jump_to_prompt:-1".
  Result<void> operator()(std::integral auto value) const {
    TRY(out.write(":"));
    return writeDecimal(out, value);
  }
  Result<void> operator()(NamedEnum auto value) const {
    TRY(out.write(":"));
    return out.write(enumName(value));
  }
  Result<void> operator()(WriteFile value) const {
    // The enum overload writes the ":" as well, so only the comma and the second name remain: copy
    // and plain give ":copy,plain".
    TRY((*this)(value.action));
    TRY(out.write(","));
    return out.write(enumName(value.emit));
  }
  Result<void> operator()(SplitResize value) const {
    // The direction brings its own ":", so up and 10 give ":up,10".
    TRY((*this)(value.direction));
    TRY(out.write(","));
    return writeDecimal(out, value.amount);
  }
};

}  // namespace

Result<void> Action::format(Writer& out) const noexcept {
  TRY(out.write(tagName(tag_)));
  return std::visit(ParameterWriter{out}, param_);
}

}  // namespace nimbrel::input::Binding
