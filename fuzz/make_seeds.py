#!/usr/bin/env python3
"""Writes the fuzzers' seed corpus, fuzz/corpus/<target>/<name>, from the byte
strings of the unit tests and the configuration fixture. Run by hand after
changing it; its output is committed. `make fuzz` reads each folder as seeds.

Each target reads its input its own way (see the comment at the top of its
source), so the seeds carry the same leading bytes it expects.
"""

import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
CORPUS = HERE / "corpus"

ESC = b"\x1b"
ST = b"\x1b\\"

# Sequences of the terminal tests: cursor movement, erasing, scrolling,
# modes, character sets, reports, styles, wide characters and graphemes,
# OSC, DCS and APC strings, and sequences cut short or broken.
STREAM = {
    "cursor-moves": b"\x1b[3;5H\x1b[A\x1b[2k\x1b[B\x1b[3C\x1b[D\x1b[9j\x1b[E\x1b[2F\x1b[7G\x1b[2`\x1b[H"
                    b"\x1b[4;9f\x1b[2a\x1b[5d\x1b[e\x1b[I\x1b[0I\x1b[Z\x1b[40e\x1b[9999;9999Hq",
    "origin-mode-and-margins": b"\x1b[?69h\x1b[5;20r\x1b[3;25s\x1b[?6h\x1b[3;2Hxy\x1b[1;2A\x1b[4`\x1b[4a\x1b[?6l",
    "save-restore": b"ab\x1b7\x1b[H\x1b8c\x1b[s\x1b[H\x1b[ud\x1b[2;4r\x1b[?6h\x1b7\x1b[?6l\x1b8e",
    "erase": b"abcdefghijklmnopqrst\r\nuvwxyz\x1b[2;3H\x1b[J\x1b[1J\x1b[2J\x1b[K\x1b[1K\x1b[2K\x1b[3J",
    "erase-in-background": b"x\x1b[44m\x1b[K\x1b[0m\r\n\x1b[41mab\x1b[2X\x1b[J\x1b[0m c\x1b[48;2;1;2;3m\x1b[2J",
    "line-and-character-ops": b"abcdef\r\nghijkl\x1b[1;3H\x1b[L\x1b[M\x1b[2P\x1b[2X\x1b[2@\x1b[0@\x1b[S\x1b[T",
    "repeat": b"\x1b[4;1HZ\x1b[2b\x1b[0b\x1b[5b",
    "screen-alignment": b"\x1b#8\x1b[2;4r\x1b[3;1H\x1b[2M",
    "charsets": b"\x1b(0q\x1b(Bq\x1b)0\x0eq\x0fq\x1b*0\x1bNqq\x1b+A\x1bo#\x1b|\x1b~",
    "insert-mode": b"abc\x1b[1;2H\x1b[4hZ\x1b[4l\x1b[20habc\n",
    "protection": b"\x1b[1\"qprotected\x1b[0\"q\x1b[1;1H\x1b[?2K\x1bVXY\x1bW\x1b[2;1H\x1b[2K\x1b[?1J",
    "tab-stops": b"\x1b[3G\x1bH\x1b[1G\t\x1b[2W\x1b[1G\t\x1b[3g\x1b[1G\t\x1b[?5W\x1b[5W\x1b[600G\t\x1b[3Z",
    "modes": b"\x1b[?25l\x1b[?1000h\x1b[?1002l\x1b[?1003h\x1b[?1006h\x1b[?1015l\x1b=\x1b>\x1b[?7;2004s"
             b"\x1b[?7l\x1b[?2004h\x1b[?7;2004r\x1b[?1h\x1b[?5h\x1b[?2027h",
    "alternate-screen": b"main\x1b[?1049halt\x1b[2;3Hx\x1b[?1049lback\x1b[?47h\x1b[?47l\x1b[?1047h\x1b[?1047l",
    "kitty-keyboard": b"\x1b[>5u\x1b[?u\x1b[<u\x1b[=7u\x1b[=5;3u\x1b[>1u\x1b[>2u\x1b[<2;2u\x1b[?1049h\x1b[>3u"
                      b"\x1b[?1049l\x1b[?u\x1b[<9u",
    "reports": b"\x05\x1b[c\x1b[>c\x1b[=c\x1bZ\x1b[5n\x1b[3;7H\x1b[6n\x1b[?996n\x1b[>q\x1b[?7$p\x1b[?2004$p"
               b"\x1b[?9999$p\x1b[14t\x1b[16t\x1b[18t\x1b[21t\x1b[?u\x1bP$qm" + ST,
    "cursor-shapes": b"\x1b[5 q\x1b[ q\x1b[2 q\x1b[65535 q\x1b[2;2 q\x1b[3 q\x1b[?12$p",
    "styles": b"\x1b[1;3;4mbold italic underlined\x1b[0m \x1b[5;7;9mblink reverse strike\x1b[22;23;24;25;27;29m "
              b"\x1b[4:2mdouble\x1b[4:3mcurly\x1b[24m \x1b[31;44mred on blue\x1b[96;103m bright",
    "colours": b"\x1b[38;5;200;48;5;17m256\x1b[38;2;1;2;3;48;2;250;128;0m truecolour\x1b[38:2::1:2:3mX"
               b"\x1b[58;5;4m\x1b[4:3mcurly\x1b[39;49;59m defaults\x1b[m",
    "wide-characters": "中文字符\r\n\x1b[1;9999H中\x1b[3;1Hx中y\x1b[5;9998H文".encode(),
    "graphemes": "e\u0301 \U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469 a\u0301\u0302 \u2764\uFE0F".encode(),
    "grapheme-mode-off": "\x1b[?2027l\U0001F468\u200D\U0001F469 e\u0301\x1b[?2027h".encode(),
    "scroll-region": b"\x1b[3;10r\x1b[10;1H\n\n\nabc\x1b[3;1H\x1bM\x1bMdef\x1b[2S\x1b[T\x1b[r\x1b[12;1H",
    "left-right-margins": b"0123456789\x1b[?69h\x1b[3;6s\x1b[1;4H\x1b[2@\x1b[P\x1b[2L\x1b[S\x1b[?69l",
    "osc-strings": b"\x1b]0;title\x07\x1b]2;\x0ct\x07\x1b]8;id=1;http://x" + ST + b"link\x1b]8;;" + ST +
                   b"\x1b]52;c;aGVsbG8=\x07\x1b]4;1;rgb:ff/00/00\x07\x1b]10;?\x07\x1b]133;A\x07"
                   b"\x1b]7;file://host/tmp\x07\x1b]22;pointer\x07",
    "title-stack": b"\x1b[22t\x1b]2;first\x07\x1b[22t\x1b]2;second\x07\x1b[23t\x1b[23t\x1b]l\x1b\\",
    "dcs-and-apc": b"\x1bP1$qm" + ST + b"d\x1bP$q\"q" + ST + b"\x1bP!|0000AB12" + ST + b"\x1bXGabc" + ST +
                   b"\x1b_Gi=1;AAAA" + ST + b"\x1b^hi\x9c",
    "broken-sequences": b"\x1b[2\x1c\x1b[3\x18C\x1b[3\x7fC\x1b[2;3\x08Ha\x1b\x84\x1b[1:2H\x1b[?9999h\x03"
                        b"\x1b[1;2;3H\x1b[g\x1b]",
    "c1-controls": b"\x1b\x85\x9b2J\x9d1;x\x07\x90q\x9c\xc3(\x1bD\x1bE\x1bM",
    "reset": b"\x1b[1mstyled\x1b[?1049h\x1b[3;5r\x1bc\x1b[!p after",
}

