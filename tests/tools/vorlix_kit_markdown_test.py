#!/usr/bin/env python3
"""vorlix-kit's rich paste and Markdown body view from the shell: HTML
fixtures as a browser or office program puts them on the clipboard, each
against the Markdown written out here, and a body view drawn to a PNG of
the width asked for.

usage: vorlix_kit_markdown_test.py PATH-TO-vorlix-kit
"""

import json
import os
import struct
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
failures = []
folder = tempfile.mkdtemp()


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def markdown(html):
    path = os.path.join(folder, "paste.html")
    with open(path, "w", encoding="utf-8") as file:
        file.write("<html><body>%s</body></html>" % html)
    result = subprocess.run([TOOL, "md-from-html", path], capture_output=True, text=True, timeout=30)
    return result.returncode, result.stdout.rstrip("\n")


CASES = [
    ("plain text escapes backslashes, backticks and asterisks only",
     r"<p>a*b `c` \d _e_ [f] #g</p>", r"a\*b \`c\` \\d _e_ [f] #g"),
    ("spaces stay outside the bold markers", "<p>x<b> bold </b>y</p>", "x **bold** y"),
    ("strikethrough, bold, italic, then the link",
     '<p><a href="https://x.org/a"><i><b><s>all</s></b></i></a></p>', "[***~~all~~***](https://x.org/a)"),
    ("a fixed-pitch span is unescaped and keeps no other markers",
     "<p>use <code><b>a*b</b></code> now</p>", "use `a*b` now"),
    ("26-, 20- and 16-point text over a 14-point body",
     '<p style="font-size:26pt">Title</p><p style="font-size:20pt"><b>Section</b></p>'
     '<p style="font-size:16pt">Almost</p>'
     '<p style="font-size:14pt">Body text long enough to be most of the text here.</p>',
     "# Title\n\n## Section\n\nAlmost\n\nBody text long enough to be most of the text here."),
    ("three pre-set paragraphs make one fence", "<pre>int a;\na = *p;\n}</pre><p>after</p>",
     "```\nint a;\na = *p;\n}\n```\n\nafter"),
    ("a fixed-pitch item stays an item", "<ul><li><code>code</code></li></ul>", "- `code`"),
    ("list items join with one newline, then a blank line",
     "<ul><li>one</li><li>two<ol><li>inner</li></ol></li></ul><p>after</p>", "- one\n- two\n  1. inner\n\nafter"),
    ("a hyphen and a space are protected, a hyphen and a letter not", "<p>- dash</p><p>-dash</p>", "\\- dash\n\n-dash"),
    ("unstyled text counts as 12 points", "<p>plain body text</p><p><span style=\"font-size:14pt\">x</span></p>",
     "plain body text\n\n### x"),
    ("text without fonts has no headings or code", "<p>one</p><p>two</p>", "one\n\ntwo"),
]
for why, html, expected in CASES:
    status, got = markdown(html)
    check(status == 0 and got == expected, "%s: %r" % (why, got))

status, got = markdown("<p>  </p>")
check(status == 1 and got == "", "blank rich text gives no Markdown")

blocks = [
    {"kind": "heading", "level": 1, "text": "Release notes"},
    {"kind": "paragraph", "text": "Some **bold** and `code`."},
    {"kind": "list", "ordered": False,
     "items": [{"text": "[x] done", "depth": 0, "ordered": False, "number": None},
               {"text": "nested", "depth": 1, "ordered": False, "number": None}]},
    {"kind": "table", "headers": ["A", "B"], "rows": [["1", "2", "3"]], "alignments": ["leading", "trailing"]},
    {"kind": "rule"},
]
source = os.path.join(folder, "blocks.json")
with open(source, "w", encoding="utf-8") as file:
    json.dump(blocks, file)
png = os.path.join(folder, "body.png")
result = subprocess.run([TOOL, "render", "markdown", png, "--width", "360", source],
                        capture_output=True, text=True, timeout=30)
check(result.returncode == 0, "render markdown exits %d: %s" % (result.returncode, result.stderr))
if result.returncode == 0:
    with open(png, "rb") as file:
        header = file.read(24)
    width, height = struct.unpack(">II", header[16:24])
    check(header[:8] == b"\x89PNG\r\n\x1a\n" and width == 360 and height > 100, "a %dx%d PNG" % (width, height))
result = subprocess.run([TOOL, "render", "markdown", png, "--width", "360", os.path.join(folder, "none.json")],
                        capture_output=True, text=True, timeout=30)
check(result.returncode == 2, "a missing file is a misuse")

if failures:
    sys.exit("%d failures" % len(failures))
print("ok")
