#pragma once

// The maker's web service names each request it answers in one header;
// error texts carry that id on a line of their own,
//
//   API error 500: overloaded
//   [vorlix request id: r-12ab]
//
// so that the user can quote it and logs can find it again. Ids are only
// read and checked here, never made.

#include <optional>
#include <string>
#include <string_view>

#include "base/HttpHeaderFields.h"

namespace vorlix::VorlixRequestID {

inline constexpr std::string_view headerName = "x-vorlix-request-id";

// The id without the white space around it, when 1 to 64 of its characters
// are ASCII letters, digits, "-" and "_" and nothing else.
std::optional<std::string> validate(std::string_view text);
// The valid id of a response's headers; none without a response.
std::optional<std::string> fromResponse(const std::optional<HttpHeaderFields>& headers);
// The message with the id's line added, when the id is valid.
std::string annotate(std::string message, const std::optional<HttpHeaderFields>& headers);
std::string annotate(std::string message, std::string_view id);

}  // namespace vorlix::VorlixRequestID

namespace vorlix {

// The valid id of the last id line in the text, if any.
std::optional<std::string> extractRequestID(std::string_view text);

}  // namespace vorlix
