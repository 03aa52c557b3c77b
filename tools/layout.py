#!/usr/bin/env python3
"""Builds a layout (the JSON the runtime reads) from its hand-written source.

    layout.py MANIFEST -o OUT.json

MANIFEST lists the source files of one layout, one a line, in the order they are read (paths
relative to the manifest; `#` starts a comment). All files of a manifest make one JSON file.
A line may give a file parameters after its path, NAME=VALUE words: the file's {NAME} stands
for VALUE (a file shared by several layouts, such as the template's strip and panels). A {NAME}
that no parameter gives, other than a family's {n}, is an error; {NAME=VALUE} in a file stands
for VALUE where no parameter gives NAME.

The source, one statement a line (a line that ends with `|` goes on on the next); a statement's
body is the lines indented below it; `#` at the start of a word starts a comment; strings are in
double quotes with JSON escapes ("a\\nb").

    style NAME WORDS...         a named bundle of words, used by naming it (styles may name styles)
    default WORDS...            words every following look of the same block starts from
    symbol NAME FORM            a library symbol; its body holds labels, frame looks and children
    extend NAME                 more children for a symbol of an earlier file (drawn above its own)

In a symbol's body:

    labels A B - C..D           frame labels from frame 1 on: `-` leaves a frame unlabelled,
                                `s2..s27` stands for s2, s3, ... s27
    look SPAN FORM              the look of the frames in SPAN
    place X,Y [step DX,DY] [cols=N]
                                where children without `at` go: the k-th child placed on the
                                same frames takes the k-th cell of this grid (left to right, then
                                down); without it the grid starts at 100,100, step 150,120, 6 cols
    NAME [@SPAN] [at X,Y...] [step DX,DY] [scale=S|SX,SY] [rotation=R] [opacity=A] [hidden]
         (-> SYMBOL | FORM)     a child: a symbol of this layout, or one given in place by FORM
                                (and its body, as for a symbol); `_` is a child without a name

SPAN: frames and ranges by number or label, "5-30,32-35", "s2-s27,pg4"; without it, every frame.

A NAME (of a symbol or a child) may be a numbered family, "hit1..15", "obj1..36,57..77" or
"panel{1..10}_mc": one line for every member, with {n} in its words and body replaced by the
member's number; members take `at` in turn (one place for all, with `step` added per member, or
one place per member).

FORM, the symbol itself:
    frames=N  play  mask=X,Y,W,H
    text "..."                  a text field (font=, ink=, WxH or w= and h= give its size)
    a look: rect | ellipse | none, WxH, centre (the default) | topleft, box=X,Y (the box's top
    left corner), fill=#rrggbb, line=#rrggbb, alpha=A, outline | nooutline, font=SIZE,
    ink=#rrggbb (caption colour), image=FILE, "caption"; `plain` first ignores the defaults
    LOOK | LOOK | ...           one look per frame from frame 1 on; each starts from the one before
"""

import argparse
import json
import math
import os
import re
import sys


class LayoutError(Exception):
    pass


class Line:
    def __init__(self, where, indent, words):
        self.where = where
        self.indent = indent
        self.words = words
        self.body = []

    def fail(self, msg):
        raise LayoutError("%s: %s" % (self.where, msg))


class Str(str):
    """A quoted word (a caption or a text)."""


def bare(word, *names):
    """The word is one of the names, not in quotes."""
    return not isinstance(word, Str) and word in names


BAR = "|"
NUM = r"-?\d+(?:\.\d+)?"
PAIR = re.compile(r"^(%s),(%s)$" % (NUM, NUM))
SIZE = re.compile(r"^(\d+(?:\.\d+)?)x(\d+(?:\.\d+)?)$")
COLOUR = re.compile(r"^#[0-9a-fA-F]{6}$")
FAMILY = re.compile(r"^(.*?[^\d.])((?:\d+(?:\.\.\d+)?)(?:,\d+(?:\.\.\d+)?)*)$")
BRACED = re.compile(r"^(.*)\{((?:\d+(?:\.\.\d+)?)(?:,\d+(?:\.\.\d+)?)*)\}(.*)$")
DEFAULT_PLACE = (100.0, 100.0, 150.0, 120.0, 6)


