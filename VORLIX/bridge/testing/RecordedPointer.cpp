/*
 * Writes each pointer call as a line into the list the test owns and passes nothing on.
 */
#include "bridge/testing/RecordedPointer.h"

#include <sstream>

namespace vorlix::testing {
namespace {

// Puts a space before each value; whole doubles lose their decimals, so 3.0, -6.0 and 1 after
// "scroll" give "scroll 3 -6 1".
template <typename... Values>
std::string callLine(const char* call, const Values&... values) {
  std::ostringstream line;
  line << call;
  ((line << ' ' << values), ...);
  return line.str();
}

}  // namespace

bool RecordedPointer::button(Input::MouseState state, Input::MouseButton button, Input::Mods mods) {
  sent_.push_back(callLine("button", Input::rawName(state), Input::rawName(button), mods.rawValue));
  // False for every press and release, so a test sees only what its caller does on that answer.
  return false;
}

void RecordedPointer::position(double x, double y, Input::Mods mods) {
  sent_.push_back(callLine("position", x, y, mods.rawValue));
}

void RecordedPointer::scroll(double dx, double dy, std::int32_t mods) { sent_.push_back(callLine("scroll", dx, dy, mods)); }

void RecordedPointer::pressure(std::int32_t stage, double pressure) {
  sent_.push_back(callLine("pressure", stage, pressure));
}

}  // namespace vorlix::testing