# The stream seeds that ask for replies.
ANSWERED = ("reports", "cursor-shapes", "kitty-keyboard", "osc-strings")


def stream_seeds():
    """Byte 0 the size (0: 1 × 1, 1: 10 × 5, 2: 80 × 24, 3: 1000 × 60), byte 1
    the slice seed, with every callback answering (bit 7) for the seeds that
    ask for replies; the rest the stream."""
    seeds = {}
    for index, (name, stream) in enumerate(STREAM.items()):
        slices = 0x80 | index if name in ANSWERED else index
        seeds[name] = bytes([2 if index % 3 else 3, slices]) + stream
    seeds["tiny-screen"] = bytes([0, 1]) + STREAM["wide-characters"] + STREAM["scroll-region"]
    seeds["small-screen"] = bytes([1, 0x81]) + STREAM["erase"] + STREAM["graphemes"]
    return seeds


# Cases of the parser's table test.
PARSER = {
    "sgr-sub-parameters": b"\x1b[31m\x1b[38:2:255:0:0m\x1b[38:2::1:2:3m\x1b[1;2:3H\x1b[;5H\x1b[5;H\x1b[99999A",
    "long-parameters": b"\x1b[" + b"0" * 256 + b"1m\x1b[" + b";".join(b"%d" % i for i in range(25)) + b"m",
    "intermediates": b"\x1b[?1049h\x1b[2 q\x1b[ !\"#$p\x1b[:5Hx\x1b[1?hx",
    "controls-inside": b"\x1b[1;2\x08H\x1b[1;2\x1c\x11H\x1b[\x1c\x11H\x1b[\x7f1\x7fm\x1b[3\x18m\x1b[3\x1am",
    "escape-sequences": b"\x1b(\x1aB\x1b[1\x1b[2m\x1b(B\x1b7\x1b\\\x1b !\"#$B\x1b(\x0aB",
    "c1": b"\x9b2J\x1b[1\x9b2J\x1b[1\x85m\x9cx\x1b[1\xa0\xff2m",
    "osc": b"\x1b]0;title\x07\x1b]0;title\x1b\\\x1b]0;title\x18\x1b]0;t\x1ax\x1b]2;\x0ct\x01\x07"
           b"\x1b]2;\xc3\xa9\x9c\x85\x9b\x07\x9d1;x\x07",
    "dcs": b"\x1bP1$qm\x1b\\\x1bP>1;2|ab\x9c\x1bPqa\x07\x0a\x7fb\x1b\\\x1bPqa\xa0\xc3\xa9b\x9c\x1bPqa\x85b"
           b"\x1bP1:2qab\x1b\\x\x90q\x9c",
    "apc": b"\x1b_Gi=1;AAAA\x1b\\\x1bXhi\x1b\\\x1b^hi\x9c\x1b_a\x07\x7f\x9c\x1b_a\xa0\x98\x9e\x9fb\x9c"
           b"\x1b_a\x8f\x1b_a\x9b1m",
    "utf8": "a\x7fé中😀".encode() + b"\xc3(\xe2\x82\xf0\x9f\x98\xed\xa0\x80\xf4\x90\x80\x80\xc0\xaf",
    "base64": b"aGVsbG8=YWJj\nZA==\x1bQUJD",
}

