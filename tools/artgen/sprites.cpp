/*
 * Paints the game's figures on small clear canvases by stacking plain shapes. A function makes its
 * canvas and lays shapes from back to front, since a later shape covers what lies under it;
 * figures that get an ink outline then end with Finish. Worm bodies start from Segmented and round
 * shots from Ballshot, and the callers add eyes or a bright core to what these return. Canvases
 * are handed back by value and no state is shared, so the functions can be called in any order.
 * The tile strips reuse Boss, Chest and PalaceGuard.
 */
#include "sprites.h"

#include <cmath>

namespace art {

namespace {

// Has to run last: a shape painted or a pixel cleared after this call would not be taken into the
// outline.
void Finish(Canvas& c) { c.Outline(kInk); }

// A stalk with a leaf on top of fruit.
void Stalk(Canvas& c, double x, double y, Color leaf) {
  // All offsets count from the foot of the stem, so callers pass the top of the fruit. With x = 20
  // and y = 14 the stem runs from (20, 14) to (21, 9) and the leaf reaches out to x = 30.
  c.Line(x, y, x + 1, y - 5, 2, Rgb(110, 70, 30));
  c.Poly({{x + 1, y - 4}, {x + 6, y - 8}, {x + 10, y - 6}, {x + 5, y - 2}}, leaf);
}

// Draws a worm body as one ball of radius r per point and returns it without eyes or outline,
// which the caller adds. Points run from tail to head; even ones get the belly colour, odd ones
// the body colour. An empty list gives a clear canvas.
Canvas Segmented(const std::vector<std::pair<double, double>>& pts, double r, Color body, Color belly) {
  Canvas c(40, 40);
  // Counts down, so the head is drawn first and a segment nearer the tail overlaps its neighbour.
  // The test reads i before the decrement, so the body sees size - 1 down to 0; a test of i >= 0
  // would always hold for an unsigned type.
  for (size_t i = pts.size(); i-- > 0;) {
    c.Ball(pts[i].first, pts[i].second, r, r, i % 2 ? body : belly, false);
  }
  return c;
}

}  // namespace

// Builds the hero from feet, drop, shine and face in that order, so the body covers the tops of
// the feet. The facing moves the tip, the feet and the eyes; hurt lightens the body and swaps the
// face. The back view has no face, so there hurt shows in the colour only.
Canvas Hero(int facing, bool hurt) {
  Canvas c(40, 40);
  Color body = hurt ? Rgb(130, 170, 235) : Rgb(60, 130, 235);
  // The tip's x is 20 + lean * 1.6: 26.4 when facing left, 13.6 when facing right and 20
  // otherwise.
  double lean = facing == 2 ? 4 : (facing == 3 ? -4 : 0);  // the tip trails behind
  // Feet.
  Color foot = Rgb(30, 60, 150);
  // Seen from the side the feet stand 8 apart instead of 12, and the second one sits half a pixel
  // lower.
  if (facing == 2 || facing == 3) {
    c.Ellipse(16, 34, 4, 2.5, foot);
    c.Ellipse(24, 34.5, 4, 2.5, foot);
  } else {
    c.Ellipse(14, 34, 4, 2.5, foot);
    c.Ellipse(26, 34, 4, 2.5, foot);
  }
  // The drop: a round body with a tip.
  c.Poly({{20 + lean * 1.6, 4}, {10, 20}, {30, 20}}, body);
  c.Ball(20, 23, 11, 10.5, body);
  // Uses the same lean as the tip, so the shine stays on the slanted drop. It comes after the
  // ball, which would cover its lower end.
  c.Poly({{20 + lean * 1.6, 5}, {12.5, 17}, {16, 16}}, Shade(body, 1.35));
  if (facing == 4) {  // the back: a shine line and no face
    c.Line(15, 17, 13, 26, 2, Shade(body, 1.6));
    c.Rect(18, 29, 4, 1, Shade(body, 0.6));
  } else if (hurt) {  // eyes shut tight, tears
    // The second eye follows 9 pixels after the first: 14 and 23 from the front, 10 and 19 to the
    // left, 18 and 27 to the right.
    int ex0 = facing == 1 ? 14 : (facing == 2 ? 10 : 18), ex1 = ex0 + 9;
    for (int ex : {ex0, ex1}) {
      // The two strokes meet at (ex + 3, 23) and give both eyes the same > shape.
      c.Line(ex, 21, ex + 3, 23, 1.2, kInk);
      c.Line(ex, 25, ex + 3, 23, 1.2, kInk);
      c.Rect(ex + 1, 26, 2, 4, Rgb(170, 230, 255));
    }
    c.Ellipse(ex0 + 6, 29, 2.5, 1.5, kInk);
  } else {
    int ex0 = facing == 1 ? 14 : (facing == 2 ? 10 : 19), ex1 = ex0 + 9;
    // Moves the pupils one pixel towards the side faced. The white is 4 wide and the pupil 2, so
    // with the base offset of 1 the pupil covers columns 0-1, 1-2 or 2-3 and stays inside the
    // white.
    int dx = facing == 2 ? -1 : (facing == 3 ? 1 : 0);
    for (int ex : {ex0, ex1}) {
      c.Rect(ex, 20, 4, 6, kWhite);
      c.Rect(ex + 1 + dx, 21, 2, 4, kInk);
      // A glint on the pupil's top left pixel, so it has to follow the pupil.
      c.Set(ex + 1 + dx, 21, kWhite);
    }
    c.Rect(ex0 + 4, 28, 3, 1, Shade(body, 0.45));
    // The cheeks touch the outer sides of the eyes: columns 13 and 27 from the front, where the
    // eyes cover 14-17 and 23-26.
    c.Set(ex0 - 1, 27, Rgb(255, 150, 170));
    c.Set(ex1 + 4, 27, Rgb(255, 150, 170));
  }
  Finish(c);
  return c;
}

// Each case paints one kind and breaks out to the shared Finish call, so a new case that returns
// by itself would lose its outline. Faces come after the body, which would otherwise hide them. A
// kind outside 1 to 24 gives a clear canvas that skips Finish.
Canvas Enemy(int kind) {
  Canvas c(40, 40);
  switch (kind) {
    case 1: {  // a failed, wrinkled apple
      c.Ball(20, 24, 12, 11, Rgb(150, 90, 60));
      for (int i = 0; i < 4; ++i) c.Line(12 + i * 5, 17, 13 + i * 5, 22, 1, Rgb(110, 60, 40));
      Stalk(c, 20, 14, Rgb(140, 120, 60));
      Eyes(c, 14, 23, 22, 0, 1);
      c.Line(16, 31, 24, 29, 1, kInk);
      break;
    }
    case 2: {  // a leaf creature
      c.Poly({{6, 30}, {10, 14}, {22, 5}, {34, 6}, {32, 20}, {22, 32}}, Rgb(70, 170, 60));
      c.Line(8, 31, 31, 8, 1.5, Rgb(40, 110, 40));
      c.Line(6, 30, 2, 35, 2, Rgb(80, 120, 40));
      Eyes(c, 14, 22, 15, 0, 0);
      c.Rect(17, 23, 4, 1, kInk);
      break;
    }
    case 3: {  // an earthworm
      // The assignment replaces the whole canvas, so anything drawn before it would be lost. The
      // last point, (28, 13), is the head, and the eyes are placed there.
      c = Segmented({{8, 30}, {13, 31}, {18, 30}, {22, 27}, {25, 23}, {27, 18}, {28, 13}}, 4.5,
                    Rgb(230, 140, 150), Rgb(210, 110, 130));
      Eyes(c, 25, 29, 10, 0, 0, 2);
      break;
    }
    case 4: {  // a caterpillar
      c = Segmented({{6, 30}, {11, 29}, {16, 30}, {21, 29}, {26, 27}, {30, 22}}, 5, Rgb(110, 200, 60),
                    Rgb(90, 170, 50));
      // Spots the segments at x = 11 and 21, the second and fourth points, which have the body
      // colour.
      for (double x : {11.0, 21.0}) c.Rect(static_cast<int>(x) - 1, 25, 2, 2, Rgb(250, 220, 60));
      c.Ball(31, 17, 6, 6, Rgb(120, 210, 70));
      c.Line(29, 11, 26, 5, 1, kInk);
      c.Line(33, 11, 36, 5, 1, kInk);
      Eyes(c, 28, 32, 15, 1, 0, 2);
      break;
    }
    case 5: {  // a mushroom that stands still
      c.Rect(14, 22, 12, 13, Rgb(240, 225, 190));
      c.Rect(14, 22, 3, 13, Rgb(210, 190, 150));
      c.Ball(20, 17, 16, 10, Rgb(210, 40, 50));
      // Clears rows 20 to 23 before the dark band fills rows 19 to 21; in the opposite order the
      // band would lose two of its three rows.
      c.Rect(4, 20, 32, 4, kClear);
      c.Rect(5, 19, 30, 3, Rgb(150, 25, 35));
      // Only the first point names std::pair. That fixes the type of the list, and the bare braces
      // after it convert to it, so the first entry must keep the name.
      for (auto [x, y] : {std::pair{12, 12}, {22, 10}, {28, 15}, {17, 16}}) c.Ellipse(x, y, 2.5, 2, kWhite);
      Eyes(c, 15, 22, 25, 0, 0);
      c.Rect(18, 31, 4, 1, kInk);
      break;
    }
    case 6: {  // an acid slime
      c.Poly({{5, 34}, {8, 22}, {14, 12}, {20, 8}, {26, 12}, {32, 22}, {35, 34}}, Rgb(170, 220, 40));
      c.Ball(20, 25, 14, 10, Rgb(170, 220, 40));
      c.Rect(5, 34, 31, 1, Rgb(120, 170, 20));
      c.Ellipse(30, 36, 2, 1.5, Rgb(200, 240, 80));
      c.Ellipse(13, 14, 2, 3, Rgb(230, 255, 160));
      Eyes(c, 14, 23, 20, 0, 0);
      c.Ellipse(20, 29, 4, 2, Rgb(80, 110, 10));
      break;
    }
    case 7: {  // grapes
      Color g = Rgb(130, 60, 170);
      // Centres in a row are 8 apart and the radius is 5, so neighbouring grapes overlap by two
      // pixels and leave no gap between them.
      for (auto [x, y] : {std::pair{12, 14}, {20, 13}, {28, 14}, {16, 21}, {24, 21}, {12, 28}, {20, 28}, {28, 28},
                          {20, 34}})
        c.Ball(x, y, 5, 5, g);
      Stalk(c, 20, 9, Rgb(70, 150, 50));
      Eyes(c, 14, 23, 20, 0, 1);
      AngryBrows(c, 14, 23, 20);
      break;
    }
    case 8: {  // an orange
      c.Ball(20, 23, 13, 12, Rgb(250, 150, 30));
      for (int i = 0; i < 6; ++i) c.Set(11 + i * 3, 15 + (i % 2) * 2, Rgb(255, 200, 110));
      Stalk(c, 20, 11, Rgb(60, 150, 40));
      Eyes(c, 14, 23, 20, 0, 0);
      c.Ellipse(20, 29, 3, 1.5, Rgb(160, 60, 20));
      break;
    }
    case 9: {  // a turnip
      // Each leaf starts at (20, 14) and leans by a radians from the vertical: 0 ends at (20, 3),
      // 0.5 at about (25.8, 4.3). The ball then covers the lower ends.
      for (double a : {-0.5, 0.0, 0.5}) c.Line(20, 14, 20 + 12 * std::sin(a), 14 - 11 * std::cos(a), 4, Rgb(70, 170, 60));
      c.Ball(20, 24, 12, 10, Rgb(245, 240, 245));
      // Tints the top of the turnip. The ellipse repeats the centre and radii of the ball above,
      // so the colour stays on the body; change both together. The y < 19 test keeps the tint to
      // the upper part.
      c.Where([](double x, double y) { return y < 19 && Canvas::Sq((x - 20) / 12) + Canvas::Sq((y - 24) / 10) <= 1; },
              [](int, int) { return Rgb(190, 80, 170); });
      c.Poly({{17, 32}, {23, 32}, {20, 38}}, Rgb(235, 225, 235));
      Eyes(c, 14, 23, 22, 0, 0);
      Mouth(c, 18, 29, 4);
      break;
    }
    case 10: {  // a grinning watermelon of death
      c.Ball(20, 21, 16, 15, Rgb(40, 150, 50));
      // Stripes at x = 8, 14, 20, 26 and 32. The middle one runs from 8 to 34 and the outer ones
      // from 10 to 32, which follows the round rind.
      for (int i = 0; i < 5; ++i) c.Line(8 + i * 6, 8 + std::abs(2 - i), 8 + i * 6, 34 - std::abs(2 - i), 2, Rgb(20, 80, 30));
      c.Poly({{8, 24}, {32, 24}, {28, 32}, {12, 32}}, Rgb(220, 40, 60));
      for (int x = 10; x < 31; x += 4) c.Poly({{x + 0.0, 24}, {x + 4.0, 24}, {x + 2.0, 27}}, kWhite);
      for (int x = 14; x < 28; x += 5) c.Set(x, 29, kInk);
      c.Ellipse(14, 15, 3, 2.5, Rgb(255, 240, 60));
      c.Ellipse(26, 15, 3, 2.5, Rgb(255, 240, 60));
      c.Rect(13, 14, 2, 3, kInk);
      c.Rect(25, 14, 2, 3, kInk);
      break;
    }
    case 11: {  // an aubergine
      // The body leans a quarter pixel per row around row 22, and its half width is a sine arch
      // times a radius that grows downwards. That gives about 2.9 at row 11, 10.6 at row 22 and
      // 3.3 at row 35, so the fruit is thickest below its upper end. The light side's border leans
      // by the same quarter, in whole pixels.
      c.Where([](double x, double y) {
                double cx = 20 + (y - 22) * 0.25;
                double r = 5 + (y - 8) * 0.33;
                return y > 10 && y < 36 && std::abs(x - cx) < r * std::sin((y - 8) / 28.5 * 3.14159) + 1;
              },
              [](int x, int y) { return x < 18 + (y - 22) / 4 ? Rgb(150, 80, 190) : Rgb(90, 40, 120); });
      c.Poly({{11, 12}, {20, 6}, {29, 12}, {24, 15}, {20, 12}, {16, 15}}, Rgb(60, 140, 50));
      Eyes(c, 16, 24, 21, 0, 0);
      c.Rect(20, 29, 4, 1, Rgb(240, 200, 255));
      break;
    }
    case 12: {  // an angry red apple
      // Two overlapping balls cover x from 5 to 35 and leave a dent between them at the top, where
      // the stalk goes.
      c.Ball(15, 24, 10, 11, Rgb(220, 30, 40));
      c.Ball(25, 24, 10, 11, Rgb(220, 30, 40));
      Stalk(c, 20, 13, Rgb(60, 160, 40));
      Eyes(c, 13, 24, 21, 0, 1);
      AngryBrows(c, 13, 24, 21);
      c.Poly({{15, 29}, {25, 29}, {20, 32}}, kInk);
      break;
    }
    case 13: {  // a dead leaf
      c.Poly({{4, 20}, {12, 10}, {24, 6}, {36, 12}, {32, 26}, {20, 34}, {8, 32}}, Rgb(175, 115, 50));
      // Holes are made by painting with the clear colour, so they have to follow the leaf; the
      // veins come later and may cross them.
      for (auto [x, y] : {std::pair{10, 22}, {26, 10}, {30, 24}}) c.Ellipse(x, y, 3, 2, kClear);
      c.Line(6, 30, 34, 12, 1.5, Rgb(110, 65, 25));
      c.Line(18, 22, 14, 14, 1, Rgb(110, 65, 25));
      c.Line(24, 18, 28, 26, 1, Rgb(110, 65, 25));
      Eyes(c, 14, 22, 16, 0, 1);
      break;
    }
    case 14: {  // a violent worm with a toothed mouth
      c = Segmented({{6, 32}, {11, 30}, {15, 26}, {18, 21}, {22, 17}, {27, 15}}, 5, Rgb(170, 40, 120),
                    Rgb(140, 30, 100));
      // The head covers most of the last segment, and the mouth, teeth and eye then go on top of
      // it.
      c.Ball(30, 13, 7, 7, Rgb(190, 50, 140));
      c.Poly({{29, 15}, {38, 12}, {38, 19}}, Rgb(90, 0, 30));
      c.Set(33, 14, kWhite);
      c.Set(35, 14, kWhite);
      c.Set(34, 18, kWhite);
      c.Rect(27, 9, 3, 3, Rgb(255, 230, 40));
      c.Set(28, 10, kInk);
      break;
    }
    case 15: {  // a flame centipede
      for (int i = 0; i < 5; ++i) {
        // Segments sit at x = 7, 13, 19, 25 and 31, with odd ones two pixels higher. Legs and
        // flame are drawn before the ball so that it hides where they join.
        double x = 7 + i * 6, y = 26 - (i % 2) * 2;
        c.Line(x, y + 3, x - 2, y + 9, 1, kInk);
        c.Line(x, y + 3, x + 2, y + 9, 1, kInk);
        c.Poly({{x - 3, y - 3}, {x, y - 12 + (i % 2) * 3}, {x + 3, y - 3}}, Rgb(255, 190, 40));
        c.Ball(x, y, 4.5, 4.5, Rgb(220, 70, 30), false);
      }
      c.Ball(35, 21, 4, 4.5, Rgb(240, 100, 30));
      c.Set(36, 19, kWhite);
      c.Line(36, 16, 38, 10, 1, kInk);
      break;
    }
    case 16: {  // a blue slime
      c.Poly({{20, 7}, {11, 20}, {29, 20}}, Rgb(60, 140, 230));
      c.Ball(20, 26, 15, 10, Rgb(60, 140, 230));
      // The ball reaches down to row 36; clearing rows 34 to 36 gives the slime a flat base, and
      // row 33 becomes its dark lower edge.
      c.Rect(5, 34, 31, 3, kClear);
      c.Rect(6, 33, 29, 1, Rgb(40, 100, 190));
      c.Ellipse(14, 20, 2, 3, Rgb(200, 235, 255));
      Eyes(c, 14, 23, 23, 0, 0);
      c.Line(17, 30, 23, 30, 1, kInk);
      break;
    }
    case 17: {  // cherries
      c.Line(12, 26, 20, 8, 1.5, Rgb(90, 120, 40));
      c.Line(28, 26, 20, 8, 1.5, Rgb(90, 120, 40));
      c.Poly({{20, 8}, {27, 4}, {31, 8}, {24, 11}}, Rgb(60, 150, 40));
      c.Ball(12, 28, 7, 7, Rgb(200, 20, 50));
      c.Ball(28, 28, 7, 7, Rgb(200, 20, 50));
      Eyes(c, 8, 13, 26, 0, 0, 2);
      Eyes(c, 24, 29, 26, 0, 0, 2);
      break;
    }
    case 18: {  // a pumpkin
      // The middle lobe is listed last so that it lies over both side lobes.
      for (double x : {11.0, 29.0, 20.0}) c.Ball(x, 24, 9, 11, Rgb(240, 130, 20), false);
      c.Rect(18, 9, 4, 5, Rgb(90, 110, 40));
      c.Poly({{12, 19}, {17, 19}, {14, 15}}, kInk);
      c.Poly({{23, 19}, {28, 19}, {26, 15}}, kInk);
      c.Poly({{12, 26}, {28, 26}, {25, 30}, {15, 30}}, kInk);
      // A tooth: body colour painted back over the mouth, so it must follow it.
      c.Rect(19, 26, 2, 2, Rgb(240, 130, 20));
      break;
    }
    case 19: {  // a carrot
      c.Poly({{12, 10}, {28, 10}, {21, 37}, {19, 37}}, Rgb(245, 120, 30));
      // The left edge moves from x = 12 to 19 over 27 rows, about 0.26 a row, so starting at 14
      // with 0.25 a row keeps the grooves about two pixels inside it.
      for (int y = 15; y < 34; y += 5) c.Line(14 + (y - 10) * 0.25, y, 18, y, 1, Rgb(190, 80, 20));
      for (double a : {-0.6, 0.0, 0.6}) c.Line(20, 10, 20 + 9 * std::sin(a), 10 - 8 * std::cos(a), 3, Rgb(60, 170, 60));
      Eyes(c, 15, 22, 14, 0, 1);
      AngryBrows(c, 15, 22, 14);
      break;
    }
    case 20: {  // a small will-o'-wisp
      c.Poly({{11, 24}, {14, 6}, {19, 14}, {24, 4}, {28, 16}, {30, 24}}, Rgb(120, 200, 255));
      c.Ball(20, 25, 10, 9, Rgb(90, 170, 250));
      c.Ellipse(20, 27, 5, 4, Rgb(220, 245, 255));
      Eyes(c, 15, 22, 21, 0, 0);
      break;
    }
    case 21: {  // a strawberry
      c.Poly({{7, 14}, {33, 14}, {30, 26}, {20, 37}, {10, 26}}, Rgb(230, 40, 60));
      c.Ball(20, 18, 13, 7, Rgb(230, 40, 60), false);
      // Rows 18 and 26 start at x = 12, rows 22 and 30 at x = 14, which staggers the seeds. Filled
      // keeps them off the clear pixels beside the tapering fruit.
      for (int y = 18; y < 32; y += 4)
        for (int x = 11 + (y % 8) / 2; x < 30; x += 5)
          if (c.Filled(x, y)) c.Set(x, y, Rgb(255, 230, 120));
      c.Poly({{9, 12}, {15, 8}, {20, 12}, {25, 8}, {31, 12}, {20, 15}}, Rgb(50, 150, 40));
      Eyes(c, 14, 23, 19, 0, 0);
      break;
    }
    case 22: {  // a pea pod
      // An ellipse sheared by 0.3: its centre line runs from about row 27 at x = 3 up to row 17 at
      // x = 37.
      c.Where([](double x, double y) { return Canvas::Sq((x - 20) / 17) + Canvas::Sq((y - 22 + (x - 20) * 0.3) / 7) <= 1; },
              [](int, int) { return Rgb(110, 190, 60); });
      // The peas climb two rows every 7 pixels, about 0.29 a pixel, so they stay near the pod's
      // centre line.
      for (int i = 0; i < 4; ++i) c.Ball(10 + i * 7, 25 - i * 2, 3, 3, Rgb(170, 230, 90), false);
      c.Line(4, 30, 2, 34, 1.5, Rgb(70, 120, 30));
      Eyes(c, 24, 30, 16, 0, 0, 2);
      break;
    }
    case 23: {  // a tusked little boar
      c.Ball(19, 24, 14, 10, Rgb(140, 95, 60));
      c.Poly({{8, 16}, {11, 9}, {14, 15}}, Rgb(110, 70, 40));
      c.Rect(9, 32, 4, 5, Rgb(100, 65, 35));
      c.Rect(24, 32, 4, 5, Rgb(100, 65, 35));
      c.Ball(32, 25, 5, 4, Rgb(220, 160, 140), false);
      c.Set(31, 24, kInk);
      c.Set(33, 24, kInk);
      c.Line(30, 29, 34, 31, 1.5, kWhite);
      c.Rect(26, 19, 3, 3, kWhite);
      c.Set(27, 20, kInk);
      break;
    }
    case 24: {  // a green pepper
      for (double x : {13.0, 20.0, 27.0}) c.Ball(x, 24, 7, 11, Rgb(50, 160, 50), false);
      c.Rect(18, 8, 4, 5, Rgb(60, 110, 40));
      c.Ellipse(11, 20, 1.5, 4, Rgb(150, 230, 130));
      Eyes(c, 14, 23, 22, 0, 0);
      Mouth(c, 17, 30, 6);
      break;
    }
    // Leaves without Finish, so an unknown kind stays fully clear.
    default: return c;
  }
  Finish(c);
  return c;
}

// Paints one boss per number, back to front. Unlike Enemy, a number outside 0 to 5 still goes
// through Finish. The dungeon strips also draw bosses 0 to 4 on their floor tiles, so a change
// here shows up there too.
Canvas Boss(int b) {
  Canvas c(40, 40);
  switch (b) {
    case 0:  // a fireball with a face
      c.Poly({{6, 26}, {9, 8}, {15, 16}, {20, 2}, {26, 15}, {31, 7}, {34, 26}}, Rgb(255, 120, 20));
      c.Ball(20, 26, 14, 11, Rgb(255, 110, 20));
      c.Ellipse(20, 28, 9, 7, Rgb(255, 220, 60));
      Eyes(c, 13, 24, 23, 0, 0);
      c.Ellipse(20, 32, 3, 2, Rgb(160, 30, 0));
      break;
    case 1:  // a water figure
      c.Poly({{10, 37}, {14, 20}, {26, 20}, {30, 37}}, Rgb(70, 150, 230));
      c.Line(14, 22, 5, 14, 4, Rgb(90, 170, 240));
      c.Line(26, 22, 35, 14, 4, Rgb(90, 170, 240));
      c.Ball(20, 13, 7, 8, Rgb(100, 180, 245));
      c.Poly({{13, 10}, {20, 1}, {27, 10}}, Rgb(100, 180, 245));
      for (int y = 26; y < 36; y += 4) c.Line(14, y, 26, y + 1, 1, Rgb(170, 220, 255));
      Eyes(c, 16, 21, 12, 0, 0, 2);
      break;
    case 2: {  // a bloodshot eye
      c.Ball(20, 20, 16, 15, Rgb(245, 240, 235));
      // Nine veins, from a = 0 to 5.6. The inner end is turned by 0.3 radians, so they curl
      // instead of pointing at the centre: the first goes from (35, 20) to about (28.6, 22.4). The
      // iris is drawn afterwards over the middle.
      for (double a = 0; a < 6.28; a += 0.7)
        c.Line(20 + 15 * std::cos(a), 20 + 14 * std::sin(a), 20 + 9 * std::cos(a + 0.3), 20 + 8 * std::sin(a + 0.3), 1,
               Rgb(210, 30, 40));
      c.Ball(20, 21, 8, 8, Rgb(200, 40, 40), false);
      c.Ellipse(20, 21, 4, 4, kInk);
      c.Ellipse(17, 18, 1.5, 1.5, kWhite);
      break;
    }
    case 3:  // the lizard rising from the ground
      c.Ellipse(20, 35, 18, 4, Rgb(130, 100, 60));
      c.Poly({{8, 35}, {12, 18}, {20, 12}, {28, 18}, {32, 35}}, Rgb(60, 160, 70));
      c.Ball(20, 14, 10, 8, Rgb(70, 180, 80));
      c.Rect(13, 21, 14, 3, Rgb(200, 220, 120));
      for (int x = 12; x < 30; x += 5) c.Poly({{x + 0.0, 7}, {x + 2.0, 2}, {x + 4.0, 8}}, Rgb(40, 110, 50));
      c.Rect(13, 11, 4, 3, Rgb(255, 220, 40));
      c.Rect(23, 11, 4, 3, Rgb(255, 220, 40));
      c.Rect(14, 11, 1, 3, kInk);
      c.Rect(25, 11, 1, 3, kInk);
      c.Line(14, 18, 26, 18, 1, kInk);
      break;
    case 4:  // the cursed diamond
      c.Poly({{20, 37}, {3, 15}, {10, 6}, {30, 6}, {37, 15}}, Rgb(170, 220, 245));
      // The facets reuse the corners of the full stone beneath, so the coordinates have to change
      // together.
      c.Poly({{20, 37}, {3, 15}, {14, 15}}, Rgb(120, 180, 225));
      c.Poly({{20, 37}, {26, 15}, {37, 15}}, Rgb(140, 195, 235));
      c.Poly({{10, 6}, {14, 15}, {20, 6}}, Rgb(225, 245, 255));
      c.Poly({{20, 6}, {26, 15}, {30, 6}}, Rgb(200, 235, 250));
      c.Line(3, 15, 37, 15, 1, Rgb(90, 140, 190));
      c.Rect(15, 20, 3, 3, Rgb(120, 0, 60));
      c.Rect(22, 20, 3, 3, Rgb(120, 0, 60));
      break;
    case 5:  // Grois, a grey rock
      c.Poly({{4, 36}, {5, 18}, {12, 6}, {24, 3}, {34, 12}, {37, 36}}, Rgb(130, 130, 135));
      c.Ball(20, 22, 15, 14, Rgb(130, 130, 135), false);
      c.Line(9, 14, 14, 28, 1, Rgb(90, 90, 95));
      c.Line(28, 8, 31, 20, 1, Rgb(90, 90, 95));
      // The eyes mirror each other about x = 20: each point at 12 or 18 has its partner at 28 or
      // 22.
      c.Poly({{12, 18}, {18, 20}, {12, 22}}, Rgb(255, 60, 40));
      c.Poly({{28, 18}, {22, 20}, {28, 22}}, Rgb(255, 60, 40));
      c.Poly({{13, 28}, {27, 28}, {24, 32}, {16, 32}}, kInk);
      for (int x = 15; x < 26; x += 3) c.Set(x, 28, kWhite);
      break;
    default: break;
  }
  Finish(c);
  return c;
}

// Kinds 1 and 2 have their own branch; any other value draws the cactus, not just 3.
Canvas Obstacle(int kind) {
  Canvas c(40, 40);
  if (kind == 1) {
    c.Poly({{3, 36}, {5, 20}, {14, 8}, {27, 7}, {36, 18}, {37, 36}}, Rgb(140, 135, 125));
    c.Poly({{14, 8}, {27, 7}, {30, 16}, {12, 18}}, Rgb(185, 180, 170));
    c.Poly({{30, 16}, {36, 18}, {37, 36}, {28, 36}}, Rgb(100, 95, 90));
    c.Line(12, 25, 20, 30, 1, Rgb(90, 85, 80));
  } else if (kind == 2) {
    c.Rect(17, 26, 7, 11, Rgb(120, 80, 40));
    c.Rect(17, 26, 2, 11, Rgb(150, 105, 60));
    c.Ball(20, 15, 15, 13, Rgb(50, 150, 60));
    c.Ball(13, 13, 5, 5, Rgb(70, 175, 70), false);
    c.Ball(26, 19, 5, 4, Rgb(40, 125, 50), false);
  } else {
    Color g = Rgb(60, 160, 80);
    c.Rect(16, 4, 8, 33, g);
    c.Rect(6, 14, 5, 12, g);
    c.Rect(6, 24, 10, 4, g);
    c.Rect(29, 10, 5, 12, g);
    c.Rect(24, 19, 10, 4, g);
    c.Rect(18, 4, 2, 33, Rgb(110, 200, 120));
    for (int y = 7; y < 36; y += 5) c.Set(22, y, Rgb(240, 240, 200));
    c.Rect(19, 2, 3, 3, Rgb(240, 90, 150));
  }
  Finish(c);
  return c;
}

// Paints the box, its lighter lid and the seam first, because the metal bands cross all three and
// the lock sits on the middle band.
Canvas Chest() {
  Canvas c(40, 40);
  c.Rect(6, 14, 28, 20, Rgb(160, 95, 40));
  c.Rect(6, 14, 28, 7, Rgb(190, 120, 55));
  c.Rect(6, 20, 28, 2, Rgb(110, 60, 25));
  for (int x : {6, 18, 30}) c.Rect(x, 14, x == 18 ? 4 : 4, 20, Rgb(230, 190, 60));
  c.Rect(18, 20, 4, 5, Rgb(250, 240, 160));
  c.Rect(19, 22, 2, 2, kInk);
  c.Rect(7, 15, 26, 1, Rgb(225, 165, 90));
  Finish(c);
  return c;
}

// Has no Finish call, so the spark keeps its bright edge.
Canvas Spark() {
  Canvas c(20, 20);
  std::vector<std::pair<double, double>> star;
  for (int i = 0; i < 16; ++i) {
    // Sixteen points an eighth of pi apart alternate between radius 9.5 and 4, which makes eight
    // rays: point 0 is (19.5, 10), point 1 about (13.7, 11.5).
    double a = i * 3.14159 / 8, r = i % 2 ? 4 : 9.5;
    star.push_back({10 + r * std::cos(a), 10 + r * std::sin(a)});
  }
  c.Poly(star, Rgb(255, 210, 40));
  c.Ellipse(10, 10, 4, 4, Rgb(255, 250, 190));
  return c;
}

Canvas ShotShape() {
  Canvas c(10, 10);
  c.Ellipse(5, 5, 4.8, 4.8, kBlack);
  return c;
}

namespace {
// Paints a shaded ball, trims it to ShotShape and colours its border. The tests read the untouched
// shape and not the canvas being written, so pixels already set cannot affect later ones.
Canvas Ballshot(Color base, Color rim) {
  Canvas shape = ShotShape(), c(10, 10);
  c.Ball(5, 5, 4.8, 4.8, base);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      // A filled pixel belongs to the rim when one of its four neighbours is not filled. At the
      // canvas edge this asks for x or y of -1 or 10, so Filled has to accept coordinates just
      // outside.
      if (!shape.Filled(x, y)) c.Set(x, y, kClear);
      else if (!shape.Filled(x - 1, y) || !shape.Filled(x + 1, y) || !shape.Filled(x, y - 1) || !shape.Filled(x, y + 1))
        c.Set(x, y, rim);
    }
  return c;
}
}  // namespace

