#pragma once

// One coded value kept as JSON bytes (a data item) under one user-defaults
// key. Loading gives nothing when there is no data item or it does not
// decode; the latter is logged and reported under the key, and the item is
// left as it was. Nothing here raises an error. On the main thread, as the
// defaults are.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/AppError.h"
#include "base/Defaults.h"
#include "base/JSONCoder.h"
#include "base/TypeName.h"

namespace vorlix {

// Logs and reports bytes under `key` that did not decode as `type`.
void reportUserDefaultsDecodeFailure(std::string_view key, std::size_t bytes, std::string_view type,
                                     const AppError& error);

template <class T>
struct CodableUserDefaultsStore {
  CodableUserDefaultsStore(std::string key, Defaults& defaults, const JSONEncoder& encoder, const JSONDecoder& decoder)
      : key(std::move(key)), defaults(&defaults), encoder(&encoder), decoder(&decoder) {}

  std::optional<T> load() const {
    const std::optional<DefaultsValue::Data> bytes = defaults->dataValue(key);
    if (!bytes) return std::nullopt;
    Expected<T> value =
        decoder->template decode<T>(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!value) {
      reportUserDefaultsDecodeFailure(key, bytes->size(), typeName<T>(), value.error());
      return std::nullopt;
    }
    return std::move(*value);
  }

  // A value that does not encode stores nothing.
  void save(const T& value) const {
    const Expected<std::string> bytes = encoder->encode(value);
    if (bytes) defaults->set(key, DefaultsValue::Data(bytes->begin(), bytes->end()));
  }

  // Also the store's label in logs and reports.
  std::string key;
  Defaults* defaults;
  const JSONEncoder* encoder;
  const JSONDecoder* decoder;
};

}  // namespace vorlix
