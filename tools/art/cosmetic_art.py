#!/usr/bin/env python3
"""Writes the wardrobe's pictures and the table that joins them to the cosmetics.

The drawings live beside this file (cosmetic_heads.py, cosmetic_layers.py, cosmetic_bodies.py). Run it
from the repository's root after changing one; it rewrites assets/art/cosmetics/*.sprite,
assets/art/player/wardrobe_bodies.sprite and src/content/cosmetic_art.cpp. With --check it writes
nothing and fails if any of those files is not what the drawings make.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cosmetic_heads import HEADS  # noqa: E402
from cosmetic_layers import BACKS, WINGS, turned  # noqa: E402
from cosmetic_bodies import BODIES, PARTS  # noqa: E402

LAYER_W, LAYER_H = 32, 24
DX, DY = 8, 4  # the islander's pixel (0, 0) on a layer's canvas


def clip_rows(x, y, rows):
    """Moves rows given in the islander's coordinates onto the canvas, cutting what falls outside."""
    out = []
    for i, row in enumerate(rows):
        cy = y + DY + i
        if cy < 0 or cy >= LAYER_H:
            raise SystemExit(f"row {i} at {y + i} leaves the canvas")
        cx = x + DX
        if cx < 0:
            row = row[-cx:]
            cx = 0
        row = row[: LAYER_W - cx]
        out.append((cx, cy, row))
    return out


def layer_sprite(name, pieces):
    lines = [f"sprite {name} origin 16 19", f"size {LAYER_W} {LAYER_H}", "fps 0"]
    for x, y, rows in pieces:
        placed = clip_rows(x, y, rows)
        for cx, cy, row in placed:
            lines.append(f"overlay {cx} {cy}")
            lines.append(row)
    # The piece follows the figure: a pixel lower while it breathes or steps, and on top of the ball.
    lines += ["frame from 0", "shift 0 1", "frame from 0", "shift 0 4", ""]
    return lines


def text(lines):
    return "\n".join(lines).rstrip() + "\n"


