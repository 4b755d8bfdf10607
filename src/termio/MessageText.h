/*
 * Turns a message into one readable line that can be compared or printed. Both textOf() overloads
 * switch on the tag and read just the payload member that goes with it. Byte payloads and titles
 * pass through escaped(), which keeps raw control bytes and line breaks out of the result. Tags
 * without a format of their own fall back to a number for io messages and to the bare name for
 * surface messages.
 */
#pragma once

// For tests and test tools: the messages the io stream sends, as text.
// Writes show their bytes with ESC written as "ESC" and other controls as
// \xNN; surface messages show their kind and the payload that says what
// they ask for.

#include <fmt/format.h>

#include <span>
#include <string>
#include <string_view>

#include "termio/IoMessage.h"
#include "termio/SurfaceMessage.h"

namespace nimbrel::termio {

// Bytes with ESC written as "ESC" and other controls as \xNN.
inline std::string escaped(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (byte == 0x1B) {
      text += "ESC";
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Bytes from 0x7F up are written as numbers too, so UTF-8 text appears byte by byte: C3 A9
      // becomes \xc3\xa9.
      text += fmt::format("\\x{:02x}", byte);
    } else {
      text += char(byte);
    }
  }
  return text;
}

inline std::string escaped(std::string_view bytes) {
  return escaped({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

inline std::string textOf(const IoMessage& message) {
  using Tag = IoMessage::Tag;
  switch (message.tag()) {
    case Tag::write_small:
      // Only the first len bytes of the inline array belong to the message.
      return "write_small " + escaped(std::span(message.write_small.data).first(message.write_small.len));
    case Tag::write_stable:
      return "write_stable " + escaped(std::span(message.write_stable.data, message.write_stable.len));
    case Tag::write_alloc:
      return "write_alloc " + escaped(std::span(message.write_alloc.data, message.write_alloc.len));
    case Tag::size_report: {
      // Indexed by the value of kind, so the order here must follow its enumerators.
      constexpr std::string_view kinds[] = {"mode_2048", "csi_14_t", "csi_16_t", "csi_18_t"};
      return fmt::format("size_report {}", kinds[std::size_t(message.size_report.kind)]);
    }
    case Tag::color_scheme_report:
      return fmt::format("color_scheme_report force={}", message.color_scheme_report.force);
    case Tag::start_synchronized_output:
      return "start_synchronized_output";
    case Tag::linefeed_mode:
      return fmt::format("linefeed_mode {}", message.linefeed_mode.on);
    case Tag::focused:
      return fmt::format("focused {}", message.focused.focused);
    // These tags are listed rather than left to a default, so a compiler that checks switches can
    // point out a new tag with no case. They share the numeric form: crash, whose value is 1,
    // gives "tag 1".
    case Tag::crash:
    case Tag::change_config:
    case Tag::inspector:
    case Tag::set_output_tap:
    case Tag::resize:
    case Tag::clear_screen:
    case Tag::scroll_viewport:
    case Tag::selection_scroll:
    case Tag::jump_to_prompt:
    case Tag::feed_output:
      break;
  }
  return fmt::format("tag {}", int(message.tag()));
}

inline std::string textOf(const SurfaceMessage& message) {
  using Tag = SurfaceMessage::Tag;
  const std::string name(input::enumName(message.tag));
  switch (message.tag) {
    case Tag::set_mouse_shape:
      return fmt::format("{} {}", name, int(message.payload.set_mouse_shape));
    case Tag::set_title:
      // The title is read up to its first zero byte, so it must be zero-terminated.
      return fmt::format("{} {}", name, escaped(std::string_view(message.payload.set_title.data())));
    case Tag::pwd_change:
      return fmt::format("{} {}", name, escaped(message.payload.pwd_change.bytes()));
    case Tag::clipboard_read:
      return fmt::format("{} {}", name, input::enumName(message.payload.clipboard_read));
    case Tag::clipboard_write: {
      const SurfaceMessage::ClipboardWrite& write = message.payload.clipboard_write;
      // Must follow the order of the form enumerators, whose value is the index.
      constexpr std::string_view forms[] = {"small", "stable", "alloc"};
      return fmt::format("{} {} {} {}", name, input::enumName(write.kind), forms[std::size_t(write.data.form)],
                         escaped(write.data.bytes()));
    }
    case Tag::progress_report: {
      const SurfaceMessage::ProgressReport& report = message.payload.progress_report;
      // The value counts only when present is set; otherwise the text ends in "progress=none".
      return fmt::format("{} state={} progress={}", name, int(report.state),
                         report.progress.present ? std::to_string(report.progress.value) : "none");
    }
    case Tag::stop_command: {
      const MaybeValue<std::uint8_t>& code = message.payload.stop_command;
      return fmt::format("{} {}", name, code.present ? std::to_string(code.value) : "none");
    }
    case Tag::color_change: {
      const SurfaceMessage::ColorChange& change = message.payload.color_change;
      constexpr std::string_view kinds[] = {"palette", "special", "dynamic"};
      // Each colour part takes two hex digits, so 255, 0, 10 prints as #ff000a.
      return fmt::format("{} {} {} #{:02x}{:02x}{:02x}", name, kinds[std::size_t(change.kind)], change.number,
                         change.color.r, change.color.g, change.color.b);
    }
    case Tag::desktop_notification: {
      const SurfaceMessage::DesktopNotification& notification = message.payload.desktop_notification;
      return fmt::format("{} title={} body={}", name, escaped(std::string_view(notification.title.data())),
                         escaped(std::string_view(notification.body.data())));
    }
    // Other kinds show no payload: child_exited carries an exit code and a run time but prints as
    // its name alone.
    default:
      return name;
  }
}

}  // namespace nimbrel::termio
