#pragma once

// JSON coding of value types through their nlohmann to_json/from_json:
//
//   const Expected<std::string> bytes = sharedISO8601Encoder.encode(profiles);
//   const Expected<std::vector<Profile>> back = sharedISO8601Decoder.decode<std::vector<Profile>>(*bytes);
//
// A Date anywhere in the value is coded by the date strategy of the coder
// that runs, so nested types take no coder of their own. A value that does
// not decode gives an error naming where in the document it failed and why.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/AppError.h"
#include "base/Date.h"

namespace vorlix {

enum class DateCodingStrategy {
  // "2024-05-01T12:34:56Z": whole seconds in UTC; decoding refuses a fraction.
  iso8601,
  // Seconds since 2001-01-01T00:00:00Z as a number, the platform's default.
  deferredToDate,
  secondsSince1970,
};

enum class JSONOutputFormatting {
  compact,
  // Two-space indents and sorted keys, so that equal data give equal bytes.
  prettySorted,
};

// The date strategy of the coder running on this thread while it lives.
class DateCodingScope {
 public:
  explicit DateCodingScope(DateCodingStrategy strategy);
  ~DateCodingScope();
  DateCodingScope(const DateCodingScope&) = delete;
  DateCodingScope& operator=(const DateCodingScope&) = delete;

  // deferredToDate outside any coder.
  static DateCodingStrategy current();

 private:
  DateCodingStrategy previous_;
};

void to_json(nlohmann::json& json, const Date& date);
void from_json(const nlohmann::json& json, Date& date);

struct JSONEncoder {
  DateCodingStrategy dateStrategy = DateCodingStrategy::deferredToDate;
  JSONOutputFormatting formatting = JSONOutputFormatting::compact;

  template <class T>
  Expected<std::string> encode(const T& value) const {
    const DateCodingScope scope(dateStrategy);
    try {
      return print(nlohmann::json(value));
    } catch (const std::exception& failure) {
      return std::unexpected(encodingError(failure));
    }
  }

 private:
  // Throws on text that is not UTF-8.
  std::string print(const nlohmann::json& json) const;
  static AppError encodingError(const std::exception& failure);
};

struct JSONDecoder {
  DateCodingStrategy dateStrategy = DateCodingStrategy::deferredToDate;

  template <class T>
  Expected<T> decode(std::string_view bytes) const {
    const DateCodingScope scope(dateStrategy);
    try {
      return nlohmann::json::parse(bytes).template get<T>();
    } catch (const std::exception& failure) {
      return std::unexpected(decodingError(failure));
    }
  }

 private:
  static AppError decodingError(const std::exception& failure);
};

}  // namespace vorlix