def words_of(text, where):
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c.isspace():
            i += 1
        elif c == "#":
            break
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            if j >= n:
                raise LayoutError("%s: unterminated string" % where)
            try:
                out.append(Str(json.loads(text[i : j + 1])))
            except ValueError as e:
                raise LayoutError("%s: bad string %s (%s)" % (where, text[i : j + 1], e))
            i = j + 1
        else:
            j = i
            while j < n and not text[j].isspace():
                j += 1
            out.append(text[i:j])
            i = j
    return out


PARAM = re.compile(r"\{([A-Za-z_]\w*)(?:=([^{}\s]*))?\}")


def read_lines(path, params=None):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise LayoutError("cannot read %s: %s" % (path, e.strerror))
    params = params or {}

    def param(m):
        name = m.group(1)
        if name == "n":
            return m.group(0)
        if name in params:
            return params[name]
        if m.group(2) is not None:
            return m.group(2)
        raise LayoutError("%s: no parameter '%s' given by the manifest" % (path, name))

    text = PARAM.sub(param, text)
    root = Line(path, -1, [])
    stack = [root]
    pending = None  # a line that ends with '|' goes on on the next line
    for no, raw in enumerate(text.splitlines(), 1):
        where = "%s:%d" % (path, no)
        stripped = raw.lstrip(" ")
        if stripped.startswith("\t"):
            raise LayoutError("%s: indent with spaces, not tabs" % where)
        words = words_of(stripped, where)
        if not words:
            continue
        if pending is not None:
            pending.words.extend(words)
            pending = pending if bare(words[-1], BAR) else None
            continue
        line = Line(where, len(raw) - len(stripped), words)
        while stack[-1].indent >= line.indent:
            stack.pop()
        parent = stack[-1]
        if parent.body and line.indent != parent.body[-1].indent:
            line.fail("indent does not match the lines above")
        parent.body.append(line)
        stack.append(line)
        if bare(words[-1], BAR):
            pending = line
    if pending is not None:
        pending.fail("the file ends after '|'")
    return root.body


def number(text, line, what):
    try:
        v = float(text)
    except ValueError:
        v = math.nan
    if not math.isfinite(v):
        line.fail("%s: '%s' is not a number" % (what, text))
    return int(v) if v == int(v) else v


def members(ranges, line):
    """'1..3,7' -> [1, 2, 3, 7]"""
    out = []
    for part in ranges.split(","):
        a, _, b = part.partition("..")
        lo, hi = int(a), int(b or a)
        if hi < lo:
            line.fail("family range %s runs backwards" % part)
        out.extend(range(lo, hi + 1))
    if len(set(out)) != len(out):
        line.fail("family %s names a member twice" % ranges)
    return out


def family(name, line):
    """[(member name, number or None)] for a name that may be a numbered family."""
    if ".." not in name:
        return [(name, None)]
    m = BRACED.match(name)
    if m:
        return [(m.group(1) + str(n) + m.group(3), n) for n in members(m.group(2), line)]
    m = FAMILY.match(name)
    if not m:
        line.fail("bad family name '%s'" % name)
    return [(m.group(1) + str(n), n) for n in members(m.group(2), line)]


def substitute(line, n):
    """A copy of a line and its body with {n} replaced by the member's number."""
    def sub(w):
        t = w.replace("{n}", str(n))
        return Str(t) if isinstance(w, Str) else t

    copy = Line(line.where, line.indent, [sub(w) for w in line.words])
    copy.body = [substitute(b, n) for b in line.body]
    return copy


