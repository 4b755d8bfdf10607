/*
 * Creates a pane's core surface, feeds it keys and input-method text, and reads text back from it.
 * Creation has two steps: the constructor sets up the model, then `create` adds what needs a
 * shared owner or a surface. In a key press, `keyDown` opens `keyTextAccumulator`, the keyboard
 * interprets the key and may call back into `insertText`, `setMarkedText` or `deleteAtPrompt`, and
 * `sendTyped` turns the outcome into key events. `markedText` is the shared composition state: it
 * decides whether text goes out as a commit, as a key or as pre-edit. Work that finishes later
 * holds the model weakly, so a pane can go away while a question or a delay is pending.
 */
#include "bridge/SurfaceViewModel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/MainQueue.h"
#include "base/Interaction.h"
#include "base/MainThread.h"
#include "base/Task.h"
#include "bridge/App.h"
#include "bridge/ModifierKeys.h"
#include "bridge/PaneHooks.h"
#include "bridge/SecureInput.h"

namespace vorlix {

namespace {

DerivedConfig derivedFrom(const App& app) {
  const std::shared_ptr<const Config>& config = app.config.get();
  return config ? DerivedConfig(*config) : DerivedConfig();
}

// Control characters are never sent as text: the core encodes them from the
// key and the modifiers.
std::optional<std::string> typedText(std::optional<std::string> text) {
  if (!text || text->empty()) return std::nullopt;
  // The cast matters where char is signed: the lead byte of a UTF-8 character such as 0xC3 would
  // be negative, compare below 0x20 and be dropped as a control.
  const auto first = static_cast<unsigned char>(text->front());
  if (first < 0x20 || first == 0x7f) return std::nullopt;
  return text;
}

// Control and super never count as consumed: the core encodes their chords.
Input::Mods withoutCommandKeys(Input::Mods mods) {
  // Shift+Ctrl comes back as Shift alone; bits other than control and super pass through.
  return Input::Mods{mods.rawValue & ~(Input::Mods::ctrl | Input::Mods::super)};
}

// One Unicode scalar below U+0020: return, escape, a control chord.
bool isControlCharacter(const std::string& text) {
  return text.size() == 1 && static_cast<unsigned char>(text.front()) < 0x20;
}

bool isModifierKey(std::uint32_t keycode) { return Input::modifierKeyOf(keycode).has_value(); }

// Keys the core still needs after an input method committed on them: they
// move on from the committed text.
bool continuesAfterCommit(std::uint32_t keycode, Input::Mods mods) {
  constexpr std::uint32_t up = 111, left = 113, right = 114, down = 116;
  constexpr std::uint32_t chord = Input::Mods::shift | Input::Mods::ctrl | Input::Mods::alt | Input::Mods::super;
  // Left counts only with a modifier held: after a commit, Shift+Left goes on to the core while
  // plain Left does not. The other three arrows go on either way.
  return keycode == up || keycode == right || keycode == down || (keycode == left && (mods.rawValue & chord) != 0);
}

// Those of the four modifiers of `mods` that the core translates with,
// every other bit kept.
Input::Mods translationMods(nimbrel_surface_t surface, Input::Mods mods) {
  constexpr std::uint32_t four = Input::Mods::shift | Input::Mods::ctrl | Input::Mods::alt | Input::Mods::super;
  const auto answer = static_cast<std::uint32_t>(nimbrel_surface_key_translation_mods(surface, std::int32_t(mods.rawValue)));
  // With Shift+Alt held and an answer of Shift alone, Alt is removed, Shift stays, and any bit
  // outside the four comes from `mods`, whatever the core answered for it.
  return Input::Mods{(mods.rawValue & ~four) | (answer & four)};
}

// A text the core allocated, freed when it goes.
class CoreText {
 public:
  // Use it in one order: pass `record()` to a core read, then give that read's result to `read`.
  // The view it returns points into the core's memory and is valid only while this object lives.
  // Copying is deleted because two owners would free the same text twice.
  explicit CoreText(nimbrel_surface_t surface) : surface_(surface) {}
  CoreText(const CoreText&) = delete;
  CoreText& operator=(const CoreText&) = delete;
  ~CoreText() {
    // A failed read leaves nothing to free, so the result kept by `read` decides.
    if (read_) nimbrel_surface_free_text(surface_, &text_);
  }
  nimbrel_text_s* record() { return &text_; }
  // After a read that answered `read`.
  std::string_view read(bool read) {
    read_ = read;
    return read ? std::string_view(text_.text, text_.text_len) : std::string_view();
  }

