/*
 * Plain string constants in two groups: one names a notification when it is posted and observed,
 * the other names a value carried with it. Both ends take the text from the same constant, so a
 * changed value stays in step once both are rebuilt, while a literal spelled out elsewhere would
 * stop matching without an error. Each constant is a view over a string literal, so it needs no
 * setup and can be read at any time from any thread.
 */
#pragma once

// The notifications through which the core's runtime actions reach windows,
// splits, panes and their overlays, and the keys of their user info. The
// posting handlers and every observer use these; nobody spells a name.

#include <string_view>

namespace vorlix {

namespace Notifications {

// `inline` lets the source files that include the header share one object per name, and
// `constexpr` fixes it at compile time. Names are told apart by their text, so a new one must
// differ from those below.
inline constexpr std::string_view newWindow = "com.tobrennik.nimbrel.newWindow";
inline constexpr std::string_view newTab = "com.tobrennik.nimbrel.newTab";
inline constexpr std::string_view newSplit = "com.tobrennik.nimbrel.newSplit";
inline constexpr std::string_view closeTab = "com.tobrennik.nimbrel.closeTab";
inline constexpr std::string_view closeOtherTabs = "com.tobrennik.nimbrel.closeOtherTabs";
// The text of `closeTab` is a prefix of this one, so a name must be compared whole: a prefix test
// would take this notification for that one.
inline constexpr std::string_view closeTabsOnTheRight = "com.tobrennik.nimbrel.closeTabsOnTheRight";
inline constexpr std::string_view closeWindow = "com.tobrennik.nimbrel.closeWindow";
inline constexpr std::string_view maximizeDidToggle = "com.tobrennik.nimbrel.maximizeDidToggle";
inline constexpr std::string_view toggleFullscreen = "com.tobrennik.nimbrel.toggleFullscreen";
inline constexpr std::string_view commandPaletteDidToggle = "com.tobrennik.nimbrel.commandPaletteDidToggle";
inline constexpr std::string_view moveTab = "com.tobrennik.nimbrel.moveTab";
inline constexpr std::string_view gotoTab = "com.tobrennik.nimbrel.gotoTab";
inline constexpr std::string_view focusSplit = "com.tobrennik.nimbrel.focusSplit";
inline constexpr std::string_view didResizeSplit = "com.tobrennik.nimbrel.didResizeSplit";
inline constexpr std::string_view didEqualizeSplits = "com.tobrennik.nimbrel.didEqualizeSplits";
inline constexpr std::string_view didToggleSplitZoom = "com.tobrennik.nimbrel.didToggleSplitZoom";
inline constexpr std::string_view presentTerminal = "com.tobrennik.nimbrel.presentTerminal";
inline constexpr std::string_view resetWindowSize = "com.tobrennik.nimbrel.resetWindowSize";
inline constexpr std::string_view didUpdateScrollbar = "com.tobrennik.nimbrel.didUpdateScrollbar";
inline constexpr std::string_view didControlInspector = "com.tobrennik.nimbrel.didControlInspector";
inline constexpr std::string_view inspectorNeedsDisplay = "com.tobrennik.nimbrel.inspectorNeedsDisplay";
inline constexpr std::string_view didUpdateRendererHealth = "com.tobrennik.nimbrel.didUpdateRendererHealth";
inline constexpr std::string_view didContinueKeySequence = "com.tobrennik.nimbrel.didContinueKeySequence";
inline constexpr std::string_view didEndKeySequence = "com.tobrennik.nimbrel.didEndKeySequence";
inline constexpr std::string_view didChangeKeyTable = "com.tobrennik.nimbrel.didChangeKeyTable";
// The text ends in `nimbrelColorDidChange`, not in the constant's own name, so a search for one
// does not lead to the other.
inline constexpr std::string_view colorDidChange = "com.tobrennik.nimbrel.nimbrelColorDidChange";
inline constexpr std::string_view configDidChange = "com.tobrennik.nimbrel.configDidChange";
// As with the color, the text has a word more than the constant.
inline constexpr std::string_view bellDidRing = "com.tobrennik.nimbrel.nimbrelBellDidRing";
inline constexpr std::string_view searchFocus = "com.tobrennik.nimbrel.searchFocus";
inline constexpr std::string_view didChangeReadonly = "com.tobrennik.nimbrel.didChangeReadonly";
inline constexpr std::string_view confirmClipboard = "com.tobrennik.nimbrel.confirmClipboard";
inline constexpr std::string_view closeSurface = "com.tobrennik.nimbrel.closeSurface";
// The prefix differs from that of the names above, so code that filters by theirs would miss this
// one.
inline constexpr std::string_view commandFinished = "vorlix.commandFinished";

}  // namespace Notifications

// A key that repeats its notification's name holds the notification's own
// record; the others are the name and a suffix, or a plain word.
namespace UserInfoKeys {

// No notification above has this text: the key is neither the name of one nor such a name with a
// suffix.
inline constexpr std::string_view newSurfaceConfig = "com.tobrennik.nimbrel.newSurfaceConfig";
// Distinct from `resizeSplitDirection`: a value stored under one is not found under the other.
inline constexpr std::string_view direction = "direction";
inline constexpr std::string_view mode = "mode";
inline constexpr std::string_view health = "health";
// The text of `didResizeSplit` and `.direction`, written out in full: changing the notification's
// text does not change its keys.
inline constexpr std::string_view resizeSplitDirection = "com.tobrennik.nimbrel.didResizeSplit.direction";
inline constexpr std::string_view resizeSplitAmount = "com.tobrennik.nimbrel.didResizeSplit.amount";
inline constexpr std::string_view scrollbar = "com.tobrennik.nimbrel.didUpdateScrollbar.scrollbar";
inline constexpr std::string_view keySequenceKey = "com.tobrennik.nimbrel.didContinueKeySequence.key";
inline constexpr std::string_view keyTableAction = "com.tobrennik.nimbrel.didChangeKeyTable.action";
inline constexpr std::string_view readonly = "com.tobrennik.nimbrel.didChangeReadonly.readonly";
// The suffix is `.str`, not the constant's `Text`.
inline constexpr std::string_view clipboardText = "com.tobrennik.nimbrel.confirmClipboard.str";
inline constexpr std::string_view clipboardState = "com.tobrennik.nimbrel.confirmClipboard.state";
inline constexpr std::string_view clipboardRequest = "com.tobrennik.nimbrel.confirmClipboard.request";
// This key and the two after it have no prefix, so they stay distinct only while nothing else in
// the same user info uses the word.
inline constexpr std::string_view processAlive = "process_alive";
inline constexpr std::string_view exitCode = "exit_code";
inline constexpr std::string_view durationNs = "duration_ns";

}  // namespace UserInfoKeys

}  // namespace vorlix
