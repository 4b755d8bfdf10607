/*
 * Puts questions to the user in Qt dialogs and hands the answers to coroutines without a nested
 * event loop. Most methods build a dialog, describe in a closure how to read its answer, and give
 * both to answerOf(), which resumes the caller when the dialog finishes. sheet() wires its own
 * continuation, while inform() and a warning() on a window show a box and return without waiting.
 * Window ids are looked up in WindowSystem, and a window that is also a QWidget becomes the
 * parent. The dialogs delete themselves on closing, so closures read their widgets while finished
 * is being delivered.
 */
#include "ui/kit/QtInteraction.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <memory>

#include "base/Continuation.h"
#include "platform/WindowSystem.h"

namespace vorlix::ui {

namespace {

QString qtText(const std::string& text) { return QString::fromStdString(text); }

// The dialogs are window-modal over the window the user is in.
QWidget* dialogParent() { return QApplication::activeWindow(); }

// Shows `dialog` window-modal over its parent, application-modal without
// one, and gives `answer(result)` once the user has closed it; the dialog
// then goes. Closures in coroutine frames are
// std::functions, which have linkage.
template <class T>
Task<T> answerOf(QDialog* dialog, const std::function<T(int result)>& answer) {
  // Qt deletes the dialog later, from the event loop, so its widgets can still be read in the
  // finished handler.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  const std::function<void(Continuation<T>)> open = [dialog, answer](Continuation<T> done) {
    // The answer is taken before the coroutine resumes, while the dialog's fields and buttons
    // still exist.
    QObject::connect(dialog, &QDialog::finished, dialog, [answer, done](int result) { done.resume(answer(result)); });
    // Set before show(), since a change of modality has no effect on a visible window.
    dialog->setWindowModality(dialog->parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->show();
  };
  co_return co_await withContinuation<T>(open);
}

// What tells the choosers apart: what may be picked, and whether the dialog opens or saves.
struct ChooserMode {
  QFileDialog::FileMode file_mode;
  QFileDialog::AcceptMode accept_mode;
};

constexpr ChooserMode folder_mode{QFileDialog::Directory, QFileDialog::AcceptOpen};
constexpr ChooserMode file_mode{QFileDialog::ExistingFile, QFileDialog::AcceptOpen};
constexpr ChooserMode save_mode{QFileDialog::AnyFile, QFileDialog::AcceptSave};

// Unlike the modes above, this one lets several files be selected, so its result is read as a list
// and not through choose().
constexpr ChooserMode files_mode{QFileDialog::ExistingFiles, QFileDialog::AcceptOpen};

// Builds the file dialog without showing it. An id that is missing, or whose window is no widget,
// falls back to the active window as parent. Empty prompts, names and filters leave Qt's defaults
// in place.
QFileDialog* makeChooser(const ChooserOptions& options, ChooserMode mode) {
  auto* const sheet = options.sheetOn ? dynamic_cast<QWidget*>(WindowSystem::shared().window(*options.sheetOn)) : nullptr;
  auto* const dialog = new QFileDialog(sheet != nullptr ? sheet->window() : dialogParent(), qtText(options.title),
                                       qtText(options.directory));
  dialog->setFileMode(mode.file_mode);
  dialog->setAcceptMode(mode.accept_mode);
  if (mode.file_mode == QFileDialog::Directory) dialog->setOption(QFileDialog::ShowDirsOnly);
  if (!options.prompt.empty()) dialog->setLabelText(QFileDialog::Accept, qtText(options.prompt));
  if (!options.suggestedName.empty()) dialog->selectFile(qtText(options.suggestedName));
  QStringList filters;
  for (const std::string& filter : options.nameFilters) filters.push_back(qtText(filter));
  if (!options.mimeTypes.empty()) {
    QStringList types;
    for (const std::string& type : options.mimeTypes) types.push_back(qtText(type));
    dialog->setMimeTypeFilters(types);
    // setMimeTypeFilters() replaces the dialog's name filters with ones made from the types. They
    // are read back and put after the caller's own, so that the one setNameFilters() below offers
    // both: one name filter and one type that yields one filter make a list of two.
    filters.append(dialog->nameFilters());
  }
  if (!filters.isEmpty()) dialog->setNameFilters(filters);
  return dialog;
}

// Shared by the choosers that give one path. The options are taken by value, so the coroutine's
// frame owns them while it waits.
Task<std::optional<std::string>> choose(ChooserOptions options, ChooserMode mode) {
  QFileDialog* const dialog = makeChooser(options, mode);
  const std::function<std::optional<std::string>(int)> answer = [dialog](int result) -> std::optional<std::string> {
    const QStringList files = dialog->selectedFiles();
    // A cancelled dialog can still have a selection, so the result is checked as well as the list.
    if (result != QDialog::Accepted || files.isEmpty()) return std::nullopt;
    return files.first().toStdString();
  };
  co_return co_await answerOf<std::optional<std::string>>(dialog, answer);
}

// The buttons in a row at the bottom, the first the default one: the index
// of the one pressed. Escape, or closing the window, reads as the last
// button: the one that cancels.
std::shared_ptr<int> addButtonRow(QDialog& dialog, QVBoxLayout& layout, const std::vector<std::string>& buttons) {
  // Starts at the last button and changes only on a click. Three buttons start at 2; with none, −1
  // is raised to 0. The cast comes before the subtraction, which would wrap around on an unsigned
  // zero.
  const auto chosen = std::make_shared<int>(std::max<int>(0, static_cast<int>(buttons.size()) - 1));
  auto* const row = new QHBoxLayout();
  row->addStretch();
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    auto* const button = new QPushButton(qtText(buttons[index]), &dialog);
    button->setDefault(index == 0);
    // The index is stored before accept(), because accept() finishes the dialog and the answer is
    // read then. All buttons finish with the same result code, so this shared number is what tells
    // them apart.
    QObject::connect(button, &QPushButton::clicked, &dialog, [dialog = &dialog, chosen, index] {
      *chosen = static_cast<int>(index);
      dialog->accept();
    });
    row->addWidget(button);
  }
  layout.addLayout(row);
  return chosen;
}

}  // namespace

