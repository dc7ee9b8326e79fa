"""The three floors of the First Town's well."""
from canvas import Canvas

WALL, FLOOR, CHEST, SWITCH, DOWN, UP, TRAP, SEAL = 0, 1, 3, 4, 5, 6, 7, 8
LEGEND = [
    "1 floor  3 chest  5 stairs down  6 ladder up  7 trap floor (passable)",
    "0 rock  2 brick wall  8 sealed gate  4 switch or tablet (blocked)  9 the guardian",
]


def floor1(path):
    cv = Canvas(60, 60, WALL)
    cv.rect(24, 24, 29, 34, FLOOR)      # the landing below the well shaft
    cv.cell(1889, UP)
    cv.rect(30, 26, 30, 32, 2)
    cv.rect(31, 26, 31, 28, FLOOR)
    cv.rect(31, 30, 31, 32, FLOOR)
    cv.cell(1889, UP)
    # Two gaps in the wall let the passage pass round the ladder through the
    # landing, so going from the west half to the east half never climbs out.
    cv.cell(30 * 60 + 28, FLOOR)
    cv.cell(30 * 60 + 30, FLOOR)
    # The stairs down sit in a vault whose only way in is the gate 2129 below.
    cv.frame(32, 27, 35, 31, 2)
    cv.rect(33, 28, 34, 30, FLOOR)
    cv.cell(2009, DOWN)
    cv.cell(2129, SEAL)
    cv.rect(36, 22, 37, 36, FLOOR)
    # West: a winding passage to the chest 1747 and round to the gate.
    cv.path([(31, 26), (31, 20), (27, 20), (27, 12), (33, 12), (33, 8)], FLOOR)
    cv.rect(28, 5, 33, 9, FLOOR)
    cv.cell(1747, CHEST)
    cv.path([(33, 12), (40, 12), (40, 22), (37, 22)], FLOOR)
    cv.path([(40, 16), (48, 16), (48, 24)], FLOOR)          # a dead end
    # East: the switch room in the north-east, and the chests 1672 and 2503.
    cv.path([(31, 32), (31, 40), (20, 40), (20, 46), (12, 46)], FLOOR)
    cv.rect(9, 42, 12, 50, FLOOR)
    cv.rect(8, 42, 8, 50, 2)
    cv.cell(8 * 60 + 46, SWITCH)          # the switch, worked from 9*60+46 below it
    cv.path([(20, 46), (27, 46), (27, 52)], FLOOR)
    cv.cell(1672, CHEST)
    cv.path([(37, 36), (41, 36), (41, 43)], FLOOR)
    cv.cell(2503, CHEST)
    cv.path([(24, 34), (16, 34), (16, 28), (12, 28)], FLOOR)  # a dead end north
    cv.write(path, "dang3b1.mdt", "the well, first floor below, 60 x 60", LEGEND, [
        "Arrival 1889 (ladder up). The stairs down 2009 sit in a vault opened only",
        "by the gate 2129, which the switch (tile 4 at 526, worked from 586) opens.",
        "Tile 7 is not used on this floor.",
    ])


# Each side room of the second floor: centre and its base, trick 1-3 cells.
SIDES = {
    "north": (12, 29), "west": (30, 12), "south": (47, 29), "east": (30, 46),
}


def floor2(path):
    cv = Canvas(60, 60, WALL)
    cv.rect(22, 24, 28, 34, FLOOR)      # the hall at the foot of the ladder
    cv.cell(1769, UP)
    cv.cell(22 * 60 + 33, SWITCH)       # the tablet, read from 1413 below it
    cv.rect(21, 24, 21, 34, 2)
    cv.cell(21 * 60 + 33, SWITCH)
    cv.cell(22 * 60 + 33, FLOOR)
    # The vault: stairs down 1889 and the chest 2129, behind the sealed door 2369.
    cv.frame(30, 26, 39, 32, 2)
    cv.rect(31, 27, 38, 31, FLOOR)
    cv.cell(1889, DOWN)
    cv.cell(2129, CHEST)
    cv.cell(2369, SEAL)
    cv.rect(40, 27, 41, 31, FLOOR)
    cv.rect(42, 31, 42, 33, FLOOR)
    # The four rooms of trap floors, 5 x 5 around their centres.
    for (r, c) in SIDES.values():
        cv.rect(r - 2, c - 2, r + 2, c + 2, FLOOR)
    for cell in (629, 747, 869, 751, 1810, 1932, 1814, 1692, 2969, 2851, 2729, 2847,
                 1848, 1726, 1844, 1966):
        cv.cell(cell, TRAP)
    # Passages from the hall to each room, entering at a corner.
    cv.path([(22, 26), (17, 26), (17, 28), (15, 28)], FLOOR)         # north room, from below
    cv.path([(25, 24), (25, 18), (28, 18), (28, 15)], FLOOR)         # west room, top-right corner
    cv.path([(25, 34), (25, 40), (33, 40), (33, 44), (32, 44)], FLOOR)  # east room, bottom-left
    cv.path([(28, 34), (36, 34), (36, 38), (42, 38), (42, 33), (44, 33), (44, 31)], FLOOR)
    cv.path([(40, 27), (40, 20), (44, 20)], FLOOR)                   # a dead end
    cv.path([(17, 26), (17, 20), (9, 20)], FLOOR)                    # another
    cv.path([(33, 40), (50, 40), (50, 52)], FLOOR)                   # and a long one
    cv.write(path, "dang3b2.mdt", "the well, second floor below, 60 x 60", LEGEND, [
        "Arrival 1769 (ladder up). Four rooms of trap floors around 749, 1812,",
        "2849 and 1846: each is stepped base first, then its three trick floors",
        "counter-clockwise; every passage enters a room at a corner so that no",
        "trick floor lies on the way in. All sixteen open the sealed door 2369 of",
        "the vault holding the stairs down 1889 and the chest 2129. The tablet is",
        "the tile 4 at 1293, read from 1353.",
    ])