# OSC commands of the OSC parser's tests, without their introducer.
OSC = [
    b"0;title", b"2;a;b", b"1;icon", b"4;1;rgb:ff/00/80;2;?", b"4;0;?;1;?;2;?;3;?;4;?;5;?;6;?;7;?;8;?;9;?",
    b"4;;1;;red;;", b"4;+7;?;-0;?;-1;?", b"4;1;99999999999999999999", b"5;0;?", b"10;?", b"10;red;blue;?",
    b"17;?;?;?", b"104;1;x;3", b"105;", b"111;0", b"112;", b"119;;;", b"21;foreground=?;1=#ff0000;cursor=",
    b"22;pointer", b"52;c;aGVsbG8=", b"52;p;?", b"52;cp;aGk=", b"5522;type=write;aGk=;x", b"5522;type=read",
    b"66;s=2;hi", b"7;file://host/home/u", b"8;id=abc:x=1;https://a", b"8;;https://a?q=1;x", b"8;;",
    b"9;4;1;50", b"9;1;20000", b"9;9;/home/u", b"9;6;macro", b"133;A", b"133;D;0", b"1337;CurrentDir=/tmp",
    b"1337;Copy=:aGk=", b"777;notify;T;B", b"3008;", b"11;note",
]


def osc_seeds():
    """Byte 0 picks no allocator, the heap, or a failing one; OSC bodies end
    with BEL or ESC."""
    seeds = {}
    for allocator in range(3):
        group = OSC[allocator::3]
        seeds[f"commands-{allocator}"] = bytes([allocator]) + b"".join(
            command + (b"\x07" if i % 2 else b"\x1b") for i, command in enumerate(group))
    seeds["failing-allocator"] = bytes([5]) + b"\x07".join(OSC[:12]) + b"\x07"
    return seeds


