"""The three towns. Houses are solid blocks with their doorway on the side
that faces the street; the doorway cell is the talk cell."""
from canvas import Canvas


def house(cv, r0, c0, r1, c1, wall, door_cell, door):
    cv.rect(r0, c0, r1, c1, wall)
    cv.cell(door_cell, door)


# First Town digits: 0 road, 9 grass, 3 doorway, 5 plaza stone, 7 well mouth
# (passable); 1 house and town wall, 2 trees and hedges, 8 pond, 4 the sign
# (blocked).
def first_town(path):
    cv = Canvas(80, 50, 2)
    cv.rect(6, 8, 43, 72, 9)           # inside the wall: grass
    cv.frame(5, 7, 44, 73, 1)          # the town wall
    for c in (436, 437, 438, 3556, 3557, 3558, 1847, 1927, 2007, 1913, 1993, 2073):
        cv.cell(c, 0)                  # the four gates (world exits)
    # Streets.
    cv.rect(6, 36, 43, 38, 0)          # the north-south high street
    cv.rect(23, 8, 25, 72, 0)          # the east-west high street
    cv.rect(14, 12, 15, 66, 0)         # the northern lane in front of the houses
    cv.rect(37, 12, 38, 60, 0)         # the southern lane
    cv.rect(14, 12, 38, 13, 0)         # west lane joining them
    cv.rect(14, 65, 25, 66, 0)
    # Northern houses: doorways on row 13, opening onto the lane.
    for (c0, c1, door) in ((13, 19, 1056), (28, 34, 1071), (40, 47, 1083), (50, 56, 1093), (59, 66, 1102)):
        house(cv, 9, c0, 13, c1, 1, door, 3)
    cv.rect(8, 58, 13, 67, 1)          # the town hall is the biggest house
    cv.cell(1102, 3)
    # Southern houses: doorways on row 36, the lane below them.
    for (c0, c1, door) in ((13, 19, 2896), (28, 34, 2911), (40, 46, 2923), (50, 56, 2933)):
        house(cv, 31, c0, 36, c1, 1, door, 3)
    # The well on a small plaza at the south-east, by the pond.
    cv.rect(36, 59, 40, 66, 5)
    cv.cell(3102, 7)
    cv.rect(39, 68, 42, 71, 8)
    # The sign in the north-east corner, on a hedge, read from three sides.
    cv.rect(7, 68, 7, 72, 2)
    cv.rect(8, 68, 10, 72, 9)
    cv.cell(710, 4)
    cv.rect(11, 69, 22, 70, 0)
    # The secret spot: a quiet grass corner in the west, 21 south and 57 west
    # of the sign.
    cv.rect(27, 9, 31, 16, 9)
    cv.rect(26, 9, 26, 11, 2)
    cv.rect(28, 15, 30, 16, 2)
    cv.cell(2333, 9)
    # Tree clumps and flower beds.
    for (r, c) in ((18, 20), (18, 44), (28, 27), (28, 48), (41, 20), (41, 46), (18, 58), (29, 60)):
        cv.rect(r, c, r + 1, c + 2, 2)
    cv.rect(17, 30, 20, 33, 5)
    cv.write(path, "mati1.mdt", "the First Town, 80 x 50", [
        "0 road  9 grass  3 doorway (talk cell)  5 plaza  7 the well (passable)",
        "1 house or town wall  2 tree or hedge  8 pond  4 the sign (blocked)",
    ], [
        "Gates: 436-438 north, 1847/1927/2007 west, 1913/1993/2073 east,",
        "3556-3558 south. Arrival 1928 inside the west gate. Tile 6 (one-way) is",
        "not used. No tile 4 beside the sign's reading cells 709/711/790; 630",
        "above the sign is hedge.",
    ])


