// vorlix-sidebar tab-drag: the tab lists' drag and drop and scroll memory
// without a window. Frames are numbered from 0, each with one tab list
// hosted in it; pages and rows are numbered from 0 in the frame's order.
//
//   groups N1 N2 ...                  makes the frames, of N1, N2 ... pages: "ok"
//   begin G I                         drags page I of frame G from G's list: "ok"
//   enter G K | exit G K              the drag over row K of G's list (K = its
//                                     row count: the end zone): that list's
//                                     {"dropIndex", "dragId"}, the page index or null
//   update G K                        "move" or "cancel"
//   drop G K                          {"accepted", "commit": [source, K] or null}
//   release                           the mouse button goes up and the main queue
//                                     runs: every list's state, as one array
//   scroll up|down OFFSET DOC CLIP    the offset one auto-scroll tick later
//   offset-save G OFFSET true|false   a scroll of frame G's list, its page key or not: "ok"
//   offset-restore G DOC CLIP CURRENT the offset a page of G scrolls its list to, or "none"
//
// A line it cannot read is answered "error <what>".

#include "vorlix-sidebar.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/LoopMainQueue.h"
#include "base/NotificationCenter.h"
#include "terminal/sidebar/TabAutoScrollEdgeDelegate.h"
#include "terminal/sidebar/TabListScrollOffsets.h"
#include "terminal/testing/TabDragFrames.h"

namespace {

using vorlix::testing::TabDragFrames;
using Words = std::vector<std::string>;

template <class T>
std::optional<T> number(const std::string& word) {
  T value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::string numberText(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

class TabDragSession {
 public:
  TabDragSession() { vorlix::MainQueue::install(queue_); }

  std::string answer(const Words& words) {
    const std::string& command = words.at(0);
    const std::size_t count = words.size();
    if (command == "groups") return groups(words);
    if (command == "scroll" && count == 5) return scroll(words);
    if (!frames_) return "error no groups yet";
    if (command == "release" && count == 1) return release();
    if (count < 3) return "error bad command";
    const std::optional<std::size_t> list = number<std::size_t>(words[1]);
    if (!list || *list >= frames_->size()) return "error no such group";
    if (command == "offset-save" && count == 4) return offsetSave(*list, words);
    if (command == "offset-restore" && count == 5) return offsetRestore(*list, words);
    const std::optional<int> index = number<int>(words[2]);
    if (!index || *index < 0 || count != 3) return "error bad command";
    if (command == "begin") return frames_->begin(*list, static_cast<std::size_t>(*index)) ? "ok" : "error no such page";
    vorlix::TabRowDropDelegate row = frames_->row(*list, *index);
    if (command == "enter") {
      row.dropEntered();
      return state(*list).dump();
    }
    if (command == "exit") {
      row.dropExited();
      return state(*list).dump();
    }
    if (command == "update") return row.dropUpdated() == vorlix::TabDropProposal::move ? "move" : "cancel";
    if (command == "drop") return drop(*list, row);
    return "error bad command";
  }

 private:
  std::string groups(const Words& words) {
    std::vector<int> counts;
    for (std::size_t index = 1; index < words.size(); ++index) {
      const std::optional<int> pages = number<int>(words[index]);
      if (!pages || *pages < 1) return "error bad page count";
      counts.push_back(*pages);
    }
    if (counts.empty()) return "error bad page count";
    frames_.reset();
    frames_ = std::make_unique<TabDragFrames>(counts, center_);
    offsets_ = std::make_unique<vorlix::TabListScrollOffsets>();
    return "ok";
  }

  // The page's index in the frame it was made in.
  nlohmann::ordered_json pageIndex(vorlix::WindowId page) const {
    for (std::size_t list = 0; list < frames_->size(); ++list) {
      const auto& pages = frames_->frame(list).windows();
      for (std::size_t index = 0; index < pages.size(); ++index) {
        if (pages[index] == page) return index;
      }
    }
    return nullptr;
  }

  nlohmann::ordered_json state(std::size_t list) const {
    const vorlix::TabDragState& state = frames_->state(list);
    const auto& drop = state.dropIndex.get();
    const auto& dragged = state.dragId.get();
    return {{"dropIndex", drop ? nlohmann::ordered_json(*drop) : nlohmann::ordered_json(nullptr)},
            {"dragId", dragged ? pageIndex(*dragged) : nlohmann::ordered_json(nullptr)}};
  }

  std::string drop(std::size_t list, vorlix::TabRowDropDelegate& row) {
    const std::size_t before = frames_->commits(list).size();
    const bool accepted = row.performDrop();
    const auto& commits = frames_->commits(list);
    nlohmann::ordered_json answer = {{"accepted", accepted}, {"commit", nullptr}};
    if (commits.size() > before) answer["commit"] = {commits.back().first, commits.back().second};
    return answer.dump();
  }

  std::string release() {
    frames_->controller.leftMouseUp();
    queue_.post([this] { queue_.stop(); });
    queue_.run();
    nlohmann::ordered_json lists = nlohmann::ordered_json::array();
    for (std::size_t list = 0; list < frames_->size(); ++list) lists.push_back(state(list));
    return lists.dump();
  }

  static std::string scroll(const Words& words) {
    const std::optional<double> offset = number<double>(words[2]);
    const std::optional<double> document = number<double>(words[3]);
    const std::optional<double> clip = number<double>(words[4]);
    if ((words[1] != "up" && words[1] != "down") || !offset || !document || !clip) return "error bad command";
    const auto direction = words[1] == "up" ? vorlix::TabScrollDirection::up : vorlix::TabScrollDirection::down;
    return numberText(vorlix::scrollStep(direction, *offset, *document, *clip));
  }

  std::string offsetSave(std::size_t list, const Words& words) {
    const std::optional<double> offset = number<double>(words[2]);
    if (!offset || (words[3] != "true" && words[3] != "false")) return "error bad command";
    offsets_->didScroll(&frames_->frame(list), *offset, words[3] == "true", false);
    return "ok";
  }

  std::string offsetRestore(std::size_t list, const Words& words) const {
    const std::optional<double> document = number<double>(words[2]);
    const std::optional<double> clip = number<double>(words[3]);
    const std::optional<double> current = number<double>(words[4]);
    if (!document || !clip || !current) return "error bad command";
    const std::optional<double> target = offsets_->restoreTarget(&frames_->frame(list), *document, *clip, *current);
    return target ? numberText(*target) : "none";
  }

  vorlix::LoopMainQueue queue_;
  vorlix::NotificationCenter center_;
  std::unique_ptr<TabDragFrames> frames_;
  std::unique_ptr<vorlix::TabListScrollOffsets> offsets_;
};

}  // namespace

int tabDrag() {
  TabDragSession session;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream split(line);
    Words words;
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty()) continue;
    std::printf("%s\n", session.answer(words).c_str());
    std::fflush(stdout);
  }
  return 0;
}
