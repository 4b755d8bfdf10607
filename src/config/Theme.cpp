#include "config/Theme.h"

#include "config/Blanks.h"
#include "config/FieldList.h"

namespace nimbrel::config {

namespace {

// The field's value in the arena, a quoted one decoded.
Result<std::string_view> copyValue(std::string_view value, Arena& arena) {
  if (isQuoted(value)) return decodeValue(value, arena);
  return copyText(arena, value);
}

}  // namespace

Result<Theme> Theme::parse(std::optional<std::string_view> text, Arena& arena) noexcept {
  if (!text || text->empty()) return fail(Error::ValueRequired);
  if (text->find_first_of(":,=") == std::string_view::npos) {
    const std::string_view name = TRY(copyText(arena, trimBlanks(*text)));
    return Theme{name, name};
  }

  std::optional<std::string_view> light;
  std::optional<std::string_view> dark;
  FieldList fields(*text);
  while (const std::optional<std::string_view> raw = TRY(fields.next())) {
    const std::optional<Field> field = splitField(*raw);
    if (!field) return fail(Error::InvalidValue);
    std::optional<std::string_view>* const target = field->name == "light"  ? &light
                                                    : field->name == "dark" ? &dark
                                                                            : nullptr;
    if (target == nullptr) return fail(Error::InvalidValue);
    *target = TRY(copyValue(field->value, arena));
  }
  if (!light || !dark) return fail(Error::InvalidValue);
  return Theme{*light, *dark};
}

}  // namespace nimbrel::config