Canvas HeroShot() { return Ballshot(Rgb(255, 235, 60), Rgb(220, 150, 0)); }

// Rows 1 and 3 add a 3 x 3 core inside the finished ball, leaving its rim alone. Row 4 and other
// unlisted rows give a clear 10 x 10 canvas.
Canvas EnemyShot(int row) {
  switch (row) {
    case 0: return Ballshot(Rgb(240, 60, 220), Rgb(140, 0, 120));
    case 1: {
      Canvas c = Ballshot(Rgb(255, 140, 20), Rgb(200, 40, 0));
      c.Rect(4, 4, 3, 3, Rgb(255, 240, 120));
      return c;
    }
    case 2: return Ballshot(Rgb(80, 170, 255), Rgb(20, 70, 200));
    case 3: {
      Canvas c = Ballshot(Rgb(245, 240, 235), Rgb(200, 40, 40));
      c.Rect(4, 4, 3, 3, Rgb(200, 30, 30));
      c.Set(5, 5, kInk);
      return c;
    }
    case 5: return Ballshot(Rgb(150, 150, 155), Rgb(70, 70, 75));
    default: return Canvas(10, 10);
  }
}

// Layers a full octagon, eight facets, a pale inner octagon and white edges, all around (80, 80),
// and adds no ink outline.
Canvas IceCrystal() {
  Canvas c(160, 160);
  std::vector<std::pair<double, double>> oct;
  for (int i = 0; i < 8; ++i) {
    // The half step turns the octagon so that a flat side faces up; the first corner lies at 22.5
    // degrees, about (152, 110).
    double a = (i + 0.5) * 3.14159265 / 4;
    oct.push_back({80 + 78 * std::cos(a), 80 + 78 * std::sin(a)});
  }
  c.Poly(oct, Rgb(90, 150, 230));
  // Facets: bands of lighter blue and white from the centre.
  for (int i = 0; i < 8; ++i) {
    auto [x0, y0] = oct[i];
    // The remainder joins the last corner back to the first, closing the ring.
    auto [x1, y1] = oct[(i + 1) % 8];
    Color f = i % 2 ? Rgb(150, 200, 250) : Rgb(110, 170, 240);
    // Facets 5 and 6 are the top and upper right ones, since y grows downwards; they override the
    // alternating blues.
    if (i == 5 || i == 6) f = Rgb(220, 240, 255);
    c.Poly({{80, 80}, {x0, y0}, {x1, y1}}, f);
  }
  std::vector<std::pair<double, double>> inner;
  // Scales each corner to 45 percent of its distance from the centre, so inner[i] lies on the line
  // from the centre to oct[i].
  for (auto [x, y] : oct) inner.push_back({80 + (x - 80) * 0.45, 80 + (y - 80) * 0.45});
  c.Poly(inner, Rgb(235, 248, 255));
  for (int i = 0; i < 8; ++i) c.Line(inner[i].first, inner[i].second, oct[i].first, oct[i].second, 2, kWhite);
  c.Ellipse(60, 55, 10, 6, kWhite);
  return c;
}

// The palace strip reads this figure pixel by pixel to build a picture and its mask, so pixels
// that belong to the guard must be filled.
Canvas PalaceGuard() {
  Canvas c(40, 40);
  Color robe = Rgb(60, 80, 170);
  c.Poly({{10, 37}, {13, 18}, {27, 18}, {30, 37}}, robe);
  c.Rect(19, 18, 2, 19, Rgb(230, 200, 80));
  c.Ball(20, 12, 7, 7, Rgb(245, 210, 170), false);
  c.Poly({{12, 10}, {14, 3}, {26, 3}, {28, 10}}, Rgb(200, 40, 50));
  c.Rect(12, 9, 16, 2, Rgb(230, 200, 80));
  c.Rect(16, 12, 2, 2, kInk);
  c.Rect(22, 12, 2, 2, kInk);
  c.Line(32, 4, 32, 37, 2, Rgb(150, 110, 60));
  c.Poly({{29, 6}, {32, 0}, {35, 6}}, Rgb(200, 200, 210));
  Finish(c);
  return c;
}

}  // namespace art
