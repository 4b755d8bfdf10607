/*
 * Turns notification requests into D-Bus calls to the desktop's server, and the server's signals
 * into responses. serverOwnerChanged runs at construction and when the server's bus name changes
 * hands, and asks a new owner for its capabilities. Until they are in, add parks requests in
 * waiting_; afterwards it passes them straight to notify. Once the server returns an id, the
 * request is filed under it in delivered_, where the signal slots and the removals look it up.
 * Replies and signals arrive through the Qt event loop, so it must be running.
 */
#include "ui/platform/QtUserNotifications.h"

#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <algorithm>
#include <utility>

#include "base/Logger.h"

namespace vorlix::ui {
namespace {

constexpr Logger notifications_log{"UserNotifications"};

const QString server_service = QStringLiteral("org.freedesktop.Notifications");
const QString server_path = QStringLiteral("/org/freedesktop/Notifications");
const QString server_interface = QStringLiteral("org.freedesktop.Notifications");

// The NotificationClosed reason of a notification the user dismissed.
constexpr uint dismissed_by_user = 2;
// The server's own expiry.
constexpr int server_default_timeout = -1;
// How long quitting waits for the server to close what is shown.
constexpr int closing_wait_ms = 1000;

constexpr std::string_view no_server = "no notification server";

QString qText(const std::string& text) { return QString::fromStdString(text); }

QDBusMessage serverCall(const QString& method) {
  return QDBusMessage::createMethodCall(server_service, server_path, server_interface, method);
}

// The server has no subtitle: it leads the body.
QString bodyOf(const NotificationContent& content, bool markup) {
  QString body = qText(content.subtitle.empty() ? content.body : content.subtitle + "\n" + content.body);
  // A server with body-markup would read an angle bracket in the text as a tag, so subtitle and
  // body are escaped together after they are joined.
  return markup ? body.toHtmlEscaped() : body;
}

QStringList actionList(const NotificationCategory* category) {
  // The protocol wants a flat list of identifier and label in turn, so its length must stay even.
  // The default action, a click on the notification itself, leads with an empty label; a category
  // with one action show, labelled Show, gives default, an empty string, show, Show.
  QStringList list{QString::fromUtf8(defaultNotificationAction.data(), qsizetype(defaultNotificationAction.size())),
                   QString()};
  if (category == nullptr) return list;
  for (const NotificationAction& action : category->actions) list << qText(action.identifier) << qText(action.label);
  return list;
}

QVariantMap hintsOf(const NotificationContent& content) {
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("vorlix"));
  if (!content.category.empty()) hints.insert(QStringLiteral("category"), qText(content.category));
  // One of the two sound hints is sent: a sound by name, or the wish for silence, as a server may
  // play its own sound when told nothing.
  if (content.defaultSound) {
    hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
  } else {
    hints.insert(QStringLiteral("suppress-sound"), true);
  }
  return hints;
}

// Blocks until the bus daemon answers. The empty string stands for no server, be it that the
// connection has no daemon interface or that nobody owns the name.
QString currentOwner(const QDBusConnection& bus) {
  QDBusConnectionInterface* const daemon = bus.interface();
  if (daemon == nullptr) return {};
  const QDBusReply<QString> owner = daemon->serviceOwner(server_service);
  return owner.isValid() ? owner.value() : QString();
}

}  // namespace

QtUserNotifications::QtUserNotifications() : QtUserNotifications(QDBusConnection::sessionBus()) {}

