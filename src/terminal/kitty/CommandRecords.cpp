// Reading the command's records from its control data: each key's default
// and check.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "terminal/kitty/Command.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

// One row of a key table: the key's letter and, as a pointer to member, the field it fills. This
// lets readKeys serve each record type with one loop.
template <class Record>
struct U32Key {
  char key;
  std::uint32_t Record::*field;
};

// The same row for signed fields. It is a type of its own because the value must be read with i32,
// which gives a negative number back from the 32 bits the parser stored.
template <class Record>
struct I32Key {
  char key;
  std::int32_t Record::*field;
};

// Copies each key's value, 0 when absent, into its field.
template <class Record, std::size_t U, std::size_t I = 0>
void readKeys(const KeyValueMap& map, Record& record, const std::array<U32Key<Record>, U>& unsigned_keys,
              const std::array<I32Key<Record>, I>& signed_keys = {}) {
  for (const auto& [key, field] : unsigned_keys) record.*field = map.u32(std::uint8_t(key));
  for (const auto& [key, field] : signed_keys) record.*field = map.i32(std::uint8_t(key));
}

// The value of `key`, which must not pass `max`; `fallback` when absent.
Result<std::uint32_t> bounded(const KeyValueMap& map, char key, std::uint32_t max, std::uint32_t fallback = 0) {
  // The fallback passes through the same check, so it must not exceed max either.
  const std::uint32_t value = map.get(std::uint8_t(key)).value_or(fallback);
  if (value > max) return fail(Error::InvalidFormat);
  return value;
}

// The enumerator whose code (a letter or a number) the key holds, `fallback`
// when the key is absent; any other value is InvalidFormat.
template <class Enum, std::size_t N>
Result<Enum> coded(const KeyValueMap& map, char key, const std::pair<std::uint32_t, Enum> (&codes)[N],
                   Enum fallback) {
  // An absent key has to be told apart from a present one here: without f the fallback is used,
  // while f=16 matches none of 24, 32 and 100 and ends in InvalidFormat.
  const std::optional<std::uint32_t> value = map.get(std::uint8_t(key));
  if (!value) return fallback;
  for (const auto& [code, enumerator] : codes) {
    if (code == *value) return enumerator;
  }
  return fail(Error::InvalidFormat);
}

using Format = Transmission::Format;
using Medium = Transmission::Medium;
using Compression = Transmission::Compression;

// The gray formats have no code, so control data cannot select them; parsing yields only these
// three.
constexpr std::pair<std::uint32_t, Format> format_codes[] = {{24, Format::rgb}, {32, Format::rgba}, {100, Format::png}};
// Letters work as codes because the parser stores a single non-digit byte as its own value, so t=f
// arrives as 102, which equals 'f'.
constexpr std::pair<std::uint32_t, Medium> medium_codes[] = {
    {'d', Medium::direct}, {'f', Medium::file}, {'t', Medium::temporary_file}, {'s', Medium::shared_memory}};
// Compression::none has no code either and results only from leaving the key out.
constexpr std::pair<std::uint32_t, Compression> compression_codes[] = {{'z', Compression::zlib_deflate}};

// Lists the actions in the order of Control's alternatives. parseControl maps each to its record
// by name, not by index.
enum class Action : std::uint8_t {
  query,
  transmit,
  transmit_and_display,
  display,
  delete_,
  transmit_animation_frame,
  control_animation,
  compose_animation,
};
// Case matters here: t (116) only transmits, while T (84) also displays.
constexpr std::pair<std::uint32_t, Action> action_codes[] = {
    {'q', Action::query},   {'t', Action::transmit},    {'T', Action::transmit_and_display},
    {'p', Action::display}, {'d', Action::delete_},     {'f', Action::transmit_animation_frame},
    {'a', Action::control_animation}, {'c', Action::compose_animation}};

using Kind = Delete::Kind;

// Each kind by its lower-case letter, with the keys of its arguments.
constexpr struct {
  char letter;
  Kind kind;
  // The letters of the control keys this kind reads, passed one by one to readDeleteArgument. A
  // letter added here needs a case there, or it is silently skipped.
  std::string_view keys;
} delete_kinds[] = {
    {'a', Kind::all, ""},
    {'i', Kind::id, "ip"},
    {'n', Kind::newest, "Ip"},
    {'c', Kind::intersect_cursor, ""},
    {'f', Kind::animation_frames, ""},
    {'p', Kind::intersect_cell, "xy"},
    {'q', Kind::intersect_cell_z, "xyz"},
    {'r', Kind::range, "xy"},
    {'x', Kind::column, "x"},
    {'y', Kind::row, "y"},
    {'z', Kind::z_index, "z"},
};

