#pragma once

// Notifications as tests compare them: the tag's name and the fields in
// order, numbers in decimal and byte strings as they are; and what a parser
// yields for a stream.

#include <fmt/core.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/tmux/control/Notification.h"
#include "terminal/tmux/control/StreamParser.h"

namespace nimbrel::terminal::tmux::control::testing {

struct NotificationFields {
  std::string tag;
  std::vector<std::string> fields;

  friend bool operator==(const NotificationFields&, const NotificationFields&) = default;

  // "output [3] [abc]"
  std::string describe() const {
    std::string text = tag;
    for (const std::string& field : fields) text += " [" + field + "]";
    return text;
  }
  friend std::ostream& operator<<(std::ostream& out, const NotificationFields& n) { return out << n.describe(); }
};

inline NotificationFields fieldsOf(const Notification& notification) {
  struct Fields {
    static std::string number(std::uint64_t n) { return fmt::format("{}", n); }
    static std::string text(std::string_view s) { return std::string(s); }

    NotificationFields operator()(Enter) const { return {"enter", {}}; }
    NotificationFields operator()(Exit) const { return {"exit", {}}; }
    NotificationFields operator()(BlockEnd n) const { return {"block_end", {text(n.data)}}; }
    NotificationFields operator()(BlockErr n) const { return {"block_err", {text(n.data)}}; }
    NotificationFields operator()(Output n) const { return {"output", {number(n.pane_id), text(n.data)}}; }
    NotificationFields operator()(SessionChanged n) const { return {"session_changed", {number(n.id), text(n.name)}}; }
    NotificationFields operator()(SessionsChanged) const { return {"sessions_changed", {}}; }
    NotificationFields operator()(LayoutChange n) const {
      return {"layout_change", {number(n.window_id), text(n.layout), text(n.visible_layout), text(n.raw_flags)}};
    }
    NotificationFields operator()(WindowAdd n) const { return {"window_add", {number(n.id)}}; }
    NotificationFields operator()(WindowRenamed n) const { return {"window_renamed", {number(n.id), text(n.name)}}; }
    NotificationFields operator()(WindowPaneChanged n) const {
      return {"window_pane_changed", {number(n.window_id), number(n.pane_id)}};
    }
    NotificationFields operator()(ClientDetached n) const { return {"client_detached", {text(n.client)}}; }
    NotificationFields operator()(ClientSessionChanged n) const {
      return {"client_session_changed", {text(n.client), number(n.session_id), text(n.name)}};
    }
  };
  return std::visit(Fields{}, notification.payload);
}

// What `parser` yields for `input`, in order: each notification described,
// each warning as logged, without its final line feed (a reply's text may
// hold more), and an error by its log form, after which it stops.
inline std::vector<std::string> feed(StreamParser& parser, std::string_view input) {
  nimbrel::testing::LogCapture captured;
  std::vector<std::string> events;
  for (const char c : input) {
    const Result<std::optional<Notification>> put = parser.put(std::uint8_t(c));
    if (std::string logged = captured.standardError(); !logged.empty()) {
      logged.pop_back();
      events.push_back(std::move(logged));
      captured.clear();
    }
    if (!put) {
      events.push_back(fmt::format("{}", put.error()));
      break;
    }
    if (*put) events.push_back(fieldsOf(**put).describe());
  }
  return events;
}

}  // namespace nimbrel::terminal::tmux::control::testing