# The page fuzzer's operations, by index: print, append grapheme, set style,
# set link, clear cells, clear one, clone row, move cells, hold style, hold
# link, estimate capacity. Each operation is a flip byte (which page), its
# index and its argument bytes.
def page_op(on_b, index, *args):
    return bytes([1 if on_b else 0, index, *args])


def page_seeds():
    """Two capacities of six bytes each (cols, rows, styles, hyperlink bytes,
    grapheme bytes, string bytes), then operations."""
    small = bytes([9, 3, 8, 2, 4, 3])
    large = bytes([23, 5, 20, 4, 20, 10])
    seeds = {
        "print-and-graphemes": small + large + page_op(0, 0, 0, 1, 97) + page_op(0, 0, 1, 2, 0) +
        page_op(0, 1, 0, 1, 1) + page_op(0, 1, 0, 1, 2) + page_op(1, 0, 4, 22, 1) + page_op(1, 0, 2, 5, 2),
        "styles-and-links": small + large + page_op(0, 0, 1, 1, 3) + page_op(0, 2, 1, 1, 5) +
        page_op(0, 3, 1, 1, 6) + page_op(1, 8, 15) + page_op(1, 9, 14) + page_op(0, 5, 1, 1, 1),
        "clear-and-move": small + large + page_op(1, 0, 0, 0, 0) + page_op(1, 0, 0, 4, 99) +
        page_op(1, 4, 0, 1, 3, 1) + page_op(1, 7, 0, 1, 0, 5, 2) + page_op(1, 5, 0, 0, 0),
        "clone-between-pages": small + large + page_op(0, 0, 2, 3, 4) + page_op(0, 2, 2, 3, 9) +
        page_op(0, 1, 2, 3, 7) + page_op(1, 6, 0, 2, 1, 0, 9) + page_op(1, 6, 1, 1, 2, 2, 20) +
        page_op(0, 10, 0, 2),
        "full-tables": bytes([3, 2, 0, 0, 0, 0]) + small + page_op(0, 2, 0, 0, 9) + page_op(0, 3, 0, 1, 3) +
        page_op(0, 0, 1, 1, 1) + page_op(0, 1, 1, 1, 5) + page_op(0, 9, 3) + page_op(1, 6, 0, 0, 0, 0, 30),
    }
    return seeds


def fixture_lines():
    return (ROOT / "tests/fixtures/config/every-key.nimbrel").read_bytes().splitlines(keepends=True)


