#!/usr/bin/env python3
"""Authors the generated levels and writes the table of every shipped level.

    tools/levelgen/make_levels.py --bot build/release/tools/levelbot [--from 43 --to 601] [--jobs 4]
    tools/levelgen/make_levels.py --bot ... --table-only

Levels 1-42 are hand-made and never written here. Each generated level is drawn from the piece
kinds the game can place (asked of the bot's `kinds`), along a difficulty ramp: board size,
colours, goals, obstacles and moves grow with the level number, every tenth level is a breather,
and the first generated levels bring in one kind at a time, each in an easy level. A candidate is
played by the bot with several seeds and kept only when the bot wins it at the rate its place in
the ramp asks for; its moves are then set from the moves the bot's wins took. The bot plays every
level, hand-made ones too, for docs/levels.md.

Only the standard library is used. A level is the same for the same number on every run.
"""
import argparse
import concurrent.futures
import json
import math
import os
import random
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVEL_DIR = os.path.join(ROOT, "assets", "levels")
TABLE = os.path.join(ROOT, "docs", "levels.md")

FIRST_GENERATED = 43
LAST_LEVEL = 601
SEEDS = [1, 2, 3, 4, 5, 6]
# CI plays the first seeds of every level it samples: a kept level is won in at least one of them.
CI_SEEDS = 3
# The hand-made levels after the first ten bring in the obstacles; the bot plays them with its
# exact look-ahead (the generated levels were kept by what its one-step rule wins).
FIRST_PLAYED_EXACTLY = 11


def plays_exactly(n):
    return FIRST_PLAYED_EXACTLY <= n < FIRST_GENERATED
# Moves a candidate gets before its moves are fitted to the bot's wins.
TRIAL_MOVES = 60
ATTEMPTS = 8

COLOURS = [2, 3, 4, 5, 6, 7]
COLOURED_BALLOONS = [35, 36, 37, 38, 39, 40]
COLOURED_BOXES = [42, 43, 44, 45, 46, 47]
BALL_BOXES = [90, 91, 92, 93, 94, 95]
DISCO_BALLS = [11, 12, 13, 14, 15, 16]


class Kind:
    """A kind of piece as a level uses it: what it places, what the goal counts and how hard."""

    def __init__(self, name, types, goal, placement, weight, count=(2, 8), goal_count=None):
        self.name = name
        self.types = types  # placed cell values, one drawn per placed piece
        self.goal = goal  # the goal key it adds, or None
        self.placement = placement  # "scatter", "rows", "top", "spawner", "overlay", "special"
        self.weight = weight  # how much harder a level with it plays (1 = like a box)
        self.count = count  # pieces placed, easiest to hardest
        self.goal_count = goal_count  # (lo, hi) for producers; None: one per placed piece


