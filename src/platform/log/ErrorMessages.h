/*
 * Holds the messages as one X-macro table, so a routine's declaration here and its definition in
 * ErrorMessages.cpp come from the same row and cannot drift apart. Parameters and arguments sit in
 * parentheses because each list must reach X as a single macro argument even when it contains
 * commas; rows with nothing to print pass `()` for both. An argument must use the name its
 * parameter was given, and its order must follow the `{}` marks of the format. Every row but the
 * last ends in a backslash, which a row added at the end has to respect.
 */
#pragma once

// The core's error-level messages, one routine each. A failure branch calls
// its routine and nothing else:
//
//   if (!cloned) error_log::splitCloneRowsFailed(cloned.error());
//
// Each routine is cold and out of line; its scope and format are fixed in the
// list below, which both declares and defines them, and fmt checks every
// format against the row's arguments when the routines are compiled.
// Arguments: an Error prints "error.Name", an EnumText ".name", a text as it
// is, an ErrnoSymbol the bare errno symbol, and the two foreign forms their
// module's text form (ForeignArgument.h).

#include <string_view>

#include "base/EnumText.h"
#include "base/Error.h"
#include "platform/ErrnoName.h"
#include "platform/log/ForeignArgument.h"
#include "platform/log/Log.h"

// X(routine, scope, format, (parameters), (arguments))
#define NIMBREL_ERROR_MESSAGES(X)                                                                                  \
  X(releaseThreadWakeupFailed, "cf_release_thread", "error in wakeup err={}", (Error err), (err))                 \
  X(releaseThreadDrainFailed, "cf_release_thread", "failed to start the event loop for draining err={}",          \
    (Error err), (err))                                                                                           \
  X(configAllocFailed, "config", "error allocating config err={}", (Error err), (err))                            \
  X(configCloneFailed, "config", "error cloning config err={}", (Error err), (err))                               \
  X(configCreateFailed, "config", "error creating config err={}", (Error err), (err))                             \
  X(configFinalizeFailed, "config", "error finalizing config err={}", (Error err), (err))                         \
  X(configTriggerFailed, "config", "error finding trigger err={}", (Error err), (err))                            \
  X(configLoadFailed, "config", "error loading config err={}", (Error err), (err))                                \
  X(configLoadFileFailed, "config", "error loading config from file path={} err={}",                              \
    (std::string_view path, Error err), (path, err))                                                              \
  X(configOpenInEditorFailed, "config", "error opening config in editor err={}", (Error err), (err))              \
  X(cliActionFailed, defaultScope, "CLI action failed error={}", (Error err), (err))                              \
  X(tuiCopyFailed, defaultScope, "copy error: {}", (Error err), (err))                                            \
  X(tuiRestoreFailed, defaultScope, "couldn't restore terminal: {}", (Error err), (err))                          \
  X(initFailed, defaultScope, "failed to initialize nimbrel error={}", (Error err), (err))                        \
  X(tuiNotifyFailed, defaultScope, "notify error: {}", (Error err), (err))                                        \
  X(tuiQueryColorFailed, defaultScope, "queryColor error: {}", (Error err), (err))                                \
  X(tuiSetTitleFailed, defaultScope, "set_title error: {}", (Error err), (err))                                   \
  X(ttyNameAllocFailed, "embedded_window", "error allocating tty name err={}", (Error err), (err))                \
  X(appTickFailed, "embedded_window", "error app tick err={}", (Error err), (err))                                \
  X(entryPointFailed, "embedded_window", "error in {} err={}", (std::string_view entry, Error err), (entry, err))  \
  X(clipboardCompleteFailed, "embedded_window", "error completing clipboard request err={}", (Error err), (err))  \
  X(contentScaleFailed, "embedded_window", "error in content scale callback err={}", (Error err), (err))          \
  X(cursorPosFailed, "embedded_window", "error in cursor pos callback err={}", (Error err), (err))                \
  X(focusFailed, "embedded_window", "error in focus callback err={}", (Error err), (err))                         \
  X(keyFailed, "embedded_window", "error in key callback err={}", (Error err), (err))                             \
  X(mouseButtonFailed, "embedded_window", "error in mouse button callback err={}", (Error err), (err))            \
  X(mousePressureFailed, "embedded_window", "error in mouse pressure callback err={}", (Error err), (err))        \
  X(occlusionFailed, "embedded_window", "error in occlusion callback err={}", (Error err), (err))                 \
  X(preeditFailed, "embedded_window", "error in preedit callback err={}", (Error err), (err))                     \
  X(scrollFailed, "embedded_window", "error in scroll callback err={}", (Error err), (err))                       \
  X(appInitFailed, "embedded_window", "error initializing app err={}", (Error err), (err))                        \
  X(inspectorInitFailed, "embedded_window", "error initializing inspector err={}", (Error err), (err))            \
  X(surfaceInitFailed, "embedded_window", "error initializing surface err={}", (Error err), (err))                \
  X(bindingActionParseFailed, "embedded_window", "error parsing binding action action={} err={}",                \
    (std::string_view action, Error err), (action, err))                                                          \
  X(bindingActionPerformFailed, "embedded_window", "error performing binding action action={} err={}",           \
    (BindingActionText action, Error err), (action, err))                                                         \
  X(keyboardMapReloadFailed, "embedded_window", "error reloading keyboard map err={}", (Error err), (err))        \
  X(inspectorRenderFailed, "embedded_window", "error rendering inspector err={}", (Error err), (err))             \
  X(appConfigUpdateFailed, "embedded_window", "error updating app config err={}", (Error err), (err))             \
  X(configUpdateFailed, "embedded_window", "error updating config err={}", (Error err), (err))                    \
  X(inspectorActivateFailed, "embedded_window", "failed to activate inspector err={}", (Error err), (err))        \
  X(releaseThreadStopNotifyFailed, "font_shaper", "error notifying cf release thread to stop, may stall err={}",  \
    (Error err), (err))                                                                                           \
  X(drawNowNotifyFailed, "generic_renderer", "error notifying draw_now err={}", (Error err), (err))               \
  X(focusEncodeFailed, "io_exec", "error encoding focus event err={}", (Error err), (err))                        \
  X(childInitFailed, "io_exec", "error initializing child: {}", (Error err), (err))                               \
  X(childHangupFailed, "io_exec", "error sending SIGHUP to command, may hang: {}", (Error err), (err))            \
  X(ioReaderFailed, "io_exec", "io reader error err={}", (Error err), (err))                                      \
  X(ptyWriteFailed, "io_exec", "write error: {}", (Error err), (err))                                             \
  X(modeReportEncodeFailed, "io_handler", "error encoding mode report err={}", (Error err), (err))                \
  X(terminalResizeFailed, "io_handler", "error updating terminal size: {}", (Error err), (err))                   \
  X(ioThreadDrainFailed, "io_thread", "error draining mailbox err={}", (Error err), (err))                        \
  X(ioThreadWakeupFailed, "io_thread", "error in wakeup err={}", (Error err), (err))                              \
  X(ioThreadLoopDrainFailed, "io_thread", "failed to start the event loop for draining err={}", (Error err),      \
    (err))                                                                                                        \
  X(fontFamilyNameFailed, "list_fonts", "failed to get font family name: {}", (Error err), (err))                 \
  X(fontNameFailed, "list_fonts", "failed to get font name: {}", (Error err), (err))                              \
  X(reflowStyleAddFailed, "page_list", "addWithId failed after capacity increase err={}", (Error err), (err))     \
  X(reflowHyperlinkAddFailed, "page_list", "addWithIdContext failed after capacity increase err={}", (Error err), \
    (err))                                                                                                        \
  X(splitCloneRowsFailed, "page_list", "error cloning rows for split err={}", (Error err), (err))                 \
  X(reflowMoveLastRowFailed, "page_list", "error cloning single row for moveLastRowToNewPage err={}",             \
    (Error err), (err))                                                                                           \
  X(eraseRegrowFailed, "page_list", "failed to regrow active area after erase err={}", (Error err), (err))        \
  X(capacityCloneFailed, "page_list", "increaseCapacity clone failed err={}", (Error err), (err))                 \
  X(reflowLinkDupeFailed, "page_list", "link dupe failed with capacity check err={}", (Error err), (err))         \
  X(reflowGraphemesFailed, "page_list", "setGraphemes failed after capacity increase err={}", (Error err), (err)) \
  X(reflowSetHyperlinkFailed, "page_list", "setHyperlink failed after capacity increase err={}", (Error err),     \
    (err))                                                                                                        \
  X(slaveNameFailed, "pty", "error getting name of slave PTY errno={}", (platform::ErrnoSymbol errno_),          \
    (errno_))                                                                                                     \
  X(controllingTerminalFailed, "pty", "error setting controlling terminal errno={}", (EnumText errno_), (errno_)) \
  X(rendererDrainFailed, "renderer_thread", "error draining mailbox err={}", (Error err), (err))                  \
  X(rendererDrawNowFailed, "renderer_thread", "error in draw now err={}", (Error err), (err))                     \
  X(rendererWakeupFailed, "renderer_thread", "error in wakeup err={}", (Error err), (err))                        \
  X(cursorHyperlinkFailed, "screen", "failed to update hyperlink on cursor change err={}", (Error err), (err))    \
  X(resizeHyperlinkFailed, "screen", "failed to update hyperlink on resize err={}", (Error err), (err))           \
  X(cursorStyleFailed, "screen", "failed to update style on cursor change err={}", (Error err), (err))            \
  X(cursorReloadStyleFailed, "screen", "failed to update style on cursor reload err={}", (Error err), (err))      \
  X(graphemeAppendFailed, "screen", "grapheme append failed after capacity increase", (), ())                    \
  X(styleAddFailed, "screen", "style addition failed after capacity increase", (), ())                           \
  X(styleNeedsRehash, "screen", "style rehash resulted in needs rehash", (), ())                                 \
  X(csiTWithoutParameters, "stream", "ignoring CSI t with no parameters: {}", (CsiSequence sequence), (sequence)) \
  X(copyUrlFailed, "surface", "error copying url to clipboard err={}", (Error err), (err))                        \
  X(abnormalExitReportFailed, "surface", "error handling abnormal child exit err={}", (Error err), (err))         \
  X(ioThreadStopNotifyFailed, "surface", "error notifying io thread to stop, may stall err={}", (Error err),      \
    (err))                                                                                                        \
  X(rendererThreadStopNotifyFailed, "surface", "error notifying renderer thread to stop, may stall err={}",       \
    (Error err), (err))                                                                                           \
  X(searchThreadStopNotifyFailed, "surface", "error notifying search thread to stop, may stall err={}",           \
    (Error err), (err))                                                                                           \
  X(clickClockFailed, "surface", "error reading time, mouse multi-click won't work err={}", (Error err), (err))   \
  X(urlReadFailed, "surface", "error reading url string err={}", (Error err), (err))                              \
  X(clipboardStringFailedFor, "surface", "error setting clipboard string clipboard={} err={}",                    \
    (EnumText clipboard, Error err), (clipboard, err))                                                            \
  X(clipboardStringFailed, "surface", "error setting clipboard string err={}", (Error err), (err))                \
  X(configurationUpdateFailed, "surface", "error updating configuration err={}", (Error err), (err))              \
  X(tempDirDeleteFailed, "tempdir", "error deleting temp dir err={}", (Error err), (err))                         \
  X(deleteLinesTrackPinFailed, "terminal", "deleteLines trackPin error err={}", (Error err), (err))               \
  X(insertLinesTrackPinFailed, "terminal", "insertLines trackPin error err={}", (Error err), (err))               \
  X(eraseLineModeUnimplemented, "terminal", "unimplemented erase line mode: {}", (EnumText mode), (mode))

