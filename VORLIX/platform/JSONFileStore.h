#pragma once

// One coded value in one JSON file under the data folder:
//
//   const JSONFileStore<History> store("activity/history.json", sharedPrettyISO8601Encoder, sharedISO8601Decoder);
//   std::optional<History> history = store.load();
//   store.save(*history);
//
// Making the store makes the file's folder (mode 0700). Loading gives nothing
// when the file is missing or does not decode; the latter is reported under
// the store's label and the file is left for its owner to back up (see
// CorruptedBlobBackup.h). Saving replaces the file whole and atomically; a
// failure is logged and reported, and the previous file stays. Nothing here
// raises an error. The stores hold no lock: owners serialise their calls.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/AppError.h"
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

  std::filesystem::path url;
  const JSONEncoder* encoder;
  const JSONDecoder* decoder;
  // Names the file in log lines and reports: the relative path the store
  // was made with, unless its owner gave another.
  std::string label;

  // Nothing when the file cannot be read, missing or not.
  std::optional<std::string> readBytes() const;

 protected:
  JSONFileStoreBase(std::string relativePath, const JSONEncoder& encoder, const JSONDecoder& decoder,
                    const Environment& environment, std::optional<std::string> label);
  void reportDecodeFailure(const AppError& error) const;
  void writeBytes(const Expected<std::string>& encoded) const;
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
    if (!bytes) return std::nullopt;
    Expected<T> value = decoder->template decode<T>(*bytes);
    if (!value) {
      reportDecodeFailure(value.error());
      return std::nullopt;
    }
    return std::move(*value);
  }

  void save(const T& value) const { writeBytes(encoder->encode(value)); }
};

}  // namespace vorlix
