#pragma once

// How logic asks the user: alerts, confirmations, prompts for a line of
// text and file choosers, each a task that ends when the user has answered.
// The GUI installs window-modal dialogs; tests install a scripted fake.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Task.h"
#include "base/WindowId.h"

namespace vorlix {

// What a file or folder chooser shows; an empty text leaves the platform's own.
// Not an aggregate, so that no braced temporary reaches a co_await (see Task.h).
struct ChooserOptions {
  ChooserOptions() = default;

  std::string title;
  // The text of the button that accepts.
  std::string prompt;
  std::string message;
  // The folder it opens in.
  std::string directory;
  // The name a save location starts with.
  std::string suggestedName;
  // The content types a file chooser offers, "image/*" say; none: any file.
  std::vector<std::string> mimeTypes;
  // The filters offered by name, "Log (*.log)" say; they go before those
  // of `mimeTypes`.
  std::vector<std::string> nameFilters;
  // The window the chooser is a sheet of; none: the active window.
  std::optional<WindowId> sheetOn;

  friend bool operator==(const ChooserOptions&, const ChooserOptions&) = default;
};

// What the user chose in a prompt: the index of the button and the text
// the field held then.
struct PromptAnswer {
  PromptAnswer() = default;
  PromptAnswer(int button, std::string text) : button(button), text(std::move(text)) {}

  int button = 0;
  std::string text;

  friend bool operator==(const PromptAnswer&, const PromptAnswer&) = default;
};

// A check box shown with a question, and how it starts.
struct CheckOption {
  CheckOption(std::string title, bool checked) : title(std::move(title)), checked(checked) {}

  std::string title;
  bool checked = false;

  friend bool operator==(const CheckOption&, const CheckOption&) = default;
};

// What the user chose in a question with check boxes: the index of the
// button and each box's state then, in the order offered.
struct OptionsAnswer {
  OptionsAnswer() = default;
  OptionsAnswer(int button, std::vector<bool> checked) : button(button), checked(std::move(checked)) {}

  int button = 0;
  std::vector<bool> checked;

  friend bool operator==(const OptionsAnswer&, const OptionsAnswer&) = default;
};

enum class SheetStyle { warning, informational };

// A question attached as a sheet to one window, in the warning style unless
// asked otherwise: the first button is the default one and Escape answers
// the last, the one that cancels. A question whose last button is a choice
// of its own (not a cancel) sets `lastButtonCancels` false: Escape then
// does nothing, or presses `escapeButton` when it names one, and the sheet
// answers `noButton` when its window goes first.
struct SheetQuestion {
  static constexpr int noButton = -1;

  SheetQuestion(std::string message, std::string informative, std::vector<std::string> buttons, WindowId window)
      : message(std::move(message)), informative(std::move(informative)), buttons(std::move(buttons)), window(window) {}

  // The answer of a sheet that went without a button pressed.
  int cancelAnswer() const {
    return lastButtonCancels ? std::max<int>(0, static_cast<int>(buttons.size()) - 1) : noButton;
  }

  std::string message;
  std::string informative;
  std::vector<std::string> buttons;
  WindowId window;
  SheetStyle style = SheetStyle::warning;
  bool lastButtonCancels = true;
  // The button Escape presses, when it is one other than the last.
  std::optional<int> escapeButton;

  friend bool operator==(const SheetQuestion&, const SheetQuestion&) = default;
};

// How a prompt shows beyond its texts. Not an aggregate (see Task.h).
struct PromptLook {
  PromptLook() = default;

  // The icon beside the texts; none: a plain question without one.
  std::optional<SheetStyle> style;
  // The field's size in points.
  int fieldWidth = 250;
  int fieldHeight = 24;

  friend bool operator==(const PromptLook&, const PromptLook&) = default;
};

class Interaction {
 public:
  virtual ~Interaction() = default;

  virtual Task<void> alert(std::string message, std::string informative) = 0;
  // A warning with the one default button. Given a window it is attached to
  // it as a sheet and the task ends at once, nobody waiting for the answer;
  // without one it is application-modal and the task ends once dismissed.
  virtual Task<void> warning(std::string message, std::string informative, std::optional<WindowId> sheetOn) = 0;
  // A note in the informational style with the one default button, attached
  // to `sheetOn` as a sheet; the task ends at once, nobody waiting for the
  // answer.
  virtual Task<void> inform(std::string message, std::string informative, WindowId sheetOn) = 0;
  // The index of the button chosen; the first button is the default one.
  virtual Task<int> confirm(std::string message, std::string informative, std::vector<std::string> buttons) = 0;
  // The index of the button chosen in a sheet; the task ends once the user
  // answered, or with the question's `cancelAnswer` when the window went
  // first.
  virtual Task<int> sheet(SheetQuestion question) = 0;
  // A question with a line of text to enter, starting as `initialText`;
  // `placeholder` shows while the field is empty, `look` gives its icon and
  // the field's size. The first button is the default one. Given a window it
  // is modal on the frame showing it.
  virtual Task<PromptAnswer> prompt(std::string message, std::string informative, std::string initialText,
                                    std::string placeholder, std::vector<std::string> buttons,
                                    std::optional<WindowId> sheetOn = std::nullopt,
                                    PromptLook look = PromptLook()) = 0;
  // A question with check boxes below its text: window-modal on `sheetOn`,
  // application-modal without one. The first button is the default one and
  // Escape answers the last.
  virtual Task<OptionsAnswer> confirmWithOptions(std::string message, std::string informative,
                                                 std::vector<CheckOption> boxes, std::vector<std::string> buttons,
                                                 std::optional<WindowId> sheetOn) = 0;
  // A path, or nothing when the user cancelled.
  virtual Task<std::optional<std::string>> chooseFolder(ChooserOptions options) = 0;
  virtual Task<std::optional<std::string>> chooseFile(ChooserOptions options) = 0;
  // Several files at once, none when the user cancelled; where the platform
  // has no such chooser, the one file of `chooseFile`.
  virtual Task<std::vector<std::string>> chooseFiles(ChooserOptions options);
  virtual Task<std::optional<std::string>> chooseSaveLocation(ChooserOptions options) = 0;

  // The installed one; aborts when none was installed.
  static Interaction& shared();
  static void install(Interaction& interaction);
};

}  // namespace vorlix