// Left empty, the list makes confirm() show a single OK button; the index it gives back is
// dropped.
Task<void> QtInteraction::alert(std::string message, std::string informative) {
  std::vector<std::string> buttons;
  co_await confirm(std::move(message), std::move(informative), std::move(buttons));
}

// With a window that is a widget, the box is shown on it and the task completes while the box is
// still open. Without one, the box has no parent, blocks the whole application and is waited for.
Task<void> QtInteraction::warning(std::string message, std::string informative, std::optional<WindowId> sheetOn) {
  // A desktop window of the interface is a widget too.
  PlatformWindow* const window = sheetOn ? WindowSystem::shared().window(*sheetOn) : nullptr;
  // Casting a null pointer gives null, so no id, an unknown window and a window that is no widget
  // take the same path.
  auto* const widget = dynamic_cast<QWidget*>(window);
  auto* const box = new QMessageBox(widget != nullptr ? widget->window() : nullptr);
  box->setIcon(QMessageBox::Warning);
  box->setText(qtText(message));
  box->setInformativeText(qtText(informative));
  if (widget == nullptr) {
    // The result is passed through only because answerOf() needs a value; nobody reads it.
    const std::function<int(int)> answer = [](int result) { return result; };
    co_await answerOf<int>(box, answer);
    co_return;
  }
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->show();
}

// Does not wait for the user: the task completes once the box is shown. If the id leads to no
// widget, nothing is shown at all.
Task<void> QtInteraction::inform(std::string message, std::string informative, WindowId sheetOn) {
  auto* const widget = dynamic_cast<QWidget*>(WindowSystem::shared().window(sheetOn));
  if (widget == nullptr) co_return;
  // On the window's own widget, as a sheet of it.
  auto* const box = new QMessageBox(widget);
  box->setIcon(QMessageBox::Information);
  box->setText(qtText(message));
  box->setInformativeText(qtText(informative));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->show();
}

// Gives the index of the pressed button in `buttons`. An empty list gets a standard OK button,
// whose index is 0.
Task<int> QtInteraction::confirm(std::string message, std::string informative, std::vector<std::string> buttons) {
  auto* const box = new QMessageBox(dialogParent());
  box->setText(qtText(message));
  box->setInformativeText(qtText(informative));
  if (buttons.empty()) box->setStandardButtons(QMessageBox::Ok);
  for (const std::string& button : buttons) box->addButton(qtText(button), QMessageBox::ActionRole);
  // The added buttons share one role, so they are listed in the order they were added and a
  // position here is a position in `buttons`.
  const QList<QAbstractButton*> shown = box->buttons();
  if (auto* const first = qobject_cast<QPushButton*>(shown.value(0))) box->setDefaultButton(first);
  const std::function<int(int)> answer = [box, shown](int) {
    // A box closed without a button (an alert's Escape) reads as the default.
    return std::max<int>(0, static_cast<int>(shown.indexOf(box->clickedButton())));
  };
  co_return co_await answerOf<int>(box, answer);
}

