#include "bridge/SurfaceViewModel.h"

#include <string>
#include <utility>
#include <vector>

#include "base/Interaction.h"
#include "base/MainThread.h"
#include "base/Task.h"
#include "bridge/App.h"
#include "bridge/PaneHooks.h"

namespace vorlix {

namespace {

DerivedConfig derivedFrom(const App& app) {
  const std::shared_ptr<const Config>& config = app.config.get();
  return config ? DerivedConfig(*config) : DerivedConfig();
}

// Control characters are never sent as text: the core encodes them from the
// key and the modifiers.
std::optional<std::string> typedText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const auto first = static_cast<unsigned char>(text.front());
  if (first < 0x20 || first == 0x7f) return std::nullopt;
  return text;
}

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
  auto model = std::make_shared<SurfaceViewModel>(Private{}, app, id);
  model->makeSurface(app, std::move(configuration).value_or(SurfaceConfiguration()));
  return model;
}

SurfaceViewModel::SurfaceViewModel(Private, const App& app, std::optional<UUID> id)
    : id(id.value_or(UUID())), derivedConfig(derivedFrom(app)) {
  assertMainThread("SurfaceViewModel::SurfaceViewModel");
}

SurfaceViewModel::~SurfaceViewModel() {
  assertMainThread("SurfaceViewModel::~SurfaceViewModel");
  PaneHooks::shared().surfaceClosed.emit(id);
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
  host->attach(this);
  nimbrel_surface_t made = configuration.withCoreConfiguration(
      *host, [&app](const nimbrel_surface_config_s& record) { return nimbrel_surface_new(app.app.get(), &record); });
  if (made == nullptr) {
    error.set(Error::apiFailed);
    return;
  }
  surfaceModel = std::make_shared<Surface>(made, std::move(host));
  PaneHooks::shared().surfaceCreated.emit(*this);
}

void SurfaceViewModel::keyDown(const KeyInput& input) {
  assertMainThread("SurfaceViewModel::keyDown");
  if (!surfaceModel) return;
  bell.set(false);
  sendKey(input.repeat ? Input::Action::repeat : Input::Action::press, input, typedText(input.text));
}

void SurfaceViewModel::keyUp(const KeyInput& input) {
  assertMainThread("SurfaceViewModel::keyUp");
  if (!surfaceModel) return;
  sendKey(Input::Action::release, input, std::nullopt);
}

void SurfaceViewModel::sendKey(Input::Action action, const KeyInput& input, std::optional<std::string> text) {
  Input::KeyEvent event;
  event.action = action;
  event.keycode = input.keycode;
  event.text = std::move(text);
  event.mods = input.mods;
  event.consumedMods = Input::Mods{input.mods.rawValue & ~(Input::Mods::ctrl | Input::Mods::super)};
  surfaceModel->sendKeyEvent(event);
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
  auto answered = [](SurfaceViewModel& model, bool close) {
    model.confirming_close_ = false;
    if (close) model.closeWindow.emit();
  };
  static_cast<void>(spawn(confirmClose(weak_from_this(), answered)));
}

}  // namespace vorlix
