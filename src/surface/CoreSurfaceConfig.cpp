/*
 * Applies a configuration to a surface and passes the result on to its renderer, its io thread and
 * the app's runtime. updateConfig first derives the surface's own settings, then chooses a font
 * size, and only then sends the threads their settings. applyFontSize acquires a grid before it
 * changes the cell size, which both a reload and a direct size change go through. Records built
 * for the other threads belong to this code until they are put in a message, and from then on to
 * the message.
 */
#include <memory>
#include <utility>

#include "config/Config.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/FontSizeAt.h"
#include "surface/IoConfig.h"
#include "surface/RuntimeSenders.h"

namespace nimbrel::surface {

namespace {

// Frees a record of the surface's allocator unless handed on.
template <class T>
struct Owned {
  Allocator* allocator;
  T* record;
  ~Owned() {
    if (record != nullptr) allocator->destroy(record);
  }
  // Leaves null behind, so the destructor frees nothing after a hand-over.
  T* release() noexcept { return std::exchange(record, nullptr); }
};

}  // namespace

Result<void> CoreSurface::updateConfig(const config::Config& given) noexcept {
  // The conditional copy goes on every return.
  std::unique_ptr<config::Config> conditional;
  if (Result<std::unique_ptr<config::Config>> changed = given.changeConditionalState(conditional_state)) {
    conditional = std::move(*changed);
  } else {
    // A failure here is not fatal: conditional stays null and the configuration is used as given,
    // just as when no copy was needed.
    log(Level::warning, "surface", "failed to apply conditional state to config err={}", changed.error());
  }
  const config::Config& effective = conditional ? *conditional : given;

  Result<DerivedConfig> derived = DerivedConfig::init(allocator, effective);
  // Nothing has been changed yet, so the surface keeps its old settings. The failure is logged and
  // the caller still sees success.
  if (!derived) {
    error_log::configurationUpdateFailed(derived.error());
    return {};
  }
  config = std::move(*derived);
  mouse_reporting = config.mouse_reporting;

  // The new settings are already in place here. A pointer hidden under the old ones is shown now
  // if hiding has been turned off.
  if (!config.mouse_hide_while_typing && mouse.hidden) {
    mouse.hidden = false;
    raise<RuntimeActionTag::mouse_visibility>(*this, NIMBREL_MOUSE_VISIBLE);
  }
  endKeySequence(SequenceEnd::drop, SequenceStorage::free);
  deactivateAllKeyTables();

  float points = font_size;
  if (font_size_adjusted) {
    log(Level::info, "surface", "font size manually adjusted, preserving previous size on config reload");
  } else {
    points = effective.font_size;
  }
  // Runs before sendThreadConfigs so that the new size and grid are queued ahead of the new
  // settings.
  TRY(applyFontSize(effective, points));

  TRY(sendThreadConfigs(effective));
  if (renderer_wakeup) {
    if (const Result<void> woken = renderer_wakeup->notify(); !woken) {
      log(Level::warning, "surface", "failed to notify renderer of config change err={}", woken.error());
    }
  }
  if (effective.title) raise<RuntimeActionTag::set_title>(*this, *effective.title);
  // The pointer may be to the conditional copy, which is freed when this method returns.
  raise<RuntimeActionTag::config_change>(app, &effective);
  return {};
}

Result<void> CoreSurface::setFontSize(float points) noexcept { return applyFontSize(*app.config, points); }

Result<void> CoreSurface::applyFontSize(const config::Config& settings, float points) noexcept {
  // Set before the steps that can fail; the cell size, the grid and the messages change only once
  // a grid has been acquired.
  font_size = heldFontSize(points);
  if (font_grid_set == nullptr) return std::unexpected(Error::Unexpected);
  font::SharedGridSet::Ref grid =
      TRY(font_grid_set->acquire(settings, fontSizeAt(font_size, content_scale.x, content_scale.y)));

  const font::Metrics& metrics = grid.grid().metrics();
  size.cell_width = metrics.cell_width;
  size.cell_height = metrics.cell_height;
  balanceConfiguredPadding();
  // Taken after the padding is balanced, so this copy and the resize message hold the same
  // finished size.
  crash_size.store(size);
  io_mailbox.send(termio::IoMessage{.resize = {.size = size}}, nullptr);
  io_mailbox.notify();

  reportInitialSize();
  raise<RuntimeActionTag::cell_size>(*this, {.width = metrics.cell_width, .height = metrics.cell_height});

  // The renderer gives the old grid back once it draws with the new one.
  pushRenderer(renderer::Message{.font_grid = {.grid = &grid.grid(), .old_grid = font_grid.detach()}});
  // detach has already emptied font_grid, so this assignment does not release the old grid's
  // share, which now travels in the message.
  font_grid = std::move(grid);
  font_metrics = metrics;
  if (renderer_wakeup) {
    if (const Result<void> woken = renderer_wakeup->notify(); !woken) {
      log(Level::warning, "surface", "failed to notify renderer of font size change err={}", woken.error());
    }
  }
  return {};
}

// Builds all three records before sending any, so that running out of memory midway frees what was
// built and leaves both threads on their old settings.
Result<void> CoreSurface::sendThreadConfigs(const config::Config& settings) noexcept {
  Owned<renderer::ThreadConfig> thread{&allocator, TRY(allocator.create<renderer::ThreadConfig>(
                                                       renderer::ThreadConfig{settings.custom_shader_animation}))};
  Owned<renderer::generic::DerivedConfig> drawing{
      &allocator, TRY(allocator.create<renderer::generic::DerivedConfig>(
                      renderer::generic::DerivedConfig::from(settings)))};
  termio::DerivedConfig io_settings = TRY(ioConfigOf(allocator, settings));
  Owned<termio::DerivedConfig> io{&allocator, TRY(allocator.create<termio::DerivedConfig>(std::move(io_settings)))};

  // The allocator travels with the records so that the receiver can free them.
  pushRenderer(renderer::Message{.change_config = {.allocator = &allocator,
                                                   .thread = thread.release(),
                                                   .renderer = drawing.release()}});
  io_mailbox.send(termio::IoMessage{.change_config = {.allocator = &allocator, .config = io.release()}}, nullptr);
  io_mailbox.notify();
  return {};
}

// Takes over whatever the message owns: without a mailbox it is disposed of here, otherwise the
// push waits for room when the mailbox is full.
void CoreSurface::pushRenderer(const renderer::Message& message) noexcept {
  if (renderer_mailbox == nullptr) {
    renderer::dispose(message);
    return;
  }
  renderer_mailbox->push(message, platform::PushMode::forever());
}

}  // namespace nimbrel::surface
