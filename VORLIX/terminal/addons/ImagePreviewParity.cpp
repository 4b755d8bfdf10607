/*
 * Describes three terminal image protocols and sends a small test of each into a pane. The table
 * gives the title and status for a kind, and titles lead back to kinds through the same table.
 * sendTest builds the payload and passes it to a feed function, which by default gives it to the
 * terminal core as program output; without a surface it beeps instead.
 */
#include "terminal/addons/ImagePreviewParity.h"

#include <algorithm>

#include "bridge/SurfaceViewModel.h"
#include "platform/SystemSound.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix::ImagePreviewParity {
namespace {

// Indexed by the value of Kind, so the rows must keep the order of the enumerators.
constexpr std::array<Row, 3> rows{{
    {"Kitty graphics", "checkmark.circle.fill", Tone::supported, "Supported \u2014 implemented in the terminal core.",
     "ESC _G a=q,\u2026"},
    {"iTerm imgcat", "questionmark.circle", Tone::unsupported,
     "Not supported \u2014 sequence is ignored. Will print a fallback hint.", "ESC ]1337;File=\u2026 BEL"},
    {"Sixel", "questionmark.circle", Tone::unsupported, "Detected only \u2014 no rasterizer. Output is silently dropped.",
     "ESC P q \u2026 ESC \\"},
}};

constexpr std::string_view escape = "\x1B";
constexpr std::string_view bell = "\x07";

}  // namespace

const Row& row(Kind kind) { return rows[static_cast<std::size_t>(kind)]; }

std::optional<Kind> kindOfRawValue(std::string_view rawValue) {
  // Compares each kind's title with the text in full and by case, so "Kitty graphics" is found and
  // "kitty" isn't.
  const auto found = std::ranges::find(allKinds, rawValue, [](Kind kind) { return row(kind).rawValue; });
  if (found == allKinds.end()) return std::nullopt;
  return *found;
}

std::string testPayload(Kind kind) {
  const std::string image(testImageBase64);
  switch (kind) {
    case Kind::kitty:
      // Transmits and displays the PNG in a single cell, one column by one row. ESC and a
      // backslash end the sequence, so the message after it prints as plain text.
      return std::string(escape) + "_Ga=T,f=100,c=1,r=1;" + image + std::string(escape) +
             "\\\nKitty test sent \u2014 if you see a tiny dot above, it rendered.\n";
    case Kind::iterm:
      // The name field is itself base64, for test.png. This sequence ends with BEL.
      return std::string(escape) + "]1337;File=name=dGVzdC5wbmc=;inline=1:" + image + std::string(bell) +
             "\niTerm imgcat test sent.\n";
    // Carries a small sixel body of its own, as the PNG can't be sent in this format.
    case Kind::sixel: return std::string(escape) + "Pq\"1;1;6;1#0;2;0;0;0#0?" + std::string(escape) + "\\\nSixel test sent.\n";
  }
  // Reached only by a value outside the enumerators.
  return {};
}

bool feedOutput(nimbrel_surface_t surface, std::string_view bytes) {
  return nimbrel_surface_feed_output(surface, bytes.data(), bytes.size());
}

void sendTest(Kind kind, const SurfaceViewModel* pane, const Feed& feed) {
  // A pane can exist without a core surface, so both cases fold into one null check.
  nimbrel_surface_t const surface = pane != nullptr ? pane->surface() : nullptr;
  if (surface == nullptr) {
    SystemSound::playBeep();
    return;
  }
  feed(surface, testPayload(kind));
}

// The returned temporary lasts until the call ends, so the pointer taken from its pane can be used
// throughout. With no pane the pointer is null and the call beeps.
void sendTest(Kind kind) { sendTest(kind, BaseTerminalController::frontmostSurfaceWithProject().pane.get()); }

}  // namespace vorlix::ImagePreviewParity
