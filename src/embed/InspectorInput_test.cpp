// The inspector view's input reaches its Dear ImGui context, each call first
// telling the application that the pointer is over no terminal link.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <imgui.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "embed/InspectorHandle.h"
#include "embed/TestSurface.h"
#include "inspector/ImguiInput.h"

namespace nimbrel::embed {
namespace {

using nimbrel::testing::BareHandle;
using ::testing::ElementsAre;

class InspectorInput : public ::testing::Test {
 protected:
  // Opens a fresh inspector on the fixture's surface for each test. TearDown closes it while the
  // surface still exists.
  void SetUp() override { inspector = nimbrel_surface_inspector(h.surface()); }
  void TearDown() override { nimbrel_inspector_free(h.surface()); }

  // The context's input, read once a call returned.
  ImGuiIO& io() {
    // Dear ImGui has one current context, so it is chosen again before each look instead of
    // trusting the last call to have left the right one.
    ImGui::SetCurrentContext(InspectorHandle::of(inspector).context);
    return ImGui::GetIO();
  }
  // Looks at the whole array, so a press filed under a wrong index is caught as well.
  bool anyKeyDown() { return std::ranges::any_of(io().KeysDown, std::identity()); }
  bool anyButtonDown() { return std::ranges::any_of(io().MouseDown, std::identity()); }
  // Only for keys Dear ImGui has an index for, as the optional is dereferenced unchecked.
  bool keyDown(input::Key key) { return io().KeysDown[*inspector::imgui_input::keyIndex(key)]; }

  BareHandle h;
  nimbrel_inspector_t inspector = nullptr;
};

TEST_F(InspectorInput, EachInputFirstTellsTheApplicationThePointerIsOverNoLink) {
  const std::function<void(nimbrel_inspector_t)> inputs[] = {
      [](nimbrel_inspector_t i) { nimbrel_inspector_mouse_button(i, NIMBREL_MOUSE_PRESS, NIMBREL_MOUSE_LEFT, 0); },
      [](nimbrel_inspector_t i) { nimbrel_inspector_mouse_pos(i, 1, 2); },
      [](nimbrel_inspector_t i) { nimbrel_inspector_mouse_scroll(i, 0, 1, 0); },
      [](nimbrel_inspector_t i) { nimbrel_inspector_key(i, NIMBREL_KEY_PRESS, NIMBREL_KEY_A, 0); },
      [](nimbrel_inspector_t i) { nimbrel_inspector_text(i, "a"); },
      [](nimbrel_inspector_t i) { nimbrel_inspector_set_focus(i, true); },
  };
  for (std::size_t i = 0; i < std::size(inputs); ++i) {
    SCOPED_TRACE(i);
    // Without this the actions of the inputs before it would be counted too, and the size check of
    // exactly one would fail from the second input on.
    h.bare.runtime.actions.clear();
    inputs[i](inspector);
    ASSERT_EQ(h.bare.runtime.actions.size(), 1u);
    const testing::RecordedAction& raised = h.bare.runtime.actions[0];
    EXPECT_EQ(raised.target, NIMBREL_TARGET_SURFACE);
    EXPECT_EQ(raised.surface, h.core().runtime.handle);
    EXPECT_EQ(raised.action.tag, NIMBREL_ACTION_MOUSE_OVER_LINK);
    // An empty text is how the application hears that there is no link.
    EXPECT_THAT(raised.texts, ElementsAre(""));
  }
}

TEST_F(InspectorInput, ThePointerIsInPixelsOfTheContentScale) {
  nimbrel_inspector_mouse_pos(inspector, 10, 20);
  EXPECT_EQ(io().MousePos.x, 10);
  EXPECT_EQ(io().MousePos.y, 20);
  // The two scales differ so that the test can tell which one is used: y becomes 20 * 2 = 40,
  // where its own scale would give 60.
  nimbrel_inspector_set_content_scale(inspector, 2, 3);
  nimbrel_inspector_mouse_pos(inspector, 10, 20);
  EXPECT_EQ(io().MousePos.x, 20);
  EXPECT_EQ(io().MousePos.y, 40) << "y follows the scale across";
}

TEST_F(InspectorInput, APreciseScrollCountsATenth) {
  nimbrel_inspector_mouse_scroll(inspector, 30, -12, 1);
  EXPECT_FLOAT_EQ(io().MouseWheelH, 3);
  EXPECT_FLOAT_EQ(io().MouseWheel, -1.2f);
  // The wheel adds up until a frame consumes it, and no frame runs here, so the first scroll has
  // to be cleared by hand.
  io().MouseWheelH = io().MouseWheel = 0;
  // Bit 0, the one for precise deltas, is clear while higher bits are set. The delta of 1
  // therefore arrives whole and not as 0.1.
  nimbrel_inspector_mouse_scroll(inspector, 1, 0, 0b110);
  EXPECT_EQ(io().MouseWheelH, 1) << "a line scroll, whatever its momentum";
  EXPECT_EQ(io().MouseWheel, 0);
}

TEST_F(InspectorInput, TheFirstThreeButtonsAreDearImguisAndOthersAddNothing) {
  const struct {
    nimbrel_input_mouse_button_e button;
    int index;
  } buttons[] = {{NIMBREL_MOUSE_LEFT, 0}, {NIMBREL_MOUSE_RIGHT, 1}, {NIMBREL_MOUSE_MIDDLE, 2}};
  // Each button is released before the next is pressed, so the check that none is down also shows
  // that the release reached the same index as the press.
  for (const auto& [button, index] : buttons) {
    SCOPED_TRACE(index);
    nimbrel_inspector_mouse_button(inspector, NIMBREL_MOUSE_PRESS, button, 0);
    EXPECT_TRUE(io().MouseDown[index]);
    nimbrel_inspector_mouse_button(inspector, NIMBREL_MOUSE_RELEASE, button, 0);
    EXPECT_FALSE(anyButtonDown());
  }
  // The value 99 lies past the known buttons and is taken as unknown, so it is ignored like the
  // named ones that have no place in Dear ImGui.
  const std::initializer_list<std::int32_t> unused = {NIMBREL_MOUSE_FOUR, NIMBREL_MOUSE_ELEVEN, NIMBREL_MOUSE_UNKNOWN, 99};
  for (const std::int32_t button : unused) {
    SCOPED_TRACE(button);
    nimbrel_inspector_mouse_button(inspector, NIMBREL_MOUSE_PRESS, button, 0);
    EXPECT_FALSE(anyButtonDown());
  }
}

TEST_F(InspectorInput, AKeyWithoutADearImguiKeyChangesOnlyTheModifiers) {
  nimbrel_inspector_key(inspector, NIMBREL_KEY_PRESS, NIMBREL_KEY_F13, NIMBREL_MODS_SHIFT | NIMBREL_MODS_ALT);
  EXPECT_TRUE(io().KeyShift);
  EXPECT_FALSE(io().KeyCtrl);
  EXPECT_TRUE(io().KeyAlt);
  EXPECT_FALSE(io().KeySuper);
  EXPECT_FALSE(anyKeyDown());
  // The modifiers are replaced, not added to: shift and alt from the call before must be up again.
  // The key 500 is out of range and becomes the unidentified key.
  nimbrel_inspector_key(inspector, NIMBREL_KEY_PRESS, 500, NIMBREL_MODS_CTRL | NIMBREL_MODS_SUPER);
  EXPECT_FALSE(io().KeyShift);
  EXPECT_TRUE(io().KeyCtrl);
  EXPECT_FALSE(io().KeyAlt);
  EXPECT_TRUE(io().KeySuper);
  EXPECT_FALSE(anyKeyDown()) << "a value past the keys";
}

TEST_F(InspectorInput, AKeyIsHeldFromItsPressOrRepeatToItsRelease) {
  nimbrel_inspector_key(inspector, NIMBREL_KEY_PRESS, NIMBREL_KEY_J, 0);
  EXPECT_TRUE(keyDown(input::Key::key_j));
  nimbrel_inspector_key(inspector, NIMBREL_KEY_RELEASE, NIMBREL_KEY_J, 0);
  EXPECT_FALSE(anyKeyDown());
  // The repeat comes with no press before it, so it has to put the key down by itself.
  nimbrel_inspector_key(inspector, NIMBREL_KEY_REPEAT, NIMBREL_KEY_NUMPAD_UP, 0);
  EXPECT_TRUE(ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_UpArrow))) << "the numpad's up is the up arrow";
}