// Asks on a given window and gives the index of the pressed button. The question's cancel answer
// stands in when the window is no widget, when the box closes without a listed button, and when
// the box is destroyed unanswered.
Task<int> QtInteraction::sheet(SheetQuestion question) {
  // Worked out before anything is shown, so the closures carry the number and need not keep the
  // question.
  const int cancel = question.cancelAnswer();
  auto* const window = dynamic_cast<QWidget*>(WindowSystem::shared().window(question.window));
  if (window == nullptr) co_return cancel;
  auto* const box = new QMessageBox(window);
  box->setIcon(question.style == SheetStyle::informational ? QMessageBox::Information : QMessageBox::Warning);
  box->setText(qtText(question.message));
  box->setInformativeText(qtText(question.informative));
  for (const std::string& button : question.buttons) box->addButton(qtText(button), QMessageBox::ActionRole);
  const QList<QAbstractButton*> shown = box->buttons();
  if (auto* const first = qobject_cast<QPushButton*>(shown.value(0))) box->setDefaultButton(first);
  // Without an escape button, of ActionRole buttons none is taken for one:
  // Escape and the box's close do nothing.
  if (question.escapeButton && *question.escapeButton >= 0 && *question.escapeButton < shown.size()) {
    // An index in range takes precedence over lastButtonCancels.
    box->setEscapeButton(shown[*question.escapeButton]);
  } else if (!shown.isEmpty() && question.lastButtonCancels) {
    // Reached also when an escape index was given but lies outside the buttons: with three
    // buttons, an index of 3 ends up here.
    box->setEscapeButton(shown.back());
  }
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  // The box and its buttons are captured as plain pointers; the finished handler reads them while
  // the box is alive, and the destroyed handler uses the cancel number alone.
  const std::function<void(Continuation<int>)> open = [box, shown, cancel](Continuation<int> done) {
    QObject::connect(box, &QMessageBox::finished, box, [box, shown, cancel, done](int) {
      const auto index = static_cast<int>(shown.indexOf(box->clickedButton()));
      // indexOf() gives −1 when no listed button was clicked, which becomes the cancel answer and
      // never reaches the caller.
      done.resume(index < 0 ? cancel : index);
    });
    // A box that goes with its window answers as cancelled; the first answer
    // is the one that counts.
    QObject::connect(box, &QObject::destroyed, [cancel, done] { done.resume(cancel); });
    box->show();
  };
  co_return co_await withContinuation<int>(open);
}

// Asks for one line of text and gives the pressed button's index together with the text. Escape
// counts as the last button, by the rule of addButtonRow().
Task<PromptAnswer> QtInteraction::prompt(std::string message, std::string informative, std::string initialText,
                                         std::string placeholder, std::vector<std::string> buttons,
                                         std::optional<WindowId> sheetOn, PromptLook look) {
  // On the frame that shows the window; without one, over the active window.
  QWidget* parent = dialogParent();
  if (sheetOn) {
    auto* const window = dynamic_cast<QWidget*>(WindowSystem::shared().window(*sheetOn));
    // An id that leads to no widget leaves the dialog without a parent, and so application-modal;
    // it does not fall back to the active window as a missing id does.
    parent = window != nullptr ? window->window() : nullptr;
  }
  auto* const dialog = new QDialog(parent);
  auto* const layout = new QVBoxLayout(dialog);
  // The texts and the field, beside the style's icon when it has one.
  auto* const texts = new QVBoxLayout();
  // With a style, the icon and the texts share a row; without one, the texts go straight into the
  // dialog. Either way `texts` is in the layout before it is filled, so the code below is the same
  // for both.
  if (look.style) {
    auto* const row = new QHBoxLayout();
    const QStyle::StandardPixmap pixmap = *look.style == SheetStyle::informational ? QStyle::SP_MessageBoxInformation
                                                                                   : QStyle::SP_MessageBoxWarning;
    // The style's own message box icon size, so the icon matches those of the QMessageBox dialogs.
    const int size = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog);
    auto* const icon = new QLabel(dialog);
    icon->setPixmap(dialog->style()->standardIcon(pixmap, nullptr, dialog).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    row->addLayout(texts);
    layout->addLayout(row);
  } else {
    layout->addLayout(texts);
  }
  auto* const heading = new QLabel(qtText(message), dialog);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  texts->addWidget(heading);
  if (!informative.empty()) texts->addWidget(new QLabel(qtText(informative), dialog));
  auto* const field = new QLineEdit(qtText(initialText), dialog);
  field->setPlaceholderText(qtText(placeholder));
  field->setFixedSize(look.fieldWidth, look.fieldHeight);
  // Selected, so that typing replaces the initial text.
  field->selectAll();
  texts->addWidget(field);

  // Return in the field presses the default button.
  const std::shared_ptr<int> chosen = addButtonRow(*dialog, *layout, buttons);
  field->setFocus();
  // The text comes back whichever button was pressed, so a caller must look at the index before
  // using it.
  const std::function<PromptAnswer(int)> answer = [field, chosen](int) {
    return PromptAnswer(*chosen, field->text().toStdString());
  };
  co_return co_await answerOf<PromptAnswer>(dialog, answer);
}

