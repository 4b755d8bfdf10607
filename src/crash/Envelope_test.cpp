/*
 * Runs parseEnvelope over small hand-written envelopes, first ones that read and then ones that
 * fail, and compares item types and payloads or the error. A separate test covers hasEvent. The
 * lengths in the texts are byte counts that have to match the payloads beside them, so editing a
 * payload means adjusting its length.
 */
#include "crash/Envelope.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nimbrel::crash {
namespace {

using Items = std::vector<std::pair<ItemType, std::string>>;

// One envelope with its outcome. The parsed payloads point into "bytes", which stays alive in the
// table while the loop looks at them.
struct Case {
  const char* name;
  std::string bytes;
  // Either the items in order or the error that parsing must stop with.
  Result<Items> expected;
};

// One byte over the limit, the shortest line that is too long.
std::string longLine(char c) { return std::string(max_envelope_line + 1, c); }

TEST(Envelope, ReadsItemsWithAndWithoutLengthsAndReportsEachFault) {
  // In the first row with lengths, "a", "b" and "c" with two line feeds between them make the 5
  // bytes given, so those line feeds belong to the payload. The overlong item header is blanks
  // followed by "x": it is not a blank line, and without the length limit it would be a
  // SyntaxError instead of the end of the items.
  const Case cases[] = {
      {"header alone", "{\"event_id\":\"x\"}", Items{}},
      {"items with lengths, a payload with line feeds inside",
       "{}\n{\"type\":\"event\",\"length\":5}\na\nb\nc\n{\"type\":\"attachment\",\"length\":0}\n\n",
       Items{{ItemType::event, "a\nb\nc"}, {ItemType::attachment, ""}}},
      {"payloads up to the line feed", "{}\n{\"type\":\"session\"}\n{\"a\":1}\n{\"type\":\"client_report\"}\nxyz",
       Items{{ItemType::session, "{\"a\":1}"}, {ItemType::client_report, "xyz"}}},
      {"a length payload at the very end", "{}\n{\"type\":\"event\",\"length\":3}\nabc",
       Items{{ItemType::event, "abc"}}},
      {"a header without its payload line", "{}\n{\"type\":\"event\"}", Items{{ItemType::event, ""}}},
      {"item headers trimmed of blanks", "{}\n \t{\"type\":\"check_in\"} \t\nok\n", Items{{ItemType::check_in, "ok"}}},
      {"an unknown type", "{}\n{\"type\":\"minidump\"}\nx\n", Items{{ItemType::unknown, "x"}}},
      {"a blank line ends the items", "{}\n{\"type\":\"event\"}\np\n \t\n{\"type\":\"session\"}\nq\n",
       Items{{ItemType::event, "p"}}},
      {"an empty line ends the items", "{}\n\n{\"type\":\"event\"}\np\n", Items{}},
      {"an overlong item header ends the items", "{}\n{\"type\":\"event\"}\np\n" + longLine(' ') + "x\n",
       Items{{ItemType::event, "p"}}},

      {"a header that is not an object", "[]\n", fail(Error::EnvelopeMalformedHeaders)},
      {"a header cut short", "{\"event_id\":\n", fail(Error::UnexpectedEndOfInput)},
      {"an empty header", "\n{\"type\":\"event\"}\n", fail(Error::UnexpectedEndOfInput)},
      {"a header with a wrong token", "{]\n", fail(Error::SyntaxError)},
      {"an overlong header", longLine('x'), fail(Error::StreamTooLong)},
      {"an item header cut short", "{}\n{\"type\":\n", fail(Error::UnexpectedEndOfInput)},
      {"an item header that is not JSON", "{}\nevent\n", fail(Error::SyntaxError)},
      {"an item header that is not an object", "{}\n[1]\n", fail(Error::EnvelopeItemMalformedHeaders)},
      {"no type", "{}\n{\"length\":1}\nx\n", fail(Error::EnvelopeItemTypeMissing)},
      {"a type that is not a string", "{}\n{\"type\":1}\nx\n", fail(Error::EnvelopeItemTypeMissing)},
      {"length -1", "{}\n{\"type\":\"event\",\"length\":-1}\nx\n", fail(Error::EnvelopeItemLengthMalformed)},
      {"length as text", "{}\n{\"type\":\"event\",\"length\":\"1\"}\nx\n", fail(Error::EnvelopeItemLengthMalformed)},
      {"length with a fraction", "{}\n{\"type\":\"event\",\"length\":1.5}\nx\n",
       fail(Error::EnvelopeItemLengthMalformed)},
      {"length beyond the input", "{}\n{\"type\":\"event\",\"length\":10}\nabc\n",
       fail(Error::EnvelopeItemPayloadTooShort)},
      {"an overlong payload line", "{}\n{\"type\":\"event\"}\n" + longLine('p'), fail(Error::EnvelopeItemPayloadTooShort)},
      {"no line feed after the payload", "{}\n{\"type\":\"event\",\"length\":2}\nabc\n",
       fail(Error::EnvelopeItemPayloadNoNewline)},
  };
  for (const Case& c : cases) {
    // Names the row in every failure message, since all rows share the checks below.
    SCOPED_TRACE(c.name);
    const Result<Envelope> parsed = parseEnvelope(c.bytes);
    if (!c.expected) {
      // Asserted, not just expected, because error() is read next.
      ASSERT_FALSE(parsed);
      // Compares names so that a mismatch prints readable errors.
      EXPECT_EQ(errorName(parsed.error()), errorName(c.expected.error()));
      // A failed parse has no items to compare.
      continue;
    }
    // Stops the test before a missing value is used, and prints which error came instead.
    ASSERT_TRUE(parsed) << errorName(parsed.error());
    EXPECT_TRUE(parsed->header.is_object());
    Items items;
    for (const EnvelopeItem& item : parsed->items) {
      EXPECT_TRUE(item.header.is_object());
      // Copies the payload out of the input to match the type of the expected items.
      items.emplace_back(item.type, std::string(item.payload));
    }
    EXPECT_EQ(items, *c.expected);
  }
}

TEST(Envelope, TellsWhetherItHoldsAnEvent) {
  EXPECT_FALSE(parseEnvelope("{}\n{\"type\":\"session\"}\n{}\n")->hasEvent());
  // The event comes second, so looking at the first item alone would not find it.
  EXPECT_TRUE(parseEnvelope("{}\n{\"type\":\"session\"}\n{}\n{\"type\":\"event\"}\n{}\n")->hasEvent());
}

}  // namespace
}  // namespace nimbrel::crash
