#pragma once

// How a libcurl result reads as a transport failure: the codes the retry
// rules and the turn loop's failover know, and the libcurl code by name for
// the log line.

#include <string>

#include "net/TransportError.h"

namespace vorlix {

// `curlCode` is a CURLcode; `osErrno` the system error of the connect, if any.
TransportErrorCode transportErrorCode(int curlCode, long osErrno);
// "CURLE_<n>: <libcurl's text>", with the transfer's own detail when given.
std::string curlFailureText(int curlCode, const std::string& detail);

}  // namespace vorlix
