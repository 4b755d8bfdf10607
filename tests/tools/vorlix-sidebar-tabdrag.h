#pragma once

// vorlix-sidebar tab-drag: tab drags between the tab lists of frames of
// inert pages, one command a line on standard input, one answer line each.
int tabDrag();