def floor3(path):
    cv = Canvas(60, 60, WALL)
    F = FLOOR
    # The hall at the foot of the ladder, reaching the two group-1 rooms.
    cv.rect(26, 24, 29, 34, F)
    cv.cell(1769, UP)
    cv.rect(29, 19, 29, 23, F)
    cv.rect(29, 35, 29, 40, F)
    # Vertical rooms (rows 28-32) and horizontal rooms (columns 27-31).
    for c in (7, 13, 18, 41, 46, 52):
        cv.rect(28, c, 32, c, F)
    for r in (7, 13, 47, 52):
        cv.rect(r, 27, r, 31, F)
    # The guardian's chamber, entered from below.
    cv.rect(31, 28, 32, 30, F)
    cv.cell(1889, 9)
    cv.rect(33, 29, 38, 29, F)
    cv.rect(39, 21, 39, 37, F)            # joins the targets 2361 and 2377
    # North: 1109 belongs to the hall; the tablet by its corridor.
    cv.rect(18, 29, 20, 29, F)
    cv.rect(20, 29, 20, 45, F)
    cv.rect(20, 35, 29, 35, F)
    cv.rect(20, 45, 30, 45, F)            # to the east group-3 room (col 46)
    cv.cell(19 * 60 + 33, SWITCH)
    # Target 1098's quarter: the row-13 room from above, the col-13 room from the east.
    cv.path([(18, 18), (10, 18), (10, 29), (12, 29)], F)
    cv.path([(18, 18), (18, 16), (30, 16), (30, 14)], F)
    # Target 1121's quarter: the row-7 room from above; the chest 1370.
    cv.path([(18, 41), (4, 41), (4, 29), (6, 29)], F)
    cv.path([(16, 41), (16, 50), (22, 50)], F)
    # Target 886's corner: the col-52 room. Target 853's corner: the col-7 room.
    cv.path([(14, 46), (14, 53), (30, 53)], F)
    cv.path([(14, 13), (14, 6), (30, 6)], F)
    # Target 2537's quarter: the lone trap 2547 and the chest 2409.
    cv.path([(42, 17), (42, 26)], F)
    cv.path([(42, 17), (42, 9), (40, 9)], F)
    # Target 2621's quarter: the chest 2324, the row-47 room from above.
    cv.path([(43, 41), (38, 41), (38, 44)], F)
    cv.path([(43, 41), (45, 41), (45, 29), (46, 29)], F)
    # Targets 2773 and 2805 share the south passage with the row-52 room.
    cv.path([(46, 13), (54, 13), (54, 45), (46, 45)], F)
    cv.cell(53 * 60 + 29, F)
    for cell in (1698, 1721, 2547, 1938, 1961, 447, 1972, 451, 1927, 1687, 3151, 1732, 3147,
                 807, 1966, 811, 1933, 1693, 2851, 1726, 2847):
        cv.cell(cell, TRAP)
    for cell in (1370, 2324, 2409):
        cv.cell(cell, CHEST)
    cv.write(path, "dang3b3.mdt", "the well, third floor below, 60 x 60", LEGEND, [
        "Arrival 1769 (ladder up); the guardian 1889, faced from 1888, 1890 or",
        "1949, is reached only from the south passage of 2361 and 2377. Each",
        "room of trap floors is a corridor with a trap at both ends (2547 stands",
        "alone at the end of its passage). The way: a group-2 trap sets the mark,",
        "then a group-3 trap with the mark set warps to 2361, 2377 or 1109.",
        "Every quarter holds a trap that leads on, so no warp strands the hero.",
        "The tablet is the tile 4 at 1173, read from 1233.",
    ])


MAKERS = {"dang3b1": floor1, "dang3b2": floor2, "dang3b3": floor3}
