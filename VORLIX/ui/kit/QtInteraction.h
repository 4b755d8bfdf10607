#pragma once

// The GUI's Interaction: window-modal message boxes, prompts and file
// dialogs over the active window (application-modal without one), each
// answered through the task that asked. A sheet is a window-modal message
// box whose parent is the widget of its window (a tab's page, say), so that
// each window's sheet can be found. Main thread only.

#include "base/Interaction.h"

namespace vorlix::ui {

class QtInteraction final : public Interaction {
 public:
  Task<void> alert(std::string message, std::string informative) override;
  Task<void> warning(std::string message, std::string informative, std::optional<WindowId> sheetOn) override;
  Task<void> inform(std::string message, std::string informative, WindowId sheetOn) override;
  Task<int> confirm(std::string message, std::string informative, std::vector<std::string> buttons) override;
  Task<int> sheet(SheetQuestion question) override;
  Task<PromptAnswer> prompt(std::string message, std::string informative, std::string initialText,
                            std::string placeholder, std::vector<std::string> buttons,
                            std::optional<WindowId> sheetOn = std::nullopt,
                            PromptLook look = PromptLook()) override;
  Task<OptionsAnswer> confirmWithOptions(std::string message, std::string informative, std::vector<CheckOption> boxes,
                                         std::vector<std::string> buttons, std::optional<WindowId> sheetOn) override;
  Task<std::optional<std::string>> chooseFolder(ChooserOptions options) override;
  Task<std::optional<std::string>> chooseFile(ChooserOptions options) override;
  Task<std::vector<std::string>> chooseFiles(ChooserOptions options) override;
  Task<std::optional<std::string>> chooseSaveLocation(ChooserOptions options) override;
};

}  // namespace vorlix::ui
