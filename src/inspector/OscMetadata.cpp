/*
 * Turns a parsed OSC command into key and value texts on a recorded event. addOscMetadata visits
 * the command's variant with a MetadataWriter, and the overload for the command it holds writes
 * the fields one after another. The private helpers convert numbers, flags and optional values to
 * text, and all of them end in VtEvent::setMetadata. The first write that fails ends the visit
 * with its error; entries written before it are not taken back.
 */
#include "inspector/OscMetadata.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "terminal/osc/CommandText.h"

namespace nimbrel::inspector {
namespace {

namespace osc = terminal::osc;

constexpr std::string_view unset = "(unset)";

// Writes each command's keys; one overload per command.
class MetadataWriter {
 public:
  // Keeps a reference, so the event must outlive the writer. addOscMetadata uses the writer as a
  // temporary within one visit.
  explicit MetadataWriter(VtEvent& event) : event_(event) {}

  // These three have no fields to write, so they succeed and leave the event's metadata as it was.
  Result<void> operator()(const osc::Invalid&) { return {}; }
  Result<void> operator()(const osc::HyperlinkEnd&) { return {}; }
  Result<void> operator()(const osc::ConemuWaitInput&) { return {}; }

  Result<void> operator()(const osc::ChangeWindowTitle& command) { return text("data", command.value); }
  Result<void> operator()(const osc::ChangeWindowIcon& command) { return text("data", command.value); }
  Result<void> operator()(const osc::ConemuShowMessageBox& command) { return text("data", command.value); }
  Result<void> operator()(const osc::ConemuGuimacro& command) { return text("data", command.value); }
  Result<void> operator()(const osc::ConemuRunProcess& command) { return text("data", command.value); }
  Result<void> operator()(const osc::ConemuOutputEnvironmentVariable& command) { return text("data", command.value); }
  Result<void> operator()(const osc::ConemuComment& command) { return text("data", command.value); }

  Result<void> operator()(const osc::SemanticPrompt& command) {
    TRY(text("action", osc::valueName(command.action)));
    return text("options_unvalidated", command.options_unvalidated);
  }
  Result<void> operator()(const osc::ClipboardContents& command) {
    // The kind is a character written as its number: the "c" in "52;c;..." is recorded as 99.
    TRY(number("kind", std::uint8_t(command.kind)));
    return text("data", command.data);
  }
  Result<void> operator()(const osc::ReportPwd& command) { return text("value", command.value); }
  Result<void> operator()(const osc::MouseShape& command) { return text("value", command.value); }
  Result<void> operator()(const osc::ColorOperation& command) {
    TRY(text("op", osc::valueName(command.op)));
    // A fixed text, the same for any color operation whatever it requests. The tests compare it
    // literally, so a change here must be made there too.
    TRY(text("requests", "segmented_list.SegmentedList(terminal.osc.parsers.color.Request,2)"));
    return text("terminator", osc::valueName(command.terminator));
  }
  Result<void> operator()(const osc::KittyColorProtocol& command) {
    TRY(text("list", "array_list.Aligned(terminal.kitty.color.OSC.Request,null)"));
    return text("terminator", osc::valueName(command.terminator));
  }
  Result<void> operator()(const osc::ShowDesktopNotification& command) {
    TRY(text("title", command.title));
    return text("body", command.body);
  }
  Result<void> operator()(const osc::HyperlinkStart& command) {
    TRY(text("id", command.id));
    return text("uri", command.uri);
  }
  Result<void> operator()(const osc::ConemuSleep& command) { return number("duration_ms", command.duration_ms); }
  Result<void> operator()(const osc::ConemuChangeTabTitle& command) {
    // A missing title is recorded under another key than a given one: data = reset, against value
    // = the title. A tab really titled "reset" therefore stays distinguishable.
    if (!command.value) return text("data", "reset");
    return text("value", *command.value);
  }
  Result<void> operator()(const osc::ConemuProgressReport& command) {
    TRY(text("state", osc::valueName(command.state)));
    // The progress is optional: "9;4;1;42" gives 42, while "9;4;0" carries none and gives
    // "(unset)".
    return number("progress", command.progress);
  }
  Result<void> operator()(const osc::ConemuXtermEmulation& command) {
    // Both flags have three states. "9;10;3" sets the output alone, so the keyboard is recorded as
    // "(unset)" and not as false.
    TRY(flag("keyboard", command.keyboard));
    return flag("output", command.output);
  }
  Result<void> operator()(const osc::KittyTextSizing& command) {
    TRY(number("scale", command.scale));
    TRY(number("width", command.width));
    TRY(number("numerator", command.numerator));
    TRY(number("denominator", command.denominator));
    TRY(text("valign", osc::valueName(command.valign)));
    TRY(text("halign", osc::valueName(command.halign)));
    return text("text", command.text);
  }
  Result<void> operator()(const osc::KittyClipboardProtocol& command) {
    TRY(text("metadata", command.metadata));
    TRY(text("payload", command.payload));
    return text("terminator", osc::valueName(command.terminator));
  }
  Result<void> operator()(const osc::ContextSignal& command) {
    TRY(text("action", osc::valueName(command.action)));
    TRY(text("id", command.id));
    return text("metadata", command.metadata);
  }

 private:
  // The other helpers all lead here, so this is the single place where the event is written.
  Result<void> text(std::string_view key, std::string_view value) { return event_.setMetadata(key, value); }
  Result<void> text(std::string_view key, osc::TerminatedString value) { return text(key, value.view()); }
  template <class Text>
  Result<void> text(std::string_view key, const std::optional<Text>& value) {
    // Just a missing value becomes "(unset)"; a text that is present but empty is written as an
    // empty value.
    return value ? text(key, *value) : text(key, unset);
  }

  Result<void> number(std::string_view key, unsigned value) {
    // The digits live in this local object, so the view below is good until the function returns.
    // That is enough because setMetadata copies the value into the event's arena.
    const fmt::format_int digits(value);
    return text(key, std::string_view(digits.data(), digits.size()));
  }
  Result<void> number(std::string_view key, std::optional<std::uint8_t> value) {
    // Dereferencing gives a std::uint8_t, which prefers the unsigned overload above, so this does
    // not call itself.
    return value ? number(key, *value) : text(key, unset);
  }

  Result<void> flag(std::string_view key, std::optional<bool> value) {
    if (!value) return text(key, unset);
    return text(key, *value ? "true" : "false");
  }

  VtEvent& event_;
};

}  // namespace

Result<void> addOscMetadata(VtEvent& event, const osc::Command& command) noexcept {
  // The cast hands std::visit the variant that Command is built on, by reference and without a
  // copy. A command type added to that variant needs an overload in MetadataWriter, or this line
  // does not compile.
  return std::visit(MetadataWriter(event), static_cast<const osc::CommandVariant&>(command));
}

}  // namespace nimbrel::inspector
