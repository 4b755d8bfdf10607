/*
 * Checks the mapping from libcurl codes to transport codes with a table, and the shape of the
 * failure text.
 */
#include "net/CurlFailure.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace vorlix {
namespace {

TEST(CurlFailureTest, CurlCodesReadAsTheTransportCodes) {
  struct Case {
    CURLcode curl;
    long os_errno;
    TransportErrorCode expected;
  };
  // CURLE_COULDNT_CONNECT appears twice because it is the one code whose result depends on the
  // system error: ECONNREFUSED blames the host, ENETUNREACH the network. The last row takes the
  // default branch.
  const Case cases[] = {
      {CURLE_OPERATION_TIMEDOUT, 0, TransportErrorCode::timedOut},
      {CURLE_COULDNT_RESOLVE_HOST, 0, TransportErrorCode::cannotFindHost},
      {CURLE_COULDNT_CONNECT, ECONNREFUSED, TransportErrorCode::cannotConnectToHost},
      {CURLE_COULDNT_CONNECT, ENETUNREACH, TransportErrorCode::notConnectedToInternet},
      {CURLE_RECV_ERROR, 0, TransportErrorCode::networkConnectionLost},
      {CURLE_SEND_ERROR, 0, TransportErrorCode::networkConnectionLost},
      {CURLE_PARTIAL_FILE, 0, TransportErrorCode::networkConnectionLost},
      {CURLE_GOT_NOTHING, 0, TransportErrorCode::networkConnectionLost},
      {CURLE_HTTP2_STREAM, 0, TransportErrorCode::networkConnectionLost},
      {CURLE_COULDNT_RESOLVE_PROXY, 0, TransportErrorCode::dnsLookupFailed},
      {CURLE_PEER_FAILED_VERIFICATION, 0, TransportErrorCode::secureConnectionFailed},
      {CURLE_SSL_CONNECT_ERROR, 0, TransportErrorCode::secureConnectionFailed},
      {CURLE_URL_MALFORMAT, 0, TransportErrorCode::unknown},
  };
  for (const Case& c : cases) {
    // The code is streamed so that a failing row can be told from the others.
    EXPECT_EQ(transportErrorCode(c.curl, c.os_errno), c.expected) << c.curl;
  }
}

TEST(CurlFailureTest, TheTextNamesTheCurlCode) {
  // rfind with position 0 matches only at the start, so 0 means the text begins with the prefix.
  // The number 7 is the value of CURLE_COULDNT_CONNECT.
  EXPECT_EQ(curlFailureText(CURLE_COULDNT_CONNECT, "").rfind("CURLE_7: ", 0), 0u);
  EXPECT_NE(curlFailureText(CURLE_COULDNT_CONNECT, "refused").find("(refused)"), std::string::npos);
}

}  // namespace
}  // namespace vorlix