def main():
    check = sys.argv[1:] == ["--check"]
    root = os.getcwd()
    art = "assets/art/cosmetics"
    out = {}
    table_layers = []

    lines = ["# Head pieces, drawn over the islander's head. Frame 0 at rest, 1 a pixel lower, 2 on the roll.",
             "# Made by tools/art/cosmetic_art.py; change the drawings there.", ""]
    for id, name, x, y, rows, opts in HEADS:
        base = f"sprWear{name}"
        lines += layer_sprite(base + "Down", [(x, y, rows)])
        up = None
        if not opts.get("face"):
            up_rows = opts.get("up") or rows
            if isinstance(up_rows, dict):
                up_rows = [up_rows.get(i, row) for i, row in enumerate(rows)]
            lines += layer_sprite(base + "Up", [(opts.get("upx", x), y, up_rows)])
            up = base + "Up"
        right_rows = opts.get("right")
        if right_rows:
            # A piece with a side drawing of its own is flat or glints where the light falls either way:
            # turned about it sits on the left face as it sits on the right one.
            right = (opts.get("rightx", x), y, right_rows)
            lines += layer_sprite(base + "Right", [right])
            lines += layer_sprite(base + "Left", [opts.get("left") or turned(*right)])
        else:
            # From the side the front drawing, lit from the upper left as it is, a pixel toward the face.
            lines += layer_sprite(base + "Right", [(x + 1, y, rows)])
            lines += layer_sprite(base + "Left", [(x - 1, y, rows)])
        table_layers.append((id, base + "Down", up, base + "Right", base + "Left"))
    out[os.path.join(art, "heads.sprite")] = text(lines)

    lines = ["# Backs: behind the islander, or over it when it walks away.",
             "# Made by tools/art/cosmetic_art.py; change the drawings there.", ""]
    for id, name, views in BACKS:
        base = f"sprWear{name}"
        for view in ("down", "up", "right", "left"):
            lines += layer_sprite(base + view.capitalize(), [views[view]])
        table_layers.append((id, base + "Down", base + "Up", base + "Right", base + "Left"))
    out[os.path.join(art, "backs.sprite")] = text(lines)

    lines = ["# Wings: spread behind the islander.", "# Made by tools/art/cosmetic_art.py; change the drawings there.", ""]
    for id, name, views in WINGS:
        base = f"sprWear{name}"
        for view in ("down", "up", "right", "left"):
            lines += layer_sprite(base + view.capitalize(), views[view])
        table_layers.append((id, base + "Down", base + "Up", base + "Right", base + "Left"))
    out[os.path.join(art, "wings.sprite")] = text(lines)

    # Bodies: the islander's parts recoloured, put together as player.sprite and poses.sprite do, on a
    # canvas two rows taller so that ears and horns fit.
    parts = ["partHeadDown", "partHeadUp", "partHeadRight", "partHeadLeft", "partBodyDown", "partBodyUp",
             "partBodyRight", "partBodyLeft", "partLegsDown", "partLegsRight", "partLegsLeft", "partBodyRightSwing",
             "partBodyLeftSwing", "partBodyDownSwing", "partBodyUpSwing"]
    poses = {
        "IdleDown": (2, [[("partLegsDown", 0, 14), ("partBodyDown", 0, 11), ("partHeadDown", 0, 1)],
                         [("partLegsDown", 0, 14), ("partBodyDown", 0, 11), ("partHeadDown", 0, 2)]], "down"),
        "IdleUp": (2, [[("partLegsDown", 0, 14), ("partBodyUp", 0, 11), ("partHeadUp", 0, 1)],
                       [("partLegsDown", 0, 14), ("partBodyUp", 0, 11), ("partHeadUp", 0, 2)]], "up"),
        "IdleRight": (2, [[("partLegsRight", 0, 14), ("partBodyRight", 0, 11), ("partHeadRight", 0, 1)],
                          [("partLegsRight", 0, 14), ("partBodyRight", 0, 11), ("partHeadRight", 0, 2)]], "right"),
        "WalkDown": (8, [[("partLegsDown", 1, 14), ("partBodyDown", 0, 12), ("partHeadDown", 0, 2)],
                         [("partLegsDown", 0, 14), ("partBodyDown", 0, 11), ("partHeadDown", 0, 1)],
                         [("partLegsDown", 2, 14), ("partBodyDown", 0, 12), ("partHeadDown", 0, 2)], 1], "down"),
        "WalkUp": (8, [[("partLegsDown", 2, 14), ("partBodyUp", 0, 12), ("partHeadUp", 0, 2)],
                       [("partLegsDown", 0, 14), ("partBodyUp", 0, 11), ("partHeadUp", 0, 1)],
                       [("partLegsDown", 1, 14), ("partBodyUp", 0, 12), ("partHeadUp", 0, 2)], 1], "up"),
        "WalkRight": (8, [[("partLegsRight", 1, 14), ("partBodyRight", 1, 12), ("partHeadRight", 0, 2)],
                          [("partLegsRight", 0, 14), ("partBodyRight", 0, 11), ("partHeadRight", 0, 1)],
                          [("partLegsRight", 2, 14), ("partBodyRight", 2, 12), ("partHeadRight", 0, 2)], 1], "right"),
        "IdleLeft": (2, [[("partLegsLeft", 0, 14), ("partBodyLeft", 0, 11), ("partHeadLeft", 0, 1)],
                         [("partLegsLeft", 0, 14), ("partBodyLeft", 0, 11), ("partHeadLeft", 0, 2)]], "left"),
        "WalkLeft": (8, [[("partLegsLeft", 1, 14), ("partBodyLeft", 1, 12), ("partHeadLeft", 0, 2)],
                         [("partLegsLeft", 0, 14), ("partBodyLeft", 0, 11), ("partHeadLeft", 0, 1)],
                         [("partLegsLeft", 2, 14), ("partBodyLeft", 2, 12), ("partHeadLeft", 0, 2)], 1], "left"),
        "SwingRight": (0, [[("partLegsRight", 1, 14), ("partBodyRightSwing", 0, 11), ("partHeadRight", 0, 1)]], "right"),
        "SwingLeft": (0, [[("partLegsLeft", 1, 14), ("partBodyLeftSwing", 0, 11), ("partHeadLeft", 0, 1)]], "left"),
        "SwingDown": (0, [[("partLegsDown", 0, 14), ("partBodyDownSwing", 0, 11), ("partHeadDown", 0, 1)]], "down"),
        "SwingUp": (0, [[("partLegsDown", 0, 14), ("partBodyUpSwing", 0, 11), ("partHeadUp", 0, 1)]], "up"),
    }
    lines = ["# Bodies of the wardrobe: the islander's parts in other ramps, with a feature or two on the head.",
             "# Made by tools/art/cosmetic_art.py; change the drawings there.", ""]
    table_bodies = []
    for id, name, recolor, extra in BODIES:
        src, dst = recolor.split(">")
        if len(src) != len(dst):
            raise SystemExit(f"{name}: the recolour {recolor} does not pair up")
        # The islander's hair has a shadow tone seen from behind; a body that recolours the hair takes it
        # along in the hair's new colour rather than leaving a patch of the islander's own.
        if "T" in src and "t" not in src:
            src, dst = src + "t", dst + dst[src.index("T")]
            recolor = f"{src}>{dst}"
        tag = f"Wear{name}"
        own = PARTS.get(name, {})
        for part in parts:
            drawing = own.get(part, {})
            if "frames" in drawing:
                lines.append(f"part {part}{tag}")
                for i, rows in enumerate(drawing["frames"]):
                    if i:
                        lines.append("frame")
                    lines += [r[:16].ljust(16, ".") for r in rows]
                lines.append("")
                continue
            lines += [f"part {part}{tag} like {part}", f"recolor {recolor}"]
            for y, row in enumerate(drawing.get("overlay", [])):
                if row.strip("."):
                    lines += [f"overlay 0 {y}", row[:16]]
            lines.append("")
        if extra:
            # A feature lit the same from either side, or of one colour, is its right drawing turned about.
            extra = dict(extra)
            extra.setdefault("left", [r[::-1] for r in extra["right"]])
            for view, rows in extra.items():
                lines.append(f"part partExtra{tag}{view.capitalize()}")
                lines += rows
                lines.append("")
        for pose, (fps, frames, view) in poses.items():
            lines += [f"sprite spr{tag}{pose} origin 8 17", "size 16 20", f"fps {fps}", "box 4 14 11 17"]
            for i, frame in enumerate(frames):
                if isinstance(frame, int):
                    lines.append(f"frame from {frame}")
                    continue
                if i > 0:
                    lines.append("frame")
                head_y = None
                for part, pf, py in frame:
                    fr = f" frame {pf}" if pf else ""
                    lines.append(f"paste {part}{tag}{fr} 0 {py + 2}")
                    if part.startswith("partHead"):
                        head_y = py + 2
                if extra and view in extra:
                    lines.append(f"paste partExtra{tag}{view.capitalize()} 0 {head_y - 2}")
                lines.append("ellipse 3 16 10 4 _ under")
            lines.append("")
        lines += [f"sprite spr{tag}Roll like sprPlayerRoll", f"recolor {recolor}", ""]
        table_bodies.append((id, tag))
    out["assets/art/player/wardrobe_bodies.sprite"] = text(lines)

    cpp = ["// Made by tools/art/cosmetic_art.py from the drawings beside it; change them there and run it again.",
           "", '#include "content/cosmetic_art.h"', "", '#include "assets/art/cosmetics.h"',
           '#include "assets/art/player.h"', "", "const std::vector<CosmeticLayerArt>& CosmeticLayerArts() {",
           "  static const std::vector<CosmeticLayerArt> arts = {"]
    for id, down, up, right, left in table_layers:
        cpp.append(f"      {{{id}, {down}, {up or 'SpriteId{}'}, {right}, {left}}},")
    cpp += ["  };", "  return arts;", "}", "", "const std::vector<CosmeticBodyArt>& CosmeticBodyArts() {",
            "  static const std::vector<CosmeticBodyArt> arts = {"]
    for id, tag in table_bodies:
        s = lambda pose: f"spr{tag}{pose}"
        views = lambda pose: ", ".join(s(pose + view) for view in ("Down", "Up", "Right", "Left"))
        cpp.append(f"      {{{id}, {{{views('Idle')}}}, {{{views('Walk')}}}, {{{views('Swing')}}}, {s('Roll')}}},")
    cpp += ["  };", "  return arts;", "}"]
    table = "src/content/cosmetic_art.cpp"
    # The table is code like any other: in the project's format.
    out[table] = subprocess.run(["clang-format", f"--assume-filename={os.path.join(root, table)}"], input=text(cpp),
                                capture_output=True, text=True, check=True).stdout
    stale = []
    for path, made in out.items():
        path = os.path.join(root, path)
        try:
            with open(path) as f:
                if f.read() == made:
                    continue
        except FileNotFoundError:
            pass
        stale.append(path)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(made)
    if check:
        for path in stale:
            print(f"{path}: not what tools/art/cosmetic_art.py makes of the drawings; run it", file=sys.stderr)
        sys.exit(1 if stale else 0)
    print(f"{len(table_layers)} layers, {len(table_bodies)} bodies")


main()