namespace nimbrel::error_log {

// Uses only the routine and parameters of a row; scope, format and arguments matter to the
// definition alone. The configLoadFileFailed row becomes `[[gnu::cold]] void
// configLoadFileFailed(std::string_view path, Error err) noexcept;`. The semicolon belongs to the
// macro because the rows have no separator between them. The cold attribute tells the compiler
// that branches leading to a call are unlikely, so it has to be visible to callers, while noinline
// is added at the definition. Since the routines are noexcept, an exception escaping from one
// would end the process.
#define NIMBREL_DECLARE_ERROR_MESSAGE(routine, scope, format, parameters, arguments) \
  [[gnu::cold]] void routine parameters noexcept;
// Expanded inside nimbrel::error_log, where the rows' unqualified types such as Error and EnumText
// are found in the enclosing nimbrel namespace, and `platform::ErrnoSymbol` through it. All
// routines share this one namespace whatever their scope, so names must differ even where the
// texts agree: releaseThreadDrainFailed and ioThreadLoopDrainFailed print the same format under
// different scopes. CsiSequence and BindingActionText parameters hold only a pointer to the
// caller's value, which must stay alive until the routine returns. The list macro stays defined
// after this, because ErrorMessages.cpp expands it again.
NIMBREL_ERROR_MESSAGES(NIMBREL_DECLARE_ERROR_MESSAGE)
#undef NIMBREL_DECLARE_ERROR_MESSAGE

}  // namespace nimbrel::error_log
