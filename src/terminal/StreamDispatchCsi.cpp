// CSI sequences of the terminal-only stream. The warnings checker has
// accepted the form of every sequence that reaches dispatchCsi, so only the
// effect is decided here.

#include <algorithm>

#include "terminal/Screen.h"
#include "terminal/StreamHandler.h"
#include "terminal/sgr/Parser.h"

namespace nimbrel::terminal {
namespace {

using Csi = Parser::CsiRecord;

// The count of a sequence: its parameter when it has one, else 1.
std::uint16_t countOf(const Csi& csi) { return csi.params.empty() ? 1 : csi.params[0]; }
// Parameter i, or `fallback` when absent.
std::uint16_t paramOr(const Csi& csi, std::size_t i, std::uint16_t fallback) {
  // The fallback stands in only for a parameter that is absent; an explicit 0 is returned as 0.
  return i < csi.params.size() ? csi.params[i] : fallback;
}
// Added as unsigned and cut at 65535, so a large relative move cannot wrap round to a small
// coordinate.
std::uint16_t plusClamped(unsigned a, unsigned b) { return std::uint16_t(std::min(a + b, 65535u)); }
// A 1-based cursor coordinate as setCursorPos reads it: from the margin in
// origin mode, so that a sequence setting only one coordinate keeps the other
// where it is.
std::uint16_t fromOrigin(unsigned position, unsigned margin) {
  // With the cursor on row 7, counted from 0, and a margin at 5 the result is 3; with margin 0 it
  // is 8. A position before the margin gives 0 instead of wrapping below zero.
  return std::uint16_t(position >= margin ? position - margin + 1 : 0);
}

}  // namespace

// The final byte picks the operation, and the intermediates separate the sequences that share one.
// Some cases read csi.params[0] without looking at the size, which relies on the checker having
// refused those sequences when they have no parameter.
void StreamHandler::dispatchCsi(const Csi& csi) noexcept {
  Screen& screen = terminal.screen();
  // 1 replaces only a missing parameter. Cases whose default is 0 must read the parameter through
  // paramOr instead of using n.
  const std::uint16_t n = countOf(csi);
  const bool origin = terminal.modes.get(Mode::origin);
  // Row and column are taken before any case moves the cursor, for the sequences that set one of
  // them and hand the other back unchanged.
  const auto row = fromOrigin(screen.cursor.y, origin ? terminal.scrolling_region.top : 0);
  const auto col = fromOrigin(screen.cursor.x, origin ? terminal.scrolling_region.left : 0);
  const bool dec = csi.intermediates == "?";
  switch (csi.final) {
    case 'A':
    case 'k':
      return terminal.cursorUp(n);
    case 'B':
      return terminal.cursorDown(n);
    case 'C':
      return terminal.cursorRight(n);
    case 'D':
    case 'j':
      return terminal.cursorLeft(n);
    case 'E':
      terminal.cursorDown(n);
      return terminal.carriageReturn();
    case 'F':
      terminal.cursorUp(n);
      return terminal.carriageReturn();
    case 'G':
    case '`':
      return terminal.setCursorPos(row, n);
    case 'H':
    case 'f':
      // Each coordinate falls back to 1 by itself: no parameters mean the home position, and a
      // lone 5 means row 5, column 1.
      return terminal.setCursorPos(paramOr(csi, 0, 1), paramOr(csi, 1, 1));
    case 'I':
      return horizontalTab(n);
    case 'J':
      // The default is 0 here, so n, which would be 1, cannot be used. The "?" form is the
      // selective erase, which spares protected cells.
      return terminal.eraseDisplay(EraseDisplay(paramOr(csi, 0, 0)), dec);
    case 'K':
      return terminal.eraseLine(EraseLine(paramOr(csi, 0, 0)), dec);
    case 'L':
      return terminal.insertLines(n);
    case 'M':
      return terminal.deleteLines(n);
    case 'P':
      return terminal.deleteChars(n);
    case 'S':
      return scrollUp(n);
    case 'T':
      return terminal.scrollDown(n);
    case 'W':
      if (dec) return terminal.tabReset();
      // 0 and 2 are picked out, and whatever else the checker lets through clears all the stops.
      switch (paramOr(csi, 0, 0)) {
        case 0:
          return terminal.tabSet();
        case 2:
          return terminal.tabClearCurrent();
      }
      return clearAllTabstops();
    case 'X':
      return terminal.eraseChars(n);
    case 'Z':
      return horizontalTabBack(n);
    case 'a':
      return terminal.setCursorPos(row, plusClamped(col, n));
    case 'b':
      return printRepeat(n);
    case 'c':
      // No intermediate asks for the primary attributes, ">" for the secondary, and the remaining
      // accepted form for the tertiary.
      return deviceAttributes(csi.intermediates.empty()  ? DeviceAttributesRequest::primary
                              : csi.intermediates == ">" ? DeviceAttributesRequest::secondary
                                                         : DeviceAttributesRequest::tertiary);
    case 'd':
      return terminal.setCursorPos(n, col);
    case 'e':
      return terminal.setCursorPos(plusClamped(row, n), col);
    case 'g':
      return csi.params[0] == 0 ? terminal.tabClearCurrent() : clearAllTabstops();
    case 'h':
    case 'l':
      return dispatchModes(csi);
    case 'm':
      return dispatchSgr(csi);
    case 'n':
      // With ">" the sequence is no status request: it switches modifyOtherKeys 2 off, whatever
      // its parameters are.
      if (csi.intermediates == ">") {
        terminal.flags.modify_other_keys_2 = false;
        return;
      }
      // dec_status marks the "?" form in the top bit, so "?6" is passed as 0x8006 and a plain 6 as
      // 6.
      return deviceStatus(std::uint16_t(csi.params[0] | (dec ? dec_status : 0)));
    case 'p': {
      const std::uint16_t number = csi.params[0];
      if (const auto mode = modes::modeFromInt(number, false)) return requestMode(*mode);
      return requestModeUnknown(number, false);
    }
    case 'q': {
      if (csi.intermediates == ">") return xtversionReply();
      // The dereference needs a style that cursorStyleFromDecscusr knows, which the checker has to
      // ensure beforehand. A missing parameter counts as style 0.
      if (csi.intermediates == " ") return setCursorStyle(*cursorStyleFromDecscusr(paramOr(csi, 0, 0)));
      const bool on = paramOr(csi, 0, 0) == 1;
      screen.cursor.protected_ = on;
      // Written only when protection goes on, so that switching it off keeps the kind used last.
      if (on) screen.protected_mode = ProtectedMode::dec;
      return;
    }
    case 'r':
      if (dec) return dispatchModes(csi);
      // A missing margin is passed as 0, which keeps it distinct from an explicit row 1.
      return terminal.setTopAndBottomMargin(paramOr(csi, 0, 0), paramOr(csi, 1, 0));
    case 's':
      if (dec) return dispatchModes(csi);
      if (csi.intermediates == ">") {
        terminal.flags.mouse_shift_capture =
            paramOr(csi, 0, 0) == 1 ? MouseShiftCapture::true_ : MouseShiftCapture::false_;
        return;
      }
      // Without parameters this is either a cursor save or a margin reset, which the terminal
      // settles; a first parameter makes it the margins.
      if (csi.params.empty()) return terminal.saveCursorOrResetLeftRight();
      return terminal.setLeftAndRightMargin(csi.params[0], paramOr(csi, 1, 0));
    case 't':
      switch (csi.params[0]) {
        case 14:
          return sizeReport(SizeReport::text_area_pixels);
        case 16:
          return sizeReport(SizeReport::cell_size);
        case 18:
          return sizeReport(SizeReport::text_area_cells);
        case 21:
          return sizeReport(SizeReport::title);
      }
      return;
    case 'u':
      if (csi.intermediates.empty()) return terminal.restoreCursor();
      return dispatchKittyKeyboard(csi);
    case '@':
      // An explicit 0 still inserts one blank; countOf covers only the missing parameter.
      return terminal.insertBlanks(std::max<std::uint16_t>(n, 1));
    case '}':
      terminal.status_display = csi.params[0] == 0 ? Terminal::StatusDisplay::main : Terminal::StatusDisplay::status_line;
      return;
  }
}

// CSI h and l set and reset modes, CSI ? r restores and CSI ? s saves them;
// numbers that name no mode have been logged by the checker.
void StreamHandler::dispatchModes(const Csi& csi) noexcept {
  // Restore and save come here only in their "?" form, so they look in the DEC set; for h and l
  // both sets are possible.
  const bool ansi = csi.intermediates.empty();
  for (const std::uint16_t number : csi.params) {
    const auto mode = modes::modeFromInt(number, ansi);
    // An unknown number is passed over and the rest of the list still applies.
    if (!mode) continue;
    switch (csi.final) {
      case 'h':
        setMode(*mode);
        break;
      case 'l':
        resetMode(*mode);
        break;
      case 'r':
        restoreMode(*mode);
        break;
      case 's':
        terminal.modes.save(*mode);
        break;
    }
  }
}

// CSI ? u queries the kitty keyboard flags; CSI > u pushes, CSI < u pops
// and CSI = u sets them.
void StreamHandler::dispatchKittyKeyboard(const Csi& csi) noexcept {
  using SetMode = KittyKeyboardFlags::SetMode;
  KittyKeyboardFlags& flags = terminal.screen().kitty_keyboard;
  const bool one_param = csi.params.size() == 1;
  // Reading the first character needs a non-empty string; dispatchCsi has already taken the form
  // without intermediates as a cursor restore.
  switch (csi.intermediates[0]) {
    case '?':
      return kittyKeyboardQuery();
    case '>':
      // Unless there is exactly one parameter, a push stores 0 and a pop below removes one entry.
      return flags.push(one_param ? std::uint8_t(csi.params[0]) : 0);
    case '<':
      return flags.pop(one_param ? csi.params[0] : 1);
    case '=':
      // The flags come first in the sequence and the set mode second, defaulting to 1: "=5" sets
      // flags 5 with mode 1.
      return flags.set(SetMode(paramOr(csi, 1, 1)), std::uint8_t(paramOr(csi, 0, 0)));
  }
}

void StreamHandler::dispatchSgr(const Csi& csi) noexcept {
  if (csi.intermediates == ">") {
    // The modify key format: only "4;2" turns modifyOtherKeys 2 on.
    terminal.flags.modify_other_keys_2 = csi.params.size() == 2 && csi.params[0] == 4 && csi.params[1] == 2;
    return;
  }
  terminal.screen().setAttributes(csi.params, SgrIterator::Separators(csi.params_sep.mask));
}

}  // namespace nimbrel::terminal
