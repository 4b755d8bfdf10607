#!/usr/bin/env python3
"""vorlix-agent-turn against a table of its own: stop words of both
providers in other spellings, the notice rules through raw texts the unit
tests do not use, and system blocks joined and trimmed as Python's own
str.strip() reads white space.

usage: vorlix_agent_turn_test.py PATH-TO-vorlix-agent-turn
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = None
REPHRASE = "Rephrase the request, or switch to another model."
CONTINUE = "Send `continue` to try again."


def run(*args):
    done = subprocess.run([TOOL, *args], capture_output=True, text=True, check=False)
    return done.returncode, done.stdout


def line(*args):
    code, out = run(*args)
    assert code == 0, (args, code, out)
    assert out.endswith("\n"), out
    return out[:-1]


class Fold(unittest.TestCase):
    CASES = [
        # provider, raw, expected
        ("anthropic", "pause_turn", "pauseTurn"),
        ("anthropic", "stop_sequence", "stopSequence"),
        ("anthropic", "Tool_Use", "other:Tool_Use"),
        ("anthropic", "tool_calls", "other:tool_calls"),
        ("anthropic", "model_context_window_exceeded", "other:model_context_window_exceeded"),
        ("anthropic", "end_turn ", "other:end_turn "),
        ("openai", "function_call", "toolUse"),
        ("openai", "length", "maxTokens"),
        ("openai", "LENGTH", "other:LENGTH"),
        ("openai", "end_turn", "other:end_turn"),
        ("openai", "safety", "other:safety"),
        ("openai", "ünïcode", "other:ünïcode"),
    ]

    def test_table(self):
        for provider, raw, expected in self.CASES:
            with self.subTest(provider=provider, raw=raw):
                self.assertEqual(line("stop", "fold", provider, raw), expected)


class Log(unittest.TestCase):
    CASES = [
        ("stopSequence", "stop_sequence"),
        ("pauseTurn", "pause_turn"),
        ("canceled", "canceled"),
        ("error", "error"),
        ("toolUse", "tool_use"),
        ("other:Length", "Length"),
        ("other:", ""),
        ("other:other:x", "other:x"),
    ]

    def test_table(self):
        for case, expected in self.CASES:
            with self.subTest(case=case):
                self.assertEqual(line("stop", "log", case), expected)

    def test_unknown_case_is_a_usage_error(self):
        self.assertEqual(run("stop", "log", "EndTurn")[0], 2)


class Notice(unittest.TestCase):
    def blocked(detail):
        return "The provider blocked this prompt (" + detail + ") before the model answered. " + REPHRASE

    def filtered(raw):
        return "The provider's content filter stopped this reply (" + raw + "). " + REPHRASE

    def early(raw):
        return "The model stopped this reply early (" + raw + "). Send `continue` to try again, or switch to " \
            "another model."

    CASES = [
        ("pRoMpT_bLoCkEd:OTHER", blocked("OTHER")),
        ("PROMPT_BLOCKED:prompt_blocked:", blocked("prompt_blocked:")),
        ("PROMPT_BLOCKED", early("PROMPT_BLOCKED")),
        ("ReFuSaL", "The model declined to continue this reply (refusal). " + REPHRASE),
        ("refusals", early("refusals")),
        ("Recitation", filtered("Recitation")),
        ("Image_Safety", filtered("Image_Safety")),
        ("Language", filtered("Language")),
        ("BLOCKLIST", filtered("BLOCKLIST")),
        ("SPII", filtered("SPII")),
        ("prohibited_content", filtered("prohibited_content")),
        ("MODEL_CONTEXT_WINDOW_EXCEEDED",
         "The reply stopped because the conversation filled the model's context window. "
         "Start a new chat or compact this one to continue."),
        ("malformed_function_call",
         "The provider ended the reply over a malformed tool call (malformed_function_call). " + CONTINUE),
        ("Unexpected_Tool_Call",
         "The provider ended the reply over a malformed tool call (Unexpected_Tool_Call). " + CONTINUE),
        ("OTHER", early("OTHER")),
        ("two words", early("two words")),
    ]

    def test_table(self):
        for raw, expected in self.CASES:
            with self.subTest(raw=raw):
                self.assertEqual(line("stop", "notice", raw), expected)


class Joined(unittest.TestCase):
    CASES = [
        ["x"],
        ["", ""],
        ["\n", "a", "\t"],
        [" lead", "", "", "trail  "],
        ["\u00a0nbsp\u00a0"],
        ["multi\nline", "block"],
        [],
    ]

    def joined(self, texts):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as handle:
            json.dump([{"text": text} for text in texts], handle)
        try:
            code, out = run("blocks", "joined", handle.name)
        finally:
            os.unlink(handle.name)
        self.assertEqual(code, 0)
        return out[:-1]

    def test_table(self):
        for texts in self.CASES:
            with self.subTest(texts=texts):
                expected = "\n\n".join(texts).strip() or "(none)"
                self.assertEqual(self.joined(texts), expected)

    def test_unreadable_file(self):
        self.assertEqual(run("blocks", "joined", "/nonexistent/blocks.json")[0], 1)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
