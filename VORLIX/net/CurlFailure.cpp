/*
 * Maps libcurl result codes to the transport's error codes and builds the text that goes with
 * them.
 */
#include "net/CurlFailure.h"

#include <curl/curl.h>

#include <cerrno>
#include <fmt/format.h>

namespace vorlix {

namespace {

// Tested before the main switch, so that the TLS codes share one result. CURLE_USE_SSL_FAILED
// belongs here too, though its name lacks the common prefix.
bool isTLSFailure(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return true;
    default:
      return false;
  }
}

}  // namespace

TransportErrorCode transportErrorCode(int curlCode, long osErrno) {
  const auto code = static_cast<CURLcode>(curlCode);
  if (isTLSFailure(code)) return TransportErrorCode::secureConnectionFailed;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return TransportErrorCode::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
      return TransportErrorCode::cannotFindHost;
    case CURLE_COULDNT_CONNECT:
      // No route to any network is not a refusing host.
      return osErrno == ENETUNREACH ? TransportErrorCode::notConnectedToInternet
                                    : TransportErrorCode::cannotConnectToHost;
    // The connection was made and then broke: sending or receiving failed, the body stopped short,
    // or the reply was empty. HTTP/2 framing and stream errors count as the same loss.
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return TransportErrorCode::networkConnectionLost;
    case CURLE_COULDNT_RESOLVE_PROXY:
      return TransportErrorCode::dnsLookupFailed;
    // A code not listed here, such as CURLE_URL_MALFORMAT, becomes unknown; a new libcurl code
    // needs its own case to be told apart.
    default:
      return TransportErrorCode::unknown;
  }
}

std::string curlFailureText(int curlCode, const std::string& detail) {
  const char* text = curl_easy_strerror(static_cast<CURLcode>(curlCode));
  // Code 7 without detail gives "CURLE_7: " and libcurl's text; with the detail "refused" the text
  // ends in " (refused)".
  if (detail.empty()) return fmt::format("CURLE_{}: {}", curlCode, text);
  return fmt::format("CURLE_{}: {} ({})", curlCode, text, detail);
}

}  // namespace vorlix