def config_file_seeds():
    """The fixture that sets every key, in parts, and the reader's cases."""
    lines = fixture_lines()
    seeds = {}
    part = 36
    for start in range(0, len(lines), part):
        seeds[f"every-key-{start // part + 1}"] = b"".join(lines[start:start + part])
    seeds["reader-cases"] = (b"\xef\xbb\xbf# comment\n\nfont-size = 13\r\ncustom-shader = s.glsl\nbogus = 1\n"
                             b"  title  =  \" spaced \"  \nkeybind=\ncommand = \"\"\nconfig-file = ?missing\n"
                             b"config-file = ~/x.conf\ntheme = light:A,dark:B\nno-equals-sign\n= value\n")
    # One byte over the longest line applied, within the fuzzers' 4 KiB.
    seeds["long-line"] = b"font-family = " + b"x" * (4095 - 14) + b"\n"
    seeds["no-final-newline"] = b"palette = 7=#abcdef\npalette = 300=red"
    return seeds


def config_syntax_seeds():
    """Byte 0 picks the parser: trigger, action, duration, escapes, palette
    entry, scroll multiplier, or the other values."""
    cases = {
        ("trigger", 0): [b"shift+ctrl+A", b"cmd+alt+control+shift+f5", b"physical:key_a", b"global:ctrl+grave_accent",
            b"ctrl + a", b"catch_all", b"ctrl++"],
        ("action", 1): [b"goto_tab:-1", b"csi: 2 J ", b"resize_split:left,65535", b"increase_font_size:+0x1p1",
            b"copy_to_clipboard:mixed", b"text:\\x1b[A", b"jump_to_prompt:-32768"],
        ("duration", 2): [b"1s 500ms", b"1h 30m", b"0", b"1d2h3m4s5ms6us7ns", b"18446744073709551615ns"],
        ("escapes", 3): [b"\\x1b[A\\t\\u{1F600}\\\\", b"\" \\t\\\\x\"", b"a,b\\,c,\"d,e\"", b"\\u{110000}\\x"],
        ("palette", 4): [b"0=#000000", b"255=white", b"7=rgb:12/34/56", b"300=red", b"1=#abc"],
        ("scroll-multiplier", 5): [b"precision:0.1,discrete:1e-3", b"3", b"discrete:-1"],
        ("value", 6): [b"#112233", b"cell-foreground", b"20%", b"no-bold", b"no-hinting,monochrome", b"left_alt",
            b"light:Calm,dark:Night", b"Calm"],
    }
    seeds = {}
    for (name, parser), texts in cases.items():
        for i, text in enumerate(texts):
            seeds[f"{name}-{i}"] = bytes([parser]) + text
    return seeds


# The cases of the VT round-trip test.
ROUND_TRIP = {
    "plain-lines": b"hello\r\nworld\r\n\r\n  indented",
    "styles": b"\x1b[1mbold\x1b[0m \x1b[3;4mitalic under\x1b[0m \x1b[38;5;196mred\x1b[48;2;1;2;3m on rgb\x1b[0m "
              b"\x1b[4:3m\x1b[58;5;4mcurly\x1b[0m \x1b[7;9;2minverse\x1b[22;27mstruck",
    "style-runs-across-row-ends": b"\x1b[32mgreen\r\nstill green\x1b[0m back",
    "wide-characters": "中文 x😀y".encode(),
    "graphemes": "e\u0301 \U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469 a\u0301\u0302".encode(),
    "gaps-between-text": b"a\x1b[5Cb\x1b[3;10Hc",
    "erased-with-a-background": b"x\x1b[44m\x1b[K\x1b[0m\r\n\x1b[41mab\x1b[0m c",
    "cursor-style-left-open": b"text\x1b[1;35m",
    "cursor-in-the-middle": b"abc\r\ndef\x1b[1;2H",
    "protected-cursor": b"x\x1b[1\"q",
    "special-graphics": b"\x1b(0lqk\x1b(B",
    "g1-invoked": b"\x1b)0\x0eq",
    "scroll-region": b"1\r\n2\r\n3\r\n4\r\n5\x1b[2;4r\x1b[4H\n\nin region\x1b[r",
    "scroll-up-and-down": b"top\x1b[3;5r\x1b[3Hrow3\x1b[T\x1b[S\x1b[2Sdone\x1b[r\x1b[H",
    "hyperlinks": b"\x1b]8;id=a;http://x\x1b\\link\x1b]8;;\x1b\\ plain \x1b]8;;http://y\x1b\\open",
}

