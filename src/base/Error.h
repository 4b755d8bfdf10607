/*
 * Generates the error enumeration and its names from one list, so that a new entry gets both at
 * once. A function returns either its value or fail(error) as a Result; TRY unwraps such a Result
 * in the caller or leaves the caller with the same error, and TRY_MAP does so with the error
 * changed on the way. An error that reaches a log line becomes text through the formatter and
 * errorName. Both macros are statement expressions, an extension of GCC and Clang, and contain a
 * return, so they work only inside functions whose return type accepts what fail gives.
 */
#pragma once

// The program-wide error values. Every fallible function of the core returns
// Result<T>; in log lines an error reads "error.Name".

#include <cstdint>
#include <expected>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "base/RegexErrors.h"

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
  X(PermissionDenied)             \
  X(ReadOnlyFileSystem)           \
  X(InputOutput)                  \
  X(IoctlError)                   \
  X(InvalidCachePath)             \
  X(XdgLookupFailed)              \
  X(SyntaxError)                  \
  X(ChecksumMismatch)             \
  X(StreamTooLong)                \
  X(UnsupportedMedium)            \
  X(TemporaryFileNotInTempDir)    \
  X(TemporaryFileNotNamedCorrectly) \
  X(DecompressionFailed)          \
  X(DimensionsRequired)           \
  X(DimensionsTooLarge)           \
  X(InternalError)                \
  X(WuffsError)                   \
  X(ImageConversionError)         \
  X(PlacementMissingPlacement)    \
  X(PlacementGridOutOfBounds)     \
  X(MachPortAllocFailed)          \
  X(MachMsgFailed)                \
  X(NoMetalDevice)                \
  X(MetalFailed)                  \
  X(GlslangFailed)                \
  X(SpvcFailed)                   \
  X(FileTooBig)                   \
  X(ThreadPoolRequired)           \
  X(NestedRunsNotAllowed)         \
  X(EventNotFound)                \
  X(ProcessNotFound)              \
  X(NoSuchProcess)                \
  X(Canceled)                     \
  X(EndOfFile)                    \
  X(BrokenPipe)                   \
  X(ConnectionAborted)            \
  X(ConnectionPending)            \
  X(ConnectionRefused)            \
  X(ConnectionResetByPeer)        \
  X(ConnectionTimedOut)           \
  X(NetworkUnreachable)           \
  X(AddressInUse)                 \
  X(AddressNotAvailable)          \
  X(AddressFamilyNotSupported)    \
  X(ProtocolFailure)              \
  X(SocketNotListening)           \
  X(SocketNotConnected)           \
  X(BlockedByFirewall)            \
  X(FontInitFailure)              \
  X(InvalidSVGTable)              \
  X(EndOfStream)                  \
  X(OS2VersionNotSupported)       \
  X(MissingEntry)                 \
  X(ExtraEntry)                   \
  X(FormatError)                  \
  X(NoCurrentPoint)               \
  X(InvalidState)                 \
  X(InvalidWidth)                 \
  X(InvalidHeight)                \
  X(PathNotClosed)                \
  X(InvalidMatrix)                \
  X(CollectionFull)               \
  X(DeferredLoadingUnavailable)   \
  X(SetSizeFailed)                \
  X(DefaultUnavailable)           \
  X(SpecialHasNoFace)             \
  X(IndexOutOfBounds)             \
  X(AtlasFull)                    \
  X(CodepointTooLarge)            \
  X(InputNotFound)                \
  X(InputFailed)                  \
  X(OpenptyFailed)                \
  X(IoctlFailed)                  \
  X(GetInputSourceFailed)         \
  X(Unsupported)                  \
  X(GetModeFailed)                \
  X(ProcessGroupFailed)           \
  X(SetControllingTerminalFailed) \
  X(InvalidPadding)               \
  X(UnexpectedCharacter)          \
  X(InvalidPort)                  \
  X(UriMissingHost)               \
  X(UriHostTooLong)               \
  X(CannotLoadPrimaryFont)        \
  X(ThreadIncompatible)           \
  X(InvalidAtlasFormat)           \
  X(InvalidDimensions)            \
  X(Defunct)                      \
  X(InvalidOperation)             \
  X(UnexpectedEndOfInput)         \
  X(EnvelopeMalformedHeaders)     \
  X(EnvelopeItemMalformedHeaders) \
  X(EnvelopeItemTypeMissing)      \
  X(EnvelopeItemLengthMalformed)  \
  X(EnvelopeItemPayloadTooShort)  \
  X(EnvelopeItemPayloadNoNewline) \
  X(SentryInitFailed)             \
  X(MultipleActions)              \
  X(ActionHelpRequested)          \
  X(GlslangInitFailed)            \
  X(InvalidResourcesDir)          \
  X(PathTooLong)                  \
  X(InvalidColorSpec)             \
  X(NoDevice)                     \
  X(NotATerminal)                 \
  X(ProcessOrphaned)              \
  X(NotInPrimaryScreen)           \
  X(NSViewMustBeSet)              \
  X(UIViewMustBeSet)              \
  X(LinuxHostMustBeSet)           \
  X(InvalidEnumTag)               \
  X(EmptyScreen)                  \
  X(UnsafePaste)                  \
  NIMBREL_REGEX_ERRORS(X)

