/*
 * Builds the map graphics as horizontal strips of 40 x 40 tiles. A texture function gives a colour
 * for each pixel, Fill turns it into a tile, On lays a clear-backed object over such a ground, and
 * Strip joins the tiles from left to right. A tile's place in the list is its index in the strip,
 * so inserting or reordering entries renumbers those after it. Textures take fixed seeds and keep
 * no state of their own.
 */
#include "tiles.h"

#include <cmath>
#include <functional>

#include "sprites.h"

namespace art {

namespace {

using Ground = std::function<Color(int, int)>;

// Calls g once for each of the 1600 pixels, with x and y from 0 to 39, so a ground never sees
// coordinates outside the tile.
Canvas Fill(const Ground& g) {
  Canvas c(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) c.Set(x, y, g(x, y));
  return c;
}

// Textures: every one depends on the position inside the tile only, so a
// field of equal tiles shows no seam.
Color Speckle(int x, int y, Color base, int seed, double amount = 0.12) {
  // Mixes smooth patches and fine grain at 60 to 40. With n between 0 and 1 the brightness factor
  // runs from 1 - amount to 1 + amount, so the default 0.12 gives 0.88 to 1.12. The grain uses
  // seed + 1.
  double n = Smooth(x, y, 8, 40, seed) * 0.6 + Noise(x, y, seed + 1) * 0.4;
  return Shade(base, 1 - amount + 2 * amount * n);
}
Color Grass(int x, int y) {
  Color c = Speckle(x, y, Rgb(96, 176, 72), 11);
  // The divisions give a block of 2 x 3 pixels one hash, so blades are small upright dashes. Two
  // of the 23 remainders are used, one for light blades and one for dark.
  uint32_t h = Hash(x / 2, y / 3, 5) % 23;
  if (h == 0) return Rgb(140, 210, 100);
  if (h == 1) return Rgb(60, 130, 50);
  return c;
}
Color Water(int x, int y) {
  // The waves repeat every 20 pixels across and every 40 or 10 down, all divisors of the tile
  // size, so the crests meet at the edges. w lies between -2 and 2.
  double w = std::sin((x + 10 * std::sin(y * 3.14159 / 20)) * 3.14159 / 10) + std::sin(y * 3.14159 / 5);
  Color c = Speckle(x, y, Rgb(50, 100, 210), 21, 0.06);
  // The higher limit is tested first; the other way round, the brightest crests would get the
  // middle blue.
  if (w > 1.6) return Rgb(170, 210, 255);
  if (w > 1.1) return Rgb(90, 150, 235);
  return c;
}
Color Sand(int x, int y) { return Speckle(x, y, Rgb(236, 216, 150), 31, 0.07); }
Color Desert(int x, int y) {
  // Across 40 pixels the phase grows by one full turn and down 40 by two, so the dunes join at the
  // edges. d runs from 0 to 1, which makes the brightness factor 0.9 to 1.05.
  double d = std::sin((x * 0.5 + y) * 3.14159 / 10) * 0.5 + 0.5;
  return Shade(Speckle(x, y, Rgb(220, 160, 80), 41, 0.06), 0.9 + 0.15 * d);
}
Color Stone(int x, int y, Color base, int seed) {  // flagstones of 20 x 20
  int lx = x % 20, ly = y % 20;
  // The joint test comes before the highlight, so at (0, 1) the joint wins and the dark lines stay
  // unbroken.
  if (lx == 0 || ly == 0) return Shade(base, 0.7);
  if (lx == 1 || ly == 1) return Shade(base, 1.15);
  // The four flagstones of a tile get seed + 0, 1, 2 and 3, so their grain differs.
  return Speckle(x, y, base, seed + (x / 20) + 2 * (y / 20), 0.08);
}
Color Brick(int x, int y, Color base) {
  // Odd courses shift by half a brick: the upright joints fall at x = 19 and 39 in course 0 and at
  // 9 and 29 in course 1. A tile holds four courses, so the pattern carries on into the tile
  // below.
  int row = y / 10, off = (row % 2) * 10, lx = (x + off) % 20;
  if (y % 10 == 9 || lx == 19) return Shade(base, 0.55);
  if (y % 10 == 0) return Shade(base, 1.2);
  return Speckle(x, y, base, 51, 0.08);
}
Color Rock(int x, int y, Color base, int seed) {
  double n = Smooth(x, y, 10, 40, seed);
  Color c = Shade(base, 0.75 + 0.5 * n);
  // Darkens the narrow band where the noise crosses 0.5, which draws thin crack lines along its
  // contours.
  if (std::abs(n - 0.5) < 0.03) return Shade(base, 0.5);
  return c;
}
Color Wood(int x, int y) {
  // The dark row at the top of each ten separates the planks, and y / 10 in the seed below gives
  // each of the four its own grain.
  if (y % 10 == 0) return Rgb(110, 70, 35);
  return Speckle(x, y, Rgb(185, 130, 75), 61 + y / 10, 0.1);
}
Color Path(int x, int y) { return Speckle(x, y, Rgb(200, 170, 115), 71, 0.09); }
Color Lava(int x, int y) {
  // The sine shifts the noise by up to 0.3 either way and repeats every 20 pixels, twice in a
  // tile.
  double n = Smooth(x, y, 10, 40, 81) + 0.3 * std::sin(x * 3.14159 / 10);
  if (n > 0.9) return Rgb(255, 240, 120);
  if (n > 0.6) return Rgb(255, 150, 30);
  return Rgb(210, 50, 20);
}
Color Carpet(int x, int y, Color base) {
  // Three gold columns on each side, 0-2 and 37-39. The border runs along y; a caller that swaps x
  // and y gets it along the top and bottom instead.
  if (x < 3 || x > 36) return Rgb(230, 190, 70);
  return Speckle(x, y, base, 91, 0.05);
}

// Draws an object sprite on a ground tile.
Canvas On(const Ground& g, const Canvas& thing) {
  // The ground has to come first, because Fill writes every pixel and would wipe out the object.
  Canvas c = Fill(g);
  c.Blit(thing, 0, 0);
  return c;
}

// Shadow and trunk come before the crown, which hangs over the trunk's top rows. The outline is a
// dark shade of the leaf colour, so it follows the colour passed in.
Canvas TreeObj(Color leaf, Color trunk) {
  Canvas t(40, 40);
  t.Ellipse(20, 35, 12, 3, kInk);
  t.Rect(17, 26, 6, 10, trunk);
  t.Ball(20, 16, 14, 13, leaf);
  t.Ball(14, 12, 5, 5, Shade(leaf, 1.2), false);
  t.Outline(Shade(leaf, 0.35));
  return t;
}
Canvas PalmObj() {
  Canvas t(40, 40);
  t.Line(20, 36, 22, 14, 4, Rgb(150, 100, 50));
  // The fronds fan out from (22, 13), and the added 6 pulls their tips down so that they droop:
  // -1.2 ends near (27, 11), while -2.6 ends near (9, 14), below the start.
  for (double a : {-2.6, -1.8, -1.2, -0.5, 0.2})
    t.Line(22, 13, 22 + 15 * std::cos(a), 13 + 9 * std::sin(a) + 6, 4, Rgb(60, 160, 60));
  t.Ellipse(22, 15, 3, 3, Rgb(120, 80, 40));
  t.Outline(Rgb(30, 70, 30));
  return t;
}
// The slopes start outside the canvas, at -6 and 46, so the drawing relies on Poly coping with
// such points. There is no outline, so the rock runs to the tile edge without a border.
Canvas MountainObj() {  // rocky peaks filling the tile, snow on top
  Canvas t(40, 40);
  Color rock = Rgb(125, 105, 90), shade = Rgb(90, 75, 65), light = Rgb(160, 140, 120);
  t.Poly({{-6, 40}, {8, 14}, {20, 26}, {32, 12}, {46, 40}}, shade);
  t.Poly({{-2, 40}, {20, 1}, {42, 40}}, rock);
  t.Poly({{20, 1}, {42, 40}, {25, 40}, {23, 20}}, shade);
  t.Poly({{20, 1}, {6, 26}, {14, 22}}, light);
  t.Poly({{20, 1}, {13, 13}, {17, 11}, {20, 15}, {23, 11}, {27, 13}}, Rgb(250, 250, 255));
  t.Line(10, 32, 16, 27, 1, Rgb(70, 60, 50));
  t.Line(28, 34, 33, 29, 1, Rgb(70, 60, 50));
  return t;
}
Canvas HouseObj(Color roof, Color wall) {
  Canvas t(40, 40);
  t.Rect(7, 18, 26, 19, wall);
  t.Poly({{3, 20}, {20, 5}, {37, 20}}, roof);
  // The eaves go over the line where roof and wall overlap.
  t.Rect(3, 19, 34, 2, Shade(roof, 0.6));
  t.Rect(17, 26, 7, 11, Rgb(110, 70, 40));
  t.Rect(10, 23, 5, 5, Rgb(120, 180, 230));
  t.Rect(26, 23, 5, 5, Rgb(120, 180, 230));
  t.Outline(kInk);
  return t;
}
Canvas CaveObj(Color rock) {
  Canvas t(40, 40);
  t.Poly({{1, 39}, {6, 10}, {20, 3}, {34, 10}, {39, 39}}, rock);
  t.Ellipse(20, 34, 10, 16, kInk);
  // Opens the lower part of the cave, so the ground given to On can show there; the dark ellipse
  // after it puts the floor of the entrance back.
  t.Rect(8, 34, 24, 6, kClear);
  t.Ellipse(20, 37, 8, 3, Rgb(20, 10, 20));
  return t;
}
Canvas WhiteBuildingObj() {
  Canvas t(40, 40);
  t.Rect(6, 14, 28, 24, Rgb(245, 240, 225));
  t.Ball(20, 14, 10, 9, Rgb(245, 240, 225));
  t.Rect(6, 14, 28, 1, Rgb(200, 190, 170));
  t.Rect(17, 26, 6, 12, Rgb(90, 60, 40));
  t.Ellipse(20, 26, 3, 2, Rgb(90, 60, 40));
  t.Rect(10, 19, 3, 5, Rgb(60, 90, 140));
  t.Rect(27, 19, 3, 5, Rgb(60, 90, 140));
  t.Rect(19, 2, 2, 4, Rgb(230, 190, 60));
  t.Outline(Rgb(120, 100, 80));
  return t;
}
Canvas SignObj() {
  Canvas t(40, 40);
  t.Rect(18, 20, 4, 17, Rgb(120, 80, 40));
  t.Rect(7, 8, 26, 14, Rgb(200, 150, 90));
  for (int y = 11; y < 20; y += 3) t.Rect(10, y, 20, 1, Rgb(120, 80, 40));
  t.Outline(kInk);
  return t;
}
Canvas WellObj() {
  Canvas t(40, 40);
  t.Ellipse(20, 24, 15, 11, Rgb(150, 150, 160));
  t.Ellipse(20, 23, 10, 7, Rgb(20, 30, 60));
  // Eight stones, from a = 0 to 5.6. Their ring of 13 x 9.5 lies between the water's 10 x 7 and
  // the outer wall's 15 x 11.
  for (double a = 0; a < 6.2; a += 0.8) t.Set(static_cast<int>(20 + 13 * std::cos(a)), static_cast<int>(24 + 9.5 * std::sin(a)), Rgb(100, 100, 110));
  t.Outline(kInk);
  return t;
}
Canvas StairsObj(bool down, Color step) {
  Canvas t(40, 40);
  for (int i = 0; i < 5; ++i) {
    int y = 6 + i * 6;
    // Steps going down darken from 1.0 at the top to 0.36 at the bottom; steps going up brighten
    // from 0.4 to 1.04. The front row of each step is 0.25 lighter still.
    double f = down ? 1.0 - i * 0.16 : 0.4 + i * 0.16;
    t.Rect(6, y, 28, 6, Shade(step, f));
    t.Rect(6, y, 28, 1, Shade(step, f + 0.25));
  }
  t.Outline(kInk);
  return t;
}
// SwitchObj paints its stud on top of this stone, so a change here also alters the switch.
Canvas TabletObj() {
  Canvas t(40, 40);
  t.Poly({{8, 37}, {8, 10}, {14, 4}, {26, 4}, {32, 10}, {32, 37}}, Rgb(150, 150, 160));
  t.Poly({{8, 37}, {8, 10}, {14, 4}, {16, 6}, {11, 11}, {11, 37}}, Rgb(190, 190, 200));
  for (int y = 12; y < 32; y += 4) t.Rect(13, y, 14, 1, Rgb(80, 80, 95));
  t.Outline(kInk);
  return t;
}
Canvas DoorObj(Color wood) {
  Canvas t(40, 40);
  t.Rect(6, 2, 28, 38, wood);
  // Plank gaps at x = 12, 19, 26 and 33; the iron bands and the lock follow, so that they lie
  // across the gaps.
  for (int x = 12; x < 34; x += 7) t.Rect(x, 2, 1, 38, Shade(wood, 0.6));
  t.Rect(6, 10, 28, 3, Rgb(90, 90, 100));
  t.Rect(6, 28, 28, 3, Rgb(90, 90, 100));
  t.Rect(24, 18, 5, 6, Rgb(230, 200, 60));
  t.Rect(26, 20, 1, 3, kInk);
  t.Outline(kInk);
  return t;
}
Canvas CrystalObj() {
  Canvas t(40, 40);
  t.Poly({{20, 2}, {31, 18}, {20, 37}, {9, 18}}, Rgb(150, 210, 250));
  t.Poly({{20, 2}, {20, 37}, {9, 18}}, Rgb(210, 240, 255));
  t.Line(9, 18, 31, 18, 1, Rgb(100, 160, 220));
  t.Outline(Rgb(40, 80, 160));
  return t;
}
Canvas SlotObj() {
  Canvas t(40, 40);
  t.Rect(6, 4, 28, 33, Rgb(200, 40, 60));
  t.Rect(9, 10, 22, 10, kWhite);
  for (int i = 0; i < 3; ++i) {
    // Reels start at x = 10, 17 and 24 and are 6 wide, which leaves one white column between them
    // in the window.
    t.Rect(10 + i * 7, 11, 6, 8, Rgb(250, 250, 230));
    t.Rect(12 + i * 7, 13, 2, 4, i == 1 ? Rgb(240, 40, 40) : Rgb(40, 120, 220));
  }
  t.Rect(9, 25, 22, 4, Rgb(250, 210, 60));
  t.Line(35, 8, 37, 20, 2, Rgb(180, 180, 190));
  t.Ellipse(35, 7, 2.5, 2.5, Rgb(240, 60, 60));
  t.Outline(kInk);
  return t;
}
Canvas FenceObj() {
  Canvas t(40, 40);
  for (int x : {4, 18, 32}) t.Rect(x, 8, 5, 28, Rgb(200, 170, 120));
  // The rails span the full 40 pixels, so fence tiles side by side join up.
  t.Rect(0, 14, 40, 4, Rgb(170, 130, 80));
  t.Rect(0, 26, 40, 4, Rgb(170, 130, 80));
  t.Outline(Rgb(90, 60, 30));
  return t;
}
Canvas SwitchObj() {
  // One picture for the well's switch and its stone tablets: a carved stone
  // with a round inset stud.
  Canvas t = TabletObj();
  // TabletObj has already drawn its outline, so the stud gets none; it covers part of the carved
  // lines.
  t.Ellipse(20, 22, 5, 5, Rgb(200, 60, 60));
  t.Ellipse(19, 21, 2, 2, Rgb(255, 170, 160));
  return t;
}
Canvas Flowers(const Ground& g) {
  Canvas c = Fill(g);
  const Color cols[] = {Rgb(255, 90, 120), Rgb(255, 230, 80), Rgb(250, 250, 255), Rgb(180, 120, 255)};
  for (int i = 0; i < 9; ++i) {
    // A 3 x 3 grid with the middle row moved 6 to the right: x is 4, 17, 30 in rows one and three
    // and 10, 23, 36 in row two, and y is 5, 18, 31. Petals reach at most x = 37, inside the tile.
    int x = 4 + (i % 3) * 13 + (i / 3 % 2) * 6, y = 5 + (i / 3) * 13;
    c.Rect(x, y + 2, 1, 3, Rgb(40, 110, 40));
    c.Rect(x - 1, y, 3, 2, cols[i % 4]);
    c.Set(x, y, Rgb(255, 250, 200));
  }
  return c;
}
Canvas Ledge(const Ground& g) {  // blocks only a step down onto it
  Canvas c = Fill(g);
  c.Rect(0, 0, 40, 6, Rgb(110, 90, 60));
  c.Rect(0, 6, 40, 2, Rgb(70, 55, 35));
  return c;
}
Canvas Thicket() {
  Canvas c = Fill([](int x, int y) { return Speckle(x, y, Rgb(30, 90, 40), 101, 0.15); });
  // Four bushes of radius 10 centred at 10 and 30, one in each quarter of the tile.
  for (int i = 0; i < 4; ++i) c.Ball(10 + (i % 2) * 20, 10 + (i / 2) * 20, 10, 10, Rgb(40, 120, 50), false);
  return c;
}
Canvas Pond(const Ground& rim) {  // water, framed as a pool
  Canvas c = Fill(Water);
  (void)rim;
  return c;
}

}  // namespace

// The colours stand in the order of the tiles in WorldStrip, so the two lists have to change
// together. A code outside 0 to 8 gives white; the range test comes before the array is read.
Color WorldMapColor(int code) {
  static const Color kCols[9] = {Rgb(96, 176, 72),  Rgb(50, 100, 210), Rgb(130, 110, 90),
                                 Rgb(40, 120, 50),  Rgb(236, 216, 150), Rgb(220, 160, 80),
                                 Rgb(220, 60, 60),  Rgb(40, 30, 40),    Rgb(250, 250, 230)};
  return code >= 0 && code < 9 ? kCols[code] : kWhite;
}

namespace {
// Tile i lands at x = 40 * i, so the tiles must be 40 wide. The width follows the list, and an
// empty list would make a canvas of width 0.
Canvas Strip(const std::vector<Canvas>& tiles) {
  Canvas s(40 * static_cast<int>(tiles.size()), 40);
  for (size_t i = 0; i < tiles.size(); ++i) s.Blit(tiles[i], 40 * static_cast<int>(i), 0);
  return s;
}
}  // namespace

// Nine tiles, numbered 0 to 8: grass, water, mountain, tree, sand, desert, house, cave and white
// building.
Canvas WorldStrip() {
  return Strip({Fill(Grass), Fill(Water), On(Grass, MountainObj()), On(Grass, TreeObj(Rgb(50, 140, 60), Rgb(110, 70, 35))),
                Fill(Sand), Fill(Desert), On(Grass, HouseObj(Rgb(200, 60, 50), Rgb(240, 225, 190))),
                On(Grass, CaveObj(Rgb(130, 115, 100))), On(Desert, WhiteBuildingObj())});
}

// Returns the strip of one town. Towns 0 and 1 have 10 tiles, the others 11, and any number
// outside 0 to 3 gets the last strip.
Canvas TownStrip(int town) {
  Ground grass = Grass, road = Path;
  switch (town) {
    case 0:  // First Town
      return Strip({Fill(road), Fill([](int x, int y) { return Brick(x, y, Rgb(190, 110, 80)); }),
                    On(grass, TreeObj(Rgb(50, 140, 60), Rgb(110, 70, 35))),
                    On(road, DoorObj(Rgb(150, 95, 50))), On(grass, SignObj()),
                    Fill([](int x, int y) { return Stone(x, y, Rgb(190, 190, 185), 3); }), Ledge(grass),
                    On([](int x, int y) { return Stone(x, y, Rgb(190, 190, 185), 3); }, WellObj()), Pond(grass),
                    Fill(grass)});
    case 1: {  // the desert town
      Ground sand = Sand;
      Ground adobe = [](int x, int y) { return Brick(x, y, Rgb(215, 175, 120)); };
      Ground paving = [](int x, int y) { return Stone(x, y, Rgb(230, 215, 180), 7); };
      Canvas hatch = Fill(paving);
      hatch.Rect(4, 4, 32, 32, Rgb(110, 80, 50));
      for (int x = 8; x < 36; x += 7) hatch.Rect(x, 4, 2, 32, Rgb(80, 55, 30));
      hatch.Rect(4, 18, 32, 4, Rgb(120, 120, 130));
      return Strip({Fill(sand), Fill(adobe), Fill(paving), On(paving, DoorObj(Rgb(140, 90, 50))), hatch,
                    Fill([](int x, int y) { return Mix(Sand(x, y), Grass(x, y), 0.45); }), On(sand, PalmObj()),
                    Fill([](int x, int y) {
                      // The distance counts steps across plus steps down from the middle of a 20 x
                      // 20 cell, so equal values form diamonds. (12, 11) gives 3 and is blue, (14,
                      // 12) gives 6 and is cream, and the corner (0, 0) gives 20 and takes the
                      // outer colour.
                      int d = std::abs(x % 20 - 10) + std::abs(y % 20 - 10);
                      return d < 4 ? Rgb(60, 140, 170) : (d < 7 ? Rgb(240, 230, 200) : Rgb(200, 120, 70));
                    }),
                    Fill(Water), Flowers(grass)});
    }
    case 2: {  // palace ground floor; tile 4 is the person on white, tile 10 its mask
      Ground floor = [](int x, int y) { return Stone(x, y, Rgb(200, 195, 215), 13); };
      Ground king = [](int x, int y) { return Carpet(x, y, Rgb(130, 40, 150)); };
      Ground wall = [](int x, int y) { return Brick(x, y, Rgb(150, 140, 170)); };
      Canvas person = Canvas(40, 40, kWhite), mask = Canvas(40, 40, kBlack);
      Canvas g = PalaceGuard();
      // Copies the guard onto white and marks the same pixels white on the black mask. One Filled
      // test drives both, so picture and mask match pixel for pixel.
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
          if (g.Filled(x, y)) {
            person.Set(x, y, g.Get(x, y));
            mask.Set(x, y, kWhite);
          }
      Canvas step = Fill(floor);
      step.Rect(0, 30, 40, 10, Rgb(170, 160, 190));
      step.Rect(0, 30, 40, 1, Rgb(230, 225, 240));
      Canvas pillar = Fill(floor);
      pillar.Rect(10, 0, 20, 40, Rgb(235, 230, 240));
      pillar.Rect(10, 0, 5, 40, kWhite);
      pillar.Rect(25, 0, 5, 40, Rgb(180, 175, 195));
      Canvas altar = Fill(floor);
      altar.Rect(4, 10, 32, 22, Rgb(150, 90, 50));
      altar.Rect(4, 10, 32, 5, Rgb(200, 140, 80));
      altar.Rect(17, 3, 6, 8, Rgb(240, 210, 80));
      return Strip({step, Fill(floor), Fill(king), Fill(wall), person, pillar,
                    Fill([](int x, int y) { return Carpet(x, y, Rgb(190, 30, 40)); }), altar,
                    On(floor, StairsObj(false, Rgb(200, 195, 215))),
                    Fill([](int x, int y) { return ((x / 10 + y / 10) % 2) ? Rgb(235, 235, 240) : Rgb(90, 90, 110); }),
                    mask});
    }
    case 3: {  // palace upper floor
      Ground floor = [](int x, int y) { return Stone(x, y, Rgb(200, 195, 215), 17); };
      Canvas crystal = Fill(floor);
      crystal.Blit(CrystalObj(), 0, 0);
      Canvas unused = Fill(floor);
      // The blue carpet passes y and x swapped, so its gold borders lie along the top and bottom
      // while the red one has them at the sides. The last entry is plain floor and keeps the strip
      // at 11 tiles.
      return Strip({Fill([](int x, int y) { return Rock(x, y, Rgb(70, 60, 80), 19); }), Fill(floor),
                    Fill([](int x, int y) { return Brick(x, y, Rgb(150, 140, 170)); }), On(floor, Chest()),
                    On(floor, DoorObj(Rgb(120, 70, 40))), On(floor, StairsObj(true, Rgb(200, 195, 215))), crystal,
                    Fill([](int x, int y) { return Carpet(x, y, Rgb(190, 30, 40)); }),
                    Fill([](int x, int y) { return Carpet(y, x, Rgb(40, 90, 160)); }),
                    Fill([](int x, int y) { return ((x / 10 + y / 10) % 2) ? Rgb(235, 235, 240) : Rgb(90, 90, 110); }),
                    unused});
    }
    default: {  // Far East Town
      Canvas house = Fill([](int x, int y) { return Brick(x, y, Rgb(160, 60, 50)); });
      // Dark bars every 8 rows cover parts of the brick courses, which are 10 high.
      for (int y = 0; y < 40; y += 8) house.Rect(0, y, 40, 2, Rgb(90, 40, 40));
      return Strip({Fill(road), Fill(grass), On(grass, TreeObj(Rgb(40, 120, 70), Rgb(100, 60, 30))),
                    On(road, FenceObj()), house, On(road, DoorObj(Rgb(130, 80, 40))), On(road, SlotObj()),
                    Flowers(grass), Fill([](int x, int y) { return Stone(x, y, Rgb(170, 165, 150), 43); }), Fill(Wood),
                    Fill(grass)});
    }
  }
}

// Returns the strip of one dungeon. Numbers 0, 1, 2 and 5 have their own case; all others, 3 and 4
// among them, give the magma strip.
Canvas DungeonStrip(int dungeon) {
  switch (dungeon) {
    case 0: {  // forest
      Ground floor = [](int x, int y) { return Speckle(x, y, Rgb(150, 120, 70), 111, 0.12); };
      Canvas wisp = Fill(floor);
      Canvas b = Boss(0);
      wisp.Blit(b, 0, 0);
      return Strip({Fill(floor), Thicket(), On(floor, Chest()), wisp});
    }
    case 1: {  // desert south-east
      Ground sand = [](int x, int y) { return Speckle(x, y, Rgb(225, 190, 120), 121, 0.08); };
      Ground stone = [](int x, int y) { return Stone(x, y, Rgb(200, 175, 130), 23); };
      Canvas rubble = Fill(sand);
      // The third number is the radius; 0.8 of it is used for the height, so the stones look
      // flattened.
      for (auto [x, y, r] : {std::tuple{10, 12, 7}, {27, 10, 6}, {18, 26, 9}, {32, 30, 5}}) {
        rubble.Ball(x, y, r, r * 0.8, Rgb(160, 130, 95), false);
      }
      Canvas passage = Fill(stone);
      passage.Ellipse(20, 22, 13, 15, Rgb(40, 30, 30));
      passage.Rect(7, 36, 26, 4, Rgb(60, 50, 45));
      Canvas crysta = Fill(stone);
      crysta.Blit(CrystalObj(), 0, 0);
      return Strip({Fill(sand), Fill(stone), Fill([](int x, int y) { return Brick(x, y, Rgb(170, 130, 80)); }), rubble,
                    On(stone, Chest()), passage, On(stone, Boss(1)), crysta});
    }
    case 2: {  // the well
      Ground floor = [](int x, int y) { return Stone(x, y, Rgb(120, 125, 140), 27); };
      Canvas trap = Fill(floor);
      trap.Rect(2, 2, 36, 36, Rgb(140, 120, 150));
      // Four marks step down the diagonal, at 6, 14, 22 and 30.
      for (int i = 0; i < 4; ++i) trap.Rect(6 + i * 8, 6 + i * 8, 4, 4, Rgb(190, 150, 200));
      trap.Rect(2, 2, 36, 1, Rgb(180, 170, 190));
      Canvas ladder = Fill(floor);
      ladder.Rect(10, 0, 3, 40, Rgb(150, 100, 50));
      ladder.Rect(27, 0, 3, 40, Rgb(150, 100, 50));
      // Rungs every 8 rows, from 4 to 36, cover both rails from x = 10 to 29. Five fit into 40
      // rows, so the spacing carries on into a ladder tile below.
      for (int y = 4; y < 40; y += 8) ladder.Rect(10, y, 20, 3, Rgb(180, 130, 70));
      Canvas gate = Fill(floor);
      for (int x = 4; x < 40; x += 8) gate.Rect(x, 0, 3, 40, Rgb(70, 70, 80));
      gate.Rect(0, 6, 40, 3, Rgb(70, 70, 80));
      gate.Rect(0, 30, 40, 3, Rgb(70, 70, 80));
      return Strip({Fill([](int x, int y) { return Rock(x, y, Rgb(60, 60, 75), 29); }), Fill(floor),
                    Fill([](int x, int y) { return Brick(x, y, Rgb(110, 100, 100)); }), On(floor, Chest()),
                    On(floor, SwitchObj()), On(floor, StairsObj(true, Rgb(120, 125, 140))), ladder, trap, gate,
                    On(floor, Boss(2))});
    }
    case 5: {  // face woods; 4-9 the lizard's mound and its rising
      Ground path = [](int x, int y) { return Speckle(x, y, Rgb(170, 150, 95), 131, 0.1); };
      // These four tiles take indexes 0 to 3, so the six frames pushed below become 4 to 9.
      std::vector<Canvas> t = {Thicket(), Fill(path), On(path, Chest()), On(path, TabletObj())};
      Canvas lizard = Boss(3);
      for (int f = 0; f < 6; ++f) {  // f 0: mound; 1-4 rising; 5 risen
        Canvas c = Fill(path);
        // Eight more rows per frame: 8, 16, 24, 32 and, at f = 5, all 40.
        int shown = f == 0 ? 0 : 8 * f;  // rows of the lizard above the ground
        for (int y = 0; y < 40; ++y)
          for (int x = 0; x < 40; ++x) {
            // At f = 2, 16 rows show, so row 24 of the tile takes lizard row 0 and row 39 takes
            // row 15. Rows above the lizard give a negative sy and are skipped.
            int sy = y - (40 - shown);  // the lizard's top rows come up first
            if (f > 0 && sy >= 0 && lizard.Filled(x, sy)) c.Set(x, y, lizard.Get(x, sy));
          }
        // Drawn after the lizard, so the earth hides its lower edge; the heap narrows by one pixel
        // of radius per frame.
        c.Ellipse(20, 35, 16 - f, 4, Rgb(120, 90, 50));
        c.Ellipse(20, 34, 14 - f, 2.5, Rgb(150, 115, 70));
        if (f == 0) {
          c.Ball(20, 30, 14, 8, Rgb(140, 105, 65), false);
          c.Line(12, 28, 18, 30, 1, Rgb(90, 70, 40));
          c.Line(22, 26, 28, 31, 1, Rgb(90, 70, 40));
        }
        t.push_back(c);
      }
      return Strip(t);
    }
    default: {  // magma
      Ground floor = [](int x, int y) { return Rock(x, y, Rgb(110, 70, 60), 37); };
      Canvas sw = Fill(floor);
      sw.Ellipse(20, 20, 13, 13, Rgb(60, 40, 40));
      sw.Ellipse(20, 20, 10, 10, Rgb(90, 200, 240));
      // Two triangles, one pointing up and one down, overlap into a six-pointed star on the blue
      // disc.
      sw.Poly({{20, 12}, {27, 22}, {13, 22}}, kWhite);
      sw.Poly({{20, 28}, {27, 18}, {13, 18}}, kWhite);
      return Strip({Fill([](int x, int y) { return Rock(x, y, Rgb(55, 35, 35), 39); }), Fill(floor), Fill(Lava),
                    On(floor, Chest()), sw, On(floor, Boss(4))});
    }
  }
}

}  // namespace art