# Desert town digits: 0 sand street, 2 paving, 3 doorway, 5 oasis bank, 9
# garden (passable); 1 adobe wall and house, 4 the closed passage hatch, 6
# palm, 8 oasis water (blocked).
def desert_town(path):
    cv = Canvas(50, 80, 1)
    cv.rect(1, 1, 78, 48, 6)
    cv.rect(10, 3, 71, 46, 0)
    cv.frame(2, 2, 72, 47, 1)
    cv.rect(71, 23, 72, 26, 1)
    for c in (3573, 3574, 3575, 3576):
        cv.cell(c, 0)                  # the south gate (world exits)
    cv.rect(72, 22, 77, 27, 6)         # palms outside the gate, nothing walkable
    # The palace front: its wall on rows 3-9, the doors on row 9.
    cv.rect(3, 3, 9, 46, 1)
    for c in (469, 471, 473, 474, 475, 476, 478, 480):
        cv.cell(c, 2)
    cv.rect(10, 17, 12, 33, 2)         # the paved square in front of the palace
    cv.rect(12, 24, 70, 25, 2)         # the avenue south to the gate
    # Three rows of houses with doorways on rows 34, 49 and 64.
    for door_row in (34, 49, 64):
        for c, (c0, c1) in zip((9, 20, 29, 40), ((6, 12), (17, 22), (27, 32), (37, 43))):
            house(cv, door_row - 4, c0, door_row, c1, 1, door_row * 50 + c, 3)
        cv.rect(door_row + 1, 4, door_row + 2, 45, 2)
    # The oasis.
    cv.rect(15, 5, 22, 14, 5)
    cv.rect(16, 6, 21, 13, 8)
    cv.rect(15, 36, 22, 45, 9)
    for (r, c) in ((16, 38), (19, 42), (21, 37), (25, 8), (27, 16), (44, 33), (58, 14), (68, 40)):
        cv.cell(r * 50 + c, 6)
    # The passage: a closed hatch at the end of an alley by the garden wall.
    cv.rect(23, 38, 27, 46, 1)
    cv.rect(26, 40, 26, 44, 0)
    cv.rect(25, 42, 25, 42, 4)
    cv.cell(1292, 4)
    cv.rect(26, 42, 28, 42, 0)
    cv.write(path, "sbmachi.mdt", "the desert town, 50 x 80", [
        "0 sand street  2 paving (palace doors)  3 doorway (talk cell)  5 oasis bank  9 garden",
        "1 adobe wall or house  4 closed passage hatch  6 palm  8 oasis water (blocked)",
    ], [
        "Palace doors on row 9: 469, 471 (to 1290), 473-476 (to 1300), 478, 480",
        "(to 1309). 482 has no arrival cell in the palace, so it is wall here, as",
        "are the gaps between doors. The passage 1292 is a closed hatch until the",
        "water spirit is beaten; the cell below it, 1342, is the alley's end.",
    ])


# Far East Town digits: 0 road, 1 grass, 5 doorway (talk cell), 7 flowers, 9
# wooden deck (passable); 2 hedge, 3 fence, 4 house, 6 the slot machine
# (blocked).
def far_east(path):
    cv = Canvas(80, 50, 2)
    cv.rect(2, 2, 47, 77, 1)
    cv.frame(1, 1, 48, 78, 2)
    cv.rect(25, 2, 26, 2, 0)           # exits 2002 and 2082 on the west edge
    cv.rect(25, 3, 26, 70, 0)          # the main road east
    cv.rect(16, 8, 17, 54, 0)          # the northern street
    cv.rect(37, 8, 38, 54, 0)          # the southern street
    cv.rect(16, 8, 38, 9, 0)
    cv.rect(16, 53, 38, 54, 0)
    for door_row, street_side in ((15, -1), (36, -1)):
        for c in (16, 31, 46):
            house(cv, door_row - 4, c - 3, door_row, c + 3, 4, door_row * 80 + c, 5)
    # The elder's child's house (north) and the elder's house (south) in a garden.
    house(cv, 19, 61, 23, 67, 4, 1904, 5)
    house(cv, 28, 61, 30, 67, 4, 2304, 5)
    cv.rect(24, 58, 27, 70, 0)
    cv.rect(31, 58, 32, 70, 7)
    cv.rect(28, 58, 30, 60, 7)
    cv.rect(28, 68, 30, 70, 7)
    # The fence along row 33 with its gate 2704; the secret place behind it.
    cv.rect(33, 57, 33, 71, 3)
    cv.rect(34, 57, 44, 71, 2)
    cv.rect(34, 63, 37, 65, 9)
    cv.rect(38, 60, 42, 68, 9)
    cv.cell(41 * 80 + 64, 6)
    cv.rect(42, 60, 42, 68, 2)
    # Ponds and flower beds.
    cv.rect(4, 60, 10, 74, 7)
    cv.rect(42, 10, 45, 30, 7)
    cv.rect(20, 20, 22, 40, 7)
    cv.rect(30, 20, 32, 40, 7)
    cv.write(path, "mati2.mdt", "the Far East Town, 80 x 50", [
        "0 road  1 grass  5 doorway (talk cell)  7 flowers  9 wooden deck",
        "2 hedge  3 fence  4 house  6 the slot machine (blocked)",
    ], [
        "Exits 2002 and 2082 on the west edge, arrival 2083. The fence gate 2704",
        "opens after the elder's fiftieth visit; behind it the secret place holds",
        "the only slot machine, played from the cell above it (3224).",
    ])


MAKERS = {"mati1": first_town, "sbmachi": desert_town, "mati2": far_east}