KINDS = [
    Kind("specials", [8, 9, 10], None, "special", 0.0, count=(2, 4)),
    Kind("disco balls", [9998] + DISCO_BALLS, None, "special", 0.0, count=(1, 2)),
    Kind("boxes", [41], 41, "rows", 1.0, count=(4, 12)),
    Kind("balloons", [34], 34, "scatter", 1.0, count=(4, 10)),
    Kind("coloured balloons", COLOURED_BALLOONS, 57, "scatter", 1.2, count=(4, 10)),
    Kind("two-step boxes", [59], 41, "rows", 1.6, count=(3, 9)),
    Kind("coloured boxes", COLOURED_BOXES, 58, "rows", 1.3, count=(4, 10)),
    Kind("three-step boxes", [48], 41, "rows", 2.2, count=(2, 6)),
    Kind("eggs", [51], 51, "scatter", 2.0, count=(2, 6)),
    Kind("cherries", [53], 53, "scatter", 1.2, count=(2, 7)),
    Kind("lamps", [52], 52, "scatter", 1.2, count=(2, 6)),
    Kind("serial lamps", [62], 62, "scatter", 1.4, count=(2, 5)),
    Kind("locks", [54], 54, "scatter", 1.6, count=(2, 6)),
    Kind("gem boxes", [55], 55, "scatter", 1.6, count=(2, 5)),
    Kind("jelly", [56], 56, "rows", 1.5, count=(3, 8)),
    Kind("bubbles", [33], 33, "overlay", 1.4, count=(3, 8)),
    Kind("honey", [86], 86, "scatter", 1.4, count=(2, 5)),
    Kind("iron boxes", [80], 80, "scatter", 2.5, count=(1, 4)),
    Kind("honey jars", [85], 85, "scatter", 2.0, count=(1, 4)),
    Kind("magician hats", [49], 50, "spawner", 1.5, count=(1, 2), goal_count=(3, 8)),
    Kind("potato farms", [82], 60, "spawner", 1.5, count=(1, 2), goal_count=(3, 7)),
    Kind("ball boxes", [83], 84, "spawner", 1.5, count=(1, 2), goal_count=(4, 12)),
    Kind("coloured ball boxes", BALL_BOXES, 84, "spawner", 1.8, count=(1, 2), goal_count=(4, 12)),
    Kind("fish", [81], 33, "spawner", 1.8, count=(1, 1), goal_count=(3, 8)),
    Kind("balloon throwers", [96], 34, "spawner", 1.8, count=(1, 1), goal_count=(3, 8)),
    Kind("bears", [71], 71, "top", 1.5, count=(1, 3)),
    Kind("big bears", [72], 72, "top", 2.0, count=(1, 1)),
    Kind("bowling", [87], 88, "spawner", 3.0, count=(1, 1), goal_count=(2, 4)),
    Kind("bowling balls", [89], 89, "scatter", 2.8, count=(1, 2)),
    Kind("balloon cages", [100], 34, "scatter", 2.0, count=(1, 4)),
    Kind("box cages", [102], 41, "scatter", 2.0, count=(1, 4)),
    Kind("coloured balloon cages", [103, 104, 105, 106, 1057, 108], 57, "scatter", 2.2, count=(1, 4)),
    Kind("coloured box cages", [111, 112, 113, 114, 115, 116], 58, "scatter", 2.2, count=(1, 4)),
    Kind("lamp cages", [109], 52, "scatter", 2.2, count=(1, 3)),
    Kind("jelly cages", [110], 56, "scatter", 2.2, count=(1, 3)),
    Kind("egg cages", [119], 51, "scatter", 2.6, count=(1, 3)),
    Kind("lock cages", [120], 54, "scatter", 2.4, count=(1, 3)),
    Kind("cherry cages", [121], 53, "scatter", 2.2, count=(1, 3)),
    Kind("two-step box cages", [125], 41, "scatter", 2.4, count=(1, 3)),
    Kind("three-step box cages", [118], 41, "scatter", 2.8, count=(1, 2)),
    Kind("gem box cages", [124], 55, "scatter", 2.4, count=(1, 3)),
    Kind("honey jar cages", [123], 85, "scatter", 2.6, count=(1, 2)),
    Kind("iron box cages", [122], 80, "scatter", 3.0, count=(1, 2)),
    Kind("bear cages", [101], 71, "top", 2.6, count=(1, 2)),
    Kind("bowling ball cages", [126], 89, "scatter", 3.0, count=(1, 1)),
    Kind("pin cages", [117], 88, "scatter", 2.6, count=(1, 2)),
]


# ---------------------------------------------------------------- the bot


