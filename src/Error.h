/*
 * Builds the error type, its printable names and its way up the call chain from X-macro lists. The
 * regex list is expanded at the tail of the main one, and the main list is expanded twice, into
 * enumerators and into switch cases, so a name added to either list reaches both. A failing
 * function returns fail(...), which converts to the Result it declares; TRY and TRY_MAP then
 * return that error from the caller or unwrap the value through detail::takeValue. When an error
 * is printed, the fmt formatter gets its text from errorName.
 */
#pragma once

// The program-wide error values. Every fallible function of the core returns
// Result<T>; in log lines an error reads "error.Name".

#include <cstdint>
#include <expected>
#include <string_view>
#include <utility>

#include <fmt/format.h>

// The result codes of the regular-expression library, by the library's names
// (see oni::errorFromCode); Unknown stands for a code it does not list.
#define NIMBREL_REGEX_ERRORS(X) \
  X(Mismatch)                                \
  X(NoSupportConfig)                         \
  X(Abort)                                   \
  X(Memory)                                  \
  X(TypeBug)                                 \
  X(ParserBug)                               \
  X(StackBug)                                \
  X(UndefinedBytecode)                       \
  X(UnexpectedBytecode)                      \
  X(MatchStackLimitOver)                     \
  X(ParseDepthLimitOver)                     \
  X(RetryLimitInMatchOver)                   \
  X(RetryLimitInSearchOver)                  \
  X(SubexpCallLimitInSearchOver)             \
  X(DefaultEncodingIsNotSet)                 \
  X(SpecifiedEncodingCantConvertToWideChar)  \
  X(FailToInitialize)                        \
  X(InvalidArgument)                         \
  X(EndPatternAtLeftBrace)                   \
  X(EndPatternAtLeftBracket)                 \
  X(EmptyCharClass)                          \
  X(PrematureEndOfCharClass)                 \
  X(EndPatternAtEscape)                      \
  X(EndPatternAtMeta)                        \
  X(EndPatternAtControl)                     \
  X(MetaCodeSyntax)                          \
  X(ControlCodeSyntax)                       \
  X(CharClassValueAtEndOfRange)              \
  X(CharClassValueAtStartOfRange)            \
  X(UnmatchedRangeSpecifierInCharClass)      \
  X(TargetOfRepeatOperatorNotSpecified)      \
  X(TargetOfRepeatOperatorInvalid)           \
  X(NestedRepeatOperator)                    \
  X(UnmatchedCloseParenthesis)               \
  X(EndPatternWithUnmatchedParenthesis)      \
  X(EndPatternInGroup)                       \
  X(UndefinedGroupOption)                    \
  X(InvalidGroupOption)                      \
  X(InvalidPosixBracketType)                 \
  X(InvalidLookBehindPattern)                \
  X(InvalidRepeatRangePattern)               \
  X(TooBigNumber)                            \
  X(TooBigNumberForRepeatRange)              \
  X(UpperSmallerThanLowerInRepeatRange)      \
  X(EmptyRangeInCharClass)                   \
  X(MismatchCodeLengthInClassRange)          \
  X(TooManyMultiByteRanges)                  \
  X(TooShortMultiByteString)                 \
  X(TooBigBackrefNumber)                     \
  X(InvalidBackref)                          \
  X(NumberedBackrefOrCallNotAllowed)         \
  X(TooManyCaptures)                         \
  X(TooLongWideCharValue)                    \
  X(UndefinedOperator)                       \
  X(EmptyGroupName)                          \
  X(InvalidGroupName)                        \
  X(InvalidCharInGroupName)                  \
  X(UndefinedNameReference)                  \
  X(UndefinedGroupReference)                 \
  X(MultiplexDefinedName)                    \
  X(MultiplexDefinitionNameCall)             \
  X(NeverEndingRecursion)                    \
  X(GroupNumberOverForCaptureHistory)        \
  X(InvalidCharPropertyName)                 \
  X(InvalidIfElseSyntax)                     \
  X(InvalidAbsentGroupPattern)               \
  X(InvalidAbsentGroupGeneratorPattern)      \
  X(InvalidCalloutPattern)                   \
  X(InvalidCalloutName)                      \
  X(UndefinedCalloutName)                    \
  X(InvalidCalloutBody)                      \
  X(InvalidCalloutTagName)                   \
  X(InvalidCalloutArg)                       \
  X(InvalidCodePointValue)                   \
  X(TooBigWideCharValue)                     \
  X(NotSupportedEncodingCombination)         \
  X(InvalidCombinationOfOptions)             \
  X(TooManyUserDefinedObjects)               \
  X(TooLongPropertyName)                     \
  X(VeryInefficientPattern)                  \
  X(LibraryIsNotInitialized)                 \
  X(Unknown)

