// What the io stream passes on to the surface: a command's start and end
// around the terminal's prompt marks, pointer shapes, desktop notifications
// and progress reports.

#include <algorithm>

#include "base/NumberText.h"
#include "terminal/Title.h"
#include "termio/IoHandler.h"

namespace nimbrel::termio {
namespace {

using Prompt = terminal::osc::SemanticPrompt;

// The exit code of OSC 133 ; D: its first option as a number, 0 when there
// is none or it is no number, 1 when it lies outside what an exit code holds.
std::uint8_t exitCodeOf(std::string_view options) {
  const Result<std::int32_t> number = input::parseInteger<std::int32_t>(options.substr(0, options.find(';')));
  if (!number) return 0;
  if (*number < 0 || *number > 255) return 1;
  return std::uint8_t(*number);
}

// `text` cut to fit `field` with a NUL after it, never inside a character.
template <std::size_t N>
void copyTerminated(std::string_view text, std::array<char, N>& field) {
  const std::string_view cut = terminal::cutAtCharacterBoundary(text, N - 1);
  std::ranges::copy(cut, field.begin());
  field[cut.size()] = '\0';
}

}  // namespace

void IoHandler::semanticPrompt(const Prompt& command) noexcept {
  if (command.action == Prompt::Action::end_input_start_output) {
    sendSurface({.payload = {.none = {}}, .tag = SurfaceMessage::Tag::start_command});
  } else if (command.action == Prompt::Action::end_command) {
    sendSurface({.payload = {.stop_command = {.value = exitCodeOf(command.options_unvalidated), .present = true}},
                 .tag = SurfaceMessage::Tag::stop_command});
  }
  StreamHandler::semanticPrompt(command);
}

void IoHandler::mouseShape(terminal::MouseShape shape) noexcept { showMouseShape(shape); }

void IoHandler::showDesktopNotification(std::string_view title, std::string_view body) noexcept {
  SurfaceMessage message{.payload = {.desktop_notification = {}}, .tag = SurfaceMessage::Tag::desktop_notification};
  copyTerminated(title, message.payload.desktop_notification.title);
  copyTerminated(body, message.payload.desktop_notification.body);
  sendSurface(message);
}

void IoHandler::conemuProgressReport(const terminal::osc::ConemuProgressReport& report) noexcept {
  sendSurface({.payload = {.progress_report = {.state = report.state,
                                               .progress = {.value = report.progress.value_or(0),
                                                            .present = report.progress.has_value()}}},
               .tag = SurfaceMessage::Tag::progress_report});
}

}  // namespace nimbrel::termio
