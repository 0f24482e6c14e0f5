#!/usr/bin/env python3
"""Writes the pictures of the extras: the story, the comics, the concept art, the colouring book, the
cards of the extras menu, the portraits of the credits and the studio logo.

Each picture is a scene laid out of the little drawings below (islanders, trees, rocks, droids,
slimes...) on a painted background, in the colours of assets/art/palette.txt. Run it from the
repository's root after changing a drawing or a scene; it rewrites assets/art/extras/*.sprite.
"""
import os
import random

OUT = os.path.join("assets", "art", "extras")

# --- Drawings, one palette character a pixel, "." transparent ----------------------------------------

STAMPS = {
    "islander": """
....kkkk....
...kDDDDk...
..kDDDDDDk..
..kDssssDk..
..ksksskskk.
..kssssssk..
...kssssk...
..kkBBBBkk..
.ksBBBBBBsk.
.ksBbBBbBsk.
..kBBBBBBk..
..knnnnnnk..
..knnkknnk..
..kddkkddk..
...kk..kk...
""",
    "islander2": """
....kkkk....
...kRRRRk...
..kRRRRRRk..
.kkkkkkkkkk.
..kssssssk..
..ksksskskk.
..kssssssk..
..kkggggkk..
.ksgggggGsk.
.ksgGggGgsk.
..kggggggk..
..kttttttk..
..kttkkttk..
..kddkkddk..
...kk..kk...
""",
    "tree": """
......kkkk......
....kkGGGGkk....
...kGGGggGGGk...
..kGGgggggggGk..
..kGgggggggggk..
.kGggggFgggggFk.
.kgggggggggFggk.
.kggFgggggggggk.
.kgggggggFgggFk.
..kgFggggggFgk..
..kkFFgFFFgFkk..
....kkkDtkkk....
......kDtk......
......kDtk......
.....kDDttk.....
.....kkkkkk.....
""",
    "pine": """
.......kk.......
......kGGk......
.....kGggFk.....
....kGgggFFk....
.....kkgFkk.....
....kGgggggk....
...kGggggFFFk...
....kkkgFkkk....
...kGggggggFk...
..kGggggggFFFk..
.kkkkkkDtkkkkkk.
.......kDk......
......kkkkk.....
""",
    "rock": """
.....kkkk....
...kk4433kk..
..k44433322k.
.k4433332221k
.k3433322211k
k33333222211k
k32332222111k
.k2222211111k
..kkkkkkkkkk.
""",
    "ore": """
.....kkkk....
...kk4433kk..
..k44y33322k.
.k44yo32221k.
.k3433322yok.
k33333222o11k
k32y32222111k
.k2o22211111k
..kkkkkkkkkk.
""",
    "bush": """
...kkkkkk...
.kkGGGGGGkk.
kGGgRgggRgGk
kgRgggRgggRk
kggggRgggggk
.kFgggggFgk.
..kkkkkkkk..
""",
    "droid": """
.......kk.......
.......kRk......
......kkkk......
....kkk44kkk....
...k4wwww4432k..
..k4wkkkkkk32k..
..k4kBcBBcBk2k..
..k4kBkBBkBk2k..
..k44kkkkkk322k.
...kk344332kk...
..k1k323322k1k..
..k1k322221k1k..
...kkk2kk2kkk...
.....kk..kk.....
""",
    "slime": """
....kkkkkk....
..kkGGGGGGkk..
.kGGwwGGGGGGk.
.kGwwGGGGGGgk.
kGGGkGGGkGGggk
kGGGkGGGkGGggk
kGGGGGGGGGgggk
kgGGGGGGGgggFk
.kggggggggFFk.
..kkkkkkkkkk..
""",
    "skeleton": """
...kkkkkk...
..kwwwwwwk..
.kwwwwwwwwk.
.kwkkwwkkwk.
.kwkkwwkkwk.
..kwwwwwwk..
...kwkwkk...
..kk4ww4kk..
.kw4wkkw4wk.
.kwk4ww4kwk.
..k.k44k.k..
....kwwk....
...kwkkwk...
...kwk.kwk..
..kkk..kkk..
""",
    "house": """
.........kkkkkk.........
.......kkrRRRRrkk.......
.....kkrRRRRRRRRrkk.....
...kkrRRRRRRRRRRRRrkk...
.kkrRRRRRRRRRRRRRRRRrkk.
kkkkkkkkkkkkkkkkkkkkkkkk
.ktTTTTTTTTTTTTTTTTTTtk.
.ktTkkkkTTTTTTTkkkkTTtk.
.ktTkcBkTTkkkkTTkcBkTtk.
.ktTkBBkTTkDDkTTkBBkTtk.
.ktTkkkkTTkDDkTTkkkkTtk.
.ktTTTTTTTkDyDTTTTTTTtk.
.ktttttttttkDDktttttttk.
.kkkkkkkkkkkkkkkkkkkkkk.
""",
    "furnace": """
..kkkkkkkkkk..
.k4444444444k.
.k4333333332k.
.k43kkkkkk32k.
.k3kRoooyRk2k.
.k3koyyyoRk2k.
.k3kRoooRRk2k.
.k32kkkkkk21k.
.k3322222211k.
.kkkkkkkkkkkk.
""",
    "boat": """
.........k..........
.........kk.........
.........kwk........
.........kwwk.......
.........kwwwk......
.........kwwwwk.....
.........kwwwwwk....
.........kkkkkkkk...
..kkkkkkkkkkkkkkkkk.
..kTTTTTTTTTTTTTTtk.
...ktttttttttttttk..
....kDDDDDDDDDDDk...
.....kkkkkkkkkkk....
""",
    "coin": """
.kkkk.
kyyyok
kyoyok
kyyyok
.kkkk.
""",
    "sun": """
...kkkk...
.kkyyyykk.
.kyyyyyyk.
kyyyyyyyok
kyyyyyyyok
kyyyyyyook
kyyyyyyook
.kyyyyook.
.kkooookk.
...kkkk...
""",
    "moon": """
...kkkk...
.kkwwww...
.kwww4....
kwww4.....
kwww4.....
kwww4.....
kwwww4....
.kwwww44k.
.kkwwwwkk.
...kkkk...
""",
    "cloud": """
.....kkkk.........
...kkwwwwkk.kkk...
..kwwwwwwwwkwwwk..
.kwwwwwwwwwwwwwwk.
kwwwwwwwwwwwwwww4k
k4wwwwwwwwwwww444k
.kk444444444444kk.
...kkkkkkkkkkkk...
""",
    "wheat": """
..y.y..
.yoyoy.
..yyy..
.oyoyo.
..yoy..
...G...
..gG...
...Gg..
...G...
""",
    "torch": """
..y...
.yoy..
.oRo..
..k...
..D...
..D...
..D...
""",
    "chest": """
.kkkkkkkkkk.
kTtttttttttk
kttttyyttttk
kkkkkyykkkkk
kDDDDyyDDDDk
kDtDDDDDDtDk
kDDDDDDDDDDk
kkkkkkkkkkkk
""",
    "heart": """
.kk.kk.
kRRkRRk
kRwRRRk
kRRRRRk
.kRRRk.
..kRk..
...k...
""",
    "star": """
...k...
..kyk..
kkkyykk
kyyyyyk
.kyyyk.
.kykyk.
.kk.kk.
""",
    "tower": """
.....kk.....
....kpPk....
....kppk....
...kkkkkk...
...kVvVVk...
..kVVVVVVk..
..kVkPPkVk..
..kVkpPkVk..
..kVVVVVVk..
..kVVVvVVk..
..kVVkkVVk..
..kVVkkVVk..
.kVVVVVVVVk.
.kVVVkkVVVk.
.kvVVkkVVvk.
kkkkkkkkkkkk
""",
    "bug": """
.k...k.
..k.k..
.kkkkk.
kyyyyyk
kyykyyk
kyyyyyk
.kkkkk.
""",
    "museum": """
...........kkkk...........
.........kk4444kk.........
.......kk44444444kk.......
.....kk444444444444kk.....
...kk4444444444444444kk...
.kk44444444444444444444kk.
kkkkkkkkkkkkkkkkkkkkkkkkkk
.k44k4444k4444k4444k44k4k.
.k43k4343k4343k4343k43k3k.
.k43k4343k4343k4343k43k3k.
.k43k4343k4kkkk4343k43k3k.
.k43k4343k4kDDk4343k43k3k.
.k43k4343k4kDDk4343k43k3k.
kkkkkkkkkkkkkkkkkkkkkkkkkk
k333333333333333333333333k
kkkkkkkkkkkkkkkkkkkkkkkkkk
""",
    "bridge": """
k.......k.......k.......k.......
kk.....kk.......kk.....kk.......
kttttttttttttttttttttttttttttttt
kTTkTTkTTkTTkTTkTTkTTkTTkTTkTTkT
kddkddkddkddkddkddkddkddkddkddkd
k.......k.......k.......k.......
""",
    "jester": """
.kk....kk...
kRk.kk.kbk..
kRRkyykbbk..
.kRRyybbk...
..kkyyykk...
..kssssssk..
..ksksskskk.
..ksswwssk..
...kssssk...
..kRRbbRRk..
.kRRbbbRRRk.
.kskRRbbksk.
..kbbkkRRk..
..kbbkkRRk..
...kk..kk...
""",
}

