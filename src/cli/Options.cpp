/*
 * Fills the fields of an action's record from its command line. parse splits each word into key
 * and value, finds the key in the option table and hands the value to the parser for the field's
 * type. A missing value means there was no "=", while an empty one comes from "--key=" and resets
 * the field. Fields set before an error keep what they were given. The diagnostics list decides
 * whether a bad word ends the parse or is recorded.
 */
#include "cli/Options.h"

#include <type_traits>

#include "base/Arena.h"
#include "base/BooleanWords.h"
#include "base/NumberText.h"
#include "config/Args.h"
#include "config/InvalidValue.h"
#include "config/ValidValues.h"

namespace nimbrel::cli::args {

namespace {

using Value = std::optional<std::string_view>;

Result<void> parseFlag(Flag& flag, Value value) {
  if (!value) {
    flag.value = true;
    return {};
  }
  // The default goes in before the value is read, so "--docs --docs=yes" fails with the flag back
  // at its default. The other field types keep their earlier value when one is rejected.
  flag.value = flag.fallback;
  if (value->empty()) return {};
  flag.value = TRY(parseBooleanWord(*value));
  return {};
}

Result<void> parseText(Text& text, Value value, Allocator& memory) {
  if (!value) return fail(Error::ValueRequired);
  if (value->empty()) {
    text.value.reset();
    return {};
  }
  text.value = TRY(config::copyText(memory, *value));
  return {};
}

Result<void> parseChoice(Choice& choice, Value value) {
  if (!value) return fail(Error::ValueRequired);
  if (value->empty()) {
    choice.value = choice.fallback;
    return {};
  }
  for (std::size_t i = 0; i < choice.names.size(); ++i) {
    // Compared byte for byte, so "Dark" does not match "dark".
    if (choice.names[i] == *value) {
      choice.value = i;
      return {};
    }
  }
  return fail(Error::InvalidValue);
}

Result<void> parseNumber(Number& number, Value value) {
  if (!value) return fail(Error::ValueRequired);
  if (value->empty()) {
    number.value.reset();
    return {};
  }
  const Result<std::uint64_t> parsed = input::parseInteger<std::uint64_t>(*value, {.base_prefixes = true});
  // The limit is checked first, so `accepts` is asked only about numbers up to `max`. Text that is
  // no number gives the same error.
  if (!parsed || *parsed > number.max) return fail(Error::InvalidValue);
  if (number.accepts != nullptr && !number.accepts(*parsed)) return fail(Error::InvalidValue);
  number.value = *parsed;
  return {};
}

Result<void> parseValue(const Option& option, Value value, Allocator& memory) {
  // A type added to Option::field needs a branch of its own here, or the lambda would end without
  // returning a result.
  return std::visit(
      [&](auto* field) -> Result<void> {
        using Field = std::remove_pointer_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, Flag>) return parseFlag(*field, value);
        if constexpr (std::is_same_v<Field, Text>) return parseText(*field, value, memory);
        if constexpr (std::is_same_v<Field, Choice>) return parseChoice(*field, value);
        if constexpr (std::is_same_v<Field, Number>) return parseNumber(*field, value);
      },
      option.field);
}

// "value required" or `invalid value "x"`, and for a choice the names it
// takes.
struct RejectedValue {
  Error error;
  Value value;
  const Choice* choice;

  Result<void> format(input::Writer& out) const noexcept {
    if (error == Error::ValueRequired) {
      TRY(out.write("value required"));
    } else {
      TRY(writeInvalidValue(out, value));
    }
    if (choice == nullptr) return {};
    return config::writeValidValues(choice->names, out);
  }
};

Result<void> recordRejection(config::DiagnosticList& diagnostics, config::Diagnostic::Location location,
                             const Option& option, Value value, Error error) {
  // Null for the other field types, which keeps the list of valid names out of their messages.
  const Choice* choice = std::holds_alternative<Choice*>(option.field) ? std::get<Choice*>(option.field) : nullptr;
  const Result<void> recorded = config::withFormatted(RejectedValue{error, value, choice}, [&](std::string_view message) {
    return diagnostics.append({location, option.key, message});
  });
  // Success and other errors are final. The shorter attempt can run out of memory too, and parse
  // then stops with that error.
  if (recorded || recorded.error() != Error::OutOfMemory) return recorded;
  // Without room for the whole message the bare one still says what is wrong.
  return diagnostics.append(
      {location, option.key, error == Error::ValueRequired ? "value required" : "invalid value"});
}

const Option* findOption(std::span<const Option> options, std::string_view key) {
  for (const Option& option : options) {
    if (option.key == key) return &option;
  }
  return nullptr;
}

}  // namespace

Result<void> parse(std::span<const Option> options, const Settings& settings, platform::ArgIterator words) noexcept {
  config::DiagnosticList* const diagnostics = settings.diagnostics;
  while (const Value next = words.next()) {
    std::string_view word = *next;
    if (word.starts_with('+')) continue;
    if (word == "-h" || word == "--help") {
      if (!settings.help_words_are_options) return fail(Error::ActionHelpRequested);
      // "-h" has no key to split off, so it takes the long form, which leads to the option named
      // "help".
      word = "--help";
    }
    // Plus words are counted as well: in "+show-face --style=fancy" the bad word is at position 2.
    const config::Diagnostic::Location location = config::Diagnostic::Cli{words.handedOut()};

    const std::optional<OptionWord> split = splitOptionWord(word);
    if (!split) {
      if (diagnostics == nullptr) return fail(Error::InvalidField);
      TRY(diagnostics->append({location, word, "invalid field"}));
      continue;
    }
    const Option* const option = findOption(options, split->key);
    if (option == nullptr) {
      if (diagnostics == nullptr) return fail(Error::InvalidField);
      TRY(diagnostics->append({location, split->key, "unknown field"}));
      continue;
    }
    const Result<void> parsed = parseValue(*option, split->value, settings.memory);
    if (parsed) continue;
    // Running out of memory is not the word's fault, so it ends the parse in collecting mode too.
    if (diagnostics == nullptr || parsed.error() == Error::OutOfMemory) return parsed;
    TRY(recordRejection(*diagnostics, location, *option, split->value, parsed.error()));
  }
  return {};
}

}  // namespace nimbrel::cli::args
