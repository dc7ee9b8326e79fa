"""The world map: a western continent carrying the story, a south-eastern
peninsula with the magma cave, and the Far East island."""
import math
import random

from canvas import Canvas

GRASS, WATER, MOUNTAIN, TREE, SAND, DESERT, TOWN, CAVE, DTOWN = range(9)
W, H = 200, 150


def noise(rng, w, h, step):
    gw, gh = w // step + 2, h // step + 2
    pts = [[rng.random() for _ in range(gw)] for _ in range(gh)]

    def f(r, c):
        y, x = r / step, c / step
        i, j = int(y), int(x)
        fy, fx = y - i, x - j
        fy, fx = fy * fy * (3 - 2 * fy), fx * fx * (3 - 2 * fx)
        a = pts[i][j] * (1 - fx) + pts[i][j + 1] * fx
        b = pts[i + 1][j] * (1 - fx) + pts[i + 1][j + 1] * fx
        return a * (1 - fy) + b * fy
    return f


def blob(r, c, cr, cc, rr, rc_):
    return ((r - cr) / rr) ** 2 + ((c - cc) / rc_) ** 2


def ridge(cv, pts, width, rng, gaps=()):
    """Mountains along a polyline; cells within `gaps` (r, c, radius) stay open."""
    for (r0, c0), (r1, c1) in zip(pts, pts[1:]):
        n = max(abs(r1 - r0), abs(c1 - c0)) * 2
        for k in range(n + 1):
            r = r0 + (r1 - r0) * k / n
            c = c0 + (c1 - c0) * k / n
            wdt = width + rng.random() * 1.2
            for dr in range(-3, 4):
                for dc in range(-3, 4):
                    if dr * dr + dc * dc <= wdt * wdt:
                        rr, cc = int(round(r + dr)), int(round(c + dc))
                        if any((rr - gr) ** 2 + (cc - gc) ** 2 <= gw * gw for gr, gc, gw in gaps):
                            continue
                        if 0 <= rr < H and 0 <= cc < W and cv.g[rr][cc] != WATER:
                            cv.g[rr][cc] = MOUNTAIN


