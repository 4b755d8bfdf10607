/*
 * Turns what was entered for a queue entry into the text it keeps, and a finished entry into the
 * characters to type. Text is decoded one Unicode scalar at a time, so line breaks of several
 * bytes are removed whole.
 */
#include "terminal/queue/QueueText.h"

#include "base/TrimmedText.h"
#include "base/Utf8.h"
#include "bridge/DropText.h"
#include "platform/UriList.h"

namespace vorlix {
namespace {

bool isLineBreak(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

std::string_view trimmingLineBreaks(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, start);
    if (!isLineBreak(scalar.value)) break;
    start += scalar.length;
  }
  std::size_t end = start;
  // UTF-8 is decoded forwards, so `end` moves up to each scalar that is not a line break: "a\nb\n"
  // ends after "b". Both loops rely on a decoded length of at least one byte.
  for (std::size_t at = start; at < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, at);
    at += scalar.length;
    if (!isLineBreak(scalar.value)) end = at;
  }
  return text.substr(start, end - start);
}

std::string reference(const QueueAttachment& attachment, QueueAttachmentMode mode) {
  // A URL that yields no file path is used as it stands.
  const std::string path = fileURLPath(attachment.url).value_or(attachment.url);
  switch (mode) {
    case QueueAttachmentMode::inlineRefs: return "@" + path;
    case QueueAttachmentMode::dragAndDrop: return shellEscaped(path);
  }
  return path;
}

}  // namespace

NormalisedQueueText normalisedQueueText(std::string_view text, bool pressEnter) {
  if (!pressEnter) return {.text = std::string(text), .isBlank = text.empty()};
  const std::string_view kept = trimmingLineBreaks(text);
  return {.text = std::string(kept), .isBlank = trimmingBlanks(kept).empty()};
}

std::string composeQueueText(const QueueEntry& entry) {
  if (entry.attachments.empty()) return entry.text;
  std::string references;
  for (const QueueAttachment& attachment : entry.attachments) {
    if (!references.empty()) references += ' ';
    references += reference(attachment, entry.attachmentMode);
  }
  if (entry.text.empty()) return references;
  const char separator = entry.attachmentMode == QueueAttachmentMode::inlineRefs ? '\n' : ' ';
  std::string composed = entry.text;
  // The text is not empty here, as back() requires.
  if (composed.back() != separator) composed += separator;
  return composed + references;
}

}  // namespace vorlix
