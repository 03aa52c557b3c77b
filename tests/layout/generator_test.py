#!/usr/bin/env python3
"""The layout generator: what each form of the source makes, and the message each fault gets."""

import contextlib
import importlib.util
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing of the test in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
found = importlib.util.spec_from_file_location("layout", os.path.join(HERE, "..", "..", "tools", "layout.py"))
layout = importlib.util.module_from_spec(found)
found.loader.exec_module(layout)


class Source:
    """A manifest and its files in a temporary folder."""

    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory()
        for name, text in files.items():
            with open(os.path.join(self.dir.name, name), "w", encoding="utf-8") as f:
                f.write(text)
        if "manifest" not in files:
            with open(os.path.join(self.dir.name, "manifest"), "w") as f:
                f.write("\n".join(files) + "\n")
        self.manifest = os.path.join(self.dir.name, "manifest")

    def build(self):
        try:
            return layout.build(self.manifest)["symbols"]
        finally:
            self.dir.cleanup()


def build(text, **more):
    return Source(dict({"a.lay": text}, **more)).build()


class Builds(unittest.TestCase):
    def test_styles_defaults_and_looks_per_frame(self):
        s = build(
            "style box 20x10 fill=#112233 font=9\n"
            "default ink=#ffffff\n"
            'symbol door box "shut" | fill=#445566 "open" | topleft "gone"\n'
            "symbol bare none\n"
            'symbol own plain 4x4 "x"\n'
        )
        door = s["door"]
        self.assertEqual(door["frames"], 3)
        self.assertEqual(door["looks"]["1"], {"shape": "rect", "w": 20, "h": 10, "origin": "centre",
                                              "fill": "#112233", "caption": "shut", "textSize": 9,
                                              "textColor": "#ffffff"})
        self.assertEqual(door["looks"]["2"]["fill"], "#445566")  # the rest from frame 1
        self.assertEqual(door["looks"]["2"]["w"], 20)
        self.assertNotIn("origin", door["looks"]["3"])
        self.assertEqual(door["looks"]["3"]["fill"], "#445566")
        self.assertEqual(s["bare"]["look"]["textColor"], "#ffffff")
        self.assertNotIn("textColor", s["own"]["look"])  # plain: no defaults

    def test_labels_spans_and_frame_looks(self):
        s = build(
            "symbol scene\n"
            "  labels a b - c3..4 e\n"
            "  look a-b 5x5 \"room\"\n"
            "  look 3,c3-e 5x5 \"close\"\n"
            "  x @b,c4-e -> scene.x\n"
            "  y -> scene.x\n"
            "symbol scene.x\n"
        )
        sc = s["scene"]
        self.assertEqual(sc["frames"], 6)
        self.assertEqual(sc["labels"], {"a": 1, "b": 2, "c3": 4, "c4": 5, "e": 6})
        self.assertEqual(sorted(sc["looks"]), ["1", "2", "3", "4", "5", "6"])
        self.assertEqual(sc["looks"]["4"]["caption"], "close")
        self.assertEqual(sc["children"][0]["on"], "2,5-6")
        self.assertNotIn("on", sc["children"][1])

    def test_children_without_a_place_fill_the_grid_of_their_frames(self):
        s = build(
            "symbol room frames=2\n"
            "  place 10,20 step 100,50 cols=2\n"
            "  a @1 none\n"
            "  b @1 none\n"
            "  c @2 none\n"
            "  d @1 at 5,5 none\n"
            "  e @1 none\n"
            "symbol loose\n"
            "  f none\n"
        )
        at = {c["name"]: (c["x"], c["y"]) for c in s["room"]["children"]}
        self.assertEqual(at, {"a": (10, 20), "b": (110, 20), "c": (10, 20), "d": (5, 5), "e": (10, 70)})
        self.assertEqual((s["loose"]["children"][0]["x"], s["loose"]["children"][0]["y"]), (100, 100))

    def test_families(self):
        s = build(
            "symbol row\n"
            '  hit1..3 at 0,0 step 10,5 none "go {n}"\n'
            "  p{1..2}_mc at 1,1 9,9 -> cell{n}\n"
            "  obj4,7..8 hidden none\n"
            "    inner{n} at 0,0 none\n"
            'symbol cell1..2 none "cell {n}"\n'
        )
        kids = s["row"]["children"]
        self.assertEqual([c["name"] for c in kids], ["hit1", "hit2", "hit3", "p1_mc", "p2_mc", "obj4", "obj7", "obj8"])
        self.assertEqual([(c["x"], c["y"]) for c in kids[:3]], [(0, 0), (10, 5), (20, 10)])
        self.assertEqual(kids[2]["symbol"]["look"]["caption"], "go 3")
        self.assertEqual([(c["x"], c["y"], c["symbol"]) for c in kids[3:5]], [(1, 1, "cell1"), (9, 9, "cell2")])
        self.assertEqual(kids[6]["symbol"]["children"][0]["name"], "inner7")
        self.assertFalse(kids[7]["visible"])
        self.assertEqual(s["cell2"]["look"]["caption"], "cell 2")

    def test_extend_adds_above_and_texts_and_continued_lines(self):
        s = Source({
            "a.lay": "symbol scene\n  a at 0,0 none\n",
            "b.lay": ('extend scene\n  t at 1,2 text "hi" font=12 ink=#ABCDEF 30x20\n'
                      '  m at 0,0 mask=1,2,3,4 none "one" |\n      "two"\n'),
        }).build()
        kids = s["scene"]["children"]
        self.assertEqual([c["name"] for c in kids], ["a", "t", "m"])
        self.assertEqual(kids[1]["symbol"], {"kind": "text", "text": "hi", "size": 12, "color": "#abcdef", "w": 30, "h": 20})
        self.assertEqual(kids[2]["symbol"]["mask"], [1, 2, 3, 4])
        self.assertEqual(kids[2]["symbol"]["looks"]["2"]["caption"], "two")

    def test_a_shared_file_takes_each_layouts_parameters(self):
        shared = "symbol {scene}.strip\n  slot1..{slots} at 0,0 step 0,10 none\nextend {scene}\n  strip -> {scene}.strip\n"
        for scene, slots in (("one", 2), ("two", 3)):
            with self.subTest(scene):
                s = Source({
                    "manifest": "a.lay\nshared.lay scene=%s slots=%d\n" % (scene, slots),
                    "a.lay": "symbol %s\n" % scene,
                    "shared.lay": shared,
                }).build()
                self.assertEqual(s[scene]["children"][0]["symbol"], scene + ".strip")
                self.assertEqual(len(s[scene + ".strip"]["children"]), slots)

    def test_a_shared_files_default_stands_where_no_parameter_gives_one(self):
        shared = "extend {scene}\n  {strip=inventory} at {place=1,2} none\n"
        for given, name, at in (("", "inventory", (1, 2)), (" strip=store place=3,4", "store", (3, 4))):
            with self.subTest(given):
                s = Source({"manifest": "a.lay\nshared.lay scene=a%s\n" % given, "a.lay": "symbol a\n",
                            "shared.lay": shared}).build()
                kid = s["a"]["children"][0]
                self.assertEqual((kid["name"], kid["x"], kid["y"]), (name, at[0], at[1]))


