/*
 * Each method appends its line to the caller's list first and then forwards the same arguments to
 * the inner port, if there is one. The line is therefore already in the list while the inner call
 * runs. Calls with values build their line through inspectorCall; those without push a fixed word.
 */
#include "bridge/testing/RecordedInspector.h"

#include <sstream>

namespace vorlix::testing {
namespace {

// The fold writes a space before each value, from left to right, so "size" with 800 and 600 gives
// "size 800 600". Doubles take the stream's default format: 2.0 is written as "2", and longer
// fractions are rounded to six significant digits.
template <typename... Values>
std::string inspectorCall(const char* call, const Values&... values) {
  std::ostringstream line;
  line << call;
  ((line << ' ' << values), ...);
  return line.str();
}

}  // namespace

void RecordedInspector::openGlInit() {
  sent_.push_back("init");
  if (inner_) inner_->openGlInit();
}

void RecordedInspector::openGlRender() {
  sent_.push_back("render");
  if (inner_) inner_->openGlRender();
}

void RecordedInspector::setSize(std::uint32_t width, std::uint32_t height) {
  sent_.push_back(inspectorCall("size", width, height));
  if (inner_) inner_->setSize(width, height);
}

void RecordedInspector::setContentScale(double x, double y) {
  sent_.push_back(inspectorCall("scale", x, y));
  if (inner_) inner_->setContentScale(x, y);
}

void RecordedInspector::setFocus(bool focused) {
  sent_.push_back(inspectorCall("focus", int(focused)));
  if (inner_) inner_->setFocus(focused);
}

void RecordedInspector::mouseButton(Input::MouseState state, Input::MouseButton button, Input::Mods mods) {
  // State and button go in by name, the modifiers as one raw number, so a combination of them
  // still fills a single field.
  sent_.push_back(inspectorCall("button", Input::rawName(state), Input::rawName(button), mods.rawValue));
  if (inner_) inner_->mouseButton(state, button, mods);
}

void RecordedInspector::mousePos(double x, double y) {
  sent_.push_back(inspectorCall("pos", x, y));
  if (inner_) inner_->mousePos(x, y);
}

void RecordedInspector::mouseScroll(double x, double y, nimbrel_input_scroll_mods_t mods) {
  sent_.push_back(inspectorCall("scroll", x, y, mods));
  if (inner_) inner_->mouseScroll(x, y, mods);
}

void RecordedInspector::key(Input::Action action, Input::Key key, Input::Mods mods) {
  sent_.push_back(inspectorCall("key", Input::rawName(action), Input::rawName(key), mods.rawValue));
  if (inner_) inner_->key(action, key, mods);
}

void RecordedInspector::text(const std::string& text) {
  // The text is not escaped, so a space or line feed in it appears as such inside the recorded
  // line.
  sent_.push_back(inspectorCall("text", text));
  if (inner_) inner_->text(text);
}

}  // namespace vorlix::testing
