// Feeds arbitrary bytes to the VT parser, one step at a time, and checks what
// every step returns: the parser's counts and the records of its actions stay
// within their bounds, and separator bits only mark stored parameters. The
// same bytes also go through every variant of the bulk UTF-8 decoder, which
// must agree with each other and with the byte-at-a-time decoder, and through
// the base64 decoder, which must stay within its length bound.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "DiscardLog.h"
#include "platform/log/Log.h"
#include "terminal/Parser.h"
#include "terminal/UTF8Decoder.h"
#include "terminal/simd/Base64.h"
#include "terminal/simd/Utf8Decode.h"

namespace nimbrel::terminal {
namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

struct CountingOsc {
  std::size_t bytes = 0;
  void reset() { bytes = 0; }
  void next(std::uint8_t) { ++bytes; }
  const osc::Command* end(std::uint8_t) { return nullptr; }
};

void checkParams(std::string_view intermediates, std::span<const std::uint16_t> params) {
  check(intermediates.size() <= Parser::max_intermediates);
  check(params.size() <= Parser::max_params);
}

void checkAction(const Parser::Action& action) {
  switch (action.tag) {
    case Parser::Action::Tag::csi_dispatch:
      checkParams(action.csi.intermediates, action.csi.params);
      check((action.csi.params_sep.mask >> action.csi.params.size()) == 0);
      return;
    case Parser::Action::Tag::esc_dispatch:
      check(action.esc.intermediates.size() <= Parser::max_intermediates);
      return;
    case Parser::Action::Tag::dcs_hook:
      checkParams(action.dcs.intermediates, action.dcs.params);
      return;
    case Parser::Action::Tag::print:
    case Parser::Action::Tag::execute:
    case Parser::Action::Tag::osc_dispatch:
    case Parser::Action::Tag::dcs_put:
    case Parser::Action::Tag::dcs_unhook:
    case Parser::Action::Tag::apc_start:
    case Parser::Action::Tag::apc_put:
    case Parser::Action::Tag::apc_end:
      return;
  }
}

void parse(std::span<const std::uint8_t> bytes) {
  Parser parser;
  CountingOsc osc;
  for (const std::uint8_t byte : bytes) {
    for (const auto& action : parser.next(byte, osc)) {
      if (action) checkAction(*action);
    }
    checkParams(parser.intermediates(), parser.params());
    check(std::size_t(parser.state()) < parser_state_count);
  }
}

void decodeUtf8(std::span<const std::uint8_t> bytes) {
  std::vector<char32_t> scalar(bytes.size());
  const simd::DecodedUtf8 reference = simd::decodeUtf8UntilEsc(simd::Isa::scalar, bytes, scalar);
  for (const simd::Isa isa : simd::all_isas) {
    if (!simd::supported(isa)) continue;
    std::vector<char32_t> output(bytes.size());
    const simd::DecodedUtf8 decoded = simd::decodeUtf8UntilEsc(isa, bytes, output);
    check(decoded.consumed == reference.consumed && decoded.count == reference.count);
    check(std::equal(output.begin(), output.begin() + std::ptrdiff_t(decoded.count), scalar.begin()));
  }
  UTF8Decoder decoder;
  std::u32string by_byte;
  for (std::size_t i = 0; i < reference.consumed; ++i) decoder.next(bytes[i], [&](char32_t c) { by_byte += c; });
  if (decoder.state != UTF8Decoder::accept) by_byte += UTF8Decoder::replacement;  // cut by an ESC
  check(by_byte == std::u32string(scalar.data(), reference.count));
}

void decodeBase64(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  std::vector<std::uint8_t> output(simd::base64MaxDecodedLength(bytes));
  const Result<std::size_t> length = simd::base64Decode(bytes, output.data());
  const Result<std::size_t> in_place = simd::base64Decode(copy, copy.data());
  check(length.has_value() == in_place.has_value());
  if (!length) return;
  check(*length <= output.size() && *in_place == *length);
  check(std::equal(output.begin(), output.begin() + std::ptrdiff_t(*length), copy.begin()));
}

}  // namespace
}  // namespace nimbrel::terminal

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nimbrel::fuzzing::discardLogLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  nimbrel::terminal::parse(bytes);
  nimbrel::terminal::decodeUtf8(bytes);
  nimbrel::terminal::decodeBase64(bytes);
  return 0;
}
