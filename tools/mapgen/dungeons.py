"""The forest, the desert south-east and the face woods: rooms joined by
winding corridors, with dead ends."""
import random

from canvas import Canvas, wiggle


def network(cv, rng, rooms, links, floor, spread=6, width=1, decorate=None):
    """rooms: name -> (r0, c0, r1, c1); links: (a, b) pairs joined by corridors.
    `decorate` runs on the rooms before the corridors are cut through them."""
    for (r0, c0, r1, c1) in rooms.values():
        cv.rect(r0, c0, r1, c1, floor)
    if decorate:
        decorate()
    for a, b in links:
        ra, rb = rooms[a], rooms[b]
        pa = ((ra[0] + ra[2]) // 2, (ra[1] + ra[3]) // 2)
        pb = ((rb[0] + rb[2]) // 2, (rb[1] + rb[3]) // 2)
        pts = wiggle(rng, [pa, pb], spread)
        pts = [(min(max(r, 2), cv.h - 3), min(max(c, 2), cv.w - 3)) for r, c in pts]
        cv.path(pts, floor, width)


def dead_ends(cv, rng, floor, wall, count, lo, hi, margin=2):
    """Corridors that lead nowhere: they start on floor and stop short of any."""
    made = 0
    tries = 0
    while made < count and tries < count * 200:
        tries += 1
        r, c = rng.randrange(margin, cv.h - margin), rng.randrange(margin, cv.w - margin)
        if cv.g[r][c] != floor:
            continue
        dr, dc = rng.choice(((1, 0), (-1, 0), (0, 1), (0, -1)))
        n = rng.randint(lo, hi)
        cells = []
        ok = True
        for k in range(1, n + 1):
            rr, cc = r + dr * k, c + dc * k
            if not (margin <= rr < cv.h - margin and margin <= cc < cv.w - margin):
                ok = False
                break
            for sr, sc in ((rr, cc), (rr + dc, cc + dr), (rr - dc, cc - dr), (rr + dr, cc + dc)):
                if k > 1 and cv.g[sr][sc] != wall:
                    ok = False
            cells.append((rr, cc))
        if ok and cells:
            for rr, cc in cells:
                cv.g[rr][cc] = floor
            made += 1


def prune(cv, start, passable, wall):
    """Fills floor that the start cannot reach, so no stray fragments remain."""
    seen = {start}
    todo = [start]
    while todo:
        cell = todo.pop()
        r, c = cv.rc(cell)
        for rr, cc in ((r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)):
            n = rr * cv.w + cc
            if 0 <= rr < cv.h and 0 <= cc < cv.w and n not in seen and cv.g[rr][cc] in passable:
                seen.add(n)
                todo.append(n)
    for r in range(cv.h):
        for c in range(cv.w):
            if cv.g[r][c] in passable and r * cv.w + c not in seen:
                cv.g[r][c] = wall


def clumps(cv, rng, rooms, floor, wall, keep, chance):
    """Scatters trees or rubble over the rooms' floor, away from named cells."""
    near = set()
    for cell in keep:
        r, c = cv.rc(cell)
        for dr in range(-2, 3):
            for dc in range(-2, 3):
                near.add((r + dr, c + dc))
    for (r0, c0, r1, c1) in rooms.values():
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                if (r, c) not in near and cv.g[r][c] == floor and rng.random() < chance:
                    cv.g[r][c] = wall
        # ragged edges: bite into the room's corners
        for (r, c) in ((r0, c0), (r0, c1), (r1, c0), (r1, c1)):
            if (r, c) not in near and rng.random() < 0.8:
                cv.g[r][c] = wall


# Forest digits: 0 path (passable), 1 trees, 2 chest, 3 the will-o'-wisp.
def forest(path):
    rng = random.Random(101)
    cv = Canvas(100, 100, 1)
    rooms = {
        "gate": (90, 44, 98, 53), "glade": (72, 40, 80, 56), "west": (74, 22, 82, 32),
        "chest0": (58, 42, 63, 50), "east": (60, 86, 66, 96), "east2": (74, 88, 80, 96),
        "mid": (44, 52, 52, 64), "north": (20, 56, 28, 68), "chest4": (3, 56, 8, 64),
        "pond": (30, 14, 40, 26), "boss": (8, 84, 14, 94), "ne": (24, 80, 32, 90),
    }
    links = [("gate", "glade"), ("glade", "west"), ("glade", "chest0"), ("chest0", "mid"),
             ("mid", "east"), ("east", "east2"), ("mid", "north"), ("north", "chest4"),
             ("mid", "pond"), ("north", "ne"), ("ne", "boss")]
    network(cv, rng, rooms, links, 0, spread=8, decorate=lambda: clumps(
        cv, rng, rooms, 0, 1, (9848, 889, 6146, 6394, 7794, 7829, 560), 0.12))
    dead_ends(cv, rng, 0, 1, 40, 4, 12)
    cv.rect(99, 46, 99, 51, 0)         # the exit row at the map's foot
    cv.rect(98, 44, 99, 45, 1)
    cv.rect(98, 52, 99, 53, 1)
    cv.rect(7, 84, 7, 94, 1)
    cv.cell(789, 3)
    cv.cell(889, 0)
    cv.rect(0, 0, 1, 99, 1)
    cv.rect(0, 0, 99, 0, 1)
    cv.rect(0, 99, 99, 99, 1)
    for cell in (6146, 6394, 7794, 7829, 560):
        cv.cell(cell, 2)
    cv.cell(0, 1)
    prune(cv, 9848, (0, 2), 1)
    cv.write(path, "dang1.mdt", "the forest dungeon, 100 x 100", [
        "0 path (passable)  2 chest (passable)  1 trees  3 the will-o'-wisp (blocked)",
    ], [
        "Start 9848 above the exit row 9946-9951 at the map's foot. The boss 789",
        "is faced from 889 below it. Cell 0 is trees here; the game writes 0",
        "into it on entry, and its neighbours 1 and 100 are trees, so it stays",
        "out of reach.",
    ])


# Desert south-east digits: 0 sand floor, 1 stone floor, 4 chest (passable);
# 2 sandstone wall, 3 rubble, 6 the water spirit (blocked). No 5 or 7: the
# passage and Crysta appear only when the story writes them.
def desert_se(path):
    rng = random.Random(202)
    cv = Canvas(130, 130, 2)
    rooms = {
        "entry": (120, 60, 126, 68), "c9": (114, 60, 119, 68), "c10": (108, 50, 114, 58),
        "hall": (96, 56, 104, 72), "east": (84, 86, 90, 96), "c12": (78, 108, 84, 118),
        "spirit": (56, 54, 62, 68), "c14": (50, 60, 55, 68), "west": (54, 8, 60, 18),
        "nw": (30, 20, 38, 32), "north": (6, 64, 12, 74), "c16": (8, 84, 14, 94),
        "mid": (30, 60, 38, 72), "ne": (30, 96, 38, 108), "sw": (96, 16, 104, 28),
    }
    links = [("entry", "c9"), ("c9", "c10"), ("c10", "hall"), ("hall", "east"), ("east", "c12"),
             ("hall", "sw"), ("sw", "west"), ("west", "nw"), ("nw", "mid"), ("mid", "c14"),
             ("c14", "spirit"), ("mid", "north"), ("north", "c16"), ("mid", "ne"), ("ne", "c12")]
    network(cv, rng, rooms, links, 0, spread=10)
    dead_ends(cv, rng, 0, 2, 60, 5, 16)
    # Stone floors in the great rooms, rubble heaps for texture.
    for key in ("hall", "spirit", "mid", "entry"):
        r0, c0, r1, c1 = rooms[key]
        cv.rect(r0 + 1, c0 + 1, r1 - 1, c1 - 1, 1)
    for (r, c) in ((98, 60), (100, 68), (32, 64), (36, 70), (58, 56)):
        cv.rect(r, c, r + 1, c + 1, 3)
    # The way out: column 64 down to the exit 16834 on the last row.
    cv.rect(125, 64, 129, 64, 1)
    cv.rect(127, 60, 129, 63, 2)
    cv.rect(127, 65, 129, 68, 2)
    # The spirit's alcove: 8252 in the chamber's south wall, faced from 8251 or 8122.
    cv.rect(63, 50, 66, 72, 2)
    cv.cell(8251, 1)
    cv.cell(8252, 6)
    cv.cell(8122, 1)
    for cell in (15404, 14615, 11271, 10644, 7422, 7344, 1110, 1389):
        cv.cell(cell, 4)
    cv.rect(0, 0, 0, 129, 2)
    cv.rect(0, 0, 129, 0, 2)
    cv.rect(0, 129, 129, 129, 2)
    prune(cv, 16314, (0, 1, 4, 6), 2)
    cv.write(path, "dang2.mdt", "the desert south-east dungeon, 130 x 130", [
        "0 sand floor  1 stone floor  4 chest (passable)",
        "2 sandstone wall  3 rubble  6 the water spirit (blocked)",
    ], [
        "Start 16314, exit 16834 on the last row below it. The water spirit 8252",
        "sits in its chamber's south wall: faced from 8251 (left) or 8122 (above),",
        "never from 8382 below, which is wall, so the passage always opens. Crysta",
        "appears at 7990, a floor cell of the open chamber, so she blocks no way.",
    ])


# Face woods digits: 1 path, 2 chest (passable); 0 thicket, 3 stone tablet,
# 4 the raised ground (blocked). 5-9 appear only while the lizard rises.
def face_woods(path):
    rng = random.Random(505)
    cv = Canvas(60, 90, 0)
    rooms = {
        "gate": (78, 24, 85, 34), "diary": (70, 24, 74, 34), "q0": (80, 5, 84, 13),
        "q1": (80, 42, 84, 50), "c24": (66, 48, 70, 56), "q2": (60, 9, 65, 17),
        "c25": (61, 20, 66, 26), "q3": (56, 45, 61, 53), "mid": (50, 26, 58, 36),
        "q4": (46, 5, 51, 13), "c26": (44, 20, 48, 26), "q5": (41, 47, 46, 55),
        "q6": (34, 2, 39, 8), "c27": (36, 36, 40, 44), "c28": (28, 16, 32, 22),
        "hall": (20, 24, 28, 36), "lizard": (12, 20, 18, 32), "c29": (6, 3, 10, 9),
    }
    links = [("gate", "diary"), ("gate", "q0"), ("gate", "q1"), ("q1", "c24"), ("diary", "mid"),
             ("mid", "q2"), ("q2", "c25"), ("mid", "q3"), ("mid", "q4"), ("q4", "c26"),
             ("mid", "q5"), ("q5", "c27"), ("q4", "q6"), ("mid", "hall"), ("hall", "c28"),
             ("hall", "lizard"), ("q6", "c29")]
    keep = (5129, 4409, 4869, 4906, 3733, 3529, 2889, 2631, 2164, 686, 4133, 3803, 2783, 2320, 1819, 486)
    network(cv, rng, rooms, links, 1, spread=5, decorate=lambda: clumps(cv, rng, rooms, 1, 0, keep, 0.10))
    dead_ends(cv, rng, 1, 0, 30, 3, 9)
    # The entrance: start 5129 above the exits 5188-5191 on row 86.
    cv.rect(85, 27, 85, 32, 1)
    cv.rect(86, 28, 86, 31, 1)
    cv.rect(86, 0, 89, 27, 0)
    cv.rect(86, 32, 89, 59, 0)
    cv.rect(87, 0, 89, 59, 0)
    # Tablets stand in the north wall of their rooms, read from the cell below.
    for tablet in (4409, 4869, 4906, 3733, 3529, 2889, 2631, 2164):
        r, c = cv.rc(tablet)
        cv.rect(r, c - 1, r, c + 1, 0)
        cv.rect(r + 1, c - 1, r + 1, c + 1, 1)
        cv.cell(tablet, 3)
    # The raised ground in the north wall of the lizard's hollow.
    cv.rect(11, 20, 11, 32, 0)
    cv.cell(686, 4)
    cv.cell(746, 1)
    for cell in (4133, 3803, 2783, 2320, 1819, 486):
        cv.cell(cell, 2)
    cv.rect(0, 0, 0, 59, 0)
    cv.rect(0, 0, 89, 0, 0)
    cv.rect(0, 59, 89, 59, 0)
    prune(cv, 5129, (1, 2, 3, 4), 0)
    cv.write(path, "dang4.mdt", "the face woods dungeon, 60 x 90", [
        "1 path  2 chest (passable)  0 thicket  3 stone tablet  4 the raised ground (blocked)",
    ], [
        "Start 5129 above the exits 5188-5191. The diary 4409 and the seven quiz",
        "tablets stand in a room's north wall, each read from the cell below;",
        "none stands in a passage the hero needs. The lizard's raised ground 686",
        "is examined from 746.",
    ])


MAKERS = {"dang1": forest, "dang2": desert_se, "dang4": face_woods}
