#!/usr/bin/env python3
"""vorlix-agent against tables of cases of its own: stored messages and
tool calls read back as Python's json reads them, reply blocks cut at
positions Python counts in UTF-16 itself, the catalogue's rows as written
out here, and registered OpenRouter lists.

usage: vorlix_agent_test.py PATH-TO-vorlix-agent
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest
import uuid

TOOL = None


def run(*args, stdin=""):
    done = subprocess.run([TOOL, *args], input=stdin, capture_output=True, text=True, check=False)
    return done.returncode, done.stdout


def answer(*args, stdin="", code=0):
    status, out = run(*args, stdin=stdin)
    assert status == code, (args, status, out)
    lines = out.splitlines()
    assert len(lines) == 1, out
    return json.loads(lines[0])


def units(text):
    """UTF-16 code units, as Python's codec counts them."""
    return len(text.encode("utf-16-le")) // 2


def slice16(text, start, end):
    return text.encode("utf-16-le")[2 * start:2 * end].decode("utf-16-le")


def message(**fields):
    base = {"id": str(uuid.uuid4()).upper(), "role": "assistant", "text": "", "toolCalls": [],
            "timestamp": "2024-02-29T23:59:59Z"}
    base.update(fields)
    return {key: value for key, value in base.items() if value is not DROP}


DROP = object()


def call(**fields):
    base = {"id": "toolu_1", "name": "read_file", "inputJSON": "{\"path\":\"a\"}",
            "originalInputJSON": "{}", "status": {"completed": {}}, "isResultError": False}
    base.update(fields)
    return {key: value for key, value in base.items() if value is not DROP}


class MessageDecode(unittest.TestCase):
    def decode(self, stored):
        return run("message", "decode", stdin=json.dumps(stored))

    def test_decodes(self):
        lower = str(uuid.uuid4()).lower()
        cases = [
            # stored, expected difference in what is written back
            (message(id=lower), {"id": lower.upper()}),
            (message(role="user", author="kim", isSynthetic=True), {}),
            (message(imagePaths=[], filePaths=[], notices=[], textBreaks=[]), {}),
            (message(citations=None, serverBlocks=None, thinking=None), {"citations": DROP, "serverBlocks": DROP,
                                                                           "thinking": DROP}),
            (message(textBreaks=[2.0, 5]), {"textBreaks": [2, 5]}),
            (message(interruptedAt="2024-03-01T00:00:00Z", future="kept out"), {"future": DROP}),
            (message(toolCalls=[call(id="z"), call(id="a", status={"failed": {"_0": "nope"}}, textOffset=0,
                                                     resultImagePaths=[], ranByHarness=False)]), {}),
            (message(thinking=[{"text": "", "redactedData": "x", "extra": 1}]), {"thinking": [
                {"text": "", "redactedData": "x"}]}),
        ]
        for stored, changes in cases:
            with self.subTest(stored=stored):
                status, out = self.decode(stored)
                self.assertEqual(status, 0, out)
                expected = dict(stored)
                for key, value in changes.items():
                    if value is DROP:
                        expected.pop(key, None)
                    else:
                        expected[key] = value
                self.assertEqual(json.loads(out), expected)

    def test_refuses(self):
        cases = [
            (message(role="System"), "role"),
            (message(text=DROP), "text"),
            (message(timestamp="2024-02-30T00:00:00Z"), "ISO8601"),
            (message(timestamp="2024-02-29T23:59:59.5Z"), "ISO8601"),
            (message(id="not-an-id"), "UUID"),
            (message(toolCalls=None), "toolCalls"),
            (message(toolCalls=[call(isResultError=DROP)]), "isResultError"),
            (message(toolCalls=[call(status={"completed": {}, "canceled": {}})]),
             "Invalid number of keys found, expected one."),
            (message(toolCalls=[call(status={"unknown": {}})]), "Invalid number of keys found, expected one."),
            (message(toolCalls=[call(status={"failed": {"reason": "x"}})]), "_0"),
            (message(toolCalls=[call(textOffset=1.5)]), "integer"),
            (message(citations=[{"json": "{}", "url": "u"}]), "textStart"),
            (message(isProvisional=1), "boolean"),
        ]
        for stored, words in cases:
            with self.subTest(stored=stored):
                status, out = self.decode(stored)
                self.assertEqual(status, 1, out)
                self.assertIn(words, json.loads(out)["error"])


