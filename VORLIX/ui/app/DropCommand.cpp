/*
 * Builds MIME data from a request and sends the pane a drag-enter and then a drop event, both at
 * the pane's centre. sendEvent() returns after the event is handled, so data on the stack lasts
 * long enough and the reply can report both outcomes.
 */
#include "ui/app/DropCommand.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>

#include "ui/app/ControlCommands.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {
namespace {

void drop(const Json& request, QWidget* pane, TestControl::Reply reply) {
  QMimeData data;
  const Json urls = request.value("urls", Json::array());
  if (!urls.is_array()) return reply(failure("urls is no list"));
  QList<QUrl> list;
  for (const Json& url : urls) {
    if (!url.is_string()) return reply(failure("a URL is no text"));
    list.push_back(QUrl::fromEncoded(QByteArray::fromStdString(url.get<std::string>()), QUrl::StrictMode));
    // Each URL is checked before an event is sent, so one bad entry means the pane sees nothing of
    // the drop.
    if (!list.back().isValid()) return reply(failure("bad URL: " + url.get<std::string>()));
  }
  // An empty list is not set, so the data then offers no URL format.
  if (!list.isEmpty()) data.setUrls(list);
  if (const auto text = request.find("text"); text != request.end() && text->is_string()) {
    data.setText(QString::fromStdString(text->get<std::string>()));
  }
  const Qt::KeyboardModifiers modifiers = request.value("alt", false) ? Qt::AltModifier : Qt::NoModifier;
  const QPoint centre = pane->rect().center();
  QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
  QApplication::sendEvent(pane, &enter);
  // No button is held, as at the release that ends a drag. The drop is sent even if the pane did
  // not accept the enter event.
  QDropEvent dropped(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, modifiers);
  QApplication::sendEvent(pane, &dropped);
  reply({{"ok", true}, {"accepted", enter.isAccepted()}, {"dropped", dropped.isAccepted()}});
}

}  // namespace

void addDropCommand() { TestControl::addPaneCommand("drop", drop); }

}  // namespace vorlix::ui
