# The backs and wings of the wardrobe, in the islander's coordinates (see cosmetic_heads.py).
import re

def pack(w, h, top, main, dark, light, trim=None, emblem=None):
    """A backpack seen from behind: rounded, a flap, a pocket, the palette's three steps."""
    rows = []
    t = trim or dark
    rows.append("." + "k" * (w - 2) + ".")
    rows.append("k" + light + main * (w - 4) + dark + "k")
    rows.append("k" + t * (w - 2) + "k")
    for i in range(h - 4):
        mid = main * (w - 4)
        if i == 1 and emblem:
            c = (w - 4) // 2
            mid = main * (c - 1) + emblem * 2 + main * (w - 4 - c - 1)
        elif i == h - 6 and w >= 8:
            mid = main + "k" * (w - 6) + main
        rows.append("k" + light + mid + dark + "k")
    rows.append("." + "k" * (w - 2) + ".")
    x = 8 - w // 2
    return x, top, rows


def side(w, h, top, main, dark, light, trim=None):
    sw = max(3, w // 2)
    t = trim or dark
    rows = ["." + "k" * (sw - 1)]
    rows.append("k" + light + main * (sw - 3) + "k")
    rows.append("k" + t * (sw - 2) + "k")
    for _ in range(h - 4):
        rows.append("k" + light + main * (sw - 3) + "k")
    rows.append("." + "k" * (sw - 1))
    return 5 - sw, top, rows


def side_left(w, h, top, main, dark, light, trim=None):
    """The side of a pack on the islander's right when it faces left: rounded the other way round, its
    lit edge still on the left."""
    x, top, rows = side(w, h, top, main, dark, light, trim)
    width = len(rows[0])
    rows = [r[::-1] if r.startswith(".") else r for r in rows]
    return 16 - x - width, top, rows


def backpack(id, name, w, h, top, main, dark, light, trim=None, emblem=None):
    up = pack(w, h, top, main, dark, light, trim, emblem)
    down = pack(w + 2, h, top, main, dark, light, trim, emblem)
    return (id, name, dict(down=down, up=up, right=side(w, h, top, main, dark, light, trim),
                           left=side_left(w, h, top, main, dark, light, trim)))


def turned(x, y, rows):
    """Rows seen from the other side: turned about the islander's middle."""
    width = max(len(r) for r in rows)
    return 16 - x - width, y, [r.ljust(width, ".")[::-1] for r in rows]


def drawn(id, name, x, y, rows, right=None, left=None):
    right = right or (x - 3, y, rows)
    return (id, name, dict(down=(x, y, rows), up=(x, y, rows), right=right, left=left or turned(*right)))


# The side views of the round barrel and of the rocket's hull below its nose.
BARREL_SIDE = [
    ".kkkk.",
    "kTTTtk",
    "k2222k",
    "kTtTtk",
    "kTtTtk",
    "k2222k",
    "kTtTtk",
    ".kkkk."]
ROCKET_SIDE = [
    "k443k",
    "kbB3k",
    "k443k",
    "k443k",
    "kR3Rk",
    "kkkkk",
    ".kyk.",
    ".k*k.",
    "..*.."]

BACKS = [
    backpack(82, "BasicBackpack", 8, 7, 8, "t", "D", "T"),
    backpack(83, "SmallBackpack", 8, 6, 9, "g", "F", "G"),
    backpack(84, "MediumBackpack", 9, 7, 8, "B", "b", "c"),
    backpack(85, "BigBackPack", 10, 9, 6, "R", "r", "o", emblem="y"),
    backpack(86, "HugeBackpack", 12, 12, 3, "V", "v", "p", emblem="y"),
    backpack(87, "TycoonBackpack", 14, 15, 0, "y", "o", "w", trim="t", emblem="t"),
    backpack(88, "FancyBackpack", 9, 7, 8, "E", "e", "c", trim="y", emblem="y"),
    backpack(89, "BigFancyBackpack", 11, 11, 4, "P", "p", "w", trim="y", emblem="V"),
    drawn(90, "QuenbyBindle", -3, 1, [
        "kkkk.........",
        "kRwRk........",
        "kRRwRk.......",
        "kwRRRk.......",
        ".kRRk.k......",
        "..kk.ktk.....",
        "......ktk....",
        ".......ktk...",
        "........ktk..",
        ".........ktk.",
        "..........kk."], right=(-4, 1, [
        "kkkk.......",
        "kRwRk......",
        "kRRwRk.....",
        "kwRRRk.....",
        ".kRRk.k....",
        "..kk.ktk...",
        "......ktk..",
        ".......ktk.",
        "........kk."]),
        # From the left the bundle hangs behind the other shoulder, shaded on its lower right.
        left=(9, 1, [
        ".......kkkk",
        "......kRwRk",
        ".....kRwRrk",
        ".....kRRrwk",
        "....k.krrk.",
        "...ktk.kk..",
        "..ktk......",
        ".ktk.......",
        ".kk........"])),
    drawn(91, "Quiver", 2, 2, [
        "kwk.kwk.....",
        "kRkkkRk.kwk.",
        ".kTkkTk.kRk.",
        "..kktkkkkTk.",
        "...kDDtk.kk.",
        "....kDDtk...",
        ".....kDDtk..",
        "......kDDtk.",
        ".......kDDk.",
        "........kk.."], right=(0, 2, [
        "kwk.kwk",
        "kRkkkRk",
        ".kTkTk.",
        ".kDDtk.",
        ".kDDtk.",
        ".kDDtk.",
        ".kDDtk.",
        ".kDDtk.",
        "..kkk.."]),
        # From the left the quiver's light stave faces the light, and the tube darkens toward its foot.
        left=(9, 2, [
        "kwk.kwk",
        "kRkkkRk",
        ".kTkTk.",
        ".ktDDk.",
        ".ktDDk.",
        ".ktDDk.",
        ".ktDdk.",
        ".ktddk.",
        "..kkk.."])),
    drawn(115, "Barrel", 3, 6, [
        "..kkkkkk..",
        ".kTTTTTtk.",
        "k22222222k",
        "kTtTTTTttk",
        "kTtTTTTttk",
        "k22222222k",
        "kTtTTTTttk",
        ".kDDDDDdk.",
        "..kkkkkk.."], right=(0, 6, BARREL_SIDE),
        # Round on both sides: from the left the same staves, the light still on their left.
        left=(10, 6, BARREL_SIDE)),
    drawn(116, "Rocket", 4, 0, [
        "...kk...",
        "..kRrk..",
        ".k4443k.",
        ".k4bB3k.",
        ".k4bB3k.",
        ".k4443k.",
        ".k4443k.",
        "kRk43kRk",
        "kRk43kRk",
        "kkkkkkkk",
        "..kyyk..",
        "..k*ok..",
        "...**..."], right=(0, 0, [".kk..", "kRrk."] + ROCKET_SIDE),
        # From the left the nose leans the other way; the hull keeps its light on the left.
        left=(11, 0, ["..kk.", ".kRrk"] + ROCKET_SIDE)),
]

WING_HALVES = {
    94: ("BoneWings", 2, [
        ".kk.......",
        "kwwk......",
        ".kwwk.....",
        "..kw4kk...",
        "..k4kw4kk.",
        ".kwk.kw44k",
        ".k4k.kwk4k",
        ".kk..k4kk.",
        ".....kk..."]),
    95: ("ButterflyWings", 3, [
        ".kkk......",
        "kooykk....",
        "kokoyyk...",
        "koooyyok..",
        ".kooyooyk.",
        "..kkooyok.",
        ".kyokkok..",
        "kooyk.kk..",
        ".kkk......"]),
    96: ("AngelWings", 2, [
        ".kkk......",
        "kwwwkk....",
        "kwwwwwkk..",
        ".kwww4wwk.",
        ".kww4www4k",
        "..kw4ww44k",
        "..kww4w4k.",
        "...kw4w4k.",
        "...kkw4k..",
        ".....kk..."]),
    97: ("FairyWings", 4, [
        "..kkk.....",
        ".kcwck....",
        ".kccwck...",
        "..kccwck..",
        "...kkcck..",
        "..kPck.k..",
        "..kPPk....",
        "...kk....."]),
    98: ("BugWings", 3, [
        "kkk.......",
        "kcckk.....",
        ".kcEcck...",
        ".kcccEck..",
        "..kcEccck.",
        "...kkcEck.",
        ".....kkk.."]),
    99: ("VampyrWings", 2, [
        "k.........",
        "kk........",
        "kmk...k...",
        "kmmk.kmk..",
        "kmmmkmmmk.",
        "kmrmmmrmmk",
        ".kmrmmrmmk",
        "..kkmkkmk.",
        "....k..k.."]),
    117: ("HolyWings", 0, [
        "..kkk.....",
        ".kwwwk....",
        "kwwywwk...",
        "kwywwyyk..",
        ".kwwyywwk.",
        ".kwywwyywk",
        "..kwwyywyk",
        "..kwywwyk.",
        "...kwyywk.",
        "...kkwyk..",
        ".....kk..."]),
    118: ("LeafWings", 3, [
        "..kk......",
        ".kGGkk....",
        "kGGgggk...",
        "kGgFgggk..",
        ".kgFFgggk.",
        "..kkgFggk.",
        ".kGgkkFk..",
        "kGgFFk....",
        ".kkkk....."]),
    119: ("IceWings", 1, [
        "k.........",
        "kck.......",
        "kcwk..k...",
        ".kcck.kck.",
        ".kcwck.kck",
        "..kccwkcck",
        "k.kBccccwk",
        "kckkBcccck",
        ".kcckBBck.",
        "..kkkkkk.."]),
}


# Seen from the left each wing is drawn again: its shape turned about, its feathers, veins and bones
# where that shape puts them, and the light still from the upper left (a pattern keeps its marks).
WING_LEFT_HALVES = {
    94: [  # bone
        ".......kk.",
        "......kwwk",
        ".....kwwk.",
        "...kkw4k..",
        ".kkw4k4k..",
        "kw44k.kwk.",
        "k4kwk.k4k.",
        ".kk4k..kk.",
        "...kk....."],
    95: [  # butterfly
        "......kkk.",
        "....kkyook",
        "...kyyokok",
        "..koyyoook",
        ".kyooyook.",
        ".koyookk..",
        "..kokkoyk.",
        "..kk.kyook",
        "......kkk."],
    96: [  # angel
        "......kkk.",
        "....kkwwwk",
        "..kkwwwwwk",
        ".kww4wwwk.",
        "kwwww4w4k.",
        "kwwww44k..",
        ".kww4w4k..",
        ".kw4w4k...",
        "..kw4kk...",
        "...kk....."],
    97: [  # fairy
        ".....kkk..",
        "....kcwck.",
        "...kcwcck.",
        "..kcwcck..",
        "..kcckk...",
        "..k.kcPk..",
        "....kPPk..",
        ".....kk..."],
    98: [  # bug
        ".......kkk",
        ".....kkcck",
        "...kccEck.",
        "..kcEccck.",
        ".kcccEck..",
        ".kcEckk...",
        "..kkk....."],
    99: [  # vampyr
        ".........k",
        "........kk",
        "...k...kmk",
        "..kmk.kmmk",
        ".kmmmkmmmk",
        "kmmrmmmrmk",
        "kmmrmmrmk.",
        ".kmkkmkk..",
        "..k..k...."],
    117: [  # holy
        ".....kkk..",
        "....kwwwk.",
        "...kwwywwk",
        "..kwywwywk",
        ".kwwyywyk.",
        "kwyywwyyk.",
        "kwwyywyk..",
        ".kwwwyyk..",
        ".kwyywk...",
        "..kwykk...",
        "...kk....."],
    118: [  # leaf
        "......kk..",
        "....kkGGk.",
        "...kGGgggk",
        "..kGggFggk",
        ".kGggFFgk.",
        ".kGgFgkk..",
        "..kFkkGgk.",
        "....kGgFFk",
        ".....kkkk."],
    119: [  # ice
        ".........k",
        ".......kck",
        "...k..kwck",
        ".kck.kcck.",
        "kck.kcwck.",
        "kcckwcck..",
        "kwccccBk.k",
        "kccccBkkck",
        ".kcBBkcck.",
        "..kkkkkk.."],
}

# One step down each ramp: the far wing, half hidden behind the near one, is in its shade.
SHADE = dict(zip("w4321GgFcBbyoRrPpVEsTtDm", "43211gFfBbnoRrmpVveTtDdd"))
# White on gold or on ice darkens into the wing's own colour rather than into stone.
SHADE_OF = {117: {"w": "y"}, 119: {"w": "c"}}
FAR_DX, FAR_DY = 2, -1  # the far wing shows a little higher, and its root toward the chest


def side_wings(x, top, near, toward, shade):
    """A pair of wings from the side: the near wing over the far one, which peeks out above it a pixel
    higher and its root toward the chest (toward is +1 when the islander faces right, -1 when left)."""
    far = [re.sub(r"[^k.]", lambda c: shade.get(c.group(0), c.group(0)), r) for r in near]
    return [(x + toward * FAR_DX, top + FAR_DY, far), (x, top, near)]


def wings_views(id, top, half):
    left = (-6, top, half)
    right_half = (12, top, [r[::-1] for r in half])
    # Turned right the islander shows its left wing, turned left its right wing; the other one is behind.
    shade = {**SHADE, **SHADE_OF.get(id, {})}
    right = side_wings(-4, top, half, 1, shade)
    x, _, _ = turned(-4, top, half)
    return dict(down=[left, right_half], up=[left, right_half], right=right,
                left=side_wings(x, top, WING_LEFT_HALVES[id], -1, shade))


WINGS = [(id, name, wings_views(id, top, half)) for id, (name, top, half) in WING_HALVES.items()]
