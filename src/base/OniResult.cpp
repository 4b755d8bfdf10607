/*
 * Turns a code returned by Oniguruma into either the code itself or the matching Error. One macro
 * table holds a row for each listed code and is expanded twice: first into compile-time checks
 * against the library's own constants, then into the array that errorFromCode searches. Because
 * both come from the same rows, a code cannot be checked and yet be absent from the lookup.
 * Nothing here changes at run time, so calls from several threads need no locking.
 */
#include "base/OniResult.h"

#include <oniguruma.h>

#include <algorithm>
#include <array>

namespace nimbrel::oni {

namespace {

// code, error, the library's constant for the code
#define NIMBREL_ONI_RESULT_CODES(X) \
  X(-1, Mismatch, ONIG_MISMATCH) \
  X(-2, NoSupportConfig, ONIG_NO_SUPPORT_CONFIG) \
  X(-3, Abort, ONIG_ABORT) \
  X(-5, Memory, ONIGERR_MEMORY) \
  X(-6, TypeBug, ONIGERR_TYPE_BUG) \
  X(-11, ParserBug, ONIGERR_PARSER_BUG) \
  X(-12, StackBug, ONIGERR_STACK_BUG) \
  X(-13, UndefinedBytecode, ONIGERR_UNDEFINED_BYTECODE) \
  X(-14, UnexpectedBytecode, ONIGERR_UNEXPECTED_BYTECODE) \
  X(-15, MatchStackLimitOver, ONIGERR_MATCH_STACK_LIMIT_OVER) \
  X(-16, ParseDepthLimitOver, ONIGERR_PARSE_DEPTH_LIMIT_OVER) \
  X(-17, RetryLimitInMatchOver, ONIGERR_RETRY_LIMIT_IN_MATCH_OVER) \
  X(-18, RetryLimitInSearchOver, ONIGERR_RETRY_LIMIT_IN_SEARCH_OVER) \
  X(-19, SubexpCallLimitInSearchOver, ONIGERR_SUBEXP_CALL_LIMIT_IN_SEARCH_OVER) \
  X(-21, DefaultEncodingIsNotSet, ONIGERR_DEFAULT_ENCODING_IS_NOT_SET) \
  X(-22, SpecifiedEncodingCantConvertToWideChar, ONIGERR_SPECIFIED_ENCODING_CANT_CONVERT_TO_WIDE_CHAR) \
  X(-23, FailToInitialize, ONIGERR_FAIL_TO_INITIALIZE) \
  X(-30, InvalidArgument, ONIGERR_INVALID_ARGUMENT) \
  X(-100, EndPatternAtLeftBrace, ONIGERR_END_PATTERN_AT_LEFT_BRACE) \
  X(-101, EndPatternAtLeftBracket, ONIGERR_END_PATTERN_AT_LEFT_BRACKET) \
  X(-102, EmptyCharClass, ONIGERR_EMPTY_CHAR_CLASS) \
  X(-103, PrematureEndOfCharClass, ONIGERR_PREMATURE_END_OF_CHAR_CLASS) \
  X(-104, EndPatternAtEscape, ONIGERR_END_PATTERN_AT_ESCAPE) \
  X(-105, EndPatternAtMeta, ONIGERR_END_PATTERN_AT_META) \
  X(-106, EndPatternAtControl, ONIGERR_END_PATTERN_AT_CONTROL) \
  X(-108, MetaCodeSyntax, ONIGERR_META_CODE_SYNTAX) \
  X(-109, ControlCodeSyntax, ONIGERR_CONTROL_CODE_SYNTAX) \
  X(-110, CharClassValueAtEndOfRange, ONIGERR_CHAR_CLASS_VALUE_AT_END_OF_RANGE) \
  X(-111, CharClassValueAtStartOfRange, ONIGERR_CHAR_CLASS_VALUE_AT_START_OF_RANGE) \
  X(-112, UnmatchedRangeSpecifierInCharClass, ONIGERR_UNMATCHED_RANGE_SPECIFIER_IN_CHAR_CLASS) \
  X(-113, TargetOfRepeatOperatorNotSpecified, ONIGERR_TARGET_OF_REPEAT_OPERATOR_NOT_SPECIFIED) \
  X(-114, TargetOfRepeatOperatorInvalid, ONIGERR_TARGET_OF_REPEAT_OPERATOR_INVALID) \
  X(-115, NestedRepeatOperator, ONIGERR_NESTED_REPEAT_OPERATOR) \
  X(-116, UnmatchedCloseParenthesis, ONIGERR_UNMATCHED_CLOSE_PARENTHESIS) \
  X(-117, EndPatternWithUnmatchedParenthesis, ONIGERR_END_PATTERN_WITH_UNMATCHED_PARENTHESIS) \
  X(-118, EndPatternInGroup, ONIGERR_END_PATTERN_IN_GROUP) \
  X(-119, UndefinedGroupOption, ONIGERR_UNDEFINED_GROUP_OPTION) \
  X(-120, InvalidGroupOption, ONIGERR_INVALID_GROUP_OPTION) \
  X(-121, InvalidPosixBracketType, ONIGERR_INVALID_POSIX_BRACKET_TYPE) \
  X(-122, InvalidLookBehindPattern, ONIGERR_INVALID_LOOK_BEHIND_PATTERN) \
  X(-123, InvalidRepeatRangePattern, ONIGERR_INVALID_REPEAT_RANGE_PATTERN) \
  X(-200, TooBigNumber, ONIGERR_TOO_BIG_NUMBER) \
  X(-201, TooBigNumberForRepeatRange, ONIGERR_TOO_BIG_NUMBER_FOR_REPEAT_RANGE) \
  X(-202, UpperSmallerThanLowerInRepeatRange, ONIGERR_UPPER_SMALLER_THAN_LOWER_IN_REPEAT_RANGE) \
  X(-203, EmptyRangeInCharClass, ONIGERR_EMPTY_RANGE_IN_CHAR_CLASS) \
  X(-204, MismatchCodeLengthInClassRange, ONIGERR_MISMATCH_CODE_LENGTH_IN_CLASS_RANGE) \
  X(-205, TooManyMultiByteRanges, ONIGERR_TOO_MANY_MULTI_BYTE_RANGES) \
  X(-206, TooShortMultiByteString, ONIGERR_TOO_SHORT_MULTI_BYTE_STRING) \
  X(-207, TooBigBackrefNumber, ONIGERR_TOO_BIG_BACKREF_NUMBER) \
  X(-208, InvalidBackref, ONIGERR_INVALID_BACKREF) \
  X(-209, NumberedBackrefOrCallNotAllowed, ONIGERR_NUMBERED_BACKREF_OR_CALL_NOT_ALLOWED) \
  X(-210, TooManyCaptures, ONIGERR_TOO_MANY_CAPTURES) \
  X(-212, TooLongWideCharValue, ONIGERR_TOO_LONG_WIDE_CHAR_VALUE) \
  X(-213, UndefinedOperator, ONIGERR_UNDEFINED_OPERATOR) \
  X(-214, EmptyGroupName, ONIGERR_EMPTY_GROUP_NAME) \
  X(-215, InvalidGroupName, ONIGERR_INVALID_GROUP_NAME) \
  X(-216, InvalidCharInGroupName, ONIGERR_INVALID_CHAR_IN_GROUP_NAME) \
  X(-217, UndefinedNameReference, ONIGERR_UNDEFINED_NAME_REFERENCE) \
  X(-218, UndefinedGroupReference, ONIGERR_UNDEFINED_GROUP_REFERENCE) \
  X(-219, MultiplexDefinedName, ONIGERR_MULTIPLEX_DEFINED_NAME) \
  X(-220, MultiplexDefinitionNameCall, ONIGERR_MULTIPLEX_DEFINITION_NAME_CALL) \
  X(-221, NeverEndingRecursion, ONIGERR_NEVER_ENDING_RECURSION) \
  X(-222, GroupNumberOverForCaptureHistory, ONIGERR_GROUP_NUMBER_OVER_FOR_CAPTURE_HISTORY) \
  X(-223, InvalidCharPropertyName, ONIGERR_INVALID_CHAR_PROPERTY_NAME) \
  X(-224, InvalidIfElseSyntax, ONIGERR_INVALID_IF_ELSE_SYNTAX) \
  X(-225, InvalidAbsentGroupPattern, ONIGERR_INVALID_ABSENT_GROUP_PATTERN) \
  X(-226, InvalidAbsentGroupGeneratorPattern, ONIGERR_INVALID_ABSENT_GROUP_GENERATOR_PATTERN) \
  X(-227, InvalidCalloutPattern, ONIGERR_INVALID_CALLOUT_PATTERN) \
  X(-228, InvalidCalloutName, ONIGERR_INVALID_CALLOUT_NAME) \
  X(-229, UndefinedCalloutName, ONIGERR_UNDEFINED_CALLOUT_NAME) \
  X(-230, InvalidCalloutBody, ONIGERR_INVALID_CALLOUT_BODY) \
  X(-231, InvalidCalloutTagName, ONIGERR_INVALID_CALLOUT_TAG_NAME) \
  X(-232, InvalidCalloutArg, ONIGERR_INVALID_CALLOUT_ARG) \
  X(-400, InvalidCodePointValue, ONIGERR_INVALID_CODE_POINT_VALUE) \
  X(-401, TooBigWideCharValue, ONIGERR_TOO_BIG_WIDE_CHAR_VALUE) \
  X(-402, NotSupportedEncodingCombination, ONIGERR_NOT_SUPPORTED_ENCODING_COMBINATION) \
  X(-403, InvalidCombinationOfOptions, ONIGERR_INVALID_COMBINATION_OF_OPTIONS) \
  X(-404, TooManyUserDefinedObjects, ONIGERR_TOO_MANY_USER_DEFINED_OBJECTS) \
  X(-405, TooLongPropertyName, ONIGERR_TOO_LONG_PROPERTY_NAME) \
  X(-406, VeryInefficientPattern, ONIGERR_VERY_INEFFICIENT_PATTERN) \
  X(-500, LibraryIsNotInitialized, ONIGERR_LIBRARY_IS_NOT_INITIALIZED)

// Ties the number in a row to the constant in the library's header: X(-5, Memory, ONIGERR_MEMORY)
// becomes static_assert((ONIGERR_MEMORY) == (-5), ...). The `#` takes the argument as spelled,
// before expansion, so a failure reads "ONIGERR_MEMORY changed its value" and names the row
// concerned. The error name is not used by this expansion.
#define NIMBREL_ONI_CHECK_CODE(code, error, constant) \
  static_assert((constant) == (code), #constant " changed its value");
// A library whose values differ stops the build here instead of having its failures reported under
// wrong names. Constants without a row are not noticed: their codes come out as Error::Unknown.
NIMBREL_ONI_RESULT_CODES(NIMBREL_ONI_CHECK_CODE)
#undef NIMBREL_ONI_CHECK_CODE

struct CodeError {
  // Negative in every row, since errorFromCode returns codes of 0 or more before it looks at the
  // table.
  std::int32_t code;
  Error error;
};

// The length is deduced from the rows, so a new row needs no count changed here, though
// OniResult_test.cpp expects 81 distinct errors. Row order does not affect the result as long as
// no code appears twice; with a duplicate, the first row would win.
constexpr std::array code_errors = {
#define NIMBREL_ONI_CODE_ERROR(code, error, constant) CodeError{code, Error::error},
    NIMBREL_ONI_RESULT_CODES(NIMBREL_ONI_CODE_ERROR)
#undef NIMBREL_ONI_CODE_ERROR
};

}  // namespace

Result<std::int32_t> errorFromCode(std::int32_t code) noexcept {
  // Zero is both ONIG_NORMAL and a match at byte 0, so it has to count as a success; callers tell
  // the two apart by the function they called.
  if (code >= 0) return code;
  // A linear search comparing `code` with the `code` field of the rows. An ordinary failed match,
  // -1, is the first row and stops after one comparison; -500 is the last and goes through all 81.
  const auto found = std::ranges::find(code_errors, code, &CodeError::code);
  // -4 has no row, so the search gives end() and the result is Unknown; the test must come before
  // `found->error`, as end() cannot be dereferenced.
  return fail(found == code_errors.end() ? Error::Unknown : found->error);
}

}  // namespace nimbrel::oni