def parse(name):
    rows = [r for r in STAMPS[name].strip("\n").split("\n")]
    w = max(len(r) for r in rows)
    return [r.ljust(w, ".") for r in rows]


PARSED = {n: parse(n) for n in STAMPS}


class Canvas:
    def __init__(self, w, h, fill="."):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < self.w and 0 <= y < self.h else "."

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def ellipse(self, x, y, w, h, c):
        cx, cy = x + (w - 1) / 2, y + (h - 1) / 2
        rx, ry = max(w / 2, 0.5), max(h / 2, 0.5)
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                if ((xx - cx) / rx) ** 2 + ((yy - cy) / ry) ** 2 <= 1.0:
                    self.set(xx, yy, c)

    def line(self, x1, y1, x2, y2, c):
        n = max(abs(x2 - x1), abs(y2 - y1), 1)
        for i in range(n + 1):
            self.set(round(x1 + (x2 - x1) * i / n), round(y1 + (y2 - y1) * i / n), c)

    def stamp(self, name, x, y, mirror=False, recolor=None):
        rows = PARSED[name]
        for j, row in enumerate(rows):
            for i, c in enumerate(row[::-1] if mirror else row):
                if c == ".":
                    continue
                if recolor and c in recolor:
                    c = recolor[c]
                self.set(x + i, y + j, c)

    def band(self, y, h, colours, seed=0):
        """Horizontal bands from top to bottom, each border dithered into the next."""
        rng = random.Random(seed)
        n = len(colours)
        for yy in range(y, y + h):
            t = (yy - y) / max(h - 1, 1) * (n - 1)
            i = min(int(t), n - 2) if n > 1 else 0
            f = t - i
            for xx in range(self.w):
                if n == 1:
                    c = colours[0]
                else:
                    d = ((xx + yy * 2) % 4) / 4
                    c = colours[i + 1] if f > 0.5 + (d - 0.375) * 0.5 else colours[i]
                self.set(xx, yy, c)
        return rng

    def frame(self, c="k"):
        self.rect(0, 0, self.w, 1, c)
        self.rect(0, self.h - 1, self.w, 1, c)
        self.rect(0, 0, 1, self.h, c)
        self.rect(self.w - 1, 0, 1, self.h, c)

    def paste(self, other, x, y):
        for j in range(other.h):
            for i in range(other.w):
                c = other.px[j][i]
                if c != ".":
                    self.set(x + i, y + j, c)

    def rows(self):
        return ["".join(r) for r in self.px]