class Faults(unittest.TestCase):
    CASES = [
        ("unknown word", "symbol a 10x10 bogus\n", "a.lay:1: unknown word 'bogus' in a look"),
        ("bad colour", "symbol a fill=#12345\n", "a.lay:1: fill wants a colour #rrggbb, not '#12345'"),
        ("no label", "symbol a\n  labels x\n  b @y none\n", "a.lay:3: a has no frame label 'y'"),
        ("past the end", "symbol a frames=2\n  b @1-3 none\n", "a.lay:2: span '1-3' runs past the last frame of a (2)"),
        ("extend unknown", "extend a\n  b none\n", "a.lay:1: extend: no symbol 'a' in the files before"),
        ("twice", "symbol a\nsymbol a\n", "a.lay:2: symbol 'a' given twice (first at"),
        ("missing symbol", "symbol a\n  b -> nothing\n", "a.lay:2: no symbol 'nothing' in this layout"),
        ("places", "symbol a\n  b1..3 at 0,0 1,1 none\n", "a.lay:2: 2 places for 3 members"),
        ("empty look", "symbol a 1x1 | | 2x2\n", "a.lay:1: an empty look before or after '|'"),
        ("tab", "symbol a\n\tb none\n", "a.lay:2: indent with spaces, not tabs"),
        ("string", 'symbol a "open\n', "a.lay:1: unterminated string"),
        ("indent", "symbol a\n    b none\n  c none\n", "a.lay:3: indent does not match the lines above"),
        ("ends after bar", 'symbol a "x" |\n', "a.lay:1: the file ends after '|'"),
        ("self style", "style s s\nsymbol a s\n", "a.lay:2: style 's' names itself"),
        ("statement", "simbol a\n", "a.lay:1: unknown statement 'simbol'"),
        ("backwards", "symbol a\n  b5..3 none\n", "a.lay:2: family range 5..3 runs backwards"),
        ("family", "symbol a\n  labels c..4\n", "a.lay:2: bad family name 'c..4'"),
        ("number", "symbol a\n  b at 1,2 scale=inf none\n", "a.lay:2: scale: 'inf' is not a number"),
    ]

    def test_each_fault_names_its_line(self):
        for name, text, message in self.CASES:
            with self.subTest(name):
                with self.assertRaises(layout.LayoutError) as e:
                    build(text)
                self.assertIn(message, str(e.exception).replace(tempfile.gettempdir(), ""))
                self.assertRegex(str(e.exception), r"a\.lay:\d+: ")

    def test_a_manifest_names_a_missing_file(self):
        with self.assertRaises(layout.LayoutError) as e:
            Source({"manifest": "a.lay\n# comment\ngone.lay\n", "a.lay": "symbol a\n"}).build()
        self.assertIn("cannot read", str(e.exception))
        self.assertIn("gone.lay", str(e.exception))

    def test_a_parameter_no_manifest_line_gives_is_named(self):
        with self.assertRaises(layout.LayoutError) as e:
            Source({"manifest": "a.lay scene=x\n", "a.lay": "symbol {scene}\n  b{n} none\n  c -> {other}\n"}).build()
        self.assertIn("no parameter 'other'", str(e.exception))
        with self.assertRaises(layout.LayoutError) as e:
            Source({"manifest": "a.lay scene\n", "a.lay": "symbol a\n"}).build()
        self.assertIn("a parameter is NAME=VALUE, not 'scene'", str(e.exception))

    def test_the_command_reports_and_writes_nothing(self):
        src = Source({"a.lay": "symbol a bogus\n"})
        out = os.path.join(src.dir.name, "out.json")
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            self.assertEqual(layout.main([src.manifest, "-o", out]), 1)
        self.assertIn("a.lay:1: unknown word 'bogus'", err.getvalue())
        self.assertFalse(os.path.exists(out))
        src.dir.cleanup()


if __name__ == "__main__":
    unittest.main()
