#pragma once

// The user defaults: preferences by key, shared by the application and its
// command-line processes through one file (see DefaultsFile.h), on the main
// thread.
//
// A change applies in memory at once and is written on the next turn of the
// main queue, together with the other changes of that turn, or by `flush`.
// Only the keys this process set or removed are written; what other processes
// write reaches this one through a watch on the folder, except for keys with
// changes not written yet, which keep this process's values. Registered
// defaults answer for keys without a value and are never written.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/DefaultsFile.h"
#include "base/DefaultsValue.h"
#include "base/Environment.h"
#include "base/MainQueue.h"
#include "base/Signal.h"

namespace vorlix {

class Defaults {
 public:
  using Observer = std::function<void(const std::optional<DefaultsValue>&)>;

  // The store of `folder`/defaults.json, read at once and watched for other
  // processes' writes; the folder is made (mode 0700) when missing.
  explicit Defaults(std::filesystem::path folder, MainQueue& queue = MainQueue::shared());
  // Writes what is pending.
  ~Defaults();
  Defaults(const Defaults&) = delete;
  Defaults& operator=(const Defaults&) = delete;

  // The process's store, in `standardFolder` of its environment; made on
  // first use and never destroyed, it writes on the main queue installed
  // when it writes, not on the one that was at its making.
  static Defaults& standard();
  // $XDG_CONFIG_HOME/vorlix (by default ~/.config/vorlix); without a home,
  // the private temporary folder's vorlix.
  static std::filesystem::path standardFolder(const Environment& environment);

  void registerDefaults(std::map<std::string, DefaultsValue, std::less<>> values);

  std::optional<DefaultsValue> object(std::string_view key) const;
  // A missing or unconvertible value reads as false, 0 or 0.0.
  bool boolValue(std::string_view key) const;
  std::int64_t integerValue(std::string_view key) const;
  double doubleValue(std::string_view key) const;
  // Numbers read as their decimal text.
  std::optional<std::string> stringValue(std::string_view key) const;
  std::optional<DefaultsValue::Array> arrayValue(std::string_view key) const;
  std::optional<DefaultsValue::Dictionary> dictionaryValue(std::string_view key) const;
  std::optional<DefaultsValue::Data> dataValue(std::string_view key) const;

  void set(std::string key, DefaultsValue value);
  void remove(std::string_view key);
  // Stores the text, or removes the key when there is none or it is empty.
  void setOrRemoveString(std::optional<std::string> text, std::string key);

  // Calls `observer` with the key's value at once and with each new value
  // after (nothing once it has none).
  Connection observe(std::string key, Observer observer);
  // After a change of any key's value, once per change.
  Signal<> changed;

  // Writes the pending changes now.
  void flush();

  const DefaultsFile& file() const { return file_; }

 private:
  // A null queue: the installed one at each use.
  Defaults(std::filesystem::path folder, MainQueue* queue);
  MainQueue& queue() const { return queue_ != nullptr ? *queue_ : MainQueue::shared(); }
  // The value `key` reads as: its own, else the registered one.
  const DefaultsValue* effective(std::string_view key) const;
  void scheduleWrite();
  void watchFolder();
  void readOtherProcesses();
  // Takes the file's members for every key without pending changes.
  void merge(const DefaultsFile::Members& members);
  // Notifies the observers of the keys whose values differ from `before`.
  void notifyChanges(const std::map<std::string, std::optional<DefaultsValue>, std::less<>>& before);
  std::optional<DefaultsValue> snapshot(std::string_view key) const;

  DefaultsFile file_;
  MainQueue* const queue_;
  std::map<std::string, DefaultsValue, std::less<>> values_;
  std::map<std::string, DefaultsValue, std::less<>> registered_;
  std::set<std::string, std::less<>> pending_;
  std::map<std::string, std::unique_ptr<Signal<const std::optional<DefaultsValue>&>>, std::less<>> observers_;
  // The queue a write is posted to, while it waits.
  MainQueue* write_scheduled_on_ = nullptr;
  int inotify_fd_ = -1;
  WatchId watch_;
  MainQueue* watched_on_ = nullptr;
  // Posted writes hold it weakly, so that they do nothing once the store is gone.
  std::shared_ptr<Defaults*> alive_;
};

}  // namespace vorlix
