/*
 * Joins a paragraph's run texts in order, without fonts or links.
 */
#include "base/AttributedText.h"

namespace vorlix {

std::string AttributedParagraph::text() const {
  std::string whole;
  for (const AttributedRun& run : runs) whole += run.text;
  return whole;
}

}  // namespace vorlix
