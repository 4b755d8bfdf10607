/*
 * Sends drag and drop events to a pane's view and checks which are accepted and what gets typed.
 * The pane's snippet expander is replaced by a recorder, so the text is caught on its way to the
 * shell. Typing happens only when the main queue runs, which drop() does itself after checking
 * that nothing was typed earlier.
 */
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceCommands.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceView.h"

namespace {

using namespace vorlix::ui;
using vorlix::SurfaceViewModel;

// What reaches the pane's snippet expander, which then sends nothing.
class RecordedTyping final : public vorlix::SnippetExpander {
 public:
  explicit RecordedTyping(std::vector<std::string>& typed) : typed_(typed) {}
  std::optional<std::string> handleTypedText(std::string_view text) override {
    typed_.emplace_back(text);
    return "";
  }

 private:
  // Refers to the fixture's vector, which has to outlive the pane's model that owns this recorder.
  std::vector<std::string>& typed_;
};

class SurfaceDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    app = vorlix::testing::makeApp(folder, "");
    model = vorlix::testing::makeShellPane(*app);
    model->snippetExpander = std::make_unique<RecordedTyping>(typed);
    view = new SurfaceView(model);
    view->resize(400, 300);
    view->show();
  }

  void TearDown() override {
    // The detector is global and its lambda captures a test's local variables, so it must not
    // outlast the test.
    vorlix::installAgentPaneDetector(nullptr);
    // View, then model, then the posted work: the recorder goes with the model while `typed` still
    // exists.
    delete view;
    model.reset();
    queue.runPosted();
  }

  // Whether the pane took the drag and the drop; `typed` gets what it
  // typed once the main queue ran.
  std::pair<bool, bool> drop(const QMimeData& data, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint centre = view->rect().center();
    // Copy and move are both offered, and the result below counts the drag as taken only if copy
    // was chosen.
    QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(view, &enter);
    QDropEvent dropped(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, modifiers);
    // The count must be the same right after the event: the drop handler may only post the typing,
    // not do it.
    const std::size_t before = typed.size();
    QApplication::sendEvent(view, &dropped);
    EXPECT_EQ(typed.size(), before) << "typed before the drag finished";
    queue.runPosted();
    return {enter.isAccepted() && enter.dropAction() == Qt::CopyAction, dropped.isAccepted()};
  }

  // The caller owns the returned data.
  static QMimeData* files(const QStringList& paths) {
    auto* const data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) urls.push_back(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
  }

  vorlix::testing::TemporaryFolder folder;
  QtMainQueue queue;
  std::shared_ptr<vorlix::App> app;
  std::shared_ptr<SurfaceViewModel> model;
  std::vector<std::string> typed;
  SurfaceView* view = nullptr;
};

TEST_F(SurfaceDrop, FilesAreTypedInTheFormTheAgentDetectorAndTheAltKeyChoose) {
  const std::unique_ptr<QMimeData> file(files({QStringLiteral("/tmp/a b.txt")}));
  struct Case {
    bool agentPane;
    Qt::KeyboardModifiers modifiers;
    std::string typed;
  };
  const Case cases[] = {
      {false, Qt::NoModifier, "/tmp/a\\ b.txt"},
      {false, Qt::AltModifier, "@/tmp/a\\ b.txt"},
      {true, Qt::NoModifier, "@/tmp/a\\ b.txt"},
      {true, Qt::AltModifier, "/tmp/a\\ b.txt"},
      {false, Qt::ShiftModifier, "/tmp/a\\ b.txt"},
  };
  // The "@" appears when exactly one of agent pane and Alt holds: Alt turns the pane's usual form
  // round, and both together give the plain path again. Shift changes nothing. In each form the
  // space in "a b.txt" gets a backslash.
  for (const Case& c : cases) {
    const SurfaceViewModel* asked = nullptr;
    vorlix::installAgentPaneDetector([&](const SurfaceViewModel& pane) {
      asked = &pane;
      return c.agentPane;
    });
    typed.clear();
    EXPECT_EQ(drop(*file, c.modifiers), std::make_pair(true, true));
    // The detector was asked, and about this very pane.
    EXPECT_EQ(asked, model.get());
    EXPECT_EQ(typed, std::vector<std::string>{c.typed}) << c.agentPane << " " << c.modifiers.toInt();
  }
}

TEST_F(SurfaceDrop, TwoFilesALinkAndTextAreTypedAndAnythingElseIsRefused) {
  // Both names hold characters special to a shell; the paths are expected joined by one space,
  // with the brackets and the semicolon escaped.
  const std::unique_ptr<QMimeData> two(files({QStringLiteral("/tmp/x(1)"), QStringLiteral("/tmp/y;z")}));
  EXPECT_EQ(drop(*two), std::make_pair(true, true));
  QMimeData link;
  // In a link "?", "&" and "#" are escaped, while ":", "/" and "=" stay as they are.
  link.setUrls({QUrl(QStringLiteral("https://example.com/?q=a&b=c#d"))});
  EXPECT_EQ(drop(link), std::make_pair(true, true));
  QMimeData text;
  // Plain text is typed unchanged: its quotes and "$" get no backslash.
  text.setText(QStringLiteral("echo 'hi' $HOME"));
  EXPECT_EQ(drop(text), std::make_pair(true, true));
  // `typed` isn't cleared between the three drops, so it holds one entry for each, in order.
  EXPECT_EQ(typed, (std::vector<std::string>{"/tmp/x\\(1\\) /tmp/y\\;z", "https://example.com/\\?q=a\\&b=c\\#d",
                                             "echo 'hi' $HOME"}));

  typed.clear();
  QMimeData pane;
  // A dragged pane carries only its own type, neither text nor URLs, so both the drag and the drop
  // are refused.
  pane.setData(QString::fromLatin1(SurfaceViewModel::transferMimeType), QByteArray(16, 'x'));
  EXPECT_EQ(drop(pane), std::make_pair(false, false));
  EXPECT_TRUE(typed.empty());
}

}  // namespace
