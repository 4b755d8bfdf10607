/*
 * Checks with a table how the media type is read from the Content-Type header: letter case,
 * parameters, surrounding blanks, and an empty or absent value.
 */
#include "net/HTTPMessage.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(HTTPResponse, MimeTypeIsTheBareLowerCasedType) {
  struct Case {
    HttpHeaderFields headers;
    std::optional<std::string> mime;
  };
  // The second row also needs the header name to match regardless of case; the last two both give
  // none.
  const Case cases[] = {
      {{{"Content-Type", "application/json"}}, "application/json"},
      {{{"content-type", "Application/JSON; charset=utf-8"}}, "application/json"},
      {{{"Content-Type", " text/event-stream ;charset=UTF-8"}}, "text/event-stream"},
      {{{"Content-Type", ""}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& [headers, mime] : cases) {
    HTTPResponse response;
    response.headers = headers;
    EXPECT_EQ(response.mimeType(), mime);
  }
}

}  // namespace
}  // namespace vorlix