void readDeleteArgument(const KeyValueMap& map, char key, Delete& record) {
  switch (key) {
    case 'i':
      record.image_id = map.u32('i');
      break;
    case 'I':
      record.image_number = map.u32('I');
      break;
    case 'p':
      record.placement_id = map.u32('p');
      break;
    case 'x':
      record.x = map.u32('x');
      break;
    case 'y':
      record.y = map.u32('y');
      break;
    case 'z':
      record.z = map.i32('z');
      break;
  }
}

}  // namespace

// Fills the plain numeric fields first, without range checks, then the coded ones, where the first
// unknown code ends the parse with InvalidFormat.
Result<Transmission> Transmission::parse(const KeyValueMap& map) noexcept {
  Transmission t;
  readKeys<Transmission>(map, t,
                         std::to_array<U32Key<Transmission>>({{'s', &Transmission::width},
                                                              {'v', &Transmission::height},
                                                              {'S', &Transmission::size},
                                                              {'O', &Transmission::offset},
                                                              {'i', &Transmission::image_id},
                                                              {'I', &Transmission::image_number},
                                                              {'p', &Transmission::placement_id}}));
  t.format = TRY(coded(map, 'f', format_codes, Format::rgba));
  t.medium = TRY(coded(map, 't', medium_codes, Medium::direct));
  t.compression = TRY(coded(map, 'o', compression_codes, Compression::none));
  // Any non-zero m counts as more chunks. For the other media m is dropped, so a file transmission
  // with m=1 is still complete in itself.
  t.more_chunks = t.medium == Medium::direct && map.u32('m') != 0;
  return t;
}

// Reads the numbers as they come, with 0 for each absent key, and checks only the two flags C and
// U. Whether the rectangle or the ids make sense for an image is not decided here.
Result<Display> Display::parse(const KeyValueMap& map) noexcept {
  Display d;
  readKeys<Display>(map, d,
                    std::to_array<U32Key<Display>>({{'i', &Display::image_id},
                                                    {'I', &Display::image_number},
                                                    {'p', &Display::placement_id},
                                                    {'x', &Display::x},
                                                    {'y', &Display::y},
                                                    {'w', &Display::width},
                                                    {'h', &Display::height},
                                                    {'X', &Display::x_offset},
                                                    {'Y', &Display::y_offset},
                                                    {'c', &Display::columns},
                                                    {'r', &Display::rows},
                                                    {'P', &Display::parent_id},
                                                    {'Q', &Display::parent_placement_id}}),
                    std::to_array<I32Key<Display>>({{'H', &Display::horizontal_offset},
                                                    {'V', &Display::vertical_offset},
                                                    {'z', &Display::z}}));
  // The cast relies on the enumerator order: 0 is after and 1 is none. The bound of 1 keeps other
  // values from becoming an enumerator that does not exist.
  d.cursor_movement = CursorMovement(TRY(bounded(map, 'C', 1)));
  d.virtual_placement = TRY(bounded(map, 'U', 1)) != 0;
  return d;
}

// Splits the letter into a kind and a case, finds the kind in delete_kinds and reads just the
// arguments listed there. Without d it acts as for 'a', which keeps the image data.
Result<Delete> Delete::parse(const KeyValueMap& map) noexcept {
  const std::uint32_t letter = map.get('d').value_or('a');
  const bool upper = letter >= 'A' && letter <= 'Z';
  // Folds the case for the lookup: for d=R, 82 - 65 + 97 gives 114, which is 'r', and upper keeps
  // the request to delete the data. Values that are not upper-case letters pass unchanged and fail
  // below if no entry has them.
  const std::uint32_t lower = upper ? letter - 'A' + 'a' : letter;
  for (const auto& entry : delete_kinds) {
    if (std::uint32_t(entry.letter) != lower) continue;
    Delete d;
    d.kind = entry.kind;
    d.delete_data = upper;
    // Keys that were sent but do not belong to the kind are not read, so d=x with y=4 leaves
    // record field y at 0.
    for (const char key : entry.keys) readDeleteArgument(map, key, d);
    // Presence is tested in the map because an absent key and a sent 0 look alike in the record.
    // Equal ends are a valid range of one id; x=5 with y=3 is refused.
    if (d.kind == Kind::range && (!map.get('x') || !map.get('y') || d.x > d.y)) return fail(Error::InvalidFormat);
    return d;
  }
  return fail(Error::InvalidFormat);
}

