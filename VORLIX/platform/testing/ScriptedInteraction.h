#pragma once

// The Interaction of tests: answers each question with the next answer of its
// script, and records every question asked. A warning or note on a window
// ends at once; one without waits for `dismissWarning`. A sheet stays up until
// `answerSheet`; one still up when the fake goes is cancelled (its
// `cancelAnswer`). A question whose answer is
// missing, or of another kind, fails the test and gets a default answer (0,
// button 0 with the field as offered, or no path).

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/Continuation.h"
#include "base/Interaction.h"

namespace vorlix::testing {

class ScriptedInteraction final : public Interaction {
 public:
  enum class Kind {
    alert,
    warning,
    inform,
    sheet,
    confirm,
    prompt,
    confirmWithOptions,
    chooseFolder,
    chooseFile,
    chooseSaveLocation
  };

  struct Question {
    Kind kind;
    std::string message;
    std::string informative;
    std::vector<std::string> buttons;
    ChooserOptions chooser;
    // A prompt's field as it was offered.
    std::string initialText;
    // The window a warning, note, sheet, prompt or question with options
    // was attached to.
    std::optional<WindowId> sheetOn;
    // The check boxes of a question with options, as offered.
    std::vector<CheckOption> boxes = {};
    // A prompt's placeholder and look.
    std::string placeholder = {};
    PromptLook look = {};
  };

  ScriptedInteraction() = default;
  ~ScriptedInteraction() override;
  ScriptedInteraction(const ScriptedInteraction&) = delete;
  ScriptedInteraction& operator=(const ScriptedInteraction&) = delete;

  // The index of the button a confirmation answers with.
  void answerConfirm(int button) { answers_.emplace_back(button); }
  // The button a prompt answers with and the text its field then holds.
  void answerPrompt(int button, std::string text) { answers_.emplace_back(PromptAnswer(button, std::move(text))); }
  // The button a prompt answers with, its field left as offered.
  void answerPromptAsOffered(int button) { answers_.emplace_back(FieldAsOffered{button}); }
  // The button a question with options answers with and its boxes' states.
  void answerOptions(int button, std::vector<bool> checked) {
    answers_.emplace_back(OptionsAnswer(button, std::move(checked)));
  }
  // The path a chooser answers with, or nothing for a cancelled one.
  void answerChoice(std::optional<std::string> path) { answers_.emplace_back(std::move(path)); }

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
  Task<std::optional<std::string>> chooseSaveLocation(ChooserOptions options) override;

  // The user dismisses the oldest application-modal warning still shown;
  // false when none is.
  bool dismissWarning();
  // The user answers the oldest sheet still up with `button`; false when
  // none is.
  bool answerSheet(int button);
  // The sheets up, oldest first.
  std::vector<SheetQuestion> sheetsShown() const;

  const std::vector<Question>& asked() const { return asked_; }
  // Answers the script holds still.
  std::size_t unanswered() const { return answers_.size(); }

 private:
  struct FieldAsOffered {
    int button;
  };
  using Answer = std::variant<int, PromptAnswer, FieldAsOffered, OptionsAnswer, std::optional<std::string>>;

  std::optional<std::string> nextChoice(Kind kind, ChooserOptions options);

  std::deque<Answer> answers_;
  std::deque<Continuation<bool>> shown_warnings_;
  std::deque<std::pair<SheetQuestion, Continuation<int>>> shown_sheets_;
  std::vector<Question> asked_;
};

}  // namespace vorlix::testing
