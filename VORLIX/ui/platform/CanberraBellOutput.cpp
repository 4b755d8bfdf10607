/*
 * Rings the terminal bell through a libcanberra context and marks the front window as urgent. The
 * constructor installs the object as the bell output and keeps the one before, which the
 * destructor puts back, so nested outputs must be destroyed in reverse order. Without a context
 * the alert falls back to Qt's beep and sound files stay silent.
 */
#include "ui/platform/CanberraBellOutput.h"

#include <canberra.h>
#include <fmt/format.h>

#include <QtWidgets/QApplication>

#include "base/Logger.h"

namespace vorlix::ui {
namespace {

constexpr Logger bell_log{"Bell"};
// How long the window asks for attention, as the desktop shows it.
constexpr int attention_milliseconds = 1500;

}  // namespace

CanberraBellOutput::CanberraBellOutput(std::function<QWidget*()> frontWindow)
    : front_window_(std::move(frontWindow)), previous_(BellOutput::installed()) {
  if (const int error = ca_context_create(&context_); error != CA_SUCCESS) {
    bell_log.info("no sound context, the bell beeps: {}", ca_strerror(error));
    // The other methods test this null to learn that there is no context.
    context_ = nullptr;
  }
  BellOutput::install(this);
}

CanberraBellOutput::~CanberraBellOutput() {
  // The earlier output returns first, so the installed one does not hold a destroyed context.
  BellOutput::install(previous_);
  if (context_ != nullptr) ca_context_destroy(context_);
}

void CanberraBellOutput::playAlertSound() {
  if (context_ == nullptr) {
    QApplication::beep();
    return;
  }
  // Properties are name and value pairs, and the closing null ends the list.
  ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Terminal bell", nullptr);
}

// A file the context cannot play is ignored.
void CanberraBellOutput::playSoundFile(const std::filesystem::path& file, double decibels) {
  if (context_ == nullptr) return;
  // libcanberra takes the volume as text in decibels: -6 becomes "-6.00".
  const std::string volume = fmt::format("{:.2f}", decibels);
  ca_context_play(context_, 0, CA_PROP_MEDIA_FILENAME, file.c_str(), CA_PROP_CANBERRA_VOLUME, volume.c_str(),
                  CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr);
}

void CanberraBellOutput::requestAttention() {
  // Calling an empty std::function would throw, so it is tested first.
  if (QWidget* const window = front_window_ ? front_window_() : nullptr) {
    QApplication::alert(window, attention_milliseconds);
  }
}

}  // namespace vorlix::ui
