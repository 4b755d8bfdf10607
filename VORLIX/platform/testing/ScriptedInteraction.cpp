/*
 * Plays the user's side of dialogs from a script. Each request is first noted in asked_, and then
 * confirmations, prompts and choosers take the front entry of answers_, so the script must list
 * answers in the order the questions come. Sheets and warnings without a window wait instead, with
 * their continuations queued until the test calls answerSheet or dismissWarning. An answer that is
 * missing or of the wrong kind fails the test, and a fallback is returned so that the asking code
 * can go on.
 */
#include "platform/testing/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlix::testing {

Task<void> ScriptedInteraction::alert(std::string message, std::string informative) {
  asked_.push_back({Kind::alert, std::move(message), std::move(informative), {}, {}, {}, {}, {}});
  co_return;
}

Task<void> ScriptedInteraction::warning(std::string message, std::string informative,
                                        std::optional<WindowId> sheetOn) {
  asked_.push_back({Kind::warning, std::move(message), std::move(informative), {}, {}, {}, sheetOn, {}});
  // A warning put on a window completes at once; only one without a window waits to be dismissed.
  if (sheetOn) co_return;
  const std::function<void(Continuation<bool>)> show = [this](Continuation<bool> dismissed) {
    shown_warnings_.push_back(std::move(dismissed));
  };
  co_await withContinuation<bool>(show);
}

Task<void> ScriptedInteraction::inform(std::string message, std::string informative, WindowId sheetOn) {
  asked_.push_back({Kind::inform, std::move(message), std::move(informative), {}, {}, {}, sheetOn, {}});
  co_return;
}

// Resumes the warning that has waited longest; false means none was waiting.
bool ScriptedInteraction::dismissWarning() {
  if (shown_warnings_.empty()) return false;
  shown_warnings_.front().resume(true);
  shown_warnings_.pop_front();
  return true;
}

ScriptedInteraction::~ScriptedInteraction() {
  // Sheets still waiting get their own cancel answer, so the code awaiting them is resumed. The
  // queue is checked again each time, because a resumed caller may put up another sheet.
  while (!shown_sheets_.empty()) {
    answerSheet(shown_sheets_.front().first.cancelAnswer());
  }
}

Task<int> ScriptedInteraction::sheet(SheetQuestion question) {
  asked_.push_back(
      {Kind::sheet, question.message, question.informative, question.buttons, {}, {}, question.window, {}});
  // The question is kept beside its continuation, so that sheetsShown can list what is waiting and
  // the destructor can find the cancel answer.
  const std::function<void(Continuation<int>)> show = [this, question](Continuation<int> answered) {
    shown_sheets_.emplace_back(question, std::move(answered));
  };
  co_return co_await withContinuation<int>(show);
}

bool ScriptedInteraction::answerSheet(int button) {
  if (shown_sheets_.empty()) return false;
  // Taken off first: the answer may put up another sheet.
  Continuation<int> answered = std::move(shown_sheets_.front().second);
  shown_sheets_.pop_front();
  answered.resume(button);
  return true;
}

std::vector<SheetQuestion> ScriptedInteraction::sheetsShown() const {
  std::vector<SheetQuestion> sheets;
  for (const auto& [question, answered] : shown_sheets_) sheets.push_back(question);
  return sheets;
}

Task<int> ScriptedInteraction::confirm(std::string message, std::string informative,
                                       std::vector<std::string> buttons) {
  asked_.push_back({Kind::confirm, std::move(message), std::move(informative), std::move(buttons), {}, {}, {}, {}});
  // The kind is checked before the entry is taken, so an answer meant for another sort of question
  // stays at the front of the script.
  if (answers_.empty() || !std::holds_alternative<int>(answers_.front())) {
    // The text is read back from the record because the message parameter has been moved from.
    ADD_FAILURE() << "the script has no confirmation answer for \"" << asked_.back().message << '"';
    co_return 0;
  }
  const int button = std::get<int>(answers_.front());
  answers_.pop_front();
  co_return button;
}

