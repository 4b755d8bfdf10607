#pragma once

// A terminal window's split tree in the coded form saved sessions and
// window restoration keep: its leaves are the panes' own records. Decoding
// makes new panes of the app; a pane whose recorded id a live pane has
// already gets a fresh id, since manifests, scrollback and history files are
// keyed by it. Main thread.

#include <expected>

#include <nlohmann/json.hpp>

#include "terminal/splits/SplitTreeCodingError.h"
#include "terminal/windows/TerminalViewModel.h"

namespace vorlix {

class App;

nlohmann::json encodeSessionSurfaceTree(const SurfaceTree& tree);
std::expected<SurfaceTree, SplitTreeCodingError> decodeSessionSurfaceTree(const App& app, const nlohmann::json& coded);
// Whether `coded` is such a tree, making no pane.
bool isSessionSurfaceTree(const nlohmann::json& coded);

}  // namespace vorlix