TEST_F(InspectorInput, TextFocusAndSizeGoToTheContext) {
  // The two bytes c3 a9 are the UTF-8 form of one character, so three bytes queue two characters.
  // The null text after it adds none.
  nimbrel_inspector_text(inspector, "a\xc3\xa9");
  nimbrel_inspector_text(inspector, nullptr);
  EXPECT_THAT(std::vector<ImWchar>(io().InputQueueCharacters.begin(), io().InputQueueCharacters.end()),
              ElementsAre(U'a', U'\u00e9'));
  // Focus is lost first, so that the later false shows the flag being cleared and not merely its
  // starting value.
  nimbrel_inspector_set_focus(inspector, false);
  EXPECT_TRUE(io().AppFocusLost);
  nimbrel_inspector_set_focus(inspector, true);
  EXPECT_FALSE(io().AppFocusLost);
  nimbrel_inspector_set_size(inspector, 640, 480);
  EXPECT_EQ(io().DisplaySize.x, 640);
  EXPECT_EQ(io().DisplaySize.y, 480);
}

TEST_F(InspectorInput, AContentScaleScalesTheDefaultStyleAfresh) {
  const ImGuiStyle defaults;
  nimbrel_inspector_set_content_scale(inspector, 2, 5);
  // Called for its side effect of making the inspector's context current, since GetStyle reads
  // whichever context that is.
  io();
  // A change made behind the scale's back, which the next call must wipe out by starting from the
  // defaults.
  ImGui::GetStyle().GrabMinSize = 100;
  nimbrel_inspector_set_content_scale(inspector, 2, 5);
  io();
  // Scaling the already scaled style would give four times the default here.
  EXPECT_EQ(ImGui::GetStyle().WindowPadding.x, defaults.WindowPadding.x * 2) << "not scaled twice";
  EXPECT_EQ(ImGui::GetStyle().GrabMinSize, defaults.GrabMinSize * 2) << "earlier changes replaced";
  EXPECT_EQ(InspectorHandle::of(inspector).content_scale, 2);
}

}  // namespace
}  // namespace nimbrel::embed
