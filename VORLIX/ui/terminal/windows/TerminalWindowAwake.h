#pragma once

// A new terminal window's set-up, once its page sits in its frame and
// before it shows: it tells that it awoke, prefers tabbing for this turn,
// and takes its title, frame, buttons, row accessories, translucency and
// level from the configuration and the stored level. Main thread.

#include <optional>

#include "base/DefaultsValue.h"

namespace vorlix {
class Config;
}

namespace vorlix::ui {

class TabPage;

// `config` none: the defaults of each setting. `storedLevel` is
// "TerminalDefaultLevel" as the defaults hold it.
void awakeTerminalWindow(TabPage& page, const Config* config, const std::optional<DefaultsValue>& storedLevel);

}  // namespace vorlix::ui