class Bot:
    def __init__(self, path):
        self.path = path
        self.plays = 0
        self.seconds = 0.0

    def kinds(self):
        out = subprocess.run([self.path, "kinds"], check=True, capture_output=True, text=True).stdout
        kinds = {}
        for line in out.splitlines():
            t, name, w, h, fill = line.split()
            kinds[int(t)] = (name, int(w), int(h), fill == "1")
        return kinds

    def play(self, level, text=None, seeds=SEEDS, exact=False):
        args = [self.path, "play", "--level", str(level), "--json", "--seeds", ",".join(map(str, seeds))]
        if exact:
            args.append("--exact")
        tmp = None
        if text is not None:
            fd, tmp = tempfile.mkstemp(prefix="level%d-" % level, suffix=".json")
            with os.fdopen(fd, "w") as f:
                f.write(text)
            args += ["--file", tmp]
        try:
            run = subprocess.run(args, capture_output=True, text=True, timeout=600)
        finally:
            if tmp:
                os.unlink(tmp)
        if run.returncode not in (0, 1) or not run.stdout.strip():
            raise RuntimeError("levelbot failed on level %d: %s" % (level, run.stderr.strip()[-400:]))
        plays = json.loads(run.stdout.strip().splitlines()[-1])["plays"]
        self.plays += len(plays)
        self.seconds += sum(p["seconds"] for p in plays)
        return plays

    def borders(self, text):
        fd, tmp = tempfile.mkstemp(prefix="borders-", suffix=".json")
        try:
            with os.fdopen(fd, "w") as f:
                f.write(text)
            run = subprocess.run([self.path, "borders", tmp], capture_output=True, text=True)
            if run.returncode != 0:
                raise RuntimeError("levelbot borders: " + run.stderr.strip())
            with open(tmp) as f:
                return json.load(f)["borders"]
        finally:
            if os.path.exists(tmp):
                os.unlink(tmp)


# ---------------------------------------------------------------- the ramp


def ramp(n):
    """0 at the first generated level, 1 at the last."""
    return (n - FIRST_GENERATED) / float(LAST_LEVEL - FIRST_GENERATED)


def intro_level(n):
    """The kind level n brings in, in the order of KINDS, or None once every kind has had its own
    easy level."""
    i = n - FIRST_GENERATED
    return KINDS[i] if 0 <= i < len(KINDS) else None


def target_rate(n):
    """The share of the bot's seeds a level must be won in."""
    if intro_level(n) is not None:
        return 1.0
    d = ramp(n)
    if n % 10 == 1:  # a breather after every tenth level
        return 1.0
    rate = 1.0 - 0.55 * d
    if n % 10 == 0:  # the hard one of each ten
        rate -= 0.15
    return max(rate, 0.34)


def spare_moves(n):
    """Moves given beyond what the bot's needed ones: many early, few late."""
    if intro_level(n) is not None:
        return 6
    if n % 10 == 1:
        return 5
    return max(1, round(4 - 3 * ramp(n)))


# ---------------------------------------------------------------- building a board


