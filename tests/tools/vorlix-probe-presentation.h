#pragma once

// vorlix-probe's window subcommands. A SCRIPT is one operand of lines
// "VERB OPERAND"; a line is answered as it runs.
//
//   presentation SCRIPT   lines "acquire OPTION" and "release OPTION" (autoHideDock, hideDock,
//                         autoHideMenuBar, hideMenuBar, disableProcessSwitching, disableForceQuit,
//                         disableSessionTermination, disableMenuBarTransparency); after each the
//                         applied options in that order joined by ",", or "none"
//   hosts SCRIPT          lines "add HOST", "allowed HOST" and "remove HOST" on the list stored under
//                         "allowedHosts" in the user defaults; after each the answer (true, false,
//                         or "-" for remove) and the stored list as a JSON array
//   last-position STORED VISIBLE FRAME FLAGS
//                         the restored frame "X,Y,W,H", or "nothing": STORED the value as the
//                         defaults file holds it (JSON) or "missing", VISIBLE a frame or "none",
//                         FLAGS "none", "position", "size" or "position,size"

#include "vorlix-probe.h"

namespace vorlix::probe {

int presentation(Arguments arguments);
int hosts(Arguments arguments);
int lastPosition(Arguments arguments);

}  // namespace vorlix::probe