def build():
    rng = random.Random(20261221)
    coast = noise(rng, W, H, 9)
    wood = noise(rng, W, H, 7)
    cv = Canvas(W, H, WATER)
    for r in range(H):
        for c in range(W):
            n = coast(r, c) * 0.55
            land = min(
                blob(r, c, 55, 55, 52, 52),      # the western continent, north half
                blob(r, c, 112, 62, 32, 52),     # its southern plains and the desert
                blob(r, c, 118, 100, 14, 30),    # the neck of the peninsula
                blob(r, c, 127, 118, 12, 16),    # the peninsula's tip
                blob(r, c, 60, 88, 22, 22),      # the face woods' land
            )
            east = blob(r, c, 55, 160, 26, 22)   # the Far East island
            if land < 1.0 - n + 0.25 or east < 1.0 - n + 0.25:
                cv.g[r][c] = GRASS
    # Keep the frame water: nothing walkable near the edges of the map.
    cv.rect(0, 0, 6, W - 1, WATER)
    cv.rect(146, 0, H - 1, W - 1, WATER)
    cv.rect(0, 0, H - 1, 4, WATER)
    cv.rect(0, 195, H - 1, W - 1, WATER)
    # The west bay with the new-game beach; the sea reaches right up to it.
    cv.rect(14, 5, 32, 5, WATER)
    # Forests by noise, denser in the north-east.
    for r in range(H):
        for c in range(W):
            if cv.g[r][c] == GRASS and wood(r, c) > 0.62:
                cv.g[r][c] = TREE
    # The southern desert around the desert town, with sand fringes.
    dnoise = noise(rng, W, H, 6)
    for r in range(96, 146):
        for c in range(5, 85):
            if cv.g[r][c] in (GRASS, TREE):
                d = blob(r, c, 120, 45, 22, 36) + dnoise(r, c) * 0.4
                if d < 1.0:
                    cv.g[r][c] = DESERT
                elif d < 1.35:
                    cv.g[r][c] = SAND
    # Beaches: land next to the sea becomes sand here and there.
    for r in range(1, H - 1):
        for c in range(1, W - 1):
            if cv.g[r][c] in (GRASS, TREE):
                if any(cv.g[r + dr][c + dc] == WATER for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    if coast(r * 3 % H, c * 3 % W) > 0.45:
                        cv.g[r][c] = SAND
    # Mountain ranges.  The northern range walls the First Town's country off
    # from the south but for one pass east of the forest.
    ridge(cv, [(50, 0), (50, 8), (56, 30), (60, 52), (58, 66), (46, 74), (28, 80), (10, 78), (0, 78)], 1.6, rng,
          gaps=[(58, 64, 2)])
    # The desert's southern range holds the south-east cave in its flank.
    ridge(cv, [(127, 30), (127, 40), (126, 52), (130, 62), (140, 66)], 1.5, rng)
    # The peninsula's tip is ringed off: only flight reaches the magma cave.
    ridge(cv, [(108, 104), (116, 104), (124, 104), (134, 104), (142, 106)], 1.6, rng)
    ridge(cv, [(120, 124), (126, 124)], 1.0, rng)
    # Ranges on the Far East island and the east of the face woods.
    ridge(cv, [(40, 150), (44, 165), (60, 172)], 1.3, rng)
    ridge(cv, [(44, 100), (60, 106), (76, 100)], 1.4, rng, gaps=[(60, 106, 1)])
    return cv


def place_named(cv):
    def put(cell, d):
        cv.cell(cell, d)

    def ring(cell, d, radius=1):
        r, c = cv.rc(cell)
        cv.rect(r - radius, c - radius, r + radius, c + radius, d)

    # New-game beach at 4606, west of the First Town.
    cv.rect(20, 6, 26, 9, SAND)
    cv.path([(23, 9), (22, 25)], GRASS)
    ring(4426, GRASS, 2)
    put(4426, TOWN)
    # The forest cave in a thick wood north-east of the town.
    cv.rect(36, 38, 44, 50, TREE)
    cv.path([(22, 27), (30, 40), (41, 44)], GRASS)
    put(8044, CAVE)
    # The pass south through the northern range, and the road on.
    cv.rect(56, 62, 61, 66, GRASS)
    cv.path([(44, 50), (48, 64), (62, 64)], GRASS)
    # The face woods: a face-shaped wood whose mouth row holds the entrances.
    fr, fc = 66, 87
    cv.rect(fr - 7, fc - 6, fr + 3, fc + 6, TREE)
    for cell in (13287, 13288, 13486, 13487, 13488):
        put(cell, TREE)
    cv.rect(fr - 4, fc - 3, fr - 3, fc - 2, WATER)   # the eyes are ponds
    cv.rect(fr - 4, fc + 2, fr - 3, fc + 3, WATER)
    cv.rect(fr + 2, fc - 6, fr + 5, fc + 6, GRASS)   # the clearing below the chin
    put(13687, GRASS)
    cv.path([(62, 66), (70, 80), (69, 87)], GRASS)
    # The spot of the ultimate spell: a lone grass clearing in the plains.
    ring(16850, GRASS, 1)
    # The desert town and the south-east cave in the range below it.
    ring(23645, DESERT, 2)
    put(23645, DTOWN)
    # (the desert town is reached across the open desert; no road)
    cv.rect(121, 44, 124, 50, DESERT)
    cv.rect(125, 44, 127, 50, MOUNTAIN)
    put(25047, MOUNTAIN)
    # The magma cave: a mountain cell at the edge of the tip's hidden valley.
    cv.rect(125, 108, 133, 122, MOUNTAIN)
    cv.rect(126, 110, 131, 115, GRASS)
    cv.rect(127, 116, 127, 116, MOUNTAIN)
    put(25716, MOUNTAIN)
    # The Far East Town on its island.
    ring(10558, GRASS, 2)
    put(10558, TOWN)
    # Nothing walkable outside the view bounds; the frame stays water.
    cv.rect(0, 0, 6, W - 1, WATER)
    cv.rect(146, 0, H - 1, W - 1, WATER)
    cv.rect(0, 0, H - 1, 4, WATER)
    cv.rect(0, 195, H - 1, W - 1, WATER)


def make(path):
    cv = build()
    place_named(cv)
    cv.write(path, "mainmap.mdt", "the world map, 200 x 150", [
        "0 grass  1 water  2 mountain  3 tree  4 sand  5 desert",
        "6 town (First Town 4426, Far East Town 10558)  7 cave (forest 8044)  8 desert town (23645)",
    ], [
        "The south-east cave 25047 and the magma cave 25716 are mountain here; the",
        "story turns them into caves. The face woods entrances 13287, 13288 and",
        "13486-13488 are trees of the face-shaped wood (the entrance tile is ours to",
        "choose); its arrival 13687 is grass below the chin. The frame (rows 0-6,",
        "146-149, columns 0-4, 195-199) is water, so every walkable cell lies",
        "inside the view bounds and no row wraps into the next.",
        "Generated by tools/mapgen/world.py, then kept as the source the build compiles.",
    ])
