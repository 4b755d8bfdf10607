/*
 * Reads a theme value into a light and a dark name and writes it back in a form the parser
 * accepts. Parsing takes the text as one name unless it holds a field character, and otherwise
 * walks a field list; the names it returns are copies in the caller's arena. Formatting mirrors
 * that choice, so the character sets on the two sides have to change together.
 */
#include "config/Theme.h"

#include "base/Blanks.h"
#include "base/FieldList.h"
#include "input/Action.h"

namespace nimbrel::config {

namespace {

// The same characters the parser trims, so a name with one at an edge needs quotes to keep it.
constexpr std::string_view blanks = " \t";

// Whether the parser keeps the name as it is when it stands alone or as a
// field's value, unquoted.
bool readsBackPlain(std::string_view name, std::string_view special) {
  // The empty test comes first because front() and back() need at least one character.
  return !name.empty() && !blanks.contains(name.front()) && !blanks.contains(name.back()) &&
         name.find_first_of(special) == std::string_view::npos;
}

Result<void> writeFieldValue(input::Writer& out, std::string_view name) {
  // A comma would end the field, and a quote or backslash would be read as quoting: a,b is written
  // as "a,b" in quotes.
  if (readsBackPlain(name, ",\"\\")) return out.write(name);
  TRY(out.write("\""));
  TRY(input::Binding::formatEscaped(name, out));
  return out.write("\"");
}

// The field's value in the arena, a quoted one decoded.
Result<std::string_view> copyValue(std::string_view value, Arena& arena) {
  if (isQuoted(value)) return decodeValue(value, arena);
  return copyText(arena, value);
}

}  // namespace

Result<Theme> Theme::parse(std::optional<std::string_view> text, Arena& arena) noexcept {
  if (!text || text->empty()) return fail(Error::ValueRequired);
  // "=" counts too, so "foo=bar" goes to the field list and fails there instead of naming a theme.
  if (text->find_first_of(":,=") == std::string_view::npos) {
    const std::string_view name = TRY(copyText(arena, trimBlanks(*text)));
    return Theme{name, name};
  }

  // Optionals tell a field not given from one given with an empty value.
  std::optional<std::string_view> light;
  std::optional<std::string_view> dark;
  FieldList fields(*text);
  while (const std::optional<std::string_view> raw = TRY(fields.next())) {
    const std::optional<Field> field = splitField(*raw);
    if (!field) return fail(Error::InvalidValue);
    std::optional<std::string_view>* const target = field->name == "light"  ? &light
                                                    : field->name == "dark" ? &dark
                                                                            : nullptr;
    // Names match exactly, so "Light" is refused like any unknown field.
    if (target == nullptr) return fail(Error::InvalidValue);
    *target = TRY(copyValue(field->value, arena));
  }
  if (!light || !dark) return fail(Error::InvalidValue);
  return Theme{*light, *dark};
}

Result<void> Theme::format(input::Writer& out) const noexcept {
  // Tests the characters that send the parser to the field list. An empty name also takes the long
  // form, since empty text does not parse.
  if (light == dark && readsBackPlain(light, ":,=")) return out.write(light);
  TRY(out.write("light:"));
  TRY(writeFieldValue(out, light));
  TRY(out.write(",dark:"));
  return writeFieldValue(out, dark);
}

}  // namespace nimbrel::config