# --- Backgrounds -----------------------------------------------------------------------------------------

def sea_day(c, horizon, seed=1):
    c.band(0, horizon, ["B", "c", "c"])
    c.band(horizon, c.h - horizon, ["b", "b", "n"])
    rng = random.Random(seed)
    for _ in range(c.w // 6):
        x, y = rng.randrange(c.w), rng.randrange(horizon + 2, c.h)
        c.line(x, y, x + rng.randrange(2, 5), y, "B")
    c.stamp("cloud", 10 + seed * 7 % 40, 6)
    c.stamp("cloud", c.w - 40 - seed * 5 % 30, 14)


def sea_night(c, horizon, seed=2):
    c.band(0, horizon, ["k", "v", "n"])
    c.band(horizon, c.h - horizon, ["n", "n", "k"])
    rng = random.Random(seed)
    for _ in range(c.w // 4):
        c.set(rng.randrange(c.w), rng.randrange(horizon - 2), rng.choice("wwc4"))
    for _ in range(c.w // 8):
        x, y = rng.randrange(c.w), rng.randrange(horizon + 2, c.h)
        c.line(x, y, x + rng.randrange(2, 4), y, "b")


def island(c, x, y, w, h, sand=3):
    c.ellipse(x - 1, y - 1, w + 2, h + 2, "k")
    c.ellipse(x, y, w, h, "s")
    c.ellipse(x + 1, y, w - 2, h - sand, "T")
    c.ellipse(x + sand, y, w - 2 * sand, h - 2 * sand, "g")
    c.ellipse(x + sand + 2, y, w - 2 * sand - 6, h - 2 * sand - 3, "G")


def ground(c, top, grass="g", dark="F"):
    c.rect(0, top, c.w, c.h - top, grass)
    c.rect(0, top, c.w, 1, "G")
    rng = random.Random(top)
    for _ in range(c.w // 3):
        x, y = rng.randrange(c.w), rng.randrange(top + 2, c.h)
        c.set(x, y, dark)
        c.set(x + 1, y - 1, dark)


def cave(c, floor, wall="1", stone="2", seed=3):
    c.band(0, floor, ["k", wall, stone])
    c.rect(0, floor, c.w, c.h - floor, "2")
    c.rect(0, floor, c.w, 1, "3")
    rng = random.Random(seed)
    for _ in range(c.w // 5):
        x = rng.randrange(c.w)
        c.line(x, 0, x, rng.randrange(2, 7), "k")
    for _ in range(c.w // 4):
        c.set(rng.randrange(c.w), rng.randrange(floor + 1, c.h), "1")


def space(c, seed=4):
    c.band(0, c.h, ["k", "v", "k"])
    rng = random.Random(seed)
    for _ in range(c.w // 2):
        c.set(rng.randrange(c.w), rng.randrange(c.h), rng.choice("wwcpP4"))


def sparkle(c, x, y, col="y"):
    for dx, dy in ((0, -2), (0, 2), (-2, 0), (2, 0), (0, -1), (0, 1), (-1, 0), (1, 0)):
        c.set(x + dx, y + dy, col)
    c.set(x, y, "w")


# --- The illustrated story, twenty pages of 128 by 72 ---------------------------------------------------

W, H = 128, 72


def story_pages():
    pages = []

    def page():
        return Canvas(W, H)

    # 0: the islands far out at sea.
    c = page(); sea_day(c, 30)
    for i, (x, y, w, h) in enumerate([(6, 34, 26, 10), (40, 40, 34, 12), (84, 33, 22, 9), (104, 46, 20, 9), (18, 52, 24, 10)]):
        island(c, x, y, w, h)
        c.stamp("pine", x + w // 2 - 8, y - 9)
    pages.append(c)
    # 1: a boat in the storm.
    c = page(); sea_night(c, 26)
    c.band(0, 26, ["k", "1", "2"])
    for x in range(0, W, 9):
        c.line(x + 6, 0, x, 24, "c")
    for x in range(0, W, 12):
        c.ellipse(x, 46, 14, 8, "b")
        c.ellipse(x + 3, 47, 8, 3, "B")
    c.stamp("islander", 60, 26)
    c.stamp("boat", 52, 30)
    pages.append(c)
    # 2: washed ashore at dawn.
    c = page(); c.band(0, 34, ["R", "o", "y"]); c.stamp("sun", 92, 22)
    c.band(34, 14, ["b", "B"]); c.rect(0, 48, W, H - 48, "s"); c.rect(0, 48, W, 1, "w")
    c.stamp("boat", 22, 38, recolor={"w": "4"})
    c.stamp("islander", 60, 46)
    pages.append(c)
    # 3: only trees, rocks and berries.
    c = page(); sea_day(c, 20, 3); ground(c, 38)
    c.stamp("tree", 4, 24); c.stamp("tree", 26, 30); c.stamp("pine", 96, 26); c.stamp("tree", 108, 34)
    c.stamp("rock", 56, 50); c.stamp("ore", 76, 56); c.stamp("bush", 38, 58); c.stamp("bush", 96, 56)
    c.stamp("islander", 64, 40)
    pages.append(c)
    # 4: the pickaxe.
    c = page(); sea_day(c, 18, 4); ground(c, 36)
    c.stamp("tree", 14, 24); c.stamp("rock", 74, 48)
    c.stamp("islander", 58, 44)
    c.line(68, 44, 74, 40, "D"); c.line(71, 38, 77, 43, "3"); c.line(70, 37, 78, 44, "k")
    sparkle(c, 80, 44)
    pages.append(c)
    # 5: workbench and furnace.
    c = page(); sea_day(c, 18, 5); ground(c, 38)
    c.rect(20, 46, 28, 3, "k"); c.rect(21, 46, 26, 2, "t"); c.rect(22, 49, 2, 8, "D"); c.rect(44, 49, 2, 8, "D")
    c.stamp("furnace", 76, 44)
    c.stamp("islander", 54, 44)
    pages.append(c)
    # 6: the furnace glows at night.
    c = page(); sea_night(c, 22, 6); ground(c, 40, "F", "f")
    c.ellipse(60, 34, 40, 30, "u")
    c.stamp("furnace", 72, 42)
    for i in range(5):
        c.rect(38 + i * 4, 60, 3, 2, "y"); c.rect(38 + i * 4, 60, 3, 1, "w")
    c.stamp("islander", 46, 44)
    pages.append(c)
    # 7: coins and land.
    c = page(); sea_day(c, 24, 7); island(c, 4, 32, 56, 26); island(c, 74, 36, 46, 22)
    c.stamp("islander", 28, 34)
    for i, (x, y) in enumerate([(44, 30), (50, 26), (56, 30), (48, 34)]):
        c.stamp("coin", x, y)
    c.rect(92, 30, 2, 12, "D"); c.rect(94, 30, 8, 5, "R"); c.rect(94, 30, 8, 1, "o")
    pages.append(c)
    # 8: bridges.
    c = page(); sea_day(c, 22, 8); island(c, -10, 30, 50, 30); island(c, 90, 28, 48, 32)
    c.stamp("bridge", 36, 40); c.stamp("bridge", 62, 40)
    c.stamp("islander", 58, 30)
    c.stamp("pine", 4, 20); c.stamp("tree", 104, 16)
    pages.append(c)
    # 9: fields after rain.
    c = page(); sea_day(c, 16, 9); ground(c, 30)
    c.rect(8, 38, 112, 30, "D")
    for row in range(3):
        for col in range(14):
            c.stamp("wheat", 10 + col * 8, 38 + row * 10)
    c.stamp("islander", 2, 28)
    pages.append(c)
    # 10: a droid blinks awake.
    c = page(); cave(c, 46, seed=10)
    c.ellipse(44, 20, 40, 40, "e")
    c.stamp("droid", 56, 34)
    sparkle(c, 50, 30, "c"); sparkle(c, 76, 28, "c")
    c.stamp("islander", 26, 36)
    pages.append(c)
    # 11: many droids at work.
    c = page(); sea_day(c, 18, 11); ground(c, 36)
    c.stamp("ore", 16, 48); c.stamp("rock", 96, 50); c.stamp("tree", 56, 24)
    for i, (x, y) in enumerate([(30, 40), (48, 50), (74, 42), (86, 54), (110, 40)]):
        c.stamp("droid", x, y, recolor={"4": "PcyGT"[i], "3": "pBogt"[i]})
    pages.append(c)
    # 12: slimes and skeletons in the dark.
    c = page(); sea_night(c, 20, 12); ground(c, 38, "F", "f")
    c.stamp("tree", 2, 24, recolor={"G": "F", "g": "f"}); c.stamp("pine", 106, 26, recolor={"G": "F", "g": "f"})
    c.stamp("slime", 30, 50); c.stamp("slime", 84, 54); c.stamp("skeleton", 58, 40)
    for x, y in ((20, 30), (100, 34), (64, 28)):
        c.set(x, y, "R"); c.set(x + 3, y, "R")
    pages.append(c)
    # 13: the ancient tomb.
    c = page(); c.band(0, 40, ["o", "y", "s"]); c.rect(0, 40, W, H - 40, "T"); c.rect(0, 40, W, 1, "s")
    c.rect(34, 16, 60, 30, "k"); c.rect(35, 17, 58, 28, "t")
    for i in range(4):
        c.rect(36 + i * 2, 17 - i * 3 + 9, 56 - i * 4, 3, "T")
    c.rect(56, 30, 16, 16, "k"); c.rect(57, 31, 14, 15, "d")
    c.set(61, 36, "z"); c.set(66, 36, "z")
    c.stamp("islander", 24, 44); c.stamp("torch", 50, 30); c.stamp("torch", 74, 30)
    pages.append(c)
    # 14: the islander stands their ground.
    c = page(); cave(c, 44, "d", "1", 14)
    c.stamp("islander", 36, 38)
    c.line(48, 44, 58, 34, "4"); c.line(48, 45, 58, 35, "3"); c.line(46, 46, 50, 42, "D")
    c.stamp("skeleton", 70, 36); c.stamp("slime", 96, 44)
    sparkle(c, 62, 36, "w")
    c.stamp("heart", 8, 6); c.stamp("heart", 16, 6); c.stamp("heart", 24, 6)
    pages.append(c)
    # 15: islanders arrive.
    c = page(); sea_day(c, 30, 15); island(c, -6, 36, 76, 34)
    c.stamp("boat", 86, 30); c.stamp("islander2", 92, 26)
    c.stamp("islander", 30, 40); c.stamp("islander2", 46, 44, recolor={"R": "V", "g": "o", "G": "y"})
    c.stamp("house", 2, 30)
    pages.append(c)
    # 16: the museum.
    c = page(); sea_day(c, 20, 16); ground(c, 44)
    c.stamp("museum", 51, 28)
    c.stamp("bug", 22, 30); c.stamp("chest", 20, 50); c.stamp("star", 106, 28); c.stamp("ore", 100, 50)
    c.stamp("islander", 36, 46)
    pages.append(c)
    # 17: towers reach for the stars.
    c = page(); space(c, 17); c.rect(0, 56, W, H - 56, "2"); c.rect(0, 56, W, 1, "3")
    c.stamp("tower", 20, 40); c.stamp("tower", 96, 36, recolor={"V": "e", "v": "f", "p": "E", "P": "c"})
    c.stamp("tower", 58, 30, recolor={"V": "r", "v": "m", "p": "o", "P": "y"})
    c.stamp("islander", 42, 50)
    pages.append(c)
    # 18: the islands grown, full of friends.
    c = page(); sea_day(c, 18, 18); island(c, 2, 22, 124, 48)
    c.stamp("house", 12, 26); c.stamp("house", 86, 24, recolor={"r": "e", "R": "E"})
    c.stamp("tree", 44, 20); c.stamp("pine", 66, 24)
    c.stamp("islander", 40, 44); c.stamp("islander2", 56, 46); c.stamp("droid", 72, 48); c.stamp("jester", 90, 44)
    pages.append(c)
    # 19: your story begins.
    c = page(); c.band(0, 40, ["B", "c", "y"]); c.stamp("sun", 59, 28)
    c.band(40, 32, ["b", "n"])
    island(c, 32, 44, 64, 18)
    c.stamp("islander", 58, 38)
    c.stamp("pine", 36, 34); c.stamp("tree", 80, 32)
    pages.append(c)
    for p in pages:
        p.frame()
    return pages


# --- The comics: pages of four panels ------------------------------------------------------------------

CW, CH = 128, 80


def bubble(c, x, y, w, h, tail_left=True, mark=None):
    c.ellipse(x - 1, y - 1, w + 2, h + 2, "k")
    c.ellipse(x, y, w, h, "w")
    tx = x + (3 if tail_left else w - 5)
    c.line(tx, y + h, tx + (-2 if tail_left else 2), y + h + 3, "k")
    c.set(tx, y + h - 1, "w")
    if mark == "!":
        c.rect(x + w // 2, y + 2, 1, h - 6, "R"); c.set(x + w // 2, y + h - 3, "R")
    elif mark == "?":
        cx = x + w // 2 - 1
        c.rect(cx, y + 2, 3, 1, "n"); c.set(cx + 3, y + 3, "n"); c.set(cx + 2, y + 4, "n"); c.set(cx + 1, y + 5, "n"); c.set(cx + 1, y + h - 3, "n")
    elif mark == "heart":
        c.stamp("heart", x + w // 2 - 3, y + 2)
    elif mark == "coin":
        c.stamp("coin", x + w // 2 - 3, y + 2)
    elif mark == "...":
        for i in range(3):
            c.set(x + w // 2 - 3 + i * 3, y + h // 2, "2")


def panels(scenes):
    page = Canvas(CW, CH, "w")
    pw, ph = 60, 36
    for i, draw in enumerate(scenes):
        panel = Canvas(pw, ph)
        draw(panel)
        panel.frame()
        page.paste(panel, 3 + (i % 2) * (pw + 2), 3 + (i // 2) * (ph + 2))
    page.frame()
    return page


def comic_one():
    """The first comic: the droid that would not stop mining."""
    p = []
    def a(c): sea_day(c, 12, 21); ground(c, 24); c.stamp("islander", 10, 14); c.stamp("droid", 30, 16); bubble(c, 22, 2, 14, 9, mark="heart")
    def b(c): cave(c, 24, seed=22); c.stamp("droid", 8, 14); c.stamp("ore", 28, 18); sparkle(c, 26, 14)
    def d(c): cave(c, 24, seed=23); c.stamp("droid", 12, 12); c.stamp("ore", 30, 18); c.stamp("ore", 44, 20); sparkle(c, 40, 12)
    def e(c): sea_day(c, 12, 24); ground(c, 24); c.stamp("islander", 20, 14); bubble(c, 30, 2, 14, 9, mark="?")
    p.append(panels([a, b, d, e]))
    def f(c): cave(c, 24, seed=25); [c.stamp("ore", x, 18) for x in (2, 16, 30, 44)]; c.stamp("droid", 22, 6)
    def g(c): cave(c, 24, seed=26); c.stamp("islander", 8, 14); c.stamp("droid", 30, 12); bubble(c, 22, 2, 12, 8, mark="!")
    def h(c): sea_day(c, 12, 27); ground(c, 24); [c.stamp("coin", 6 + i * 8, 26 + (i % 2) * 3) for i in range(6)]; c.stamp("droid", 20, 8)
    def i(c): sea_day(c, 12, 28); ground(c, 24); c.stamp("islander", 14, 14); c.stamp("droid", 30, 16); bubble(c, 4, 2, 12, 9, mark="heart"); bubble(c, 34, 2, 12, 9, False, "heart")
    p.append(panels([f, g, h, i]))
    def j(c): sea_night(c, 14, 29); ground(c, 24, "F", "f"); c.stamp("house", 18, 10)
    def k(c): sea_night(c, 14, 30); ground(c, 24, "F", "f"); c.stamp("droid", 22, 14); bubble(c, 34, 2, 14, 8, False, "...")
    def l(c): cave(c, 24, seed=31); c.stamp("droid", 24, 12); c.stamp("ore", 8, 18); sparkle(c, 14, 10)
    def m(c): c.band(0, 36, ["R", "o", "y"]); ground(c, 24); c.stamp("islander", 8, 14); [c.stamp("ore", 22 + x * 12, 18) for x in range(3)]; bubble(c, 18, 2, 12, 8, mark="!")
    p.append(panels([j, k, l, m]))
    return p


def comic_two():
    """The second comic: the slime that wanted a hat."""
    p = []
    def a(c): sea_day(c, 12, 41); ground(c, 24); c.stamp("slime", 22, 22); bubble(c, 36, 4, 14, 9, False, "?")
    def b(c): sea_day(c, 12, 42); ground(c, 24); c.stamp("islander2", 10, 14); c.stamp("slime", 34, 22); bubble(c, 42, 4, 12, 9, False, "heart")
    def d(c): sea_day(c, 12, 43); ground(c, 24); c.stamp("islander", 16, 14); c.stamp("slime", 30, 22); c.rect(32, 18, 10, 4, "k"); c.rect(33, 18, 8, 3, "R")
    def e(c): sea_day(c, 12, 44); ground(c, 24); c.stamp("slime", 20, 20); c.rect(22, 16, 10, 4, "k"); c.rect(23, 16, 8, 3, "R"); sparkle(c, 40, 12); sparkle(c, 12, 10)
    p.append(panels([a, b, d, e]))
    def f(c): sea_day(c, 12, 45); ground(c, 24); [c.stamp("slime", x, 22) for x in (2, 22, 42)]; bubble(c, 24, 2, 12, 8, mark="!")
    def g(c): sea_day(c, 12, 46); ground(c, 24); c.stamp("islander", 20, 14); bubble(c, 32, 2, 16, 9, False, "...")
    def h(c): c.rect(0, 0, 60, 36, "D"); c.rect(0, 24, 60, 12, "t"); [c.rect(6 + i * 12, 10, 10, 4, "k") for i in range(4)]; [c.rect(7 + i * 12, 10, 8, 3, "RbgV"[i]) for i in range(4)]; c.stamp("islander2", 24, 18)
    def i(c): sea_day(c, 12, 48); ground(c, 24); [(c.stamp("slime", x, 22), c.rect(x + 2, 18, 10, 4, "k"), c.rect(x + 3, 18, 8, 3, col)) for x, col in ((2, "b"), (22, "g"), (42, "V"))]; c.stamp("heart", 26, 4)
    p.append(panels([f, g, h, i]))
    return p


def concept_art():
    """Concept sheets: the islanders, the creatures, the buildings and the isles."""
    pages = []
    def sheet(title_colour):
        c = Canvas(CW, CH, "s")
        c.rect(0, 0, CW, 8, title_colour); c.rect(0, 8, CW, 1, "k")
        rng = random.Random(len(pages))
        for _ in range(60):
            c.set(rng.randrange(CW), rng.randrange(9, CH), "T")
        for y in range(20, CH, 18):
            c.rect(4, y, CW - 8, 1, "T")
        return c
    c = sheet("B")
    for i, name in enumerate(["islander", "islander2", "jester", "islander"]):
        c.stamp(name, 10 + i * 30, 22, recolor={"B": "E"} if i == 3 else None)
        c.stamp(name, 10 + i * 30, 48, mirror=True, recolor={"B": "E"} if i == 3 else None)
    pages.append(c)
    c = sheet("g")
    for i, name in enumerate(["slime", "skeleton", "droid", "bug"]):
        c.stamp(name, 8 + i * 30, 24)
    c.stamp("slime", 10, 50, recolor={"G": "V", "g": "v", "F": "v"}); c.stamp("slime", 40, 50, recolor={"G": "o", "g": "R", "F": "r"})
    c.stamp("droid", 70, 48, recolor={"4": "y", "3": "o"}); c.stamp("skeleton", 98, 46, recolor={"w": "j"})
    pages.append(c)
    c = sheet("t")
    c.stamp("house", 4, 20); c.stamp("furnace", 36, 24); c.stamp("chest", 60, 28); c.stamp("museum", 80, 16)
    c.stamp("tower", 10, 52); c.stamp("bridge", 32, 62); c.stamp("torch", 70, 56); c.stamp("chest", 82, 60)
    pages.append(c)
    c = sheet("G")
    for i, name in enumerate(["tree", "pine", "rock", "ore", "bush", "wheat"]):
        c.stamp(name, 6 + i * 20, 24)
    island(c, 8, 48, 50, 24); c.stamp("pine", 24, 40)
    island(c, 70, 50, 46, 20); c.stamp("tree", 86, 40)
    pages.append(c)
    for p in pages:
        p.frame()
    return pages


# Colours that belong to one area of a picture: a colouring page draws no line between them.
FAMILIES = {c: i for i, group in enumerate(["Bcw4", "bn", "sT", "gGFfu", "tDd", "123", "RromyO", "vVpP", "eE", "hHjzU"]) for c in group}


def line_art(src):
    """A colouring page: ink where one area meets another, everything else left white."""
    out = Canvas(src.w, src.h, "w")
    family = lambda c: FAMILIES.get(c, c)
    for y in range(src.h):
        for x in range(src.w):
            here = src.get(x, y)
            if here == "k":
                out.set(x, y, "k")
                continue
            for nx, ny in ((x + 1, y), (x, y + 1)):
                if nx >= src.w or ny >= src.h:
                    continue
                there = src.get(nx, ny)
                if there not in (".", "k") and family(there) != family(here):
                    out.set(x, y, "k")
    out.frame()
    return out


def coloring_book(story):
    pages = []
    for index in (0, 3, 8, 11, 15, 18):
        src = story[index]
        c = Canvas(CW, CH, "w")
        c.paste(line_art(src), 0, 4)
        c.frame()
        pages.append(c)
    return pages


# --- The extras cards, 84 by 46 ------------------------------------------------------------------------

def cards(story, comic1, comic2, concept):
    out = []
    lock = Canvas(84, 46); lock.band(0, 46, ["1", "2"])
    lock.rect(34, 12, 16, 8, "k"); lock.rect(36, 14, 12, 8, "1"); lock.rect(38, 16, 8, 8, "2")
    lock.rect(30, 20, 24, 18, "k"); lock.rect(31, 21, 22, 16, "y"); lock.rect(31, 21, 22, 2, "w"); lock.rect(31, 34, 22, 3, "o")
    lock.rect(41, 25, 3, 7, "k")
    out.append(lock)

    def shrink(src, sx, sy):
        c = Canvas(84, 46)
        for y in range(46):
            for x in range(84):
                c.set(x, y, src.get(sx + x, sy + y))
        return c

    def card_from(src, sx, sy):
        c = shrink(src, sx, sy)
        c.frame()
        return c

    def plain(bg, *draws):
        c = Canvas(84, 46)
        c.band(0, 46, bg)
        for d in draws:
            d(c)
        c.frame()
        return c

    out.append(card_from(story[0], 22, 18))                                     # 1: the story
    out.append(plain(["B", "c"], lambda c: bubble(c, 18, 6, 48, 26, mark="..."), lambda c: c.stamp("islander", 8, 28)))  # 2: feedback
    out.append(card_from(comic1[0], 3, 3))                                      # 3: the first comic
    out.append(plain(["v", "V"], lambda c: c.stamp("star", 38, 18), lambda c: [sparkle(c, x, y) for x, y in ((14, 10), (68, 12), (24, 34), (62, 36))]))  # 4: a wish upon a star
    out.append(plain(["t", "T"], lambda c: c.rect(22, 12, 40, 28, "k"), lambda c: c.rect(23, 13, 38, 26, "w"),
                     lambda c: c.stamp("droid", 34, 20), lambda c: c.rect(22, 12, 40, 6, "R")))  # 5: the shop
    def notes(c):
        for i, (x, y) in enumerate(((20, 14), (40, 22), (58, 12))):
            c.rect(x + 4, y - 10, 1, 12, "k"); c.ellipse(x, y, 6, 4, "k"); c.ellipse(x + 1, y + 1, 4, 2, "y")
            c.rect(x + 4, y - 10, 6, 2, "k")
    out.append(plain(["n", "b"], notes, lambda c: c.stamp("jester", 64, 28)))  # 6: the music player
    out.append(plain(["k", "v"], lambda c: c.stamp("moon", 60, 6), lambda c: island(c, 8, 30, 60, 14), lambda c: c.stamp("pine", 30, 20)))  # 7: a quiet night
    out.append(card_from(concept[0], 6, 18))                                    # 8: concept art
    out.append(card_from(comic2[0], 3, 3))                                      # 9: the second comic
    out.append(card_from(line_art(story[8]), 22, 18))                           # 10: colouring book
    def wall(c):
        for i in range(4):
            c.stamp("droid", 4 + i * 20, 16, recolor={"4": "PcyG"[i], "3": "pBog"[i]})
    out.append(plain(["e", "E"], wall))                                         # 11: the droid wall
    out.append(plain(["2", "3"], lambda c: c.rect(20, 8, 44, 30, "k"), lambda c: c.rect(21, 9, 42, 28, "4"),
                     lambda c: c.stamp("tower", 36, 14)))                      # 12: the prototypes
    return out


# --- The credits' portraits, 24 by 24, and the studio logo ---------------------------------------------

def portraits():
    looks = [("islander", None), ("islander2", None), ("islander", {"D": "y", "B": "P", "b": "p"}),
             ("islander2", {"R": "e", "g": "o", "G": "y"}), ("islander", {"D": "k", "B": "g", "b": "F"}),
             ("jester", None), ("islander", {"D": "R", "B": "V", "b": "v"}), ("droid", None),
             ("islander2", {"R": "b", "g": "R", "G": "o"}), ("islander", {"D": "s", "B": "E", "b": "e"})]
    out = []
    for i, (name, recolor) in enumerate(looks):
        c = Canvas(24, 24)
        c.ellipse(0, 0, 24, 24, "k")
        c.ellipse(1, 1, 22, 22, "BgtVoRbEPG"[i])
        c.ellipse(3, 3, 18, 18, "cGTpyoBcwj"[i])
        rows = PARSED[name]
        c.stamp(name, 12 - len(rows[0]) // 2, 22 - len(rows), recolor=recolor)
        for y in range(24):
            for x in range(24):
                if (x - 11.5) ** 2 + (y - 11.5) ** 2 > 144:
                    c.set(x, y, ".")
        out.append(c)
    return out


def velkin_logo():
    c = Canvas(32, 32)
    c.ellipse(0, 2, 32, 28, "k")
    c.ellipse(1, 3, 30, 26, "v")
    c.ellipse(3, 5, 26, 22, "V")
    c.stamp("jester", 10, 9)
    for x, y in ((6, 8), (25, 9), (7, 24), (24, 24)):
        sparkle(c, x, y)
    return c


# --- Writing -------------------------------------------------------------------------------------------

def sprite_block(name, frames, origin=True, comment=""):
    w, h = frames[0].w, frames[0].h
    lines = []
    if comment:
        lines.append("# " + comment)
    lines.append(f"sprite {name} origin {w // 2} {h // 2}" if origin else f"sprite {name} origin 0 0")
    lines.append(f"size {w} {h}")
    lines.append("fps 0")
    for i, f in enumerate(frames):
        if i:
            lines.append("frame")
        lines.extend(r.replace(" ", ".") for r in f.rows())
    return "\n".join(lines) + "\n"


def write(file, blocks, header):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, file), "w") as out:
        out.write("# " + header + "\n# Written by tools/art/extras_art.py; change the drawings there.\n\n")
        out.write("\n".join(blocks))


def main():
    story = story_pages()
    c1 = comic_one()
    c2 = comic_two()
    concept = concept_art()
    book = coloring_book(story)
    write("story.sprite", [sprite_block("sprExtrasStory", story, comment="The illustrated story, a page a frame.")],
          "The illustrated story of the extras.")
    write("comics.sprite", [sprite_block("sprExtrasComic1", c1, comment="The droid that would not stop mining."),
                            sprite_block("sprExtrasComic2", c2, comment="The slime that wanted a hat.")],
          "The two comics of the extras, four panels a page.")
    write("concept.sprite", [sprite_block("sprExtrasConceptArt", concept, comment="Sheets of islanders, creatures, buildings and isles."),
                             sprite_block("sprExtrasColoringBook", book, comment="Story pages in ink, to colour in.")],
          "The concept sheets and the colouring book of the extras.")
    write("cards.sprite", [sprite_block("sprExtras", cards(story, c1, c2, concept), comment="Frame 0 the locked card, then one card an entry."),
                           sprite_block("sprCreditsPortraits", portraits(), comment="The ten portraits of the credits."),
                           sprite_block("sprVelkinLogo", [velkin_logo()], comment="The studio's jester in its badge.")],
          "The cards of the extras, the credits' portraits and the studio logo.")


if __name__ == "__main__":
    main()
