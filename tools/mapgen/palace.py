"""The palace: ground floor with the king and his people, upper floor with
the storeroom. The two staircases stand at the same cells on both floors."""
from canvas import Canvas

STAIRS = ((14, 4), (14, 35))   # left and right staircases ("the stairs on the right")


# Ground floor digits: 1 floor, 2 the king's carpet, 6 red carpet, 9 tiled
# floor, 0 dais step, 8 stairs up (passable); 3 wall, 5 pillar, 7 altar or
# furniture, 4 a person (blocked).
def ground_floor(path):
    cv = Canvas(40, 40, 3)
    cv.rect(2, 2, 33, 37, 1)
    # The throne room: rows 5-10, the king on his carpet at 340.
    cv.rect(5, 15, 10, 25, 2)
    cv.cell(340, 4)
    cv.rect(4, 14, 4, 26, 3)
    cv.rect(2, 13, 10, 13, 3)
    cv.rect(2, 27, 10, 27, 3)
    cv.rect(2, 14, 3, 26, 3)
    # Guards in the two upper corners, away from every talk position.
    cv.cell(287, 4)
    cv.cell(312, 4)
    # The great hall: people at 456, 464 (by the throne room door), 816, 824.
    for cell in (456, 464, 816, 824):
        cv.cell(cell, 4)
    cv.rect(12, 19, 31, 21, 6)         # the red carpet from the entrance to the throne
    # Pillars down the hall.
    for r in (14, 18, 22, 26):
        for c in (8, 31):
            cv.cell(r * 40 + c, 5)
    # The rest area (971) in the west wing, the church (989) in the east wing.
    cv.rect(22, 2, 22, 13, 3)
    cv.rect(26, 2, 26, 13, 3)
    cv.rect(22, 13, 26, 13, 3)
    cv.rect(24, 13, 25, 13, 1)
    cv.cell(971, 4)
    cv.rect(23, 3, 23, 5, 7)
    cv.rect(22, 26, 22, 37, 3)
    cv.rect(26, 26, 26, 37, 3)
    cv.rect(22, 26, 26, 26, 3)
    cv.rect(24, 26, 25, 26, 1)
    cv.cell(989, 4)
    cv.rect(23, 34, 25, 36, 7)         # the altar
    cv.rect(23, 27, 25, 28, 9)
    # The entrance: three doorways out on row 33 with their arrival cells above.
    cv.rect(33, 2, 39, 37, 3)
    for c in (1330, 1331, 1338, 1339, 1340, 1341, 1342, 1348, 1349):
        cv.cell(c, 1)
    cv.rect(34, 2, 34, 37, 3)
    cv.rect(28, 2, 28, 37, 3)
    for c in (9, 10, 11, 19, 20, 21, 28, 29, 30):
        cv.set(28, c, 1)
    # The stairs.
    for r, c in STAIRS:
        cv.rect(r - 1, c - 1, r + 1, c + 1, 9)
        cv.set(r, c, 8)
    # Door 482's cell is plain floor of the west wing.
    cv.cell(482, 1)
    cv.write(path, "kyuden1f.mdt", "the palace ground floor, 40 x 40", [
        "1 floor  2 the king's carpet  6 red carpet  9 tiled floor  8 stairs up (passable)",
        "3 wall  5 pillar  7 altar or bench  4 a person (blocked)",
    ], [
        "People (tile 4): the king 340 and 456, 464, 816, 824, 971 (rest area),",
        "989 (church), and two guards without a talk at 287 and 312; nine figures,",
        "the seven who talk and the two guards at the sides. Stairs at 564 and 595,",
        "the same cells as the upper floor's stairs down. Arrivals 1290, 1300, 1309",
        "stand above the doorways 1330/1331, 1338-1342 and 1348/1349.",
    ])


# Upper floor digits: 1 floor, 7 carpet, 9 tiled floor, 5 stairs down, 3 chest
# (passable); 2 wall, 4 locked door (blocked). No tile 6: the crystal appears
# only when the storeroom trap writes it.
def upper_floor(path):
    cv = Canvas(40, 40, 2)
    for r, c in STAIRS:
        cv.set(r, c, 5)
    cv.rect(14, 4, 14, 13, 1)          # the west gallery
    cv.rect(14, 5, 14, 12, 7)
    cv.rect(14, 13, 27, 13, 1)         # down to the hall
    cv.rect(14, 8, 23, 8, 1)           # the corridor to the sword room door
    cv.rect(27, 13, 30, 36, 1)         # the long hall
    cv.rect(28, 14, 29, 35, 7)
    cv.rect(14, 35, 27, 35, 1)         # the east gallery from the right stairs
    cv.rect(15, 30, 20, 34, 9)         # a reading room off the east gallery
    cv.rect(31, 20, 36, 27, 9)         # the chapel below the hall
    cv.rect(31, 30, 35, 34, 1)
    cv.rect(5, 22, 11, 34, 9)          # the royal apartments
    cv.rect(12, 28, 14, 28, 1)
    cv.rect(14, 28, 14, 34, 1)
    # Door 968 (from 928 above) to the sword room.
    cv.cell(968, 4)
    cv.rect(25, 8, 30, 8, 1)
    cv.rect(30, 6, 34, 11, 1)
    cv.cell(1290, 3)
    # Door 1056 (from 1096 below) to the storeroom, which runs up to row 6.
    cv.cell(1056, 4)
    cv.rect(8, 16, 25, 16, 1)
    cv.rect(6, 15, 8, 20, 1)
    cv.rect(10, 17, 12, 19, 9)
    cv.rect(9, 17, 9, 17, 1)
    cv.cell(299, 3)
    for r, c in STAIRS:
        cv.set(r, c, 5)
    cv.write(path, "kyuden2f.mdt", "the palace upper floor, 40 x 40", [
        "1 floor  7 carpet  9 tiled floor  5 stairs down  3 chest (passable)",
        "2 wall  4 locked door (blocked)",
    ], [
        "Stairs down at 564 and 595 (same cells as the ground floor's stairs).",
        "Door 968 is opened from 928 above it and leads to the blue sword's",
        "chest 1290; door 1056 is opened from 1096 below it and leads to the",
        "storeroom (trap 1016, chest 299, the crystal's cell 297 read from 296).",
        "The storeroom has no other opening.",
    ])


MAKERS = {"kyuden1f": ground_floor, "kyuden2f": upper_floor}