class Symbol:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.frames = None
        self.labels = {}
        self.play = False
        self.mask = None
        self.text = None  # text fields: dict of kind, text, size, w, h, color
        self.look = None
        self.frame_looks = {}
        self.children = []
        self.counters = {}  # children placed by the grid so far, by the frames they stand on
        self.place = DEFAULT_PLACE

    def total_frames(self):
        return self.frames or 1

    def json(self):
        j = {}
        if self.text is not None:
            j.update(self.text)
        if self.frames is not None:
            j["frames"] = self.frames
        if self.labels:
            j["labels"] = self.labels
        if self.play:
            j["play"] = True
        if self.mask is not None:
            j["mask"] = self.mask
        if self.look is not None:
            j["look"] = self.look
        if self.frame_looks:
            j["looks"] = {str(f): l for f, l in sorted(self.frame_looks.items())}
        if self.children:
            j["children"] = [c.json() for c in self.children]
        return j


class Child:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.symbol = None  # a name or a Symbol given in place
        self.on = None
        self.x = self.y = 0
        self.scale = None
        self.rotation = None
        self.opacity = None
        self.hidden = False

    def json(self):
        j = {"name": self.name}
        if self.on is not None:
            j["on"] = self.on
        j["x"] = self.x
        j["y"] = self.y
        if self.scale is not None:
            if self.scale[0] == self.scale[1]:
                j["scale"] = self.scale[0]
            else:
                j["scaleX"], j["scaleY"] = self.scale
        if self.rotation is not None:
            j["rotation"] = self.rotation
        if self.opacity is not None:
            j["alpha"] = self.opacity
        if self.hidden:
            j["visible"] = False
        j["symbol"] = self.symbol if isinstance(self.symbol, str) else self.symbol.json()
        return j