Result<TransmitAnimationFrame> TransmitAnimationFrame::parse(const KeyValueMap& map) noexcept {
  using F = TransmitAnimationFrame;
  F f;
  readKeys<F>(map, f, std::to_array<U32Key<F>>({{'x', &F::x}, {'y', &F::y}, {'c', &F::c}, {'r', &F::r}, {'Y', &F::Y}}),
              std::to_array<I32Key<F>>({{'z', &F::z}}));
  // Read apart from the table because it has a limit: 0 or 1 is accepted, and 2 makes the whole
  // frame InvalidFormat.
  f.X = TRY(bounded(map, 'X', 1));
  return f;
}

Result<AnimationControl> AnimationControl::parse(const KeyValueMap& map) noexcept {
  using A = AnimationControl;
  A a;
  readKeys<A>(map, a, std::to_array<U32Key<A>>({{'r', &A::r}, {'c', &A::c}, {'v', &A::v}}),
              std::to_array<I32Key<A>>({{'z', &A::z}}));
  // Accepts 0 to 3, with 0 standing for an absent key; s=4 is InvalidFormat.
  a.s = TRY(bounded(map, 's', 3));
  return a;
}

Result<AnimationComposition> AnimationComposition::parse(const KeyValueMap& map) noexcept {
  using A = AnimationComposition;
  A a;
  readKeys<A>(map, a,
              std::to_array<U32Key<A>>({{'c', &A::c},
                                        {'r', &A::r},
                                        {'x', &A::x},
                                        {'y', &A::y},
                                        {'w', &A::w},
                                        {'h', &A::h},
                                        {'X', &A::X},
                                        {'Y', &A::Y}}));
  // The one checked key of this record; the eight above take any unsigned value.
  a.C = TRY(bounded(map, 'C', 1));
  return a;
}

// Picks the action from key a, transmit when absent, and lets that action's record parse itself
// from the same map. TRY hands the first failure straight to the caller, so no half-read Control
// gets out.
Result<Control> parseControl(const KeyValueMap& map) noexcept {
  switch (TRY(coded(map, 'a', action_codes, Action::transmit))) {
    case Action::query:
      return Query{TRY(Transmission::parse(map))};
    case Action::transmit:
      return Transmit{TRY(Transmission::parse(map))};
    case Action::transmit_and_display: {
      const Transmission transmission = TRY(Transmission::parse(map));
      return TransmitAndDisplay{transmission, TRY(Display::parse(map))};
    }
    case Action::display:
      return TRY(Display::parse(map));
    case Action::delete_:
      return TRY(Delete::parse(map));
    case Action::transmit_animation_frame:
      return TRY(TransmitAnimationFrame::parse(map));
    case Action::control_animation:
      return TRY(AnimationControl::parse(map));
    case Action::compose_animation:
      return TRY(AnimationComposition::parse(map));
  }
  // Each action returns above and coded yields only listed ones; this line gives the function a
  // result on the path after the switch.
  return fail(Error::InvalidFormat);
}

// The cast relies on Quiet's enumerators being 0, 1 and 2 in that order; q=3 is InvalidFormat.
Result<Quiet> parseQuiet(const KeyValueMap& map) noexcept { return Quiet(TRY(bounded(map, 'q', 2))); }

// Tries the three alternatives that hold a Transmission in turn. The pointer leads into this
// command's own variant, so it must not be used after control is replaced or the command is gone.
const Transmission* Command::transmission() const noexcept {
  if (const auto* query = std::get_if<Query>(&control)) return &query->transmission;
  if (const auto* transmit = std::get_if<Transmit>(&control)) return &transmit->transmission;
  if (const auto* both = std::get_if<TransmitAndDisplay>(&control)) return &both->transmission;
  return nullptr;
}

const Display* Command::display() const noexcept {
  // A plain display action stores the Display itself as the alternative, without a wrapper, so the
  // pointer is returned as it is.
  if (const auto* display = std::get_if<Display>(&control)) return display;
  if (const auto* both = std::get_if<TransmitAndDisplay>(&control)) return &both->display;
  return nullptr;
}

}  // namespace nimbrel::terminal::kitty::graphics