QtUserNotifications::QtUserNotifications(const QDBusConnection& bus)
    : previous_(UserNotifications::installed()),
      bus_(bus),
      watcher_(server_service, bus, QDBusServiceWatcher::WatchForOwnerChange) {
  // The old-style SLOT strings are matched at run time, so they must agree with the slots'
  // declared parameter types; a mismatch still compiles.
  bus_.connect(server_service, server_path, server_interface, QStringLiteral("ActionInvoked"), this,
               SLOT(actionInvoked(uint, QString)));
  bus_.connect(server_service, server_path, server_interface, QStringLiteral("NotificationClosed"), this,
               SLOT(notificationClosed(uint, uint)));
  QObject::connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                   [this](const QString&, const QString&, const QString& owner) { serverOwnerChanged(owner); });
  // The watcher reports only changes, so an owner already there has to be asked for. This comes
  // after the watcher is connected, so that a server starting in between is not missed.
  serverOwnerChanged(currentOwner(bus_));
  UserNotifications::install(this);
}

QtUserNotifications::~QtUserNotifications() {
  UserNotifications::install(previous_);
  bus_.disconnect(server_service, server_path, server_interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(actionInvoked(uint, QString)));
  bus_.disconnect(server_service, server_path, server_interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(notificationClosed(uint, uint)));
}

// A new server knows nothing of the old one's notifications, and may
// answer differently.
void QtUserNotifications::serverOwnerChanged(const QString& owner) {
  // Hearing of the same owner again once its capabilities are in must change nothing, or the
  // notifications it still shows would be forgotten.
  if (owner == owner_ && capabilities_) return;
  owner_ = owner;
  // Emptied before the new question goes out, so that add parks requests meanwhile instead of
  // shaping them for the old server.
  capabilities_.reset();
  (void)delivered_.takeAll();
  if (owner_.isEmpty()) {
    for (auto& [request, completion] : std::exchange(waiting_, {})) {
      if (completion) completion(std::string(no_server));
    }
    return;
  }
  // With a server there again, its later loss earns a new log line.
  said_unavailable_ = false;
  auto* const call = new QDBusPendingCallWatcher(bus_.asyncCall(serverCall(QStringLiteral("GetCapabilities"))), this);
  QObject::connect(call, &QDBusPendingCallWatcher::finished, this, [this, owner](QDBusPendingCallWatcher* finished) {
    finished->deleteLater();
    // An answer from an owner replaced since is dropped; parked requests stay for the present
    // owner's answer.
    if (owner != owner_) return;
    const QDBusPendingReply<QStringList> reply = *finished;
    // Set even if the question failed: an empty list lets the parked requests go out plain and
    // without buttons, where an unset one would keep them waiting. It must come before the calls
    // to notify, which read it.
    capabilities_.emplace();
    if (!reply.isError()) {
      for (const QString& capability : reply.value()) capabilities_->push_back(capability.toStdString());
    }
    for (auto& [request, completion] : std::exchange(waiting_, {})) notify(std::move(request), std::move(completion));
  });
}

NotificationSettings QtUserNotifications::settings() const {
  return {owner_.isEmpty() ? NotificationAuthorization::denied : NotificationAuthorization::authorized};
}

void QtUserNotifications::setCategories(std::vector<NotificationCategory> categories) {
  categories_.clear();
  for (NotificationCategory& category : categories) {
    // Copied first, as the category that holds it is moved in the same call below. Of two
    // categories with one identifier the later wins.
    std::string identifier = category.identifier;
    categories_.insert_or_assign(std::move(identifier), std::move(category));
  }
}

void QtUserNotifications::add(NotificationRequest request, Completion completion) {
  if (owner_.isEmpty()) {
    // exchange returns the old value, so only the first refusal is logged until serverOwnerChanged
    // sees a server and resets the flag.
    if (!std::exchange(said_unavailable_, true)) notifications_log.notice("desktop notifications unavailable: {}", no_server);
    if (completion) completion(std::string(no_server));
    return;
  }
  if (!capabilities_) {
    waiting_.emplace_back(std::move(request), std::move(completion));
    return;
  }
  notify(std::move(request), std::move(completion));
}

