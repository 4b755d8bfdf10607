#pragma once

// One coded value in one JSON file under the data folder:
//
//   const JSONFileStore<History> store("activity/history.json", sharedPrettyISO8601Encoder, sharedISO8601Decoder);
//   std::optional<History> history = store.load();
//   store.save(*history);
//
// Making the store makes the file's folder (mode 0700). Loading gives nothing
// when the file is missing or does not decode; the latter is reported under
// the store's label and the file is left as it is, copied aside first when
// the owner asks (see CorruptedBlobBackup.h). Saving replaces the file whole
// and atomically; a failure is logged and reported, and the previous file
// stays. Nothing here raises an error. The stores hold no lock: owners
// serialise their calls, or queue them with `scheduleSave`.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/AppError.h"
#include "base/AtomicWrite.h"
#include "base/Environment.h"
#include "base/JSONCoder.h"

namespace vorlix {

// What the stores of every value type share.
class JSONFileStoreBase {
 public:
  // `relativePath` under the data folder, its parent folder made first; a
  // folder that cannot be made shows when the file is used.
  static std::filesystem::path fileURL(std::string_view relativePath,
                                       const Environment& environment = Environment::process());
  // The folder `relativePath` under the data folder (the data folder itself
  // for an empty path), made when missing.
  static std::filesystem::path directoryURL(std::string_view relativePath,
                                            const Environment& environment = Environment::process());

  using FileWriter = std::function<Expected<void>(const std::filesystem::path&, std::string_view)>;

  std::filesystem::path url;
  const JSONEncoder* encoder;
  const JSONDecoder* decoder;
  // Names the file in log lines and reports: the relative path the store
  // was made with, unless its owner gave another.
  std::string label;
  // Every write of the file goes through it; tests watch the writes here.
  FileWriter writeFile = writeFileAtomically;

  // Nothing when the file cannot be read, missing or not.
  std::optional<std::string> readBytes() const;

 protected:
  JSONFileStoreBase(std::string relativePath, const JSONEncoder& encoder, const JSONDecoder& decoder,
                    const Environment& environment, std::optional<std::string> label);
  void reportDecodeFailure(const AppError& error) const;
  void keepAside(std::string_view bytes, std::string_view backupLabel, const Environment& environment) const;
  Expected<void> writeEncoded(const Expected<std::string>& encoded) const;
  void reportWriteFailure(const AppError& error) const;
  // Onto the agent stores' write queue (AgentSessionWritesQueue.h).
  static void queueWrite(std::function<void()> write);
};

template <class T>
class JSONFileStore : public JSONFileStoreBase {
 public:
  JSONFileStore(std::string relativePath, const JSONEncoder& encoder, const JSONDecoder& decoder,
                const Environment& environment = Environment::process(),
                std::optional<std::string> label = std::nullopt)
      : JSONFileStoreBase(std::move(relativePath), encoder, decoder, environment, std::move(label)) {}

  std::optional<T> load() const {
    const std::optional<std::string> bytes = readBytes();
    return bytes ? decoded(*bytes) : std::nullopt;
  }

  // As `load`, and bytes that do not decode are also copied aside under
  // `backupLabel`, for an owner whose next save would write its default
  // over them.
  std::optional<T> loadKeepingUndecodable(std::string_view backupLabel,
                                          const Environment& environment = Environment::process()) const {
    const std::optional<std::string> bytes = readBytes();
    if (!bytes) return std::nullopt;
    std::optional<T> value = decoded(*bytes);
    if (!value) keepAside(*bytes, backupLabel, environment);
    return value;
  }

  void save(const T& value) const {
    if (const Expected<void> written = write(value); !written) reportWriteFailure(written.error());
  }

  // As `save`, the failure given back instead of logged and reported.
  Expected<void> write(const T& value) const { return writeEncoded(encoder->encode(value)); }

  // Queues one `save` of a copy of `value` on the agent stores' write
  // queue and returns at once; nothing without a store. No delay and no
  // merging: the file is written once per call, in call order.
  static void scheduleSave(const JSONFileStore* store, T value) {
    if (store == nullptr) return;
    queueWrite([store = *store, value = std::move(value)] { store.save(value); });
  }

 private:
  std::optional<T> decoded(std::string_view bytes) const {
    Expected<T> value = decoder->template decode<T>(bytes);
    if (!value) {
      reportDecodeFailure(value.error());
      return std::nullopt;
    }
    return std::move(*value);
  }
};

}  // namespace vorlix