Task<PromptAnswer> ScriptedInteraction::prompt(std::string message, std::string informative, std::string initialText,
                                               std::string placeholder, std::vector<std::string> buttons,
                                               std::optional<WindowId> sheetOn, PromptLook look) {
  // The initial text is copied here, not moved, since two of the paths below return it as the
  // answer.
  asked_.push_back({Kind::prompt, std::move(message), std::move(informative), std::move(buttons), {}, initialText,
                    sheetOn, {}, std::move(placeholder), look});
  // This kind of answer scripts only the button and returns the field's text unchanged: button 1
  // on a prompt offering "abc" answers 1 with "abc".
  if (!answers_.empty() && std::holds_alternative<FieldAsOffered>(answers_.front())) {
    const int button = std::get<FieldAsOffered>(answers_.front()).button;
    answers_.pop_front();
    co_return PromptAnswer(button, std::move(initialText));
  }
  if (answers_.empty() || !std::holds_alternative<PromptAnswer>(answers_.front())) {
    ADD_FAILURE() << "the script has no prompt answer for \"" << asked_.back().message << '"';
    co_return PromptAnswer(0, std::move(initialText));
  }
  PromptAnswer answer = std::get<PromptAnswer>(std::move(answers_.front()));
  answers_.pop_front();
  co_return answer;
}

Task<OptionsAnswer> ScriptedInteraction::confirmWithOptions(std::string message, std::string informative,
                                                            std::vector<CheckOption> boxes,
                                                            std::vector<std::string> buttons,
                                                            std::optional<WindowId> sheetOn) {
  // The boxes are copied into the record because the fallback below still reads them.
  asked_.push_back(
      {Kind::confirmWithOptions, std::move(message), std::move(informative), std::move(buttons), {}, {}, sheetOn,
       boxes});
  if (answers_.empty() || !std::holds_alternative<OptionsAnswer>(answers_.front())) {
    ADD_FAILURE() << "the script has no answer with options for \"" << asked_.back().message << '"';
    // Without a scripted answer each box keeps the state it was offered in, so boxes offered as
    // checked and unchecked come back as true and false, with button 0.
    std::vector<bool> offered;
    for (const CheckOption& box : boxes) offered.push_back(box.checked);
    co_return OptionsAnswer(0, std::move(offered));
  }
  OptionsAnswer answer = std::get<OptionsAnswer>(std::move(answers_.front()));
  answers_.pop_front();
  co_return answer;
}

Task<std::optional<std::string>> ScriptedInteraction::chooseFolder(ChooserOptions options) {
  co_return nextChoice(Kind::chooseFolder, std::move(options));
}

Task<std::optional<std::string>> ScriptedInteraction::chooseFile(ChooserOptions options) {
  co_return nextChoice(Kind::chooseFile, std::move(options));
}

Task<std::optional<std::string>> ScriptedInteraction::chooseSaveLocation(ChooserOptions options) {
  co_return nextChoice(Kind::chooseSaveLocation, std::move(options));
}

// Shared by the three choosers, which differ only in the kind recorded.
std::optional<std::string> ScriptedInteraction::nextChoice(Kind kind, ChooserOptions options) {
  asked_.push_back({kind, {}, {}, {}, std::move(options), {}, {}, {}});
  // An empty optional in the script is an answer in its own right and is returned without a test
  // failure; only a missing entry or one of another kind is reported.
  if (answers_.empty() || !std::holds_alternative<std::optional<std::string>>(answers_.front())) {
    ADD_FAILURE() << "the script has no chooser answer for \"" << asked_.back().chooser.title << '"';
    return std::nullopt;
  }
  std::optional<std::string> path = std::get<std::optional<std::string>>(std::move(answers_.front()));
  answers_.pop_front();
  return path;
}

}  // namespace vorlix::testing