class MessageBlocks(unittest.TestCase):
    def blocks(self, stored):
        return answer("message", "blocks", stdin=json.dumps(stored))

    def test_cuts_counted_in_utf16(self):
        head = "\u4f60\u597d \U0001F600\U0001F600"
        tail = "\u00e9t\u00e9 \U0001D11E end"
        text = head + tail
        cut = units(head)
        self.assertEqual(cut, 7)
        fetch = {"type": "server_tool_use", "id": "srv", "name": "web_fetch", "input": {}}
        source = {"url": "https://example.org/", "title": "Org"}
        stored = message(text=text, textBreaks=[cut, units(text) + 10],
                         serverBlocks=[{"type": "server_tool_use", "json": json.dumps(fetch), "textOffset": cut}],
                         citations=[{"json": json.dumps(source), "textStart": cut, "url": "https://example.org/"}])
        self.assertEqual(slice16(text, 0, cut), head)
        self.assertEqual(self.blocks(stored)["content"], [
            {"type": "text", "text": head},
            fetch,
            {"type": "text", "text": tail, "citations": [source]},
        ])

    def test_a_cut_inside_a_pair_falls_to_the_whole_character(self):
        text = "a\U0001F600b"
        stored = message(text=text, textBreaks=[2])
        # Position 2 is inside the pair: the first piece ends before it.
        self.assertEqual(self.blocks(stored)["content"], [{"type": "text", "text": "a"},
                                                          {"type": "text", "text": "\U0001F600b"}])

    def test_blank_and_broken(self):
        stored = message(text="\t\n", serverBlocks=[{"type": "x", "json": "\"text\"", "textOffset": 0}])
        self.assertEqual(self.blocks(stored), {"content": [], "thinking": []})

    def test_thinking_sent_back(self):
        stored = message(thinking=[{"text": "a", "signature": ""}, {"text": "b", "redactedData": "", "signature": "s"},
                                   {"text": "c", "redactedData": "r"}])
        self.assertEqual(self.blocks(stored)["thinking"], [
            {"type": "thinking", "thinking": "b", "signature": "s"},
            {"type": "redacted_thinking", "data": "r"},
        ])


class MessageSearches(unittest.TestCase):
    def test_searches_take_their_answers(self):
        def server(kind, body):
            return {"type": kind, "json": json.dumps(body), "textOffset": 0}
        stored = message(serverBlocks=[
            server("server_tool_use", {"id": "q1", "name": "web_search", "input": {"query": "tides"}}),
            server("server_tool_use", {"id": "q2", "name": "web_search", "input": {}}),
            server("server_tool_use", {"id": "q3", "name": "web_search", "input": {"query": "moon"}}),
            server("web_search_tool_result", {"tool_use_id": "q3", "content": [
                {"url": "https://m/", "title": "Moon"}, {"title": 1, "url": "https://n/"}, {"page_age": "x"}]}),
            server("web_search_tool_result", {"tool_use_id": "q1", "content": {"error_code": "too_many_requests"}}),
        ])
        self.assertEqual(answer("message", "searches", stdin=json.dumps(stored)), [
            {"id": "q1", "query": "tides", "results": None, "error": "too_many_requests"},
            {"id": "q3", "query": "moon", "results": [["Moon", "https://m/"], ["https://n/", "https://n/"]],
             "error": None},
        ])


class Citation(unittest.TestCase):
    def test_cases(self):
        provider = {"url": "https://w.example/x?y=1", "title": "W", "cited_text": "said", "b": [2, 1], "a": None}
        made = answer("citation", stdin=json.dumps(provider))
        self.assertEqual(json.loads(made["json"]), provider)
        self.assertEqual(list(json.loads(made["json"])), sorted(provider))
        self.assertEqual((made["url"], made["title"], made["citedText"], made["textStart"]),
                         ("https://w.example/x?y=1", "W", "said", 0))
        self.assertEqual(answer("citation", stdin="[1]", code=1), {"error": "no citation"})
        self.assertEqual(answer("citation", stdin='{"url": null}', code=1), {"error": "no citation"})


ROWS = {
    # id: provider, display name, window, input, output, cache read, label, max output
    "claude-sonnet-5-5": ("anthropic", "Claude Sonnet 5.5", 1000000, 2, 10, None, "SON", 128000),
    "claude-haiku-5-5": ("anthropic", "Claude Haiku 5.5", 1000000, 0.1, 0.5, None, "HAI", None),
    "claude-fable-5-1": ("anthropic", "Claude Fable 5.1", 1000000, 10, 50, 0.25, "FABLE", 128000),
    "gpt-4o-mini": ("openai", "GPT-4o mini", 128000, 0.15, 0.6, 0.075, "4OM", 16384),
    "gemini-2.5-flash-lite": ("gemini", "Gemini 2.5 Flash Lite", 1000000, 0.1, 0.4, None, "G2.5L", None),
    "ollama-local": ("ollama", "Custom local (Ollama / LM Studio)", 32768, 0, 0, None, "LOCAL", None),
    "gemini-cli": ("cli", "Gemini CLI", 1000000, 0, 0, None, "GCLI", None),
}


