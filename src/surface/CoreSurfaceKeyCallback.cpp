// A key from the application: first the bindings (sequences, key tables, the
// root set), then the keyboard lock, the pointer, and the bytes for the
// child. Runs on the main thread; the renderer-state mutex is taken only to
// read or change the terminal, never while the io mailbox is sent to.

#include <algorithm>
#include <mutex>
#include <variant>

#include "config/Config.h"
#include "config/Keybinds.h"
#include "crash/ThreadContext.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/KeyKinds.h"
#include "surface/QueuedWrites.h"
#include "surface/RuntimeSenders.h"
#include "termio/QueueIo.h"

namespace nimbrel::surface {

namespace {

// Names of this file alone: the files of a module are compiled together.
using BindingAction = input::Binding::Action;
using BindingTag = input::Binding::ActionTag;
using BindingSet = input::Binding::Set;
using BindingEntry = input::Binding::Set::Bindings::Entry;

// Tags alone are compared, so an action matches whatever its parameter; an empty list holds
// nothing, which lets a missing catch_all be passed as an empty span.
bool holdsAction(std::span<const BindingAction> actions, std::initializer_list<BindingTag> tags) noexcept {
  return std::ranges::any_of(actions,
                             [&](const BindingAction& action) { return std::ranges::count(tags, action.tag()) != 0; });
}

// Asked of a whole list or of one action. A yes once it has run means that the surface may be
// freed.
bool closesSurface(std::span<const BindingAction> actions) noexcept {
  return holdsAction(actions, {BindingTag::close_surface, BindingTag::close_tab, BindingTag::close_window});
}

// The first catch_all without modifiers in the key tables, from the top,
// then in the root set.
const BindingEntry* catchAll(const CoreSurface& surface, const BindingSet& root) noexcept {
  const input::Binding::Trigger trigger{input::Binding::Trigger::CatchAll{}, {}};
  const std::span<const KeyTableStack::Entry> tables = surface.key_tables.entries();
  for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
    if (const BindingEntry* entry = table->table->get(trigger)) return entry;
  }
  return root.get(trigger);
}

}  // namespace

// Runs the key through runKeyBinding and, when that gives no effect, through sendKey. The
// inspector's record is filled in on the way, with the binding's actions or the encoded bytes, and
// handed over at the end.
Result<InputEffect> CoreSurface::keyCallback(const input::KeyEvent& delivered) noexcept {
  input::KeyEvent event = delivered;
  event.mods = config.key_remap.apply(event.mods);
  const crash::ThreadContextScope crash_context(crash::ThreadType::main, &crash_size);

  // Made before the key is handled, so that a failed allocation returns the error while no binding
  // has run and nothing was written.
  std::optional<termio::KeyEventRecord> record;
  if (inspector != nullptr) record = TRY(termio::KeyEventRecord::create(allocator, event));
  termio::KeyEventRecord* const recorded = record ? &*record : nullptr;

  // The TRYs inside return from the lambda alone, so a key that failed still reaches the inspector
  // step below, with its error in effect.
  Result<InputEffect> effect = [&]() -> Result<InputEffect> {
    if (const std::optional<InputEffect> bound = TRY(runKeyBinding(event, recorded))) return *bound;
    return sendKey(event, recorded);
  }();
  // A closed surface may be gone: nothing of it is touched.
  if (effect && *effect == InputEffect::closed) return effect;
  if (record && inspector != nullptr) {
    if (const Result<void> kept = inspector->recordKeyEvent(std::move(*record)); !kept) {
      log(Level::warning, "surface", "error adding key event to inspector err={}", kept.error());
    }
    if (renderer_wakeup) static_cast<void>(renderer_wakeup->notify());
  }
  return effect;
}

