/*
 * Turns parser actions into numbered events that hold a text and a copy of the cursor.
 * recordByte() feeds the stream, whose actions reach dispatch(); recordAction() then numbers,
 * builds, filters and stores. Nothing is recorded unless the links are set.
 */
#include "inspector/VtRecorder.h"

#include <imgui.h>

#include "inspector/OscMetadata.h"
#include "inspector/VtEventText.h"
#include "platform/log/Log.h"
#include "terminal/StreamWarnings.h"
#include "terminal/TextForms.h"

namespace nimbrel::inspector {

using Tag = terminal::Parser::Action::Tag;

Result<bool> VtRecorder::recordAction(const terminal::Parser::Action& action) noexcept {
  if (!links) return false;
  // Taken ahead of the checks and of anything that can fail, so a lost action still uses up its
  // number.
  const std::uint64_t seq = links->next_seq++;
  if (links->paused || action.tag == Tag::dcs_put || action.tag == Tag::apc_put ||
      links->excluded_kinds.contains(action.tag)) {
    return false;
  }
  VtEventPtr event = TRY(buildEvent(action, seq));
  // The filter reads the text and metadata, so it has to wait for a built event; a rejected one is
  // freed on return.
  if (!passes(*event)) return false;
  TRY(links->events.append(std::move(event)));
  return true;
}

Result<VtEventPtr> VtRecorder::buildEvent(const terminal::Parser::Action& action, std::uint64_t seq) noexcept {
  VtEventPtr event = TRY(VtEvent::create(links->allocator));
  event->seq = seq;
  event->kind = kindOf(action.tag);
  event->text = TRY(describeAction(event->arena, action));
  if (action.tag == Tag::osc_dispatch) TRY(addOscMetadata(*event, *action.osc));
  TRY(event->copyCursor(links->terminal.screen().cursor));
  event->scrolling_region = links->terminal.scrolling_region;
  return event;
}

// A term that excludes the text rejects the text alone: a key or value may still let the event
// through.
bool VtRecorder::passes(const VtEvent& event) const noexcept {
  const ImGuiTextFilter& filter = links->text_filter;
  const auto pass = [&](std::string_view text) { return filter.PassFilter(text.data(), text.data() + text.size()); };
  if (pass(event.text)) return true;
  for (const VtEvent::Metadata& entry : event.metadata) {
    if (pass(entry.key) || pass(entry.value)) return true;
  }
  return false;
}

void VtRecorder::dispatch(const terminal::Parser::Action& action) noexcept {
  const Result<bool> stored = recordAction(action);
  if (!stored) {
    log(Level::warning, "stream", "error handling action manually err={} action={}", stored.error(), action);
  } else if (*stored) {
    (void)terminal::checkStreamAction(action);
  }
}

void VtRecorder::execute(std::uint8_t byte) noexcept { (void)terminal::acceptC0(byte); }

void recordByte(VtStream& stream, std::uint8_t byte) noexcept {
  // Among a CSI's parameters the C0 controls up to SI are carried out at
  // once, without being actions: the recorder sees none of them.
  if (stream.parser.state() == terminal::Parser::State::csi_param && byte <= 0x0F) {
    // The parser still takes the byte, but what it returns is dropped. Right after CSI the state
    // is not yet csi_param, and the same byte goes through nextByte() to become an action.
    stream.handler.execute(byte);
    (void)stream.parser.next(byte, stream.osc);
    return;
  }
  stream.nextByte(byte);
}

}  // namespace nimbrel::inspector