class Models(unittest.TestCase):
    def registered(self, entries):
        handle = tempfile.NamedTemporaryFile("w", suffix=".json", delete=False)
        with handle:
            json.dump(entries, handle)
        self.addCleanup(os.unlink, handle.name)
        return ["--register", handle.name]

    def test_rows(self):
        for raw, (provider, name, window, price_in, price_out, cache, label, ceiling) in ROWS.items():
            with self.subTest(raw=raw):
                model = answer("model", "decode", raw)
                self.assertEqual(model, {
                    "rawValue": raw, "provider": provider, "displayName": name, "contextWindow": window,
                    "input": price_in, "output": price_out, "cacheRead": cache, "cacheWrite": None,
                    "shortLabel": label, "maxOutputTokens": ceiling, "qualifiedKey": provider + ":" + raw,
                    "storageKey": raw, "catalogued": True})
                self.assertEqual(answer("model", "decode", provider + "::" + raw), model)

    def test_unknown_ids(self):
        cases = [
            ("meta-llama/llama-3-70b", "openrouter", "Llama 3 70b", "LLAMA", "openrouter::meta-llama/llama-3-70b"),
            ("ollama::llama3:8b", "ollama", "Llama3 8b", "LLAMA3", "ollama::llama3:8b"),
            ("O4-mini-high", "openai", "O4 Mini High", "O4", "openai::O4-mini-high"),
            ("Gemini-3-ultra", "gemini", "Gemini 3 Ultra", "GEMINI", "gemini::Gemini-3-ultra"),
            ("nope::claude-x", "anthropic", "Claude X", "CLAUDE", "anthropic::claude-x"),
            ("cli::codex-2", "cli", "Codex 2", "CODEX", "cli::codex-2"),
            ("x//y/", "openrouter", "Y", "Y", "openrouter::x//y/"),
        ]
        for stored, provider, name, label, key in cases:
            with self.subTest(stored=stored):
                model = answer("model", "decode", stored)
                self.assertEqual((model["provider"], model["displayName"], model["shortLabel"], model["storageKey"],
                                  model["contextWindow"], model["input"], model["catalogued"]),
                                 (provider, name, label, key, 32768, 0, False))

    def test_lists_and_defaults(self):
        self.assertEqual(answer("model", "list", "gemini")["models"],
                         ["gemini-2.5-pro", "gemini-2.5-flash", "gemini-2.5-flash-lite"])
        self.assertEqual(answer("model", "list", "ollama")["models"],
                         ["qwen3-coder:30b", "qwen2.5-coder:14b", "qwen2.5-coder:7b", "ollama-local"])
        self.assertEqual(answer("model", "list", "openrouter")["models"], [])
        self.assertEqual(answer("model", "default", "gemini")["rawValue"], "gemini-2.5-pro")
        self.assertEqual(answer("model", "default", "openrouter")["displayName"], "Claude Sonnet 4.6 (OpenRouter)")
        self.assertEqual(answer("model", "list", "Anthropic", code=1), {"error": "no provider is named \"Anthropic\""})

    def test_registered_lists(self):
        register = self.registered([
            {"rawValue": "z/first", "contextWindow": 1000, "input": 1.5, "cacheWrite": 2.0},
            {"rawValue": "anthropic/claude-sonnet-4.6", "displayName": "Sonnet via OR", "contextWindow": 150000},
            {"rawValue": "gpt-5", "contextWindow": 5},
        ])
        self.assertEqual(answer(*register, "model", "list", "openrouter")["models"],
                         ["z/first", "anthropic/claude-sonnet-4.6", "gpt-5"])
        chosen = answer(*register, "model", "default", "openrouter")
        self.assertEqual((chosen["displayName"], chosen["contextWindow"], chosen["catalogued"]),
                         ("Sonnet via OR", 150000, True))
        first = answer(*register, "model", "decode", "openrouter::z/first")
        self.assertEqual((first["contextWindow"], first["input"], first["cacheWrite"], first["catalogued"]),
                         (1000, 1.5, 2.0, True))
        # The built-in row wins for its id; the registered one is found by provider.
        self.assertEqual(answer(*register, "model", "decode", "gpt-5")["provider"], "openai")
        self.assertEqual(answer(*register, "model", "decode", "openrouter::gpt-5")["contextWindow"], 5)
        self.assertEqual(answer(*register, "model", "window", "z/first-2")["window"], 1000)
        self.assertEqual(answer(*self.registered([{"name": "x"}]), "model", "list", "openrouter", code=1)["error"],
                         "a registered entry has no \"rawValue\" text")

    def test_windows(self):
        cases = [
            ("gpt-4o", 128000), ("GPT-5 ", 400000), ("gpt-5-mini-2025", 400000), ("gemini-2.5-flash-lite-x", 1000000),
            ("claude-sonnet-4-6-20250101", 1000000), ("claude-sonnet-4-6-2025010", 1000000),
            ("claude-haiku-4-5", None), ("qwen2.5-coder:7b", None), ("codex", None), ("  ", None),
            ("claude-opus-4-6[1M]", 1000000), ("gpt-4o[ctx]", 128000), ("gpt-4o\u00a0", 128000),
        ]
        for name, window in cases:
            with self.subTest(name=name):
                self.assertEqual(answer("model", "window", name), {"window": window})


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
