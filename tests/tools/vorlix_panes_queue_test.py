#!/usr/bin/env python3
"""vorlix-panes' Queue attachment store against Python: its own FNV-1a,
its Unicode database's general categories, the files it finds on disk,
and modification times set here against the harness's virtual clock.

usage: vorlix_panes_queue_test.py PATH-TO-vorlix-panes
"""

import base64
import os
import random
import sys
import tempfile
import time
import unicodedata
import unittest
import urllib.parse

import vorlix_panes_test
from vorlix_panes_test import Harness

DAY = 24 * 3600


def fnv1a64(data):
    value = 0xCBF29CE484222325
    for byte in data:
        value = ((value ^ byte) * 0x100000001B3) % (1 << 64)
    return "%x" % value


def path_of(url):
    assert url.startswith("file://"), url
    return urllib.parse.unquote(url[len("file://"):])


class QueueAttachmentTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        os.environ["XDG_CACHE_HOME"] = os.path.join(self.folder.name, "cache")
        self.harness = Harness()
        self.ask = self.harness.ask
        self.project = os.path.join(self.folder.name, "project")
        os.mkdir(self.project)

    def tearDown(self):
        self.harness.close()
        self.folder.cleanup()

    def save(self, data, ext="png", project=None):
        request = {"op": "attachmentSave", "base64": base64.b64encode(data).decode(), "ext": ext}
        if project is not None:
            request["project"] = project
        return self.ask(request)

    def test_the_hash_is_fnv1a_as_python_computes_it(self):
        rng = random.Random(195)
        cases = [b"", b"a", b"k0"] + [bytes(rng.randrange(256) for _ in range(rng.randrange(64))) for _ in range(100)]
        for data in cases:
            answer = self.ask({"op": "fnv", "base64": base64.b64encode(data).decode()})
            self.assertEqual(answer["hash"], fnv1a64(data), msg=data)

    def test_control_characters_are_pythons_cc_and_cf(self):
        characters = [chr(c) for c in range(0, 0x250)]
        characters += ["\u200b", "\u200e", "\u2028", "\u2029", "\u2060", "\u2066", "\ufeff", "\u0600", "\u3000",
                       "\u00a0", "é", "€", "\U0001F600", "\U000E0001", "\U000E0041"]
        for character in characters:
            expected = unicodedata.category(character) in ("Cc", "Cf")
            answer = self.ask({"op": "controlChar", "text": "dir/" + character + "/x"})
            self.assertEqual(answer["value"], expected, msg="U+%04X" % ord(character))
        self.assertFalse(self.ask({"op": "controlChar", "text": ""})["value"])

    def test_a_stored_file_is_named_by_its_hash_and_found_again(self):
        data = b"\x89PNG\r\n\x1a\n" + bytes(range(256))
        first = self.save(data, "png", self.project)["attachment"]
        path = path_of(first["url"])
        folder = os.path.join(os.path.realpath(self.project), ".vorlix", "attachments")
        self.assertEqual(os.path.dirname(path), folder)
        self.assertRegex(os.path.basename(path), r"^pasted-\d{8}-\d{6}-[0-9A-F]{6}-%s\.png$" % fnv1a64(data))
        with open(path, "rb") as stored:
            self.assertEqual(stored.read(), data)
        self.assertTrue(first["isImage"])
        self.assertTrue(first["displayName"].startswith("Pasted "))
        with open(os.path.join(self.project, ".vorlix", ".gitignore"), encoding="utf-8") as ignore:
            self.assertEqual(ignore.read(), "attachments/\n")
        for ext, image in (("tiff", False), ("jpeg", True), ("JPG", False)):
            again = self.save(data, ext, self.project)["attachment"]
            self.assertEqual((again["url"], again["isImage"]), (first["url"], image), msg=ext)
            self.assertNotEqual(again["id"], first["id"])
        self.assertEqual(os.listdir(folder), [os.path.basename(path)])

    def test_unusable_projects_and_odd_extensions(self):
        cache = os.path.join(self.folder.name, "cache", "vorlix", "QueueAttachments")
        plain = os.path.join(self.folder.name, "plain")
        open(plain, "w").close()
        for project in (None, "", plain, os.path.join(self.folder.name, "gone"), self.project + "\u200b"):
            request = {"op": "attachmentDir"}
            if project is not None:
                request["project"] = project
            self.assertEqual(self.ask(request)["dir"], cache, msg=project)
        self.assertEqual(self.save(b"x", "../../out", self.project), {"none": True})
        self.assertEqual(self.save(b"x", "", self.project), {"none": True})
        self.assertFalse(os.path.exists(os.path.join(self.folder.name, "out")))

    def test_old_pasted_and_shot_files_go_at_most_once_an_hour(self):
        folder = self.ask({"op": "attachmentDir", "project": self.project})["dir"]
        now = time.time()

        def make(name, age):
            path = os.path.join(folder, name)
            if not os.path.exists(path):
                open(path, "w").close()
            os.utime(path, (now - age, now - age))
            return path

        old = [make("pasted-a.png", 15 * DAY), make("shot-b.png", 14 * DAY + 60)]
        kept = [make("pasted-new.png", 13 * DAY), make("other.png", 30 * DAY), make(".pasted-hidden", 30 * DAY)]
        self.ask({"op": "attachmentPrune", "dir": folder})
        self.assertEqual([os.path.exists(path) for path in old], [False, False])
        self.assertEqual([os.path.exists(path) for path in kept], [True, True, True])
        later = make("pasted-later.png", 20 * DAY)
        self.ask({"op": "advance", "seconds": 3599})
        self.ask({"op": "attachmentPrune", "dir": folder})
        self.assertTrue(os.path.exists(later))
        self.ask({"op": "advance", "seconds": 1})
        self.ask({"op": "attachmentPrune", "dir": folder})
        self.assertFalse(os.path.exists(later))
        self.assertTrue(os.path.exists(kept[0]))


if __name__ == "__main__":
    vorlix_panes_test.TOOL = sys.argv.pop(1)
    unittest.main()
