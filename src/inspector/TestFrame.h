#pragma once

// For tests: a Dear ImGui context without a renderer, whose frames draw into
// one large window, "test", or, for code that begins windows of its own,
// into none. What a frame drew is read back from Dear ImGui's own state: the
// text it logged, the windows and child windows by name, and the rectangles
// in a window's draw list. Clicks go through the IO.

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel::inspector::testing {

class TestFrame {
 public:
  // Large enough that nothing drawn is clipped away, so all of it is logged.
  static inline const ImVec2 display_size{2000.0F, 120000.0F};

  // Whether frames draw into the "test" window.
  enum class Host : std::uint8_t { test_window, none };

  explicit TestFrame(Host host = Host::test_window) : context_(ImGui::CreateContext()), host_(host) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = display_size;
    io.DeltaTime = 1.0F / 60.0F;
    io.ClipboardUserData = this;
    io.SetClipboardTextFn = [](void* self, const char* text) { static_cast<TestFrame*>(self)->take(text); };
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  ~TestFrame() { ImGui::DestroyContext(context_); }
  TestFrame(const TestFrame&) = delete;
  TestFrame& operator=(const TestFrame&) = delete;

  // Runs `draw` inside the window of one frame and returns the text it drew,
  // one line per row of items. Tree nodes up to `open_depth` levels deep
  // open on their own while logging; 0 leaves them as they are. The end of
  // a window that `draw` begins of its own, not a child, ends the logging:
  // its text is the last returned.
  template <class Draw>
  std::string frame(Draw&& draw, int open_depth = 0) {
    log_.clear();
    ImGui::NewFrame();
    if (host_ == Host::test_window) {
      ImGui::SetNextWindowPos({0.0F, 0.0F});
      ImGui::SetNextWindowSize(display_size);
      ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoDecoration);
    }
    // Logged for the clipboard, which is this frame's: Dear ImGui hands the
    // text over wherever the logging ends.
    ImGui::LogToClipboard(open_depth);
    draw();
    ImGui::LogFinish();
    if (host_ == Host::test_window) ImGui::End();
    ImGui::EndFrame();
    return log_;
  }

  // A click of the left button at `at`: the pointer arrives, the button
  // goes down and comes up, each in a frame that `frame` draws; then the
  // pointer leaves.
  template <class Frame>
  void click(ImVec2 at, Frame&& frame) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
    io.MousePos = {-FLT_MAX, -FLT_MAX};
  }

  ImGuiIO& io() { return ImGui::GetIO(); }
  ImGuiWindow* window() { return ImGui::FindWindowByName("test"); }

  // The child window begun under `id`, or null.
  ImGuiWindow* child(std::string_view id) {
    const std::string part = "/" + std::string(id) + "_";
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
      if (std::string_view(window->Name).find(part) != std::string_view::npos) return window;
    }
    return nullptr;
  }

  // The filled rectangles the window, or `in`, drew in `color`, in drawing
  // order.
  std::vector<ImRect> rectangles(ImU32 color, const ImGuiWindow* in = nullptr) {
    std::vector<ImRect> found;
    const ImVector<ImDrawVert>& vertices = (in != nullptr ? in : window())->DrawList->VtxBuffer;
    for (int i = 0; i + 4 <= vertices.Size;) {
      if (vertices[i].col != color) {
        ++i;
        continue;
      }
      ImRect rect(vertices[i].pos, vertices[i].pos);
      for (int k = 1; k < 4; ++k) rect.Add(vertices[i + k].pos);
      found.push_back(rect);
      i += 4;
    }
    return found;
  }

  // The frame's text, split into lines.
  static std::vector<std::string> lines(std::string_view log) {
    std::vector<std::string> result;
    while (!log.empty()) {
      const std::size_t end = log.find('\n');
      result.emplace_back(log.substr(0, end));
      if (end == std::string_view::npos) break;
      log.remove_prefix(end + 1);
    }
    return result;
  }

  // Whether one of the lines is `line`.
  static bool hasLine(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

 private:
  // The logged text, without the line end that ending the logging adds.
  void take(std::string_view text) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    log_ += text;
  }

  ImGuiContext* context_;
  Host host_;
  std::string log_;
};

}  // namespace nimbrel::inspector::testing
