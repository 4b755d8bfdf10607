/*
 * Holds preferences in two maps, the keys' own values and the registered fallbacks, and keeps the
 * first in step with a JSON file. Setting or removing a key alters memory, marks the key pending
 * and posts a flush to the main queue; the flush writes the pending keys and merges what the file
 * then holds. An inotify watch on the folder leads to the same merge. Code that may alter values
 * takes snapshots beforehand and ends in notifyChanges, which tells observers of real differences.
 * Pending keys are left alone by a merge until a write succeeds.
 */
#include "base/Defaults.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "base/Logger.h"
#include "base/Overloaded.h"
#include "base/MainThread.h"
#include "base/UserFolders.h"

namespace vorlix {

namespace {

const Logger defaults_logger{"Defaults"};

std::string_view skipSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\n");
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// Text reads as true when it starts with Y, y, T, t or a non-zero number.
bool textAsBool(std::string_view text) {
  text = skipSpaces(text);
  if (text.empty()) return false;
  if (text.front() == 'Y' || text.front() == 'y' || text.front() == 'T' || text.front() == 't') return true;
  // The copy supplies the terminating null that strtod needs and a view may lack. Text without a
  // leading number gives 0, so "no" is false, while "0.5" and "-1" are true.
  return std::strtod(std::string(text).c_str(), nullptr) != 0;
}

// Casting a double outside the integer's range is undefined behaviour, so the ends are cut off
// first: 1e300 gives the largest integer, 2.9 gives 2, and NaN gives 0.
std::int64_t clampToInteger(double value) {
  if (std::isnan(value)) return 0;
  constexpr auto lowest = static_cast<double>(std::numeric_limits<std::int64_t>::min());
  if (value <= lowest) return std::numeric_limits<std::int64_t>::min();
  // The lowest integer, -2^63, is exact as a double, so its negation is exactly 2^63. The largest,
  // 2^63 - 1, has no exact double and would round up to the same bound.
  if (value >= -lowest) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(value);
}

// Kinds are not converted here: a text asked for as an array gives nothing.
template <class T>
std::optional<T> valueOf(const std::optional<DefaultsValue>& value) {
  if (!value) return std::nullopt;
  if (const T* kind = value->get<T>()) return *kind;
  return std::nullopt;
}

}  // namespace

Defaults::Defaults(std::filesystem::path folder, MainQueue& queue) : Defaults(std::move(folder), &queue) {}

// The folder is made first because a missing one cannot be watched. If making or watching it
// fails, the error is logged and construction goes on.
Defaults::Defaults(std::filesystem::path folder, MainQueue* queue)
    : file_(std::move(folder)), queue_(queue), alive_(std::make_shared<Defaults*>(this)) {
  assertMainThread("Defaults::Defaults");
  if (!makePrivateFolders(file_.folder())) {
    defaults_logger.error("cannot make {}: {}", file_.folder().string(), std::strerror(errno));
  }
  // Watched before it is read, so that no write after the read goes unseen.
  watchFolder();
  values_ = file_.read();
}

Defaults::~Defaults() {
  flush();
  // The watch's callback holds a bare pointer to this store, so it must go before the store does.
  // It is taken off the queue that accepted it, which may no longer be the one queue() returns.
  if (watch_) watched_on_->unwatch(watch_);
  if (inotify_fd_ >= 0) ::close(inotify_fd_);
}

// The destructor never runs for this store, so it cannot write what is pending at exit; that takes
// a call to flush or another turn of the queue.
Defaults& Defaults::standard() {
  static Defaults& defaults = *new Defaults(standardFolder(Environment::process()), nullptr);
  return defaults;
}

std::filesystem::path Defaults::standardFolder(const Environment& environment) {
  if (const auto config = xdgFolder(environment, XdgFolder::config)) return *config / "vorlix";
  return privateTemporaryDirectory(environment) / "vorlix";
}

// Registering a fallback under a key that has its own value changes nothing readers see, so the
// comparison with the snapshots notifies nobody. Earlier registrations of other keys stay.
void Defaults::registerDefaults(std::map<std::string, DefaultsValue, std::less<>> values) {
  assertMainThread("Defaults::registerDefaults");
  std::map<std::string, std::optional<DefaultsValue>, std::less<>> before;
  for (const auto& [key, value] : values) before.emplace(key, snapshot(key));
  for (auto& [key, value] : values) registered_.insert_or_assign(key, std::move(value));
  notifyChanges(before);
}

// The pointer leads into one of the maps and is good only until that entry is replaced or erased.
// Code that needs the value across a change takes a snapshot, which copies it.
const DefaultsValue* Defaults::effective(std::string_view key) const {
  if (const auto own = values_.find(key); own != values_.end()) return &own->second;
  if (const auto registered = registered_.find(key); registered != registered_.end()) return &registered->second;
  return nullptr;
}

std::optional<DefaultsValue> Defaults::snapshot(std::string_view key) const {
  const DefaultsValue* value = effective(key);
  if (value == nullptr) return std::nullopt;
  return *value;
}

std::optional<DefaultsValue> Defaults::object(std::string_view key) const {
  assertMainThread("Defaults::object");
  return snapshot(key);
}

bool Defaults::boolValue(std::string_view key) const {
  const DefaultsValue* value = effective(key);
  if (value == nullptr) return false;
  return std::visit(Overloaded{
                        [](bool flag) { return flag; },
                        [](std::int64_t integer) { return integer != 0; },
                        [](double real) { return real != 0; },
                        [](const std::string& text) { return textAsBool(text); },
                        [](const auto&) { return false; },
                    },
                    value->storage());
}

std::int64_t Defaults::integerValue(std::string_view key) const {
  const DefaultsValue* value = effective(key);
  if (value == nullptr) return 0;
  return std::visit(Overloaded{
                        [](bool flag) -> std::int64_t { return flag ? 1 : 0; },
                        [](std::int64_t integer) { return integer; },
                        [](double real) { return clampToInteger(real); },
                        [](const std::string& text) -> std::int64_t {
                          // Leading digits count and the rest is ignored: "42px" gives 42, "3.9"
                          // gives 3 and "abc" gives 0. Numbers out of range give the nearest end
                          // of it.
                          return std::strtoll(text.c_str(), nullptr, 10);
                        },
                        [](const auto&) -> std::int64_t { return 0; },
                    },
                    value->storage());
}

double Defaults::doubleValue(std::string_view key) const {
  const DefaultsValue* value = effective(key);
  if (value == nullptr) return 0;
  return std::visit(Overloaded{
                        [](bool flag) { return flag ? 1.0 : 0.0; },
                        [](std::int64_t integer) { return static_cast<double>(integer); },
                        [](double real) { return real; },
                        [](const std::string& text) { return std::strtod(text.c_str(), nullptr); },
                        [](const auto&) { return 0.0; },
                    },
                    value->storage());
}

// A boolean matches the generic lambda exactly, while the integer and double ones would need a
// conversion, so it reads as nothing, like arrays, dictionaries, dates and bytes.
std::optional<std::string> Defaults::stringValue(std::string_view key) const {
  const DefaultsValue* value = effective(key);
  if (value == nullptr) return std::nullopt;
  return std::visit(Overloaded{
                        [](const std::string& text) -> std::optional<std::string> { return text; },
                        [](std::int64_t integer) -> std::optional<std::string> { return fmt::format("{}", integer); },
                        [](double real) -> std::optional<std::string> { return fmt::format("{}", real); },
                        [](const auto&) -> std::optional<std::string> { return std::nullopt; },
                    },
                    value->storage());
}

std::optional<DefaultsValue::Array> Defaults::arrayValue(std::string_view key) const {
  return valueOf<DefaultsValue::Array>(snapshot(key));
}

std::optional<DefaultsValue::Dictionary> Defaults::dictionaryValue(std::string_view key) const {
  return valueOf<DefaultsValue::Dictionary>(snapshot(key));
}

std::optional<DefaultsValue::Data> Defaults::dataValue(std::string_view key) const {
  return valueOf<DefaultsValue::Data>(snapshot(key));
}

// Setting an equal value still schedules a write, but notifies nobody.
void Defaults::set(std::string key, DefaultsValue value) {
  assertMainThread("Defaults::set");
  std::map<std::string, std::optional<DefaultsValue>, std::less<>> before{{key, snapshot(key)}};
  values_.insert_or_assign(key, std::move(value));
  pending_.insert(std::move(key));
  scheduleWrite();
  notifyChanges(before);
}

void Defaults::remove(std::string_view key) {
  assertMainThread("Defaults::remove");
  std::map<std::string, std::optional<DefaultsValue>, std::less<>> before{{std::string(key), snapshot(key)}};
  if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
  // Pending without an entry in values_ is how flush recognises a removal. The key is recorded
  // even when it had no value here, since the file may hold one.
  pending_.emplace(key);
  scheduleWrite();
  notifyChanges(before);
}

void Defaults::setOrRemoveString(std::optional<std::string> text, std::string key) {
  if (text && !text->empty()) {
    set(std::move(key), std::move(*text));
  } else {
    remove(key);
  }
}

Connection Defaults::observe(std::string key, Observer observer) {
  assertMainThread("Defaults::observe");
  // The first call is made before connecting, because connecting moves the observer away.
  observer(snapshot(key));
  auto& signal = observers_[std::move(key)];
  if (!signal) signal = std::make_unique<Signal<const std::optional<DefaultsValue>&>>();
  return signal->connect(std::move(observer));
}

void Defaults::flush() {
  assertMainThread("Defaults::flush");
  if (pending_.empty()) return;
  DefaultsFile::Changes changes;
  for (const std::string& key : pending_) {
    const auto found = values_.find(key);
    changes.emplace(key, found == values_.end() ? std::nullopt : std::optional(found->second));
  }
  // A failed write keeps the changes for the next one.
  const std::optional<DefaultsFile::Members> written = file_.write(changes);
  if (!written) return;
  // Cleared before the merge for two reasons: the merge skips pending keys, and it may call
  // observers that set new values, whose pending marks a later clear would lose.
  pending_.clear();
  merge(*written);
}

// Changes made in one turn share a post: three calls to set lead to one flush. The mark is reset
// before that flush runs, so a change made by an observer during it posts again.
void Defaults::scheduleWrite() {
  // A queue that went with its write undone (the standard store's, when the
  // installed queue changes) leaves it to the one installed now.
  MainQueue& current = queue();
  if (write_scheduled_on_ == &current) return;
  write_scheduled_on_ = &current;
  current.post([alive = std::weak_ptr(alive_)] {
    const auto self = alive.lock();
    if (!self) return;
    (*self)->write_scheduled_on_ = nullptr;
    (*self)->flush();
  });
}

// The folder is watched rather than the file, since a replaced file is a new inode that a watch on
// the old one would miss. IN_MOVED_TO reports such replacements, IN_CLOSE_WRITE files written in
// place.
void Defaults::watchFolder() {
  inotify_fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_fd_ < 0 ||
      ::inotify_add_watch(inotify_fd_, file_.folder().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    defaults_logger.error("cannot watch {} for other processes' changes: {}", file_.folder().string(), std::strerror(errno));
    return;
  }
  watched_on_ = &queue();
  watch_ = watched_on_->watchFd(inotify_fd_, FdEvents::readable, [this](FdEvents) { readOtherProcesses(); });
}

// Drains the descriptor, which is non-blocking so that the last read fails instead of stalling the
// main thread. However many events name the file, it is read once.
void Defaults::readOtherProcesses() {
  alignas(inotify_event) char buffer[4096];
  bool touched = false;
  for (;;) {
    const ssize_t got = ::read(inotify_fd_, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::string_view(event->name) == DefaultsFile::file_name) touched = true;
      // Records vary in size: len counts the name with its null padding, and is added to the fixed
      // header to reach the next one.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  if (touched) merge(file_.read());
}

// With a=1 and b=2 here, b pending, and a=3, b=5 and c=4 in the file, the result is a=3, b=2 and
// c=4. A key pending removal is not brought back by the file.
void Defaults::merge(const DefaultsFile::Members& members) {
  std::map<std::string, std::optional<DefaultsValue>, std::less<>> before;
  // Both sets of keys are needed: ours to notice those gone from the file, the file's to notice
  // new ones.
  for (const auto& [key, value] : values_) {
    if (!pending_.contains(key)) before.emplace(key, snapshot(key));
  }
  for (const auto& [key, value] : members) {
    if (!pending_.contains(key)) before.emplace(key, snapshot(key));
  }
  std::erase_if(values_, [&](const auto& entry) { return !pending_.contains(entry.first); });
  for (const auto& [key, value] : members) {
    if (!pending_.contains(key)) values_.insert_or_assign(key, value);
  }
  notifyChanges(before);
}

void Defaults::notifyChanges(const std::map<std::string, std::optional<DefaultsValue>, std::less<>>& before) {
  bool any_changed = false;
  for (const auto& [key, old] : before) {
    // What is compared is the value as read, so removing a key whose registered fallback equals
    // its old value counts as no change.
    const std::optional<DefaultsValue> now = snapshot(key);
    if (now == old) continue;
    any_changed = true;
    if (const auto found = observers_.find(key); found != observers_.end()) found->second->emit(now);
  }
  if (any_changed) changed.emit();
}

}  // namespace vorlix
