"""The magma cave: two layers of the same cave. Layer switches (tile 4)
stand at the same cell in both layers; the way to the diamond crosses from
layer to layer five times."""
import random

from canvas import Canvas

ROCK, FLOOR, LAVA, CHEST, SWITCH, DIAMOND = range(6)
SWITCHES = [(85, 48), (70, 40), (60, 30), (40, 20), (15, 40)]


def widen(cv):
    def path2(points, d):
        cv.path(points, d, 2)
    cv.path2 = path2


def lava_field(cv, rng):
    """Rock with rivers and pools of lava."""
    for _ in range(45):
        r, c = rng.randrange(2, cv.h - 2), rng.randrange(2, cv.w - 2)
        h, w = rng.randint(2, 7), rng.randint(2, 9)
        cv.rect(r, c, min(r + h, cv.h - 2), min(c + w, cv.w - 2), LAVA)


def chambers(cv, rng):
    """A rough cave chamber around every switch, in both layers."""
    for (r, c) in SWITCHES:
        cv.rect(r - 2, c - 2, r + 2, c + 2, FLOOR)
        for dr, dc in ((-2, -2), (-2, 2), (2, -2), (2, 2)):
            if rng.random() < 0.7:
                cv.set(r + dr, c + dc, ROCK)


def layer6(cv):
    F = FLOOR
    # Region A: the entrance cavern, chest 30, switch 1.
    cv.rect(86, 24, 94, 44, F)
    cv.rect(85, 44, 88, 48, F)
    cv.rect(90, 38, 92, 42, LAVA)
    # Region B (from switch 2): the west galleries with chests 32, 33, 35; switch 3.
    cv.path2([(70, 40), (70, 30), (76, 30), (76, 11)], F)
    cv.path2([(76, 20), (81, 20), (81, 18)], F)
    cv.path2([(70, 30), (68, 30), (68, 4)], F)
    cv.path2([(70, 30), (60, 30)], F)
    cv.rect(72, 14, 74, 26, LAVA)
    # Region C (from switch 4): the north-west halls with chests 37 and 38; switch 5.
    cv.path2([(40, 20), (30, 20), (26, 20), (26, 8)], F)
    cv.path2([(26, 20), (26, 25)], F)
    cv.path2([(30, 20), (30, 32), (15, 32), (15, 40)], F)
    cv.rect(18, 10, 23, 18, LAVA)
    # The diamond's cell is lava in this layer.
    cv.cell(264, LAVA)


def layer7(cv):
    F = FLOOR
    # Region P (from switch 1): chests 31 and 34 in the east; switch 2.
    cv.path2([(85, 48), (85, 56), (91, 56), (91, 61)], F)
    cv.path2([(85, 56), (77, 56), (77, 60)], F)
    cv.path2([(77, 56), (70, 56), (70, 40)], F)
    cv.rect(80, 58, 83, 64, LAVA)
    # Region Q (from switch 3): chest 36; switch 4.
    cv.path2([(60, 30), (52, 30), (52, 34)], F)
    cv.path2([(52, 30), (46, 30), (46, 20), (40, 20)], F)
    # Region R (from switch 5): the climb to the diamond's chamber.
    cv.path2([(15, 40), (15, 50), (10, 50), (10, 58), (6, 58)], F)
    cv.rect(4, 48, 7, 60, F)
    cv.rect(3, 48, 3, 60, ROCK)
    cv.cell(264, DIAMOND)
    cv.rect(3, 53, 3, 55, F)
    cv.cell(264, DIAMOND)
    cv.rect(12, 52, 14, 56, LAVA)
    # The entrance cell and the exits are in both layers.
    cv.rect(92, 32, 94, 36, F)


def build(layer):
    rng = random.Random(606 + layer)
    cv = Canvas(70, 100, ROCK)
    lava_field(cv, rng)
    widen(cv)
    cv.rect(0, 0, 99, 1, ROCK)
    if layer == 6:
        layer6(cv)
    else:
        layer7(cv)
    chambers(cv, rng)
    for (r, c) in SWITCHES:
        cv.set(r, c, SWITCH)
    own = {6: (6540, 5688, 5331, 4764, 1828, 1845), 7: (6431, 5450, 3674)}
    for cell in own[layer]:
        cv.cell(cell, CHEST)
    for cell in own[13 - layer]:
        cv.cell(cell, LAVA)            # the twin of a chest in the other layer
    cv.cell(6544, FLOOR)
    cv.cell(6614, FLOOR)
    cv.cell(6615, FLOOR)
    cv.rect(95, 0, 99, 69, ROCK)
    cv.rect(0, 0, 0, 69, ROCK)
    cv.rect(0, 0, 99, 0, ROCK)
    cv.rect(0, 69, 99, 69, ROCK)
    return cv


LEGEND = [
    "1 floor  3 chest  4 layer switch (passable)",
    "0 rock  2 lava  5 the cursed diamond (blocked)",
]


def make6(path):
    build(6).write(path, "dang5m1.mdt", "the magma cave, layer 6 (where the hero starts), 70 x 100", LEGEND, [
        "Switches at 5998, 4940, 4230, 2820 and 1090, the same cells in both",
        "layers. The cells of layer 7's chests (6431, 5450, 3674) are lava here,",
        "and so is 264, the diamond's cell: the diamond lies in layer 7.",
    ])


def make7(path):
    build(7).write(path, "dang5m2.mdt", "the magma cave, layer 7, 70 x 100", LEGEND, [
        "The diamond 264 in its chamber's north wall, faced from 263, 265 or 334.",
        "The cells of layer 6's chests are lava here; none lies on a needed way.",
    ])


MAKERS = {"dang5m1": make6, "dang5m2": make7}
