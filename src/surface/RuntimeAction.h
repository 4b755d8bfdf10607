#pragma once

// A runtime action: a request of the core to the application (open a window,
// change a title, quit), a tag and a small payload, aimed at the whole app or
// at one surface. It reaches the application's action callback in its C form.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "base/NamedEnum.h"
#include "config/Enumerations.h"
#include "input/ActionParameters.h"
#include "input/Trigger.h"
#include "surface/RuntimeActionList.h"
#include "terminal/MouseShape.h"
#include "terminal/osc/Command.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::surface {

class CoreSurface;

NIMBREL_NAMED_ENUM(RuntimeActionTag, std::uint32_t, NIMBREL_RUNTIME_ACTIONS)
static_assert(input::enum_count<RuntimeActionTag> == 65);

// Whom the core raises an action to.
enum class ActionTargets : std::uint8_t { app, surface, either, nobody };

// The payloads whose core form differs from their C form.

struct NoPayload {};

// goto_tab: one of these, or a tab index (0 or more).
enum class GotoTab : std::int32_t { previous = -1, next = -2, last = -3 };

// Text with a NUL after its last byte; the C form passes the pointer alone.
using TerminatedText = std::string_view;

struct DesktopNotification {
  TerminatedText title;
  TerminatedText body;
};

// The key just pressed while a key sequence goes on; none when it ended.
using KeySequence = std::optional<input::Binding::Trigger>;

struct KeyTable {
  enum class Kind : std::uint8_t { activate, deactivate, deactivate_all };
  std::string_view name;  // the table's, for activate
  Kind kind;
};

struct OpenUrl {
  enum class Kind : std::uint8_t { unknown, text, html };
  std::string_view url;
  Kind kind;
};

struct CommandFinished {
  std::optional<std::uint8_t> exit_code;  // none when unknown
  std::uint64_t duration_ns;
};

template <RuntimeActionTag>
struct RuntimeActionRow;

#define NIMBREL_RUNTIME_ACTION_ROW(name, targets, kind, Type) \
  template <>                                                 \
  struct RuntimeActionRow<RuntimeActionTag::name> {           \
    using Payload = Type;                                     \
    static constexpr ActionTargets raised_to = ActionTargets::targets; \
  };
NIMBREL_RUNTIME_ACTIONS(NIMBREL_RUNTIME_ACTION_ROW)
#undef NIMBREL_RUNTIME_ACTION_ROW

constexpr ActionTargets raisedTo(RuntimeActionTag tag) noexcept {
#define NIMBREL_RUNTIME_ACTION_TARGETS(name, targets, kind, Type) ActionTargets::targets,
  constexpr ActionTargets table[] = {NIMBREL_RUNTIME_ACTIONS(NIMBREL_RUNTIME_ACTION_TARGETS)};
#undef NIMBREL_RUNTIME_ACTION_TARGETS
  return table[std::to_underlying(tag)];
}

class RuntimeAction {
 public:
  using Tag = RuntimeActionTag;
  template <Tag tag>
  using PayloadOf = typename RuntimeActionRow<tag>::Payload;

  // The app, or one core surface.
  struct Target {
    CoreSurface* surface = nullptr;  // null: the app
  };

  template <Tag tag>
  static RuntimeAction make(PayloadOf<tag> payload = {}) noexcept {
    return RuntimeAction(Payload(std::in_place_index<std::to_underlying(tag)>, payload));
  }

  Tag tag() const noexcept { return Tag(payload_.index()); }

  // The payload of an action known to have `tag`.
  template <Tag tag>
  const PayloadOf<tag>& get() const noexcept {
    return *std::get_if<std::to_underlying(tag)>(&payload_);
  }

  // The C record: the tag, and the payload in the union member of the
  // action's name, every other byte zero. Strings are the action's own, not
  // copies. Allocates nothing.
  [[nodiscard]] nimbrel_action_s toC() const noexcept;

 private:
  template <std::size_t... index>
  static auto payloadsOf(std::index_sequence<index...>)
      -> std::variant<PayloadOf<RuntimeActionTag(index)>...>;
  // One alternative per tag, at the tag's index; several are alike.
  using Payload = decltype(payloadsOf(std::make_index_sequence<input::enum_count<Tag>>()));

  explicit RuntimeAction(Payload payload) noexcept : payload_(payload) {}

  Payload payload_;
};

// A binding's trigger in its C form: the key's kind, the physical key's
// number or the code point (21 bits), the modifiers.
[[nodiscard]] nimbrel_input_trigger_s triggerToC(const input::Binding::Trigger& trigger) noexcept;

}  // namespace nimbrel::surface