// Needs capabilities_ to be set, as serverCan dereferences it; add checks this, and the
// capabilities reply sets it before it calls here.
void QtUserNotifications::notify(NotificationRequest request, Completion completion) {
  const bool markup = serverCan("body-markup");
  const bool buttons = serverCan("actions");
  const auto category = categories_.find(request.content.category);
  const QStringList actions =
      buttons ? actionList(category == categories_.end() ? nullptr : &category->second) : QStringList();
  QDBusMessage notify = serverCall(QStringLiteral("Notify"));
  // The id 0 asks for a new notification; the id of one filed under the same identifier makes the
  // server replace that one in place.
  notify << QStringLiteral("VORLIX") << delivered_.idOf(request.identifier).value_or(0u) << QStringLiteral("vorlix")
         << qText(request.content.title) << bodyOf(request.content, markup) << actions << hintsOf(request.content)
         << server_default_timeout;
  auto* const call = new QDBusPendingCallWatcher(bus_.asyncCall(notify), this);
  QObject::connect(call, &QDBusPendingCallWatcher::finished, this,
                   [this, request = std::move(request), completion = std::move(completion)](
                       QDBusPendingCallWatcher* finished) mutable {
                     finished->deleteLater();
                     const QDBusPendingReply<uint> reply = *finished;
                     if (reply.isError()) {
                       const QDBusError error = reply.error();
                       if (completion) completion((error.name() + QStringLiteral(": ") + error.message()).toStdString());
                       return;
                     }
                     // Filed before the completion runs, so that a completion can already remove
                     // the notification it is told about.
                     delivered_.insert(reply.value(), std::move(request));
                     if (completion) completion(std::nullopt);
                   });
}

bool QtUserNotifications::serverCan(std::string_view capability) const {
  return std::ranges::find(*capabilities_, capability) != capabilities_->end();
}

// A timeout of -1 leaves the D-Bus default in force.
QDBusPendingCall QtUserNotifications::closeOnServer(uint id, int timeoutMs) {
  QDBusMessage close = serverCall(QStringLiteral("CloseNotification"));
  close << id;
  return bus_.asyncCall(close, timeoutMs);
}

// Unknown identifiers are skipped. The entry is dropped without waiting for the server, so the
// NotificationClosed that follows finds nothing and gives no response.
void QtUserNotifications::removeDelivered(const std::vector<std::string>& identifiers) {
  for (const std::string& identifier : identifiers) {
    const std::optional<uint> id = delivered_.idOf(identifier);
    if (!id) continue;
    (void)closeOnServer(*id);
    (void)delivered_.take(*id);
  }
}

void QtUserNotifications::removeAllDelivered() {
  std::vector<QDBusPendingCall> calls;
  // Every close is sent before the first is waited for, so their timeouts run side by side: ten
  // notifications cost about one second at worst, not ten.
  for (const uint id : delivered_.takeAll()) calls.push_back(closeOnServer(id, closing_wait_ms));
  const QDeadlineTimer deadline(closing_wait_ms);
  for (QDBusPendingCall& call : calls) {
    if (deadline.hasExpired()) break;
    call.waitForFinished();
  }
}

void QtUserNotifications::actionInvoked(uint id, const QString& action) {
  const NotificationRequest* const shown = delivered_.find(id);
  // The id may belong to another program's notification, or to one already taken out of
  // delivered_.
  if (shown == nullptr) return;
  // A copy: a slot may take the notification down.
  const NotificationRequest request = *shown;
  responses.emit(NotificationResponse{action.toStdString(), request});
}

void QtUserNotifications::notificationClosed(uint id, uint reason) {
  // Taken out whatever the reason, since the server shows it no longer. An expiry (reason 1) ends
  // here in silence; reason 2 goes on to the category's check.
  std::optional<NotificationRequest> request = delivered_.take(id);
  if (!request || reason != dismissed_by_user) return;
  const auto category = categories_.find(request->content.category);
  if (category == categories_.end() || !category->second.customDismiss) return;
  responses.emit(NotificationResponse{std::string(dismissNotificationAction), std::move(*request)});
}

}  // namespace vorlix::ui