class Layout:
    def __init__(self):
        self.styles = {}
        self.symbols = {}

    # ---- words ----

    def expand(self, words, line, seen=()):
        """Words with style names replaced by their words."""
        out = []
        for w in words:
            if not isinstance(w, Str) and w in self.styles:
                if w in seen:
                    line.fail("style '%s' names itself" % w)
                out.extend(self.expand(self.styles[w], line, seen + (w,)))
            else:
                out.append(w)
        return out

    def look(self, words, base, line):
        """The look a run of words makes, starting from `base` (a dict of properties)."""
        p = dict(base)
        for w in words:
            if isinstance(w, Str):
                p["caption"] = str(w)
                continue
            key, eq, val = w.partition("=")
            if w in ("rect", "ellipse", "none"):
                p["shape"] = w
            elif w in ("centre", "topleft"):
                p["origin"] = w
                p.pop("box", None)
            elif w == "outline":
                p["outline"] = True
            elif w == "nooutline":
                p["outline"] = False
            elif SIZE.match(w):
                m = SIZE.match(w)
                p["w"], p["h"] = number(m.group(1), line, "width"), number(m.group(2), line, "height")
            elif eq and key in ("w", "h"):
                p[key] = number(val, line, key)
            elif eq and key == "box":
                m = PAIR.match(val)
                if not m:
                    line.fail("box wants X,Y, not '%s'" % val)
                p["box"] = (number(m.group(1), line, "box x"), number(m.group(2), line, "box y"))
            elif eq and key in ("fill", "line", "ink"):
                if not COLOUR.match(val):
                    line.fail("%s wants a colour #rrggbb, not '%s'" % (key, val))
                p[key] = val.lower()
            elif eq and key == "alpha":
                p["alpha"] = number(val, line, "alpha")
            elif eq and key == "font":
                p["font"] = number(val, line, "font")
            elif eq and key == "image":
                p["image"] = val
            else:
                line.fail("unknown word '%s' in a look" % w)
        return p

    @staticmethod
    def look_json(p):
        j = {"shape": p.get("shape", "rect")}
        for k in ("w", "h"):
            if k in p:
                j[k] = p[k]
        if "box" in p:
            j["x"], j["y"] = p["box"]
        elif p.get("origin", "centre") == "centre":
            j["origin"] = "centre"
        for src, dst in (("fill", "fill"), ("line", "line"), ("alpha", "alpha"), ("outline", "outline"),
                         ("caption", "caption"), ("font", "textSize"), ("ink", "textColor"), ("image", "image")):
            if src in p:
                j[dst] = p[src]
        return j

    def form(self, sym, words, line, defaults):
        """Applies a symbol's FORM (the words after its name) to `sym`."""
        rest = []
        for w in self.expand(words, line):
            key, _, val = w.partition("=") if not isinstance(w, Str) else ("", "", "")
            if key == "frames":
                sym.frames = number(val, line, "frames")
                if not isinstance(sym.frames, int) or sym.frames < 1:
                    line.fail("frames must be a whole number from 1")
            elif bare(w, "play"):
                sym.play = True
            elif key == "mask":
                parts = val.split(",")
                if len(parts) != 4:
                    line.fail("mask wants X,Y,W,H")
                sym.mask = [number(v, line, "mask") for v in parts]
            else:
                rest.append(w)
        if rest and bare(rest[0], "text"):
            self.text_form(sym, rest[1:], line)
        elif rest:
            looks = self.looks(rest, line, defaults)
            if len(looks) == 1:
                sym.look = looks[0]
            else:
                sym.frame_looks.update(enumerate(looks, 1))
                sym.frames = max(sym.frames or 1, len(looks))

    def looks(self, words, line, defaults):
        """The looks of words split by '|': the first starts from the defaults (unless `plain`),
        each later one from the one before."""
        if words and bare(words[0], "plain"):
            base, words = {}, words[1:]
        else:
            base = self.look(self.expand(defaults, line), {}, line)
        segments = [[]]
        for w in words:
            if bare(w, BAR):
                segments.append([])
            else:
                segments[-1].append(w)
        out = []
        for seg in segments:
            if not seg:
                line.fail("an empty look before or after '|'")
            base = self.look(seg, base, line)
            out.append(self.look_json(base))
        return out

    def text_form(self, sym, words, line):
        t = {"kind": "text"}
        for w in words:
            if isinstance(w, Str):
                if "text" in t:
                    line.fail("a text field has one text")
                t["text"] = str(w)
                continue
            key, eq, val = w.partition("=")
            m = SIZE.match(w)
            if m:
                t["w"], t["h"] = number(m.group(1), line, "width"), number(m.group(2), line, "height")
            elif eq and key in ("w", "h"):
                t[key] = number(val, line, key)
            elif eq and key == "font":
                t["size"] = number(val, line, "font")
            elif eq and key == "ink":
                if not COLOUR.match(val):
                    line.fail("ink wants a colour #rrggbb, not '%s'" % val)
                t["color"] = val.lower()
            else:
                line.fail("unknown word '%s' in a text field" % w)
        sym.text = t

    # ---- frames ----

    @staticmethod
    def frame_of(sym, word, line):
        if re.match(r"^\d+$", word):
            return int(word)
        if word in sym.labels:
            return sym.labels[word]
        line.fail("%s has no frame label '%s'" % (sym.name, word))

    def span(self, sym, text, line):
        """'5-30,s29-s32' -> ('5-30,32-35', frame set)"""
        parts, frames = [], set()
        for item in text.split(","):
            a, dash, b = item.partition("-")
            lo = self.frame_of(sym, a, line)
            hi = self.frame_of(sym, b, line) if dash else lo
            if lo < 1 or hi < lo:
                line.fail("bad frame span '%s'" % item)
            if hi > sym.total_frames():
                line.fail("span '%s' runs past the last frame of %s (%d)" % (item, sym.name, sym.total_frames()))
            parts.append(str(lo) if lo == hi else "%d-%d" % (lo, hi))
            frames.update(range(lo, hi + 1))
        return ",".join(parts), frozenset(frames)

    # ---- statements ----

    def labels(self, sym, line):
        frame = 0
        for w in line.words[1:]:
            if w == "-":
                frame += 1
                continue
            for name, _ in family(w, line):
                frame += 1
                if name in sym.labels:
                    line.fail("label '%s' given twice" % name)
                sym.labels[name] = frame
        sym.frames = max(sym.frames or 1, frame)

    def body(self, sym, lines, defaults):
        """Labels, frame looks, placement and children of a symbol's body, in that order of use."""
        for line in lines:
            if line.words[0] == "labels":
                self.labels(sym, line)
        for line in lines:
            head = line.words[0]
            if head == "labels":
                continue
            if head in ("look", "place", "default") and line.body:
                line.fail("'%s' has no body" % head)
            if head == "look":
                if len(line.words) < 3:
                    line.fail("look wants a span and a look")
                _, frames = self.span(sym, line.words[1], line)
                looks = self.looks(self.expand(line.words[2:], line), line, defaults)
                if len(looks) != 1:
                    line.fail("look wants one look for its frames")
                for f in frames:
                    sym.frame_looks[f] = looks[0]
            elif head == "place":
                sym.place = self.place(line)
            elif head == "default":
                defaults = line.words[1:]
            else:
                self.children(sym, line, defaults)

    def place(self, line):
        w = line.words[1:]
        m = PAIR.match(w[0]) if w else None
        if not m:
            line.fail("place wants X,Y [step DX,DY] [cols=N]")
        x, y = number(m.group(1), line, "x"), number(m.group(2), line, "y")
        dx, dy, cols = DEFAULT_PLACE[2], DEFAULT_PLACE[3], DEFAULT_PLACE[4]
        i = 1
        while i < len(w):
            if w[i] == "step" and i + 1 < len(w) and PAIR.match(w[i + 1]):
                s = PAIR.match(w[i + 1])
                dx, dy = number(s.group(1), line, "step"), number(s.group(2), line, "step")
                i += 2
            elif w[i].startswith("cols="):
                cols = number(w[i][5:], line, "cols")
                if not isinstance(cols, int) or cols < 1:
                    line.fail("cols must be a whole number from 1")
                i += 1
            else:
                line.fail("unknown word '%s' in place" % w[i])
        return (x, y, dx, dy, cols)

    def children(self, sym, line, defaults):
        names = family(line.words[0], line)
        for k, (name, n) in enumerate(names):
            member = substitute(line, n) if n is not None else line
            self.child(sym, member, name, k, len(names), defaults)

    def child(self, sym, line, name, k, count, defaults):
        c = Child("" if name == "_" else name, line.where)
        words = line.words[1:]
        places, step, frames = [], None, frozenset()
        i = 0
        while i < len(words):
            w = words[i]
            if isinstance(w, Str):
                break
            if w.startswith("@"):
                c.on, frames = self.span(sym, w[1:], line)
            elif w == "at":
                i += 1
                while i < len(words) and not isinstance(words[i], Str) and PAIR.match(words[i]):
                    m = PAIR.match(words[i])
                    places.append((number(m.group(1), line, "x"), number(m.group(2), line, "y")))
                    i += 1
                if not places:
                    line.fail("at wants X,Y")
                continue
            elif w == "step":
                m = PAIR.match(words[i + 1]) if i + 1 < len(words) else None
                if not m:
                    line.fail("step wants DX,DY")
                step = (number(m.group(1), line, "step"), number(m.group(2), line, "step"))
                i += 1
            elif w.startswith("scale="):
                v = w[6:].split(",")
                if len(v) not in (1, 2):
                    line.fail("scale wants S or SX,SY")
                s = [number(x, line, "scale") for x in v]
                c.scale = (s[0], s[-1])
            elif w.startswith("rotation="):
                c.rotation = number(w[9:], line, "rotation")
            elif w.startswith("opacity="):
                c.opacity = number(w[8:], line, "opacity")
            elif w == "hidden":
                c.hidden = True
            else:
                break
            i += 1
        rest = words[i:]
        if len(places) > 1 and len(places) != count:
            line.fail("%d places for %d members" % (len(places), count))
        if places:
            x, y = places[k] if len(places) > 1 else places[0]
            if step:
                x, y = x + k * step[0], y + k * step[1]
        else:
            if step:
                line.fail("step needs at")
            cell = sym.counters.get(frames, 0)
            sym.counters[frames] = cell + 1
            px, py, dx, dy, cols = sym.place
            x, y = px + (cell % cols) * dx, py + (cell // cols) * dy
        c.x, c.y = (int(v) if v == int(v) else v for v in (x, y))
        if rest and rest[0] == "->":
            if len(rest) != 2:
                line.fail("-> wants one symbol name")
            if line.body:
                line.fail("a child made from a library symbol has no body")
            c.symbol = rest[1]
        else:
            inner = Symbol(sym.name + "." + c.name, line.where)
            self.form(inner, rest, line, defaults)
            self.body(inner, line.body, defaults)
            c.symbol = inner
        sym.children.append(c)

    def top(self, lines):
        defaults = []
        for line in lines:
            head = line.words[0]
            if head == "style":
                if len(line.words) < 3 or isinstance(line.words[1], Str):
                    line.fail("style wants a name and its words")
                if line.words[1] in self.styles:
                    line.fail("style '%s' given twice" % line.words[1])
                self.styles[line.words[1]] = line.words[2:]
            elif head == "default":
                defaults = line.words[1:]
            elif head == "symbol":
                if len(line.words) < 2:
                    line.fail("symbol wants a name")
                for name, n in family(line.words[1], line):
                    member = substitute(line, n) if n is not None else line
                    if name in self.symbols:
                        member.fail("symbol '%s' given twice (first at %s)" % (name, self.symbols[name].where))
                    sym = Symbol(name, member.where)
                    self.form(sym, member.words[2:], member, defaults)
                    self.body(sym, member.body, defaults)
                    self.symbols[name] = sym
            elif head == "extend":
                if len(line.words) != 2:
                    line.fail("extend wants one symbol name")
                sym = self.symbols.get(line.words[1])
                if sym is None:
                    line.fail("extend: no symbol '%s' in the files before" % line.words[1])
                self.body(sym, line.body, defaults)
            else:
                line.fail("unknown statement '%s'" % head)
            if head in ("style", "default") and line.body:
                line.fail("'%s' has no body" % head)

    def check(self):
        """Every child made from a library symbol names one of this layout."""
        def walk(sym):
            for c in sym.children:
                if isinstance(c.symbol, str):
                    if c.symbol not in self.symbols:
                        raise LayoutError("%s: no symbol '%s' in this layout" % (c.where, c.symbol))
                else:
                    walk(c.symbol)

        for sym in self.symbols.values():
            walk(sym)


def manifest_entries(path):
    """[(file, {parameter: value})] of a manifest."""
    base = os.path.dirname(path)
    entries = []
    try:
        with open(path, encoding="utf-8") as f:
            for no, raw in enumerate(f, 1):
                words = raw.split("#", 1)[0].split()
                if not words:
                    continue
                params = {}
                for w in words[1:]:
                    key, eq, val = w.partition("=")
                    if not eq or not re.match(r"^[A-Za-z_]\w*$", key) or key == "n":
                        raise LayoutError("%s:%d: a parameter is NAME=VALUE, not '%s'" % (path, no, w))
                    params[key] = val
                entries.append((os.path.join(base, words[0]), params))
    except OSError as e:
        raise LayoutError("cannot read %s: %s" % (path, e.strerror))
    if not entries:
        raise LayoutError("%s lists no files" % path)
    return entries


def manifest_files(path):
    return [f for f, _ in manifest_entries(path)]


def build(manifest):
    lay = Layout()
    for f, params in manifest_entries(manifest):
        lay.top(read_lines(f, params))
    lay.check()
    return {"symbols": {name: sym.json() for name, sym in lay.symbols.items()}}


def main(argv):
    ap = argparse.ArgumentParser(description="Builds a layout's JSON from its source.")
    ap.add_argument("manifest")
    ap.add_argument("-o", "--output", required=True)
    ap.add_argument("--list", action="store_true", help="print the files the manifest names and stop")
    a = ap.parse_args(argv)
    try:
        if a.list:
            print("\n".join(manifest_files(a.manifest)))
            return 0
        doc = build(a.manifest)
    except LayoutError as e:
        print("layout: %s" % e, file=sys.stderr)
        return 1
    tmp = a.output + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, separators=(",", ":"))
    os.replace(tmp, a.output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
