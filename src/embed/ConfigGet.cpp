/*
 * Finds a key by name and writes its value in the C form laid down for it. getConfigValue switches
 * on the key to an instance of get, stamped out from the C-form table; get settles unreadable keys
 * and unset optionals, put converts the value, and store copies the bytes out. Form and unset rule
 * travel as template arguments, so a table row that disagrees with the member's type stops the
 * build. Texts, paths and lists go out as pointers into the configuration, which has to outlive
 * their use.
 */
#include "embed/ConfigGet.h"

#include <nimbrel/nimbrel.h>

#include <cstring>
#include <limits>
#include <type_traits>

#include "config/Config.h"
#include "config/KeyCForms.h"
#include "config/ValueTraits.h"
#include "embed/TerminatedNames.h"

namespace nimbrel::embed {

namespace {

using config::CForm;
using config::WhenUnset;

// The C-form table lists every key, in key order.
#define NIMBREL_C_FORM_IDENTIFIER(identifier, ...) std::string_view(#identifier),
// Expands the table to its identifiers alone, for the comparison below.
constexpr std::array c_form_identifiers = {NIMBREL_CONFIG_C_FORMS(NIMBREL_C_FORM_IDENTIFIER)};
#undef NIMBREL_C_FORM_IDENTIFIER
// A key that is missing, repeated or out of place makes the two arrays differ. The switch in
// getConfigValue and the tests that pair rows with key names by index build on this.
static_assert(c_form_identifiers == config::detail::key_identifiers, "one C form per key, in key order");

// False for every type but the FlagSet specializations matched below; put uses it to check the
// flags form, whatever the set's definition.
template <class T>
struct IsFlagSet : std::false_type {};
template <class Definition>
struct IsFlagSet<config::FlagSet<Definition>> : std::true_type {};

// The out storage need not be aligned for its type.
template <class C>
void store(void* out, const C& value) noexcept {
  // The type of value alone decides how many bytes are written, so callers convert to the exact C
  // type first.
  std::memcpy(out, &value, sizeof value);
}

nimbrel_config_color_s cColor(const config::Color& color) noexcept { return {color.r, color.g, color.b}; }

// An unset size comes out as the zeroed struct. A set one needs its tag and the matching union
// member written together: 50% gives the percentage tag and 50 in value.percentage.
nimbrel_quick_terminal_size_s cSize(const std::optional<config::QuickTerminalSize::Size>& size) noexcept {
  nimbrel_quick_terminal_size_s out{};
  if (!size) return out;
  if (const auto* percentage = std::get_if<config::QuickTerminalSize::Percentage>(&*size)) {
    out.tag = NIMBREL_QUICK_TERMINAL_SIZE_PERCENTAGE;
    out.value.percentage = percentage->amount;
  } else {
    out.tag = NIMBREL_QUICK_TERMINAL_SIZE_PIXELS;
    // With the percentage ruled out this has to be pixels; std::get on another alternative would
    // throw, and in a noexcept function that ends the process.
    out.value.pixels = std::get<config::QuickTerminalSize::Pixels>(*size).amount;
  }
  return out;
}

// Folds kind and radius into one signed number: zero for off, a radius as itself, negative numbers
// for the glass styles. A plain true and a radius of 20 both read as 20, so a caller can't tell
// them apart.
std::int16_t cBlur(const config::BackgroundBlur& blur) noexcept {
  using Kind = config::BackgroundBlur::Kind;
  switch (blur.kind) {
    case Kind::false_:
      return 0;
    case Kind::true_:
      return 20;
    case Kind::macos_glass_regular:
      return -1;
    case Kind::macos_glass_clear:
      return -2;
    case Kind::radius:
      return blur.radius;
  }
  // Reaching this is undefined behaviour, so a new kind needs its own case above.
  std::unreachable();
}

// Whole milliseconds; 2^32 or more saturate.
std::uint64_t cMilliseconds(const config::Duration& duration) noexcept {
  // Integer division drops the rest: 1'999'000 ns gives 1.
  const std::uint64_t milliseconds = duration.nanoseconds / 1'000'000;
  // The cap is that of 32 bits, 4294967295, while the result stays 64 bits wide; the caller's
  // storage needs eight bytes.
  constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
  return milliseconds > most ? most : milliseconds;
}

// The color_list branch of put reinterprets the stored array, so elements have to be equally large
// to line up. Size does not show member order: r, g and b must stay in the same order in both
// structs.
static_assert(sizeof(config::Color) == sizeof(nimbrel_config_color_s) && std::is_standard_layout_v<config::Color>,
              "colour lists are handed out as they are stored");
static_assert(sizeof(input::Command::Embedded) == sizeof(nimbrel_command_s),
              "command palette entries are handed out as they are stored");

// One value in the key's C form. A key whose value type does not fit its
// form fails the build here.
template <CForm form, class T>
void put(const T& value, void* out) noexcept {
  // The branches not taken are discarded at compile time, so each static_assert is checked just
  // for the keys whose row names that form.
  if constexpr (form == CForm::boolean) {
    static_assert(std::is_same_v<T, bool>);
    store(out, value);
  } else if constexpr (form == CForm::uint32) {
    static_assert(std::is_unsigned_v<T> && sizeof(T) <= sizeof(std::uint32_t));
    // Narrower unsigned values are widened, so the caller reads four bytes whatever the member's
    // own width.
    store(out, std::uint32_t(value));
  } else if constexpr (form == CForm::flags) {
    static_assert(IsFlagSet<T>::value);
    store(out, std::uint32_t(value.bits));
  } else if constexpr (form == CForm::float32) {
    static_assert(std::is_same_v<T, float>);
    store(out, value);
  } else if constexpr (form == CForm::float64) {
    static_assert(std::is_same_v<T, double>);
    store(out, value);
  } else if constexpr (form == CForm::name) {
    static_assert(input::NamedEnum<T>);
    // What is stored is the pointer to the name, not its characters.
    store(out, terminatedName(value));
  } else if constexpr (form == CForm::text) {
    static_assert(std::is_same_v<T, config::Text>);
    store(out, value.data());  // zero-terminated in the record's arena
  } else if constexpr (form == CForm::color) {
    static_assert(std::is_same_v<T, config::Color>);
    store(out, cColor(value));
  } else if constexpr (form == CForm::palette) {
    static_assert(std::is_same_v<T, config::Palette>);
    // Built in a local and copied in one go, since out may not be aligned for the struct.
    nimbrel_config_palette_s palette;
    for (std::size_t i = 0; i < value.colors.size(); ++i) palette.colors[i] = cColor(value.colors[i]);
    store(out, palette);
  } else if constexpr (form == CForm::milliseconds) {
    static_assert(std::is_same_v<T, config::Duration>);
    store(out, cMilliseconds(value));
  } else if constexpr (form == CForm::path) {
    static_assert(std::is_same_v<T, config::Path>);
    store(out, nimbrel_config_path_s{.path = value.path.data(), .optional = value.kind == config::Path::Kind::optional});
  } else if constexpr (form == CForm::blur) {
    static_assert(std::is_same_v<T, config::BackgroundBlur>);
    store(out, cBlur(value));
  } else if constexpr (form == CForm::int16) {
    static_assert(std::is_same_v<T, std::int16_t>);
    store(out, value);
  } else if constexpr (form == CForm::quick_terminal_size) {
    static_assert(std::is_same_v<T, config::QuickTerminalSize>);
    store(out, nimbrel_config_quick_terminal_size_s{.primary = cSize(value.primary), .secondary = cSize(value.secondary)});
  } else if constexpr (form == CForm::command_list) {
    static_assert(std::is_same_v<T, config::RepeatableCommand>);
    // The C list is a borrowed pointer and a count, with no copy of the entries; the cast relies
    // on the size assertion above put.
    const std::span<const input::Command::Embedded> commands = value.embedded();
    store(out, nimbrel_config_command_list_s{.commands = reinterpret_cast<const nimbrel_command_s*>(commands.data()),
                                             .len = commands.size()});
  } else if constexpr (form == CForm::color_list) {
    static_assert(std::is_same_v<T, config::ColorList>);
    const std::span<const config::Color> colors = value.colors.items();
    store(out, nimbrel_config_color_list_s{.colors = reinterpret_cast<const nimbrel_config_color_s*>(colors.data()),
                                           .len = colors.size()});
  } else {
    // Keys of form none are turned away in get before put is instantiated. This assertion
    // therefore fires for a form that was added without a branch here.
    static_assert(form == CForm::none);
  }
}

// The key's value, or what its lack reads as: only optional values may be
// missing, and the table says so for each of them.
template <CForm form, WhenUnset when_unset, class T>
bool get(const T& field, void* out) noexcept {
  if constexpr (form == CForm::none) {
    return false;
  } else if constexpr (config::IsOptional<T>::value) {
    // An optional key needs a rule for being unset; the value rule would leave nothing to write.
    static_assert(when_unset != WhenUnset::value, "an optional key reads as false or null when unset");
    if (field) {
      put<form>(*field, out);
      return true;
    }
    if constexpr (when_unset == WhenUnset::null) {
      // Success with a null pointer, so the caller has to check the pointer as well as the result.
      // The write is one pointer wide, which suits forms that are a single pointer.
      store(out, static_cast<const char*>(nullptr));
      return true;
    }
    // Unset under the false rule: out keeps what it held.
    return false;
  } else {
    static_assert(when_unset == WhenUnset::value, "a key that always holds a value is never unset");
    put<form>(field, out);
    return true;
  }
}

}  // namespace

bool getConfigValue(const config::Config& config, std::string_view key_name, void* out) noexcept {
  const std::optional<config::Key> key = config::keyFromName(key_name);
  if (!key) return false;
  // Each table row becomes one case that reads the member of the same name. A row (x, boolean,
  // value) turns into a case for Key::x returning get<CForm::boolean, WhenUnset::value>(config.x,
  // out).
  switch (*key) {
#define NIMBREL_CONFIG_GET(identifier, form, when_unset) \
  case config::Key::identifier:                          \
    return get<CForm::form, WhenUnset::when_unset>(config.identifier, out);
    NIMBREL_CONFIG_C_FORMS(NIMBREL_CONFIG_GET)
#undef NIMBREL_CONFIG_GET
  }
  // The identifier assertion at the top guarantees a case for each key, so no valid key gets here.
  std::unreachable();
}

}  // namespace nimbrel::embed