// One entry per error, spelled as log lines and callers name it.
#define NIMBREL_ERRORS(X)         \
  X(OutOfMemory)                  \
  X(OutOfSpace)                   \
  X(NoSpaceLeft)                  \
  X(NeedsRehash)                  \
  X(StyleSetOutOfMemory)          \
  X(StyleSetNeedsRehash)          \
  X(StringAllocOutOfMemory)       \
  X(StringsOutOfMemory)           \
  X(HyperlinkSetOutOfMemory)      \
  X(HyperlinkSetNeedsRehash)      \
  X(HyperlinkMapOutOfMemory)      \
  X(GraphemeMapOutOfMemory)       \
  X(GraphemeAllocOutOfMemory)     \
  X(SetOutOfMemory)               \
  X(SetNeedsRehash)               \
  X(InvalidFormat)                \
  X(InvalidData)                  \
  X(InvalidValue)                 \
  X(Base64Invalid)                \
  X(InvalidAction)                \
  X(InvalidMod)                   \
  X(ValueRequired)                \
  X(InvalidCharacter)             \
  X(Overflow)                     \
  X(UnclosedQuote)                \
  X(UnfinishedEscape)             \
  X(IllegalEscape)                \
  X(InvalidString)                \
  X(Utf8CannotEncodeSurrogateHalf) \
  X(InvalidUtf8)                  \
  X(WriteFailed)                  \
  X(SystemResources)              \
  X(Unexpected)                   \
  X(HomeDetectionFailed)          \
  X(BufferTooSmall)               \
  X(NameTooLong)                  \
  X(FileNotFound)                 \
  X(AccessDenied)                 \
  X(NotDir)                       \
  X(SymLinkLoop)                  \
  X(ProcessFdQuotaExceeded)       \
  X(SystemFdQuotaExceeded)        \
  X(InvalidField)                 \
  X(MissingUnit)                  \
  X(TooManyArguments)             \
  X(NoChainParent)                \
  X(NotImplemented)               \
  X(InvalidChainAction)           \
  X(NoHomeDir)                    \
  X(AppleAPIFailed)               \
  X(FileOpenFailed)               \
  X(NotAFile)                     \
  X(FileIsEmpty)                  \
  X(ReadFailed)                   \
  X(WouldBlock)                   \
  X(BadPathName)                  \
  NIMBREL_REGEX_ERRORS(X)

namespace nimbrel {

// Values count up from 0 in list order: OutOfMemory is 0, OutOfSpace 1, NoSpaceLeft 2. Zero is
// therefore a real error, not a success marker; success is a Result that holds a value. Inserting
// or reordering entries renumbers the ones after them, so the numbers are not stable across such
// edits. A name entered twice, even once in each list, does not compile, because enumerators must
// be unique.
enum class Error : std::uint16_t {
#define NIMBREL_ERROR_ENUM(name) name,
  NIMBREL_ERRORS(NIMBREL_ERROR_ENUM)
#undef NIMBREL_ERROR_ENUM
};

// The view points into a string literal, which lives as long as the program, so callers may keep
// it without copying.
constexpr std::string_view errorName(Error error) {
  // There is no default label: the cases come from the same list as the enumerators, so each
  // enumerator has its own case.
  switch (error) {
// The # operator turns the entry itself into text: FileNotFound expands to a case for
// Error::FileNotFound that returns "FileNotFound". Renaming an entry thus also changes what the
// logs show.
#define NIMBREL_ERROR_NAME(name) \
  case Error::name:              \
    return #name;
    NIMBREL_ERRORS(NIMBREL_ERROR_NAME)
#undef NIMBREL_ERROR_NAME
  }
  // Reached only by a value that matches no enumerator, such as one cast from an integer. The text
  // equals that of Error::Unknown, so a log line does not tell the two apart.
  return "Unknown";
}

// Holds either a T or an Error and tests true when it holds the value. Result<void> carries
// nothing on success, so returning {} from such a function means success.
template <class T>
using Result = std::expected<T, Error>;

// The result is not tied to a value type, so it converts to Result<T> for whichever T the
// enclosing function returns. This lets TRY pass on the error of a Result<int> from a function
// that returns Result<void>.
constexpr std::unexpected<Error> fail(Error error) { return std::unexpected(error); }

namespace detail {
// Returns by value because the Result that TRY holds is a local of its statement expression and is
// gone once that ends; a reference into it would dangle. A T that can only be moved works too.
template <class T>
constexpr T takeValue(Result<T>&& result) {
  // Requires a held value, since dereferencing a Result that holds an error is undefined. Both
  // macros return on error before they get here.
  return std::move(*result);
}
// For Result<void> this plain function is preferred over the template, whose body cannot be
// compiled for void as there is no value to move. It makes TRY on such a Result an expression of
// type void.
constexpr void takeValue(Result<void>&&) {}
}  // namespace detail

}  // namespace nimbrel

// TRY(expr): evaluates a Result; on error returns that error from the enclosing
// function, otherwise yields the value (nothing for Result<void>).
#define TRY(expr)                                                         \
  __extension__({                                                         \
    auto nimbrel_try_result = (expr);                                     \
    if (!nimbrel_try_result) return ::nimbrel::fail(nimbrel_try_result.error()); \
    ::nimbrel::detail::takeValue(std::move(nimbrel_try_result));          \
  })

// TRY_MAP(expr, mapping): as TRY, but the error is first passed through
// `mapping`, for the places where a caller reports a failure under its own name.
#define TRY_MAP(expr, mapping)                                                       \
  __extension__({                                                                    \
    auto nimbrel_try_result = (expr);                                                \
    if (!nimbrel_try_result) return ::nimbrel::fail((mapping)(nimbrel_try_result.error())); \
    ::nimbrel::detail::takeValue(std::move(nimbrel_try_result));                     \
  })

// Parsing of the format specification is inherited from the string_view formatter; only the output
// is replaced. Error::FileNotFound comes out as error.FileNotFound.
template <>
struct fmt::formatter<nimbrel::Error> : fmt::formatter<std::string_view> {
  auto format(nimbrel::Error error, fmt::format_context& ctx) const {
    // format_to returns the position after the prefix, and the name has to continue from there.
    auto out = fmt::format_to(ctx.out(), "error.");
    // std::copy returns the position after the last character, which fmt needs back to place the
    // text that follows.
    return std::copy(nimbrel::errorName(error).begin(), nimbrel::errorName(error).end(), out);
  }
};
