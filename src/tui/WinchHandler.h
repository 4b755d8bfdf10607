#pragma once

// The process-wide record of whether the terminal interface's SIGWINCH
// handler is installed. Once the terminal reports size changes in band,
// the handler goes, so each change arrives once.

namespace nimbrel::tui {

// Called by whoever installs the handler.
void noteWinchHandlerInstalled() noexcept;

// When the handler is installed: puts back the default action of SIGWINCH
// (empty mask, no flags) and forgets the handler. Otherwise nothing.
void restoreDefaultWinchHandling() noexcept;

}  // namespace nimbrel::tui