namespace nimbrel {

// Values count up from 0 in the order of the list: OutOfMemory is 0, OutOfSpace is 1. Inserting or
// moving an entry therefore renumbers those behind it. Zero is an error like the others, so
// success cannot be told from the number, only from the Result. A name listed twice, also by way
// of NIMBREL_REGEX_ERRORS, does not compile.
enum class Error : std::uint16_t {
// Turns each entry into an enumerator and a comma; undefined again after use, so that it does not
// reach the files that include this header.
#define NIMBREL_ERROR_ENUM(name) name,
  NIMBREL_ERRORS(NIMBREL_ERROR_ENUM)
#undef NIMBREL_ERROR_ENUM
};

// The views refer to string literals, so they may be kept for as long as the program runs.
constexpr std::string_view errorName(Error error) {
  switch (error) {
// The text is the entry's own spelling, so renaming an entry also changes what log lines show.
#define NIMBREL_ERROR_NAME(name) \
  case Error::name:              \
    return #name;
    NIMBREL_ERRORS(NIMBREL_ERROR_NAME)
#undef NIMBREL_ERROR_NAME
  }
  // Reached only by a number that belongs to no entry, for instance one cast to Error, because the
  // cases come from the same list as the enumerators.
  return "Unknown";
}

// A plain T converts to a successful Result, and {} is success for Result<void>; an error has to
// be wrapped by fail first.
template <class T>
using Result = std::expected<T, Error>;

// The result carries no T, so the same call serves functions returning any Result. It also
// compares directly with a Result, being equal when that holds the same error.
constexpr std::unexpected<Error> fail(Error error) { return std::unexpected(error); }

namespace detail {
// Moves the value out, so that TRY also works for types that cannot be copied. It returns by value
// because the Result is a local of the macro's block and ends with it. The Result must hold a
// value, which the macros check before calling.
template <class T>
constexpr T takeValue(Result<T>&& result) {
  return std::move(*result);
}
// Preferred over the template for Result<void>, where there is no value to move. It lets the
// macros end in the same call for every T and gives them type void here, so such a TRY can only
// stand as a statement.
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

// Formats as "error.Name".
template <>
struct fmt::formatter<nimbrel::Error> : fmt::formatter<std::string_view> {
  // The parsing of the format specification is inherited, but the definition writes only the
  // prefix and the name, so a width such as in "{:>20}" is accepted and changes nothing.
  fmt::format_context::iterator format(nimbrel::Error error, fmt::format_context& ctx) const;
};
