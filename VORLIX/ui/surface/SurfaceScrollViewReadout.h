#pragma once

// What the test control reads of a pane's scroller and size label, by
// state key: "scroller" ({"visible", "value", "max", "page"}, null without
// a container) and "resizeLabel" (its text while shown, else null).

#include <nlohmann/json.hpp>

#include <QtWidgets/QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vorlix::ui {

using PaneReadout = std::function<nlohmann::ordered_json(QWidget* pane)>;

std::vector<std::pair<std::string, PaneReadout>> scrollViewReadouts();

}  // namespace vorlix::ui
