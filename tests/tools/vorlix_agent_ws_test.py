#!/usr/bin/env python3
"""vorlix-agent's WebSocket codec against the protocol's own sample frames
(RFC 6455, section 5.7) and its sample handshake key (section 1.3), and
against Python's hashlib and base64 for the accept value of other keys.

usage: vorlix_agent_ws_test.py PATH-TO-vorlix-agent
"""

import base64
import hashlib
import json
import subprocess
import sys
import unittest

TOOL = None
LIMIT = str(16 * 1024 * 1024)

# The protocol's sample frames, as bytes and what they carry.
HELLO = bytes.fromhex("810548656c6c6f")
HELLO_MASKED = bytes.fromhex("818537fa213d7f9f4d5158")
HEL, LO = bytes.fromhex("010348656c"), bytes.fromhex("80026c6f")
PING = bytes.fromhex("890548656c6c6f")
PONG_MASKED = bytes.fromhex("8a8537fa213d7f9f4d5158")
BINARY_256_HEAD = bytes.fromhex("827e0100")
BINARY_64K_HEAD = bytes.fromhex("827f0000000000010000")


def run(*args, stdin=b""):
    return subprocess.run([TOOL, "ws", *args], input=stdin, capture_output=True, check=False)


def lines(result):
    return [json.loads(line) for line in result.stdout.decode().splitlines()]


class WebSocketTest(unittest.TestCase):
    def test_the_sample_frames_decode(self):
        hello = {"fin": True, "opcode": 1, "payload": b"Hello".hex()}
        cases = [
            (HELLO, [], [hello]),
            (HELLO_MASKED, ["--require-masked"], [hello]),
            (HEL + LO, [], [{"fin": False, "opcode": 1, "payload": b"Hel".hex()},
                            {"fin": True, "opcode": 0, "payload": b"lo".hex()}]),
            (PING + PONG_MASKED, [], [{"fin": True, "opcode": 9, "payload": b"Hello".hex()},
                                      {"fin": True, "opcode": 10, "payload": b"Hello".hex()}]),
            (BINARY_256_HEAD + bytes(256), [], [{"fin": True, "opcode": 2, "payload": "00" * 256}]),
            (BINARY_64K_HEAD + bytes(65536), [], [{"fin": True, "opcode": 2, "payload": "00" * 65536}]),
        ]
        for wire, flags, frames in cases:
            for chunk in ["1", "3", str(len(wire))]:
                result = run("decode", "--max", LIMIT, "--chunk", chunk, *flags, stdin=wire)
                self.assertEqual(result.returncode, 0, (wire[:4].hex(), chunk))
                self.assertEqual(lines(result), frames + [{"rest": 0}], (wire[:4].hex(), chunk))

    def test_the_sample_frames_encode(self):
        cases = [(["--opcode", "1"], b"Hello", HELLO),
                 (["--opcode", "1", "--mask", "37fa213d"], b"Hello", HELLO_MASKED),
                 (["--opcode", "1", "--fin", "0"], b"Hel", HEL),
                 (["--opcode", "0"], b"lo", LO),
                 (["--opcode", "10", "--mask", "37fa213d"], b"Hello", PONG_MASKED),
                 (["--opcode", "2"], bytes(65536), BINARY_64K_HEAD + bytes(65536))]
        for flags, payload, wire in cases:
            result = run("encode", *flags, stdin=payload)
            self.assertEqual(result.returncode, 0, flags)
            self.assertEqual(result.stdout, wire, flags)

    def test_violations_name_their_case_and_leave_the_bytes(self):
        cases = [(HELLO, ["--require-masked"], "unmaskedClientFrame", "client frame is not masked"),
                 (bytes.fromhex("c100"), [], "reservedBitsSet", "reserved bits set (0x40)"),
                 (bytes.fromhex("8300"), [], "unknownOpcode", "unknown opcode 0x3"),
                 (bytes.fromhex("827f0000000001000001"), [], "payloadTooLarge",
                  "payload 16777217 exceeds limit 16777216")]
        for wire, flags, case, text in cases:
            result = run("decode", "--max", LIMIT, *flags, stdin=wire)
            self.assertEqual(result.returncode, 1, case)
            self.assertEqual(lines(result), [{"error": case, "text": text, "rest": len(wire)}])

    def test_a_cut_frame_waits(self):
        self.assertEqual(lines(run("decode", "--max", LIMIT, stdin=HELLO_MASKED[:-1])), [{"rest": 10}])

    def test_fragments_assemble_around_a_ping(self):
        frames = [{"fin": False, "opcode": 1, "payload": b"Hel".hex()},
                  {"fin": True, "opcode": 9, "payload": ""},
                  {"fin": True, "opcode": 0, "payload": b"lo".hex()},
                  {"fin": True, "opcode": 0, "payload": ""}]
        result = run("assemble", "--max", "5", stdin="\n".join(map(json.dumps, frames)).encode())
        self.assertEqual(lines(result), [
            {"fin": True, "opcode": 9, "payload": ""},
            {"fin": True, "opcode": 1, "payload": b"Hello".hex()},
            {"error": "unexpectedContinuation", "text": "continuation frame with nothing to continue"}])

    def test_accept_values(self):
        guid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
        self.assertEqual(lines(run("accept", "dGhlIHNhbXBsZSBub25jZQ=="))[0]["accept"], "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=")
        for key in ["x3JJHMbDL1EzLkh9GBhXDw==", " spaced ", ""]:
            expected = base64.b64encode(hashlib.sha1((key + guid).encode()).digest()).decode()
            self.assertEqual(lines(run("accept", key))[0]["accept"], expected, key)

    def test_bad_command_lines(self):
        for args in [["encode", "--opcode", "3"], ["encode", "--opcode", "1", "--mask", "37fa21"],
                     ["decode"], ["decode", "--max", "10", "--chunk", "0"], ["accept"]]:
            self.assertEqual(run(*args).returncode, 2, args)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