// Asks with a column of check boxes and gives the pressed button's index and the final state of
// each box. The states are reported after a cancel too, so the index decides whether they count.
Task<OptionsAnswer> QtInteraction::confirmWithOptions(std::string message, std::string informative,
                                                     std::vector<CheckOption> boxes, std::vector<std::string> buttons,
                                                     std::optional<WindowId> sheetOn) {
  // On the window's own widget when it has one, as a sheet of it.
  PlatformWindow* const window = sheetOn ? WindowSystem::shared().window(*sheetOn) : nullptr;
  // Without a window that is a widget the dialog gets no parent, and answerOf() then makes it
  // application-modal.
  auto* const dialog = new QDialog(dynamic_cast<QWidget*>(window));
  auto* const layout = new QVBoxLayout(dialog);
  auto* const heading = new QLabel(qtText(message), dialog);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);
  if (!informative.empty()) {
    auto* const text = new QLabel(qtText(informative), dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
  }
  // Filled in the order of `boxes`, so the flag at position i of the answer belongs to the option
  // at position i. No options give an empty list of flags.
  std::vector<QCheckBox*> checks;
  auto* const stack = new QVBoxLayout();
  stack->setSpacing(4);
  for (const CheckOption& box : boxes) {
    auto* const check = new QCheckBox(qtText(box.title), dialog);
    check->setChecked(box.checked);
    stack->addWidget(check);
    checks.push_back(check);
  }
  layout->addLayout(stack);

  const std::shared_ptr<int> chosen = addButtonRow(*dialog, *layout, buttons);
  const std::function<OptionsAnswer(int)> answer = [checks, chosen](int) {
    std::vector<bool> checked;
    // Read when the dialog finishes, so the flags show the user's last changes and not the initial
    // values.
    for (const QCheckBox* check : checks) checked.push_back(check->isChecked());
    return OptionsAnswer(*chosen, std::move(checked));
  };
  co_return co_await answerOf<OptionsAnswer>(dialog, answer);
}

Task<std::optional<std::string>> QtInteraction::chooseFolder(ChooserOptions options) {
  // Not a coroutine itself: it hands on the task of choose(), whose frame takes over the moved
  // options.
  return choose(std::move(options), folder_mode);
}

Task<std::optional<std::string>> QtInteraction::chooseFile(ChooserOptions options) {
  return choose(std::move(options), file_mode);
}

// Gives the paths picked, in the dialog's order. Cancelling gives an empty list rather than a
// missing value, unlike the choosers of a single path.
Task<std::vector<std::string>> QtInteraction::chooseFiles(ChooserOptions options) {
  QFileDialog* const dialog = makeChooser(options, files_mode);
  const std::function<std::vector<std::string>(int)> answer = [dialog](int result) {
    std::vector<std::string> paths;
    if (result != QDialog::Accepted) return paths;
    for (const QString& file : dialog->selectedFiles()) paths.push_back(file.toStdString());
    return paths;
  };
  co_return co_await answerOf<std::vector<std::string>>(dialog, answer);
}

Task<std::optional<std::string>> QtInteraction::chooseSaveLocation(ChooserOptions options) {
  // AnyFile lets the user name a file that does not exist yet, so the path given back need not
  // lead to one.
  return choose(std::move(options), save_mode);
}

}  // namespace vorlix::ui
