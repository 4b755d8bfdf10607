/*
 * Checks the pasteboards against the QClipboard of the running QGuiApplication, which must exist
 * before the tests start. Content goes in through the pasteboards and is read back from the
 * clipboard's QMimeData, or goes in by putOthers and is read through the pasteboards. The
 * clipboard outlives each test, so a test that depends on its state clears or overwrites it first.
 */
#include "ui/platform/QtPasteboards.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QGuiApplication>

#include "platform/InMemoryPasteboard.h"
#include "platform/PasteboardHelpers.h"

namespace {

using vorlix::ui::QtPasteboards;

QClipboard& clipboard() { return *QGuiApplication::clipboard(); }

// Content as another program would put it there.
void putOthers(const char* type, const char* bytes) {
  auto* const data = new QMimeData;
  data->setData(QString::fromLatin1(type), QByteArray(bytes));
  // The clipboard takes ownership of data, so it is not deleted here.
  clipboard().setMimeData(data);
}

TEST(QtPasteboards, AreTheInstalledPairWhileTheyLive) {
  vorlix::Pasteboards* const before = vorlix::Pasteboards::installed();
  {
    QtPasteboards pasteboards;
    EXPECT_EQ(vorlix::forClipboard(0), &pasteboards.general());
  }
  EXPECT_EQ(vorlix::Pasteboards::installed(), before);
}

TEST(QtPasteboards, WithoutAPlatformSelectionTheSelectionIsOneNamedPasteboardOfTheProcess) {
  // The in-process fallback is chosen only on a platform without a selection, so the test means
  // nothing elsewhere.
  ASSERT_FALSE(clipboard().supportsSelection());
  // Text left by an earlier test would otherwise be found at the end, where the empty clipboard
  // shows that the selection's text did not reach it.
  clipboard().clear();
  QtPasteboards pasteboards;
  vorlix::Pasteboard* const selection = vorlix::forClipboard(1);
  EXPECT_EQ(vorlix::forClipboard(1), selection);
  auto* const in_process = dynamic_cast<vorlix::InMemoryPasteboard*>(selection);
  ASSERT_NE(in_process, nullptr);
  EXPECT_EQ(in_process->name(), "tech.tovrin.vorlix.selection");
  selection->setString("selected");
  EXPECT_EQ(pasteboards.general().string(), std::nullopt);
}

TEST(QtPasteboards, ACopyOfSeveralEntriesIsOneContentInTheirOrderReplacingTheLast) {
  QtPasteboards pasteboards;
  pasteboards.general().setData("image/png", "an earlier copy of ours");
  const std::int64_t before = pasteboards.general().changeCount();
  pasteboards.general().setEntries({{"text/plain", "hello"}, {"text/html", "<b>hello</b>"}});
  const QMimeData* const data = clipboard().mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->formats(), (QStringList{QStringLiteral("text/plain"), QStringLiteral("text/html")}));
  EXPECT_EQ(data->text(), QStringLiteral("hello"));
  EXPECT_EQ(data->data(QStringLiteral("text/html")), QByteArray("<b>hello</b>"));
  // Two entries raise the count by one, as they are published together.
  EXPECT_EQ(pasteboards.general().changeCount(), before + 1);
}

TEST(QtPasteboards, AConcealedCopyOffersTheTextAndTheMarkerTogether) {
  QtPasteboards pasteboards;
  putOthers("image/png", "an earlier copy");
  vorlix::copyConcealed("hunter2", std::chrono::seconds::zero());
  const QMimeData* const data = clipboard().mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), QStringLiteral("hunter2"));
  EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
  EXPECT_FALSE(data->hasFormat(QStringLiteral("image/png")));
  EXPECT_EQ(pasteboards.general().string(), "hunter2");
}

TEST(QtPasteboards, ReadsAnotherProgramsURIListAndCountsItsChanges) {
  QtPasteboards pasteboards;
  vorlix::Pasteboard& general = pasteboards.general();
  const std::int64_t before = general.changeCount();
  // The path is percent-decoded and then escaped for a shell, so %20 becomes a backslash and a
  // space; the web address stays as it is, and one space joins the two.
  putOthers("text/uri-list", "file:///tmp/My%20File%20(1).txt\r\nhttps://example.com/a\r\n");
  EXPECT_GT(general.changeCount(), before);
  EXPECT_EQ(general.string(), std::nullopt);
  EXPECT_EQ(vorlix::stringForPaste(general), R"(/tmp/My\ File\ \(1\).txt https://example.com/a)");
}

TEST(QtPasteboards, ReadsAnotherProgramsBytesOfOneTypeWhole) {
  QtPasteboards pasteboards;
  auto* const data = new QMimeData;
  // The length is given because of the zero byte in the middle, where a plain C string would end:
  // 2 + 1 + 4 = 7.
  data->setData(QStringLiteral("image/jpeg"), QByteArray("\xFF\xD8\0jpeg", 7));
  clipboard().setMimeData(data);
  EXPECT_EQ(pasteboards.general().data("image/jpeg"), std::string("\xFF\xD8\0jpeg", 7));
  EXPECT_EQ(pasteboards.general().data("image/png"), std::nullopt);
  clipboard().clear();
  EXPECT_EQ(pasteboards.general().data("image/jpeg"), std::nullopt);
}

TEST(QtPasteboards, AWriteAfterAnotherProgramsCopyDoesNotBringBackOurEarlierTypes) {
  QtPasteboards pasteboards;
  vorlix::Pasteboard& general = pasteboards.general();
  general.clear();
  general.setData("application/x-ours", "ours");
  putOthers("text/plain", "theirs");
  general.setData("application/x-more", "more");
  const QMimeData* const data = clipboard().mimeData();
  ASSERT_NE(data, nullptr);
  // Neither our type from before the other program's copy nor that program's own text may be
  // there: the write starts a new content.
  EXPECT_EQ(data->formats(), QStringList{QStringLiteral("application/x-more")});
}

}  // namespace