class Board:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.cells = [0] * (w * h)
        self.extra = [0] * (w * h)

    def i(self, x, y):
        return x * self.h + y

    def get(self, x, y):
        return self.cells[self.i(x, y)]

    def set(self, x, y, v):
        self.cells[self.i(x, y)] = v

    def free(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h and self.get(x, y) == 0

    def free_cells(self):
        return [(x, y) for x in range(self.w) for y in range(self.h) if self.get(x, y) == 0]


def cut_holes(board, rng, d):
    """Holes in mirrored pairs: corners, a notch, an inner gap. None on early small boards."""
    w, h = board.w, board.h
    style = rng.choice(["none", "none", "corners", "notch", "gap", "steps"] if d > 0.1 else ["none", "corners"])
    mirror = lambda x: w - 1 - x
    holes = []
    if style == "corners":
        k = rng.choice([1, 2])
        for x in range(k):
            for y in range(k - x):
                holes += [(x, h - 1 - y), (mirror(x), h - 1 - y)]
    elif style == "notch":
        mid = w // 2
        for y in range(rng.choice([1, 2])):
            holes.append((mid, h - 1 - y))
            if w % 2 == 0:
                holes.append((mid - 1, h - 1 - y))
    elif style == "gap" and w >= 7:
        x = rng.choice([1, 2])
        y0 = rng.randrange(2, max(3, h - 4))
        for y in range(y0, y0 + 2):
            holes += [(x, y), (mirror(x), y)]
    elif style == "steps":
        for x in range(2):
            holes += [(x, 0), (mirror(x), 0)]
        holes += [(0, 1), (mirror(0), 1)]
    for x, y in holes:
        board.set(x, y, 1)


def place_one(board, rng, kind, value, kinds, placed):
    name, fw, fh, fill = kinds[value if value != 9998 else 11]
    cells = board.free_cells()
    if kind.placement == "overlay":
        free = [(x, y) for x, y in cells if board.extra[board.i(x, y)] == 0]
        if not free:
            return False
        x, y = rng.choice(free)
        board.extra[board.i(x, y)] = value
        return True
    if kind.placement == "top":
        cells = [(x, y) for x, y in cells if y >= board.h - 3]
    elif kind.placement == "rows":
        cells = [(x, y) for x, y in cells if y < max(3, board.h // 2)]
    elif kind.placement == "spawner":
        cells = [(x, y) for x, y in cells if 2 <= y <= board.h - fh - 1]
    rng.shuffle(cells)
    for x, y in cells:
        foot = [(x + dx, y + dy) for dx in range(fw) for dy in range(fh)]
        if all(board.free(a, b) for a, b in foot):
            board.set(x, y, value)
            # The other cells of a wide piece stay 0: the piece itself claims them.
            for a, b in foot[1:]:
                board.set(a, b, -1)
            placed.append((x, y, value))
            return True
    return False


def draw_level(n, attempt, kinds, plain=False):
    """One candidate for level n; `attempt` eases it; `plain` has colour goals only."""
    rng = random.Random(n * 1009 + attempt * 7919)
    d = ramp(n)
    ease = 0.75 ** attempt  # each retry asks less
    intro = intro_level(n)
    breather = n % 10 == 1 and intro is None

    if intro is not None:
        w, h = rng.choice([(7, 7), (7, 8), (8, 8), (8, 9)])
    else:
        dims = [(8, 8), (8, 9), (9, 9)] if d < 0.3 else [(8, 9), (9, 9), (9, 10), (9, 11), (8, 10)]
        w, h = rng.choice(dims)
    colours = 4 if (intro is not None or d < 0.15 or breather) else (5 if d < 0.7 or rng.random() < 0.7 else 6)
    colours = min(colours, 4 + int(d * 3))
    colours = max(colours, 4)

    board = Board(w, h)
    if intro is None and not breather:
        cut_holes(board, rng, d)

    # The kinds of this level.
    if plain:
        chosen = []
    elif intro is not None:
        chosen = [intro]
    else:
        pool = [k for k in KINDS if all(t in kinds or t == 9998 for t in k.types)]
        budget = (0.8 + 3.2 * d) * ease * (0.5 if breather else 1.0)
        chosen = []
        tries = 0
        while tries < 20 and len(chosen) < 1 + int(d * 2.5 + 0.5):
            tries += 1
            k = rng.choice(pool)
            if k in chosen or (k.goal is not None and any(c.goal == k.goal for c in chosen)):
                continue
            if sum(c.weight for c in chosen) + k.weight > budget + 0.6 and chosen:
                continue
            chosen.append(k)
        if rng.random() < 0.3 + 0.3 * d:
            extra = rng.choice(KINDS[:2])
            if extra not in chosen:
                chosen.append(extra)

    goals = {}
    placed = []
    scale = d * ease if intro is None else 0.0
    for k in chosen:
        lo, hi = k.count
        count = max(1, round(lo + (hi - lo) * scale * rng.uniform(0.7, 1.1)))
        made = 0
        for _ in range(count):
            value = rng.choice(k.types)
            if value not in kinds and value != 9998:
                continue
            if place_one(board, rng, k, value, kinds, placed):
                made += 1
        if not made or k.goal is None:
            continue
        if k.goal_count:
            glo, ghi = k.goal_count
            need = max(1, round((glo + (ghi - glo) * scale) * made))
        else:
            need = made
        goals[k.goal] = goals.get(k.goal, 0) + need

    # Colour goals: always on intro levels beside the new kind, and as a second or third goal later.
    colour_goals = 1 if (intro is not None and intro.goal is None) or not goals else 0
    if intro is None and len(goals) < 3 and rng.random() < 0.35 + 0.3 * d:
        colour_goals += 1
    for c in rng.sample(COLOURS[:colours], min(colour_goals, colours)):
        goals[c] = int(round((12 + 28 * scale + rng.randint(0, 8)) * (0.6 if len(goals) else 1.0)))

    for i, v in enumerate(board.cells):
        if v == -1:
            board.cells[i] = 0
    level = {
        "level": n,
        "width": w,
        "height": h,
        "moves": TRIAL_MOVES,
        "startColorCount": colours,
        "colorCount": colours,
        "goals": [{"type": t, "count": c} for t, c in goals.items()],
        "cells": board.cells,
    }
    if any(board.extra):
        level["extraItems"] = board.extra
    kinds_used = [k.name for k in chosen]
    return level, kinds_used


# ---------------------------------------------------------------- writing files


def format_level(level):
    """The hand-made files' layout: one line per column of cells, one line per border piece."""
    h = level["height"]

    def column_lines(values):
        cols = [values[x * h:(x + 1) * h] for x in range(level["width"])]
        return ",\n".join("    " + ", ".join(str(v) for v in col) for col in cols)

    def num(v):
        return str(int(v)) if float(v).is_integer() else repr(float(v))

    lines = ["{"]
    for key in ("level", "width", "height", "moves", "startColorCount", "colorCount"):
        lines.append('  "%s": %s,' % (key, level[key]))
    lines.append('  "goals": [%s],' % ", ".join('{"type": %d, "count": %d}' % (g["type"], g["count"]) for g in level["goals"]))
    lines.append('  "cells": [\n%s\n  ],' % column_lines(level["cells"]))
    if "extraItems" in level:
        lines.append('  "extraItems": [\n%s\n  ],' % column_lines(level["extraItems"]))
    borders = ",\n".join(
        '    {"x": %s, "y": %s, "width": %s, "height": %s, "type": %d}' % (num(b["x"]), num(b["y"]), num(b["width"]), num(b["height"]), b["type"])
        for b in level["borders"]
    )
    lines.append('  "borders": [\n%s\n  ]' % borders)
    lines.append("}")
    return "\n".join(lines) + "\n"


def write_atomically(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


# ---------------------------------------------------------------- one level


def fit_moves(plays, rate, spare):
    """Moves at which the bot wins at least `rate` of the seeds (and one of the CI's), or None."""
    needed = sorted(p["movesGiven"] - p["movesLeft"] for p in plays if p["won"])
    wins_needed = max(1, math.ceil(rate * len(plays) - 1e-9))
    if len(needed) < wins_needed:
        return None
    ci_needed = sorted(p["movesGiven"] - p["movesLeft"] for p in plays[:CI_SEEDS] if p["won"])
    if not ci_needed:
        return None
    moves = max(needed[wins_needed - 1], ci_needed[0]) + spare
    return max(moves, 12)


def make_level(n, bot, kinds, log):
    """The first candidate the bot wins often enough. When none is, the rate asked is lowered
    step by step, never below one win in the CI's seeds, and the last step is a level of colours."""
    spare = spare_moves(n)
    rate = target_rate(n)
    for step in range(4):
        found = try_candidates(n, bot, kinds, log, rate, spare, plain=step == 3)
        if found:
            return found
        rate = max(rate * 0.7, 1.0 / len(SEEDS))
        log("level %d: no candidate won often enough, asking %.0f%% now" % (n, 100 * rate))
    raise RuntimeError("level %d: no candidate at all" % n)


def try_candidates(n, bot, kinds, log, rate, spare, plain):
    for attempt in range(ATTEMPTS):
        level, used = draw_level(n, attempt, kinds, plain)
        level["borders"] = []
        trial = bot.play(n, json.dumps(level))
        if any(p["outcome"] in ("locked", "stuck", "failed") for p in trial):
            bad = [p for p in trial if p["outcome"] in ("locked", "stuck", "failed")][0]
            log("level %d attempt %d: %s (%s), drawn again" % (n, attempt, bad["outcome"], bad["detail"]))
            continue
        moves = fit_moves(trial, rate, spare)
        if moves is None or moves > TRIAL_MOVES:
            continue
        level["moves"] = moves
        level["borders"] = bot.borders(json.dumps(level))
        text = format_level(level)
        final = bot.play(n, text)
        wins = sum(p["won"] for p in final)
        if any(p["outcome"] in ("locked", "stuck", "failed") for p in final):
            continue
        if wins < max(1, math.ceil(rate * len(final) - 1e-9)) or not any(p["won"] for p in final[:CI_SEEDS]):
            continue
        return text, used, final, attempt
    return None


# ---------------------------------------------------------------- the table


def kinds_of(level):
    names = {}
    for k in KINDS:
        for t in k.types:
            names.setdefault(t, k.name)
    seen = []
    for v in level.get("cells", []) + (level.get("extraItems") or []):
        name = names.get(v)
        if name and name not in seen:
            seen.append(name)
    return seen


def table_row(n, level, plays, kind_names, first_seen):
    wins = [p for p in plays if p["won"]]
    left = sum(p["movesLeft"] for p in wins) / len(wins) if wins else 0
    stars = sum(p["stars"] for p in wins) / len(wins) if wins else 0
    goals = ", ".join("%s %d" % (GOAL_NAMES.get(g["type"], str(g["type"])), g["count"]) for g in level.get("goals", []))
    colours = level.get("colorCount", -1)
    new = ", ".join(k for k in kind_names if k not in first_seen)
    first_seen.update(kind_names)
    return "| %d | %dx%d | %s | %d | %s | %s | %d/%d | %.1f | %.1f | %s |" % (
        n, level.get("width", 0), level.get("height", 0), colours if colours > 0 else "by level",
        level.get("moves", 0), goals, ", ".join(kind_names) or "-", len(wins), len(plays), left, stars, new or "")


GOAL_NAMES = {
    2: "blue", 3: "red", 4: "green", 5: "yellow", 6: "purple", 7: "orange", 33: "bubbles", 34: "balloons",
    41: "boxes", 50: "carrots", 51: "eggs", 52: "lamps", 53: "cherries", 54: "locks", 55: "gem boxes",
    56: "jelly", 57: "coloured balloons", 58: "coloured boxes", 60: "potatoes", 62: "serial lamps",
    71: "bears", 72: "big bears", 80: "iron boxes", 84: "balls", 85: "honey jars", 86: "honey",
    88: "pins", 89: "bowling balls",
}


def write_table(rows, bot, started):
    won_all = sum(1 for r in rows if r[1] == r[2])
    never = [r[0] for r in rows if r[1] == 0]
    below = ["%d (%d/%d)" % (r[0], r[1], r[2]) for r in rows
             if r[0] >= FIRST_GENERATED and r[1] < max(1, math.ceil(target_rate(r[0]) * r[2] - 1e-9))]
    broken = ["%d (%s)" % (r[0], ", ".join(r[4])) for r in rows if r[4]]
    head = [
        "# Levels",
        "",
        "Written by `tools/levelgen/make_levels.py` (do not edit by hand). Every shipped level, played by",
        "the level bot (`levelbot play`) through the match scene with seeds %s. Levels 1-%d and the"
        % (",".join(map(str, SEEDS)), FIRST_PLAYED_EXACTLY - 1),
        "generated ones get its one-step rule: the tap that serves the open goals most, else the largest",
        "group. Levels %d-%d, the hand-made ones that bring in the obstacles, get its exact look-ahead"
        % (FIRST_PLAYED_EXACTLY, FIRST_GENERATED - 1),
        "(`--exact`): its look-ahead's best few taps (only what a blast's colour picks counts, specials",
        "are made where they reach what only specials reach, then the tap that leaves the most goal",
        "pieces within reach of a group) are each played to the level's end in a copy of the process,",
        "and the tap whose play ends best is played. Levels 1-%d are hand-made; %d-%d are generated"
        % (FIRST_GENERATED - 1, FIRST_GENERATED, LAST_LEVEL),
        "along the ramp and kept only when the one-step rule won them at the rate their place asks for.",
        "",
        "Won in every try: %d of %d levels. Never won by the bot: %s."
        % (won_all, len(rows), ", ".join(map(str, never)) if never else "none"),
        "Generated levels the bot now wins less often than their place asks for: %s."
        % (", ".join(below) if below else "none"),
        "Plays whose board locked, left nothing to tap or did not start: %s." % (", ".join(broken) if broken else "none"),
        "The bot played %d games in %.0f s of its own time (%.0f s of wall time for this table and the levels it made)."
        % (bot.plays, bot.seconds, time.time() - started),
        "",
        "Moves left and stars are the averages over the won tries; \"new\" names the kinds a level is the",
        "first to show.",
        "",
        "| level | board | colours | moves | goals | kinds | wins/tries | moves left | stars | new |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    os.makedirs(os.path.dirname(TABLE), exist_ok=True)
    write_atomically(TABLE, "\n".join(head + [r[3] for r in rows]) + "\n")


# ---------------------------------------------------------------- main


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bot", required=True, help="the levelbot program")
    ap.add_argument("--from", dest="first", type=int, default=FIRST_GENERATED)
    ap.add_argument("--to", dest="last", type=int, default=LAST_LEVEL)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--table-only", action="store_true", help="play the shipped files and write the table only")
    args = ap.parse_args()
    if args.first < FIRST_GENERATED:
        sys.exit("levels below %d are hand-made and are not generated" % FIRST_GENERATED)
    if not os.access(args.bot, os.X_OK):
        sys.exit("no levelbot program at %s" % args.bot)

    started = time.time()
    bot = Bot(args.bot)
    kinds = bot.kinds()
    missing = sorted({t for k in KINDS for t in k.types if t not in kinds and t != 9998})
    if missing:
        sys.exit("the game has no template for %s: the kind list is out of date" % missing)

    def log(msg):
        print(msg, flush=True)

    if not args.table_only:
        def one(n):
            text, used, plays, attempt = make_level(n, bot, kinds, log)
            write_atomically(os.path.join(LEVEL_DIR, "level_%03d.json" % n), text)
            wins = sum(p["won"] for p in plays)
            log("level %d: %s; won %d/%d (asked %.0f%%), attempt %d" % (n, ", ".join(used) or "colours", wins, len(plays),
                                                                      100 * target_rate(n), attempt))

        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for f in [pool.submit(one, n) for n in range(args.first, args.last + 1)]:
                f.result()

    # The table: every shipped file, played again as it is stored.
    files = []
    n = 1
    while os.path.exists(os.path.join(LEVEL_DIR, "level_%03d.json" % n)):
        files.append(n)
        n += 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda n: bot.play(n, exact=plays_exactly(n)), files))
    rows = []
    first_seen = set()
    for n, plays in zip(files, results):
        with open(os.path.join(LEVEL_DIR, "level_%03d.json" % n)) as f:
            level = json.load(f)
        wins = sum(p["won"] for p in plays)
        broken = [p["outcome"] for p in plays if p["outcome"] in ("locked", "stuck", "failed")]
        rows.append((n, wins, len(plays), table_row(n, level, plays, kinds_of(level), first_seen), broken))
    write_table(rows, bot, started)
    log("wrote %s: %d levels, %d plays in %.0f s of bot time" % (TABLE, len(rows), bot.plays, bot.seconds))


if __name__ == "__main__":
    main()
