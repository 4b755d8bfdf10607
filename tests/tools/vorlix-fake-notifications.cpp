// vorlix-fake-notifications RECORD: a desktop notification server on the
// session bus for the end-to-end tests. It owns org.freedesktop.Notifications,
// answers Notify with ids 1, 2, ... and appends one JSON line per call to
// RECORD: {"method":"Notify","id":1,"summary":...,"body":...,"actions":[...],
// "hints":{...},"replaces":0} or {"method":"CloseNotification","id":1}.
// Each line "invoke ID ACTION" on standard input emits ActionInvoked, and
// "close ID REASON" NotificationClosed. It prints "ready" once it owns the
// name, and ends when standard input does.

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSocketNotifier>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVirtualObject>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// As a virtual object it receives the raw messages for its path, so no slots or adaptor are
// declared. handleMessage picks the call by member name and argument count, records it, then
// replies by hand; returning false tells Qt the message was not handled.
class FakeServer final : public QDBusVirtualObject {
 public:
  explicit FakeServer(QString record) : record_(std::move(record)) {}

  // A client that introspects the path learns nothing, so it has to know the interface beforehand.
  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != interface) return false;
    const QString member = message.member();
    const QList<QVariant> arguments = message.arguments();
    if (member == QStringLiteral("Notify") && arguments.size() == 8) {
      // Counting starts at 1 because 0 means "replaces nothing" in the protocol. The number counts
      // calls, also for a replacement: a second Notify that replaces 1 is recorded with id 2 and
      // replaces 1.
      const uint id = ++last_id_;
      nlohmann::json hints = nlohmann::json::object();
      // The hints arrive as a still packed D-Bus map, which qdbus_cast unpacks. Values are kept as
      // text, so a test finds the string "true", not a boolean.
      const QVariantMap hintMap = qdbus_cast<QVariantMap>(arguments[6]);
      for (auto hint = hintMap.begin(); hint != hintMap.end(); ++hint) {
        hints[hint.key().toStdString()] = hint.value().toString().toStdString();
      }
      nlohmann::json actions = nlohmann::json::array();
      for (const QString& action : arguments[5].toStringList()) actions.push_back(action.toStdString());
      // The line is written before the reply goes out, so a caller that has its id can already
      // read the record. nlohmann::json sorts keys, so they appear alphabetically, not in this
      // order.
      write({{"method", "Notify"}, {"id", id}, {"replaces", arguments[1].toUInt()},
             {"summary", arguments[3].toString().toStdString()}, {"body", arguments[4].toString().toStdString()},
             {"actions", actions}, {"hints", hints}});
      connection.send(message.createReply(QVariant::fromValue(id)));
      return true;
    }
    if (member == QStringLiteral("CloseNotification") && arguments.size() == 1) {
      // Closing is only recorded. NotificationClosed is emitted when the test sends its own "close
      // ID REASON" line.
      write({{"method", "CloseNotification"}, {"id", arguments[0].toUInt()}});
      connection.send(message.createReply());
      return true;
    }
    // This query gets an answer but leaves no line in the record.
    if (member == QStringLiteral("GetCapabilities")) {
      connection.send(message.createReply(QStringList{QStringLiteral("actions"), QStringLiteral("body")}));
      return true;
    }
    return false;
  }

 private:
  void write(const nlohmann::json& line) {
    // The file is opened for each line and closed on return, which flushes it, so a test can read
    // the record while the server runs.
    QFile file(record_);
    if (!file.open(QIODevice::Append)) return;
    file.write(QByteArray::fromStdString(line.dump() + "\n"));
  }

  QString record_;
  uint last_id_ = 0;
};

void emitSignal(const QString& name, const QList<QVariant>& arguments) {
  QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
  signal.setArguments(arguments);
  // sessionBus() is the same shared connection that main registered the name on, so the signals
  // come from the name's owner.
  QDBusConnection::sessionBus().send(signal);
}

// One command line of standard input.
void perform(const std::string& line) {
  // Exactly three words count: an action name containing a space makes four, and the line is
  // ignored. The numbers go out unsigned, as the signals' signatures require.
  const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.size() != 3) return;
  if (words[0] == QStringLiteral("invoke")) emitSignal(QStringLiteral("ActionInvoked"), {words[1].toUInt(), words[2]});
  if (words[0] == QStringLiteral("close")) {
    emitSignal(QStringLiteral("NotificationClosed"), {words[1].toUInt(), words[2].toUInt()});
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: vorlix-fake-notifications RECORD\n");
    return 2;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  FakeServer server(QString::fromLocal8Bit(argv[1]));
  // The object is registered before the name, so a client that sees the name appear already finds
  // something at the path.
  if (!bus.registerVirtualObject(path, &server) || !bus.registerService(service)) {
    std::fprintf(stderr, "vorlix-fake-notifications: cannot own %s\n", qPrintable(service));
    return 1;
  }
  std::printf("ready\n");
  // Output to a pipe is buffered, so without the flush a waiting test would not see "ready".
  std::fflush(stdout);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&pending] {
    char buffer[256];
    // A direct read keeps the notifier truthful: std::cin could pull further lines into its own
    // buffer, for which the descriptor would not signal again.
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) return QCoreApplication::quit();
    pending.append(buffer, static_cast<std::size_t>(got));
    // One read may bring several commands or part of one. With "close 1 2\ninv" pending, end is 9,
    // the first nine characters are performed, ten are erased, and "inv" waits for the rest of its
    // line.
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      perform(pending.substr(0, end));
    }
  });
  return QCoreApplication::exec();
}
