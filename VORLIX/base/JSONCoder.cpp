/*
 * Turns values into JSON text and back, and turns the library's exceptions into AppError values.
 * The encoder and decoder templates open a DateCodingScope for the length of one call, and the
 * Date overloads of to_json and from_json read the strategy from it, however deep the date is
 * nested. Both overloads therefore depend on thread-local state rather than on an argument.
 * Whatever is thrown below the templates ends in encodingError or decodingError.
 */
#include "base/JSONCoder.h"

namespace vorlix {

namespace {

// One value per thread, so coders running at the same time on different threads do not change each
// other's strategy.
thread_local DateCodingStrategy running_date_strategy = DateCodingStrategy::deferredToDate;

// The reason of an exception of the JSON library, without its
// "[json.exception.type_error.302] " name.
std::string_view withoutJsonExceptionName(std::string_view what) {
  if (what.starts_with('[')) {
    if (const auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  return what;
}

// "at /items/0/name: <reason>" from the library's "(/items/0/name) <reason>",
// which it gives for a value inside the document; a parse error keeps its
// own line and column.
std::string locatedReason(const std::exception& failure) {
  const std::string_view reason = withoutJsonExceptionName(failure.what());
  // This test comes first because a parse error has no parenthesised path and would otherwise be
  // reported as a failure at the top level.
  if (dynamic_cast<const nlohmann::json::parse_error*>(&failure) != nullptr) return "not JSON: " + std::string(reason);
  if (reason.starts_with('(')) {
    if (const auto end = reason.find(") "); end != std::string_view::npos) {
      // For "(/0/when) expected" the closing parenthesis is at 8, so the path is the 7 characters
      // from 1 and the reason starts at 10.
      return "at " + std::string(reason.substr(1, end - 1)) + ": " + std::string(reason.substr(end + 2));
    }
  }
  return "at the top level: " + std::string(reason);
}

// Gives 0 for an exception that is not the JSON library's own, since that has no id.
int jsonExceptionCode(const std::exception& failure) {
  const auto* library = dynamic_cast<const nlohmann::json::exception*>(&failure);
  return library != nullptr ? library->id : 0;
}

// Throws the library's own type error, so that a refused date takes the same way out as any other
// mismatch. The value is passed as context, from which the library's diagnostics take its path.
[[noreturn]] void refuseCodedDate(const nlohmann::json& json, const std::string& reason) {
  throw nlohmann::json::type_error::create(302, reason, &json);
}

double codedSecondsOf(const nlohmann::json& json) {
  if (!json.is_number()) refuseCodedDate(json, std::string("type must be number, but is ") + json.type_name());
  return json.get<double>();
}

}  // namespace

// The exchange saves the outer strategy while setting the new one, so nested scopes restore it in
// reverse order.
DateCodingScope::DateCodingScope(DateCodingStrategy strategy)
    : previous_(std::exchange(running_date_strategy, strategy)) {}

DateCodingScope::~DateCodingScope() { running_date_strategy = previous_; }

DateCodingStrategy DateCodingScope::current() { return running_date_strategy; }

void to_json(nlohmann::json& json, const Date& date) {
  switch (DateCodingScope::current()) {
    case DateCodingStrategy::iso8601:
      json = date.iso8601();
      return;
    case DateCodingStrategy::deferredToDate:
      json = date.secondsSinceReferenceDate();
      return;
    case DateCodingStrategy::secondsSince1970:
      json = date.secondsSince1970();
      return;
  }
}

void from_json(const nlohmann::json& json, Date& date) {
  switch (DateCodingScope::current()) {
    case DateCodingStrategy::iso8601: {
      if (!json.is_string()) refuseCodedDate(json, std::string("type must be string, but is ") + json.type_name());
      // A reference avoids copying the string; the check above is needed because get_ref throws on
      // another type.
      const auto& text = json.get_ref<const std::string&>();
      // The internet date-time without a fraction of a second.
      const std::optional<Date> parsed =
          text.find('.') == std::string::npos ? Date::parseIso8601(text) : std::nullopt;
      if (!parsed) refuseCodedDate(json, "expected date string to be ISO8601-formatted: \"" + text + "\"");
      date = *parsed;
      return;
    }
    case DateCodingStrategy::deferredToDate:
      date = Date::fromSecondsSinceReferenceDate(codedSecondsOf(json));
      return;
    case DateCodingStrategy::secondsSince1970:
      date = Date::fromSecondsSince1970(codedSecondsOf(json));
      return;
  }
}

std::string JSONEncoder::print(const nlohmann::json& json) const {
  switch (formatting) {
    case JSONOutputFormatting::compact:
      return json.dump();
    case JSONOutputFormatting::prettySorted:
      // Objects keep their keys sorted already.
      return json.dump(2);
  }
  return json.dump();
}

AppError JSONEncoder::encodingError(const std::exception& failure) {
  return {"JSONEncoder", jsonExceptionCode(failure), "cannot encode: " + std::string(withoutJsonExceptionName(failure.what())),
          nullptr};
}

AppError JSONDecoder::decodingError(const std::exception& failure) {
  return {"JSONDecoder", jsonExceptionCode(failure), locatedReason(failure), nullptr};
}

}  // namespace vorlix