# Word indices of the formatter fuzzer's spelled form (see its table).
WORDS = {
    "hello": 0, "world": 1, "space": 2, "x": 3, "alphabet": 4, "crlf": 5, "lf": 6, "bold": 8, "reset": 9,
    "palette-fg": 11, "rgb-bg": 12, "curly": 13, "wide": 22, "emoji": 23, "e-acute": 24, "thumbs": 25,
    "family": 26, "forward": 28, "position": 29, "row": 30, "erase-line": 31, "protect": 32, "g0-special": 33,
    "g0-ascii": 34, "lqk": 35, "g1-special": 36, "shift-out": 37, "region": 39, "region-reset": 40,
    "scroll-up": 41, "scroll-down": 42, "bg-blue": 18,
}


def spelled(*words):
    out = bytearray()
    for word in words:
        if isinstance(word, int):
            out.append(word)
        else:
            out.append(WORDS[word])
    return bytes(out)


def formatter_seeds():
    """Byte 0 the size (2: 80 × 24, 3: 1000 × 60), the selection corner
    (bit 6) and the spelled form (bit 7); byte 1 the options, with the form
    in bits 6 and 7."""
    seeds = {}
    for index, (name, stream) in enumerate(ROUND_TRIP.items()):
        shape = (2 if index % 2 else 3) | (0x40 if index % 3 == 0 else 0)
        options = [0x41, 0x80, 0x00, 0x5F, 0xA3, 0x64][index % 6]
        seeds[name] = bytes([shape, options]) + stream
    seeds["long-lines"] = bytes([2, 0x41]) + (b"abcdefghijklmnopqrstuvwxyz" * 7) + b"\r\n\x1b[1m" + b"x" * 170
    seeds["past-the-bottom"] = bytes([3, 0x45]) + b"".join(
        b"\x1b[3%dmline %d\r\n" % (line % 8, line) for line in range(90))
    seeds["spelled-text"] = bytes([0x80, 0x41]) + spelled("hello", "crlf", "world", "crlf", "crlf", "space", "x")
    seeds["spelled-styles"] = bytes([0x81, 0x41]) + spelled("bold", "hello", "reset", "palette-fg", 196, "world",
                                                             "rgb-bg", 1, 2, "curly", "x", "reset")
    seeds["spelled-wide-wrap"] = bytes([0x80, 0x41]) + spelled("alphabet", "alphabet", "alphabet", "wide",
                                                                "emoji", "family", "thumbs", "e-acute")
    seeds["spelled-gaps-and-erase"] = bytes([0x80, 0x41]) + spelled("x", "forward", 5, "x", "position", 3, 10,
                                                                     "x", "bg-blue", "erase-line", "reset")
    seeds["spelled-charsets"] = bytes([0x81, 0x41]) + spelled("g0-special", "lqk", "g0-ascii", "g1-special",
                                                               "shift-out", "lqk", "protect")
    seeds["spelled-scrolling"] = bytes([0x80, 0x41]) + spelled("hello", "crlf", "world", "crlf", "x", "region", 2,
                                                                4, "row", 4, "lf", "lf", "hello", "scroll-up", 2,
                                                                "scroll-down", 1, "region-reset")
    return seeds


def write(target, seeds):
    folder = CORPUS / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


def main():
    write("terminal_stream_fuzz", stream_seeds())
    write("vt_parser_fuzz", {**PARSER, **{name: data for name, data in list(STREAM.items())[::3]}})
    write("osc_parser_fuzz", osc_seeds())
    write("page_fuzz", page_seeds())
    write("config_file_fuzz", config_file_seeds())
    write("config_syntax_fuzz", config_syntax_seeds())
    write("formatter_fuzz", formatter_seeds())


if __name__ == "__main__":
    main()