// An empty result means that the key is not taken and sendKey goes on with it; a value ends the
// handling. A binding that ran can still give the empty result, as unconsumed:ctrl+a=reload_config
// does: the reload is requested and \x01 is written too.
Result<std::optional<InputEffect>> CoreSurface::runKeyBinding(const input::KeyEvent& event,
                                                              termio::KeyEventRecord* record) noexcept {
  if (event.action == input::KeyAction::release) {
    // The release of a key whose press a binding consumed is never encoded.
    if (last_trigger && *last_trigger == input::bindingHash(event)) return InputEffect::consumed;
    return std::nullopt;
  }

  const BindingSet& root = app.config->keybind.set();
  const BindingEntry* hit = nullptr;
  if (pending_sequence == nullptr) {
    const TableBinding found = tableBinding(event);
    hit = found.entry;
    // The once table is popped before the found binding's own actions run, so a table that they
    // activate is not the one popped.
    if (found.pops_table) TRY(performBindingAction(BindingAction::make<BindingTag::deactivate_key_table>()));
  } else {
    hit = pending_sequence->getEvent(event);
    if (hit == nullptr) {
      // A modifier pressed on the way to the next key leaves the sequence be.
      if (isModifierKey(event.key)) return std::nullopt;
      // An unbound key ends the sequence. A catch_all counts here only if its list holds ignore,
      // which drops the held bytes. Otherwise its actions are not run, the held bytes are flushed
      // and the key follows them: with ctrl+a>n bound, ctrl+a then x writes \x01 and x.
      const BindingEntry* fallback = catchAll(*this, root);
      const std::span<const BindingAction> fallback_actions =
          fallback != nullptr ? actionsOf(fallback->value) : std::span<const BindingAction>();
      if (holdsAction(fallback_actions, {BindingTag::ignore})) {
        raise<RuntimeActionTag::key_sequence>(*this, std::nullopt);
        pending_sequence = nullptr;
        queued_writes.drop();
        return InputEffect::ignored;
      }
      endKeySequence(SequenceEnd::flush, SequenceStorage::keep);
      return std::nullopt;
    }
  }
  if (hit == nullptr) return std::nullopt;

  if (const auto* leader = std::get_if<BindingSet::Leader>(&hit->value)) {
    pending_sequence = leader->set;
    std::optional<AllocatedText>* bytes = record != nullptr ? &record->pty_bytes : nullptr;
    // The bytes that the leader would have sent are kept aside, because the child is still owed
    // them if the sequence is not completed.
    if (const std::optional<termio::WriteRequest> request = TRY(encodeKey(event, config.macos_option_as_alt, bytes))) {
      if (const Result<void> held = queued_writes.append(*request); !held) {
        termio::dispose(*request);
        return fail(held.error());
      }
    }
    raise<RuntimeActionTag::key_sequence>(*this, hit->key);
    return InputEffect::consumed;
  }

  const std::span<const BindingAction> actions = actionsOf(hit->value);
  const input::Binding::Flags flags = flagsOf(hit->value);
  // global and all take the key even when the binding is marked unconsumed.
  const bool consume = flags.consumed || flags.global || flags.all;
  // Cleared before the actions and set again only where the key is consumed, so the release of a
  // key that went on to the child is not swallowed.
  last_trigger.reset();
  pending_sequence = nullptr;

  bool performed = false;
  if (flags.global || flags.all) {
    TRY(app.performAllAction(actions));
    performed = true;
    if (closesSurface(actions)) return InputEffect::closed;
  } else {
    for (const BindingAction& action : actions) {
      const Result<bool> done = performBindingAction(action);
      if (!done) {
        log(Level::info, "surface", "key binding action failed action={} err={}",
            input::Binding::tagName(action.tag()), done.error());
        continue;
      }
      performed = performed || *done;
      // The application may have freed the surface: the rest of the list
      // must not run on it.
      if (*done && closesSurface({&action, 1})) return InputEffect::closed;
    }
  }

  if (performed && holdsAction(actions, {BindingTag::ignore})) {
    raise<RuntimeActionTag::key_sequence>(*this, std::nullopt);
    queued_writes.drop();
    return InputEffect::ignored;
  }
  // A performable binding that did nothing gives the key up, while a plain one that did nothing
  // still consumes it. Held bytes are flushed first, so they reach the child before the key:
  // ctrl+b>performable:c=copy_to_clipboard with nothing selected writes \x02 and then c.
  if ((!performed && flags.performable) || !consume) {
    endKeySequence(SequenceEnd::flush, SequenceStorage::keep);
    return std::nullopt;
  }
  raise<RuntimeActionTag::key_sequence>(*this, std::nullopt);
  queued_writes.drop();
  last_trigger = input::bindingHash(event);
  if (record != nullptr) {
    if (const Result<void> copied = record->setActions(actions); !copied) {
      log(Level::warning, "surface", "error allocating binding action for inspector err={}", copied.error());
    }
  }
  return InputEffect::consumed;
}