 private:
  nimbrel_surface_t surface_;
  nimbrel_text_s text_{};
  bool read_ = false;
};

// Takes its arguments by value, since a coroutine's frame outlives the call that started it. The
// weak pointer lets the pane go while the question is open; the answer is then dropped. Index 0 is
// "Close", so the order of `buttons` and the comparison with 0 must change together.
Task<void> confirmClose(std::weak_ptr<SurfaceViewModel> weak, std::function<void(SurfaceViewModel&, bool)> answered) {
  std::string message = "Close Terminal?";
  std::string informative = "The terminal still has a running process. If you close the terminal the process will be killed.";
  std::vector<std::string> buttons{"Close", "Cancel"};
  const int chosen = co_await Interaction::shared().confirm(std::move(message), std::move(informative), std::move(buttons));
  if (const std::shared_ptr<SurfaceViewModel> model = weak.lock()) answered(*model, chosen == 0);
}

}  // namespace

std::shared_ptr<SurfaceViewModel> SurfaceViewModel::create(const App& app,
                                                           std::optional<SurfaceConfiguration> configuration,
                                                           std::optional<UUID> id) {
  // `weak_from_this` yields an empty pointer until `make_shared` has returned, so the caches,
  // which capture it, are made here and not in the constructor. The surface comes last, so
  // listeners told of it meet a model that has its caches.
  auto model = std::make_shared<SurfaceViewModel>(Private{}, app, id);
  model->makeContentsCaches(app.queue());
  model->makeSurface(app, std::move(configuration).value_or(SurfaceConfiguration()));
  return model;
}

SurfaceViewModel::SurfaceViewModel(Private, const App& app, std::optional<UUID> id)
    : id(id.value_or(UUID())), derivedConfig(derivedFrom(app)) {
  assertMainThread("SurfaceViewModel::SurfaceViewModel");
  // The plain `this` is tied to the expander the model owns. The surface does not exist yet at
  // this point, so it is looked up at each expansion.
  snippetExpander = SnippetExpander::make([this](std::string_view text) {
    if (surfaceModel) surfaceModel->sendText(text);
  });
  followCoreNotices();
}

SurfaceViewModel::~SurfaceViewModel() {
  assertMainThread("SurfaceViewModel::~SurfaceViewModel");
  // Observers and timers go first, so none of them can fire into a model that is being taken
  // apart.
  notice_observers_.removeAll();
  stopNoticeTimers();
  PaneHooks::shared().surfaceClosed.emit(id);
  SecureInput::shared().removeScoped(this);
  // No notice of a pane that is gone stays on the desktop.
  removeDeliveredNotifications();
  // Whoever still holds the surface keeps it; what the core sends it from
  // now on finds no model.
  if (surfaceModel) surfaceModel->host().attach(nullptr);
}

SurfaceViewModel* SurfaceViewModel::fromUserdata(void* userdata) {
  return userdata != nullptr ? SurfaceHost::fromUserdata(userdata).model() : nullptr;
}

void SurfaceViewModel::makeSurface(const App& app, SurfaceConfiguration configuration) {
  PaneHooks::shared().paneEnvironment.emit(id, configuration.environmentVariables);
  auto host = std::make_unique<SurfaceHost>(app.queue());
  // The host knows the model before the core makes the surface, so a callback during creation can
  // already reach it through `fromUserdata`. `surfaceModel` is still null then, and methods that
  // check it do nothing.
  host->attach(this);
  nimbrel_surface_t made = configuration.withCoreConfiguration(
      *host, [&app](const nimbrel_surface_config_s& record) { return nimbrel_surface_new(app.app.get(), &record); });
  // On refusal the host is destroyed on return and `surfaceCreated` is not emitted; `surfaceModel`
  // stays null, which the input methods test for.
  if (made == nullptr) {
    error.set(Error::apiFailed);
    return;
  }
  surfaceModel = std::make_shared<Surface>(made, std::move(host));
  PaneHooks::shared().surfaceCreated.emit(*this);
}

void SurfaceViewModel::keyDown(const KeyInput& input, KeyboardInput& keyboard) {
  assertMainThread("SurfaceViewModel::keyDown");
  // Modifier keys branch off before the bell is cleared and the input method is asked, so pressing
  // Shift alone does neither.
  if (isModifierKey(input.keycode)) return modifierKey(input, Input::Action::press);
  if (!surfaceModel) {
    // The input method still sees the key; what it types goes nowhere.
    keyboard.interpret(*this, input, TranslatedKey{input.mods, input.mods, input.text, std::nullopt});
    return;
  }
  bell.set(false);
  if ((input.mods.rawValue & Input::Mods::super) == 0) PaneHooks::shared().keyDown.emit(id, input.mods);
  const TranslatedKey translated = keyboard.translate(input, translationMods(surface(), input.mods));
  const Input::Action action = input.repeat ? Input::Action::repeat : Input::Action::press;

  // From here until the reset at the end, `insertText` collects instead of sending, and
  // `setMarkedText` leaves the pre-edit to this method. Opening it after `interpret` would send
  // the text at once and then the key as well.
  keyTextAccumulator.emplace();
  deleted_at_prompt_ = false;
  // Taken before `interpret`, which may commit or cancel the composition; afterwards the earlier
  // state could not be told.
  const bool hadMarkedText = hasMarkedText();
  const std::optional<std::string> layoutBefore = hadMarkedText ? std::nullopt : keyboard.layoutId();
  keyboard.interpret(*this, input, translated);
  // A key that switched the keyboard layout types nothing; nor does one
  // that deleted the selection at the prompt, the deletion being its work.
  const bool switchedLayout = !hadMarkedText && keyboard.layoutId() != layoutBefore;
  if (!switchedLayout && !deleted_at_prompt_) {
    // The pre-edit is brought up to date before the key event, so the core handles the key with
    // the current composition. Passing `hadMarkedText` avoids a clearing call for ordinary keys,
    // which had nothing on show.
    syncPreedit(hadMarkedText);
    sendTyped(action, input, translated, hadMarkedText);
  }
  keyTextAccumulator.reset();
}

void SurfaceViewModel::sendTyped(Input::Action action, const KeyInput& input, const TranslatedKey& translated,
                                 bool hadMarkedText) {
  // Three outcomes follow. Text that ends a composition goes out as commits without the key:
  // Return committing "に" sends "に" and no Return, while Right sends "に" and then Right. Text
  // typed with no composition before goes out with the key itself, one event per text. With no
  // text, the key goes out alone, marked as composing if a composition was or is open; a control
  // key such as Escape (0x1b) that cancelled one is swallowed, so the program in the terminal does
  // not see it.
  const bool composing = hadMarkedText || hasMarkedText();
  const std::vector<std::string>& typed = *keyTextAccumulator;
  if (hadMarkedText && !typed.empty()) {
    for (const std::string& text : typed) sendCommitted(action, text);
    if (continuesAfterCommit(input.keycode, translated.mods)) {
      sendKey(action, input, translated.consumedMods, std::nullopt, false);
    }
  } else if (!typed.empty()) {
    for (const std::string& text : typed) {
      if (!(composing && isControlCharacter(text))) sendKey(action, input, translated.consumedMods, text, false);
    }
  } else if (!(composing && isControlCharacter(input.text))) {
    sendKey(action, input, translated.consumedMods, translated.characters, composing);
  }
}

void SurfaceViewModel::keyUp(const KeyInput& input) {
  assertMainThread("SurfaceViewModel::keyUp");
  if (isModifierKey(input.keycode)) return modifierKey(input, Input::Action::release);
  if (!surfaceModel) return;
  sendKey(Input::Action::release, input, input.mods, std::nullopt, false);
}

void SurfaceViewModel::modifierChanged(const KeyInput& input, Input::Action action) {
  assertMainThread("SurfaceViewModel::modifierChanged");
  if (isModifierKey(input.keycode)) modifierKey(input, action);
}

void SurfaceViewModel::modifierKey(const KeyInput& input, Input::Action action) {
  if (!surfaceModel || hasMarkedText()) return;
  KeyInput withoutCodepoint = input;
  // A modifier stands for no character, so the event carries no codepoint. The copy leaves the
  // caller's input as it was.
  withoutCodepoint.unshiftedCodepoint = 0;
  sendKey(action, withoutCodepoint, input.mods, std::nullopt, false);
}

// Callers must have checked `surfaceModel`. The event carries the modifiers really held, not the
// translated ones; what the translation used up is told through `consumedMods`, so the core can
// tell Shift spent on "A" from Shift as part of a chord.
void SurfaceViewModel::sendKey(Input::Action action, const KeyInput& input, Input::Mods consumedMods,
                               std::optional<std::string> text, bool composing) {
  Input::KeyEvent event;
  event.action = action;
  event.keycode = input.keycode;
  event.text = typedText(std::move(text));
  event.mods = input.mods;
  event.consumedMods = withoutCommandKeys(consumedMods);
  event.unshiftedCodepoint = input.unshiftedCodepoint;
  event.composing = composing;
  surfaceModel->sendKeyEvent(event);
}

void SurfaceViewModel::sendCommitted(Input::Action action, const std::string& text) {
  // The event names no key, so there is nothing the core could encode a control character from; it
  // is dropped instead. Callers must have checked `surfaceModel`.
  if (isControlCharacter(text)) return;
  Input::KeyEvent event;
  event.action = action;
  event.text = text;
  surfaceModel->sendKeyEvent(event);
}

SurfaceViewModel::KeyEquivalent SurfaceViewModel::keyEquivalent(const KeyInput& input) const {
  assertMainThread("SurfaceViewModel::keyEquivalent");
  if (!surfaceModel) return KeyEquivalent::notBinding;
  const Input::Mods consumed = withoutCommandKeys(input.mods);
  const nimbrel_input_key_s key{NIMBREL_KEY_PRESS,       std::int32_t(input.mods.rawValue), std::int32_t(consumed.rawValue),
                                input.keycode,           input.text.c_str(),               input.unshiftedCodepoint,
                                false};
  std::uint8_t flags = 0;
  if (!nimbrel_surface_key_is_binding(surface(), &key, &flags)) return KeyEquivalent::notBinding;
  // A binding flagged only as consumed may go to the menu. One that is also flagged performable or
  // all goes to the core, as does any binding while a key sequence or key table is active.
  const bool asItIs = (flags & NIMBREL_BINDING_FLAGS_CONSUMED) != 0 &&
                      (flags & (NIMBREL_BINDING_FLAGS_ALL | NIMBREL_BINDING_FLAGS_PERFORMABLE)) == 0;
  if (asItIs && keySequenceState.keySequence.get().empty() && keyTables.get().empty()) return KeyEquivalent::menu;
  return KeyEquivalent::core;
}

void SurfaceViewModel::insertText(std::string text) {
  assertMainThread("SurfaceViewModel::insertText");
  if (!surfaceModel) return;
  // Arriving text ends the composition, even when it is only being collected. `sendTyped` still
  // knows there was one, through the `hadMarkedText` taken earlier.
  unmarkText();
  if (keyTextAccumulator) {
    keyTextAccumulator->push_back(std::move(text));
    return;
  }
  // Collected text returns above, so the expander sees just what arrives outside a key press. An
  // empty replacement sends nothing.
  if (std::optional<std::string> replacement = snippetExpander->handleTypedText(text)) text = std::move(*replacement);
  if (!text.empty()) surfaceModel->sendText(text);
}

void SurfaceViewModel::commitText(std::string text) {
  assertMainThread("SurfaceViewModel::commitText");
  if (!surfaceModel) return;
  // The test has to come before `unmarkText`, which empties the very text it looks at.
  if (!hasMarkedText()) return insertText(std::move(text));
  unmarkText();
  sendCommitted(Input::Action::press, text);
}

void SurfaceViewModel::setMarkedText(std::string text) {
  assertMainThread("SurfaceViewModel::setMarkedText");
  markedText = std::move(text);
  // During a key press, the press synchronises once the input method is done.
  if (!keyTextAccumulator) syncPreedit(true);
}

void SurfaceViewModel::unmarkText() {
  // `insertText` comes through here for every text, so leaving early spares the core a clearing
  // call when nothing was composed.
  if (markedText.empty()) return;
  markedText.clear();
  syncPreedit(true);
}

void SurfaceViewModel::syncPreedit(bool clear) {
  if (!surfaceModel) return;
  if (!markedText.empty()) {
    nimbrel_surface_preedit(surface(), markedText.data(), markedText.size());
  } else if (clear) {
    nimbrel_surface_preedit(surface(), nullptr, 0);
  }
}

bool SurfaceViewModel::deleteAtPrompt() {
  assertMainThread("SurfaceViewModel::deleteAtPrompt");
  if (!surfaceModel || !nimbrel_surface_cursor_at_prompt(surface())) return false;
  // Both texts are views into core memory, so the two `CoreText` objects must live until `retyped`
  // is built.
  CoreText selection(surface());
  const std::string_view selected = selection.read(nimbrel_surface_read_selection(surface(), selection.record()));
  CoreText cursorLine(surface());
  const std::string_view line = cursorLine.read(nimbrel_surface_read_cursor_line(surface(), cursorLine.record()));
  if (selected.empty() || line.empty()) return false;
  const std::size_t found = line.find(selected);
  if (found == std::string_view::npos) return false;
  // End of line, erase the line, then the line again. Written as they are:
  // typed as text, a paste would turn the two controls into spaces.
  std::string retyped = "\x05\x15";
  // With the line "echo hello world" and "hello " selected, `found` is 5, and the two controls are
  // followed by "echo " and "world".
  retyped.append(line.substr(0, found)).append(line.substr(found + selected.size()));
  nimbrel_surface_write_raw(surface(), retyped.data(), retyped.size());
  // `keyDown` reads this once the key is interpreted and then sends no key event; otherwise
  // Backspace would also delete a character of the retyped line. It is cleared at the start of the
  // next press.
  deleted_at_prompt_ = true;
  return true;
}

std::optional<std::string> SurfaceViewModel::selectionText() const {
  if (!surfaceModel) return std::nullopt;
  CoreText selection(surface());
  const bool read = nimbrel_surface_read_selection(surface(), selection.record());
  const std::string_view text = selection.read(read);
  // A failed read gives none, while a successful read of an empty text gives "". The text is
  // copied because the core's memory is freed on return.
  if (!read) return std::nullopt;
  return std::string(text);
}

namespace {

constexpr std::chrono::milliseconds contentsLifetime{500};

std::string readText(nimbrel_surface_t surface, nimbrel_point_s start, nimbrel_point_s end) {
  CoreText text(surface);
  const nimbrel_selection_s range{.start = start, .end = end, .rectangle = false};
  // The copy is made before `text` frees the core's memory; a failed read gives "".
  return std::string(text.read(nimbrel_surface_read_text(surface, range, text.record())));
}

std::string screenContents(nimbrel_surface_t surface) {
  return readText(surface, {NIMBREL_POINT_SCREEN, NIMBREL_POINT_COORD_TOP_LEFT, 0, 0},
                  {NIMBREL_POINT_SCREEN, NIMBREL_POINT_COORD_BOTTOM_RIGHT, 0, 0});
}

// Row by row: one read of the whole viewport would join the rows of a
// wrapped line.
std::string visibleContents(nimbrel_surface_t surface) {
  const nimbrel_surface_size_s size = nimbrel_surface_size(surface);
  std::string text;
  for (std::uint32_t row = 0; row < size.rows; ++row) {
    // The line feed goes before each row but the first, so there is no trailing one. An empty or
    // unreadable row still keeps its place: "a", "" and "c" give "a\n\nc", and line numbers match
    // viewport rows.
    if (row > 0) text += '\n';
    text += readText(surface, {NIMBREL_POINT_VIEWPORT, NIMBREL_POINT_COORD_EXACT, 0, row},
                     {NIMBREL_POINT_VIEWPORT, NIMBREL_POINT_COORD_EXACT, size.columns, row});
  }
  return text;
}

}  // namespace

void SurfaceViewModel::makeContentsCaches(MainQueue& queue) {
  // Builds a reader for either cache from a plain function. The model owns the caches, so a strong
  // pointer in the reader would keep the model alive forever. The surface is checked at each read
  // because the caches are made before it.
  const auto reading = [weak = weak_from_this()](std::string (*read)(nimbrel_surface_t)) {
    return [weak, read] {
      const std::shared_ptr<SurfaceViewModel> model = weak.lock();
      if (!model || !model->surface()) return std::string();
      model->contentsReadFromCore.emit();
      return read(model->surface());
    };
  };
  cachedScreenContents.emplace(reading(screenContents), contentsLifetime, queue);
  cachedVisibleContents.emplace(reading(visibleContents), contentsLifetime, queue);
}

void SurfaceViewModel::highlight() {
  highlighted.set(true);
  // The weak pointer lets the pane be destroyed during the 400 ms without the delayed block
  // touching it.
  MainQueue::shared().postAfter(std::chrono::milliseconds(400), [weak = weak_from_this()] {
    if (const std::shared_ptr<SurfaceViewModel> alive = weak.lock()) alive->highlighted.set(false);
  });
}

void SurfaceViewModel::requestClose(bool processAlive) {
  assertMainThread("SurfaceViewModel::requestClose");
  if (!processAlive) {
    closeWindow.emit();
    return;
  }
  // One question at a time: a second request while it is asked does nothing.
  if (confirming_close_) return;
  confirming_close_ = true;
  // The flag is cleared on either answer, so a cancelled question can be asked again, and before
  // the emit, whose listeners may let go of the pane. The lambda captures nothing and gets the
  // model from `confirmClose`, which holds it for the length of the call.
  auto answered = [](SurfaceViewModel& model, bool close) {
    model.confirming_close_ = false;
    if (close) model.closeWindow.emit();
  };
  static_cast<void>(spawn(confirmClose(weak_from_this(), answered)));
}

}  // namespace vorlix
