/*
 * Pins the folding, equality, log names and notice sentences of a stop reason with tables of
 * literal words. Folding has to be exact while the notices ignore case, so similar spellings are
 * expected to behave differently in the two tables. The sentences are compared in full, so a
 * change of wording in the implementation has to be made here as well.
 */
#include "agent/providers/CanonicalStopReason.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using Reason = CanonicalStopReason;

// One word with the reason expected from each provider's fold, so a row also shows that the two
// vocabularies stay apart.
struct FoldCase {
  std::string_view raw;
  Reason anthropic;
  Reason openai;
};

TEST(CanonicalStopReason, FoldsEachProvidersWordsExactly) {
  // A word known to one provider must stay `other` for the second: "stop" is endTurn for OpenAI
  // but plain text for Anthropic, and "end_turn" is the reverse. "refusal" and "content_filter"
  // are in neither table and keep their text, from which the notice is later chosen.
  const FoldCase cases[] = {
      {"end_turn", Reason::endTurn, Reason::makeOther("end_turn")},
      {"tool_use", Reason::toolUse, Reason::makeOther("tool_use")},
      {"max_tokens", Reason::maxTokens, Reason::makeOther("max_tokens")},
      {"stop_sequence", Reason::stopSequence, Reason::makeOther("stop_sequence")},
      {"pause_turn", Reason::pauseTurn, Reason::makeOther("pause_turn")},
      {"tool_calls", Reason::makeOther("tool_calls"), Reason::toolUse},
      {"function_call", Reason::makeOther("function_call"), Reason::toolUse},
      {"length", Reason::makeOther("length"), Reason::maxTokens},
      {"stop", Reason::makeOther("stop"), Reason::endTurn},
      // Case counts: capitals are another word, kept as sent.
      {"END_TURN", Reason::makeOther("END_TURN"), Reason::makeOther("END_TURN")},
      {"Stop", Reason::makeOther("Stop"), Reason::makeOther("Stop")},
      {"refusal", Reason::makeOther("refusal"), Reason::makeOther("refusal")},
      {"content_filter", Reason::makeOther("content_filter"), Reason::makeOther("content_filter")},
      {"", Reason::makeOther(""), Reason::makeOther("")},
  };
  for (const FoldCase& c : cases) {
    // Prints the raw word on failure, as both checks run for every row and the reasons alone would
    // not name it.
    EXPECT_EQ(Reason::fromAnthropic(c.raw), c.anthropic) << c.raw;
    EXPECT_EQ(Reason::fromOpenAI(c.raw), c.openai) << c.raw;
  }
}

// Equality needs both the case and the stored text to agree; the pairs below vary one or both.
TEST(CanonicalStopReason, OtherEqualsOnlyTheSameText) {
  EXPECT_EQ(Reason::makeOther("x"), Reason::makeOther("x"));
  EXPECT_NE(Reason::makeOther("x"), Reason::makeOther("X"));
  // Both of these log as "end_turn", yet they are different reasons, so a log name cannot stand in
  // for a comparison.
  EXPECT_NE(Reason::makeOther("end_turn"), Reason(Reason::endTurn));
  // A reason made from a plain case has empty text, so here the texts agree and the case alone
  // tells the two apart.
  EXPECT_NE(Reason::makeOther(""), Reason(Reason::endTurn));
}

// Goes through every case of the enum. The names are found by position, so a case inserted or
// moved without the same change in the name array shows up here.
TEST(CanonicalStopReason, LogNames) {
  const std::pair<Reason, std::string_view> cases[] = {
      {Reason::endTurn, "end_turn"},       {Reason::toolUse, "tool_use"},     {Reason::maxTokens, "max_tokens"},
      {Reason::stopSequence, "stop_sequence"}, {Reason::pauseTurn, "pause_turn"}, {Reason::canceled, "canceled"},
      {Reason::error, "error"},            {Reason::makeOther("Refusal X"), "Refusal X"},
      {Reason::makeOther(""), ""},
  };
  // For `other` the name is its own text, unchanged: "Refusal X" keeps its capital and its space,
  // and empty text gives an empty name.
  for (const auto& [reason, name] : cases) EXPECT_EQ(reason.logName(), name);
}

// Mixes upper and lower case on purpose: the match must ignore case while the sentence repeats the
// word as it was sent.
TEST(CanonicalStopReason, NoticeTexts) {
  // Written out again here and not shared with the implementation, so a change to the advice there
  // fails these rows.
  const std::string rephrase = "Rephrase the request, or switch to another model.";
  // What follows the blocked prefix is kept byte for byte, spaces included, so " other words "
  // appears with both of its spaces, and a bare prefix gives "()". A refusal always prints as
  // "(refusal)", even when it was sent in capitals.
  const std::pair<std::string_view, std::string> cases[] = {
      {"PROMPT_BLOCKED:Safety", "The provider blocked this prompt (Safety) before the model answered. " + rephrase},
      {"Prompt_Blocked: other words ", "The provider blocked this prompt ( other words ) before the model answered. " +
                                           rephrase},
      {"prompt_blocked:", "The provider blocked this prompt () before the model answered. " + rephrase},
      {"REFUSAL", "The model declined to continue this reply (refusal). " + rephrase},
      {"refusal", "The model declined to continue this reply (refusal). " + rephrase},
      {"content_filter", "The provider's content filter stopped this reply (content_filter). " + rephrase},
      {"Safety", "The provider's content filter stopped this reply (Safety). " + rephrase},
      {"RECITATION", "The provider's content filter stopped this reply (RECITATION). " + rephrase},
      {"blocklist", "The provider's content filter stopped this reply (blocklist). " + rephrase},
      {"Prohibited_Content", "The provider's content filter stopped this reply (Prohibited_Content). " + rephrase},
      {"spii", "The provider's content filter stopped this reply (spii). " + rephrase},
      {"IMAGE_safety", "The provider's content filter stopped this reply (IMAGE_safety). " + rephrase},
      {"language", "The provider's content filter stopped this reply (language). " + rephrase},
      {"model_context_window_exceeded",
       "The reply stopped because the conversation filled the model's context window. Start a new chat or compact "
       "this one to continue."},
      {"Malformed_Function_Call",
       "The provider ended the reply over a malformed tool call (Malformed_Function_Call). Send `continue` to try "
       "again."},
      {"UNEXPECTED_TOOL_CALL",
       "The provider ended the reply over a malformed tool call (UNEXPECTED_TOOL_CALL). Send `continue` to try "
       "again."},
      {"", "The model stopped this reply early (). Send `continue` to try again, or switch to another model."},
      // Only whole words match: a longer word falls through to the last rule.
      {"safety_2", "The model stopped this reply early (safety_2). Send `continue` to try again, or switch to another "
                   "model."},
      {" refusal", "The model stopped this reply early ( refusal). Send `continue` to try again, or switch to another "
                   "model."},
  };
  // The raw word is added to the failure text because several rows expect sentences that differ in
  // one word.
  for (const auto& [raw, notice] : cases) EXPECT_EQ(Reason::noticeText(raw), notice) << raw;
}

}  // namespace
}  // namespace vorlix