CoreSurface::TableBinding CoreSurface::tableBinding(const input::KeyEvent& event) const noexcept {
  const std::span<const KeyTableStack::Entry> tables = key_tables.entries();
  for (std::size_t i = tables.size(); i-- > 0;) {
    if (const BindingEntry* entry = tables[i].table->getEvent(event)) {
      // A once table is popped only when it is the top one and holds the match. With two tables, a
      // match at i = 1 can pop; a match at i = 0 leaves a once table above it active.
      return {.entry = entry, .pops_table = i + 1 == tables.size() && tables[i].once};
    }
  }
  return {.entry = app.config->keybind.set().getEvent(event)};
}

Result<InputEffect> CoreSurface::sendKey(const input::KeyEvent& event, termio::KeyEventRecord* record) noexcept {
  // A press that no binding consumed: the release of an earlier binding's
  // key must reach a program that reads releases, even after the binding
  // went in a reload.
  if (event.action != input::KeyAction::release) last_trigger.reset();

  // The mutex is released at the block's end, before anything is sent to the mailbox. A key
  // refused here is consumed but not encoded, and pressed_key keeps its old value.
  if (config.vt_kam_allowed) {
    const std::lock_guard lock(renderer_state_mutex);
    if (terminal.modes.get(terminal::Mode::disable_keyboard)) return InputEffect::consumed;
  }
  TRY(keyPointerUpdate(event));

  if (event.action == input::KeyAction::release) {
    // The release of the held key, or of an unidentified one, ends the press. Modifiers still down
    // are kept under an unidentified key: after shift+a, releasing a leaves shift stored.
    // Releasing some other known key changes nothing.
    if (pressed_key && (event.key == input::Key::unidentified || event.key == pressed_key->key)) {
      pressed_key.reset();
      if (input::bindingMods(event.mods).bits != 0) {
        pressed_key = event;
        pressed_key->key = input::Key::unidentified;
      }
    }
  } else if (event.key == input::Key::unidentified && input::bindingMods(event.mods).bits == 0) {
    pressed_key.reset();
  } else {
    pressed_key = event;
  }
  if (pressed_key) pressed_key->text = {};

  std::optional<AllocatedText>* bytes = record != nullptr ? &record->pty_bytes : nullptr;
  const std::optional<termio::WriteRequest> request = TRY(encodeKey(event, config.macos_option_as_alt, bytes));
  // A key without bytes, such as shift alone, stops here: it neither closes a surface whose child
  // has exited nor clears the selection.
  if (!request) return InputEffect::ignored;

  if (child_exited) {
    termio::dispose(*request);
    close();
    return InputEffect::closed;
  }

  const termio::IoMessage write = TRY(ioWriteOf(allocator, *request));
  termio::queueIo({.readonly = readonly, .renderer_state = renderer_state_mutex, .mailbox = io_mailbox}, write,
                  termio::MutexState::unlocked);

  if (!isModifierKey(event.key)) {
    const std::lock_guard lock(renderer_state_mutex);
    if (config.selection_clear_on_typing || event.key == input::Key::escape) TRY(setSelection(std::nullopt));
    if (config.scroll_to_bottom_on_keystroke) terminal.screen().scroll(terminal::scroll::Active{});
    if (renderer_wakeup) TRY(renderer_wakeup->notify());
  }
  return InputEffect::consumed;
}

}  // namespace nimbrel::surface
