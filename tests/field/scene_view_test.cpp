/*
 * Draws maps with a computable tile pattern and compares the resulting pixels with the cell each
 * tile should come from. A ViewRig holds the surfaces and the view record: a test sets position
 * and facing there, calls the resting view or a step frame, then reads Main, the 400 by 400
 * picture, or MainS, the 480 by 480 block behind a step. The pictures of single step frames are
 * caught through a probe that is global to the game code, so a test that sets it also clears it.
 * The last tests cover the minimap overlay and the order of events within one step.
 */
#include "field/scene_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "../platform/fixture.h"
#include "view_fixture.h"

using field_test::FormulaCode;
using field_test::FormulaMap;
using field_test::ShowsTile;
using field_test::ViewRig;
using game::ViewKind;

namespace {

const plat::Color kBlack = plat::Rgb(0, 0, 0);
// Painted over MainS before a step frame, so that a cell the frame leaves undrawn can be told from
// one drawn black.
const plat::Color kMarker = plat::Rgb(77, 1, 77);

// The hero stands on view cell (5, 5), pixels 200 to 239. The test hero covers only the inner 20
// by 20 square, so (215, 215) reads the hero and (205, 205) the ground beside it.
bool InHeroShape(int x, int y) { return x >= 210 && x < 230 && y >= 210 && y < 230; }

// A cell has a code only if it lies within 0 to W*H - 1, the text reaches that far and the
// character there is a digit. Anything else gives -1, which can't be confused with the valid code
// 0.
TEST(CellCode, InsideOutsideAndLackingCells) {
  const std::string map = "0123456789ab";  // 4 by 3, the last two are no digits
  struct Case { long cell; int width, height; int code; };
  const Case cases[] = {
      {0, 4, 3, 0},  {5, 4, 3, 5},   {9, 4, 3, 9},    // inside
      {-1, 4, 3, -1}, {-400, 4, 3, -1},               // above the map
      {12, 4, 3, -1}, {30000, 4, 3, -1},              // below the map
      {10, 4, 3, -1}, {11, 4, 3, -1},                 // characters that are no digits
      {9, 4, 2, -1},                                  // beyond W*H although the text has it
      {12, 5, 3, -1}, {14, 5, 3, -1},                 // inside W*H, lacking from a short text
      {0, 0, 3, -1},  {0, 4, 0, -1},                  // a map without cells
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::CellCode(map, c.cell, c.width, c.height), c.code) << "cell " << c.cell << " of " << c.width << "x" << c.height;
}

TEST(RestingView, ShowsTheTenByTenCellsAroundTheHeroAndTheHeroByFacing) {
  const int W = 30, H = 20;
  struct Case { int facing; int column; };
  // Facings 1 to 4 use hero column facing - 1; values outside that range, here 0 and 9, fall back
  // to column 0.
  for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{0, 0}, Case{9, 0}}) {
    ViewRig r(ViewKind::World, FormulaMap(W, H, 9), W, H, 9);
    r.v.pos = 10 * W + 12;
    r.v.facing = c.facing;
    game::DrawRestingView(r.v);
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j) {
        // The view begins five rows up and five columns left of the hero. With pos 312 and W 30
        // the first cell is 312 - 150 - 5 = 157, which is row 5, column 7.
        long cell = r.v.pos - 5 * W - 5 + i * W + j;
        ASSERT_TRUE(ShowsTile(r.main, 40 * j, 40 * i, FormulaCode(cell, W, 9))) << "view cell " << j << "," << i;
      }
    EXPECT_EQ(r.main.Pixel(215, 215), field_test::HeroColor(c.column)) << "facing " << c.facing;
    EXPECT_EQ(r.main.Pixel(205, 205), r.mainS.Pixel(205, 205)) << "outside the hero's shape the view shows";
  }
}

// Every pixel of Main equals MainS at the source corner, except the hero.
void ExpectCopiedFrom(const plat::Image& main, const plat::Image& back, game::Corner c, const char* what) {
  // Both loops end at the third mismatch, so a shifted picture reports three pixels instead of
  // flooding the output with up to 160000.
  int bad = 0;
  for (int y = 0; y < 400 && bad < 3; ++y)
    for (int x = 0; x < 400 && bad < 3; ++x) {
      // The hero is drawn onto Main after the copy and is absent from MainS, so these pixels can't
      // match.
      if (InHeroShape(x, y)) continue;
      if (main.At(x, y) != back.At(x + c.x, y + c.y)) {
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " not from corner " << c.x << "," << c.y;
        ++bad;
      }
    }
}

TEST(StepFrames, CopyFromTheFacingsSourceCornerAndEndOnTheNewRestingView) {
  const int W = 30, H = 20;
  struct Case { int facing; long delta; game::Corner first; };
  // MainS is built around the new position, whose resting corner is (40, 40). Frame 1 copies from
  // halfway between the old and the new corner: for a step down the old position has corner (40,
  // 0), hence (40, 20).
  const Case cases[] = {{1, W, {40, 20}}, {2, -1, {60, 40}}, {3, 1, {20, 40}}, {4, -W, {40, 60}}};
  for (const Case& c : cases) {
    ViewRig r(ViewKind::World, FormulaMap(W, H, 9), W, H, 9);
    r.v.pos = 10 * W + 12;
    r.v.facing = c.facing;
    game::DrawRestingView(r.v);
    // The position moves before the frames are drawn; both frames expect the new cell in v.pos and
    // the facing of the step.
    r.v.pos += c.delta;
    EXPECT_EQ(game::StepSourceCorner(c.facing, 1), c.first);
    EXPECT_EQ(game::StepSourceCorner(c.facing, 2), (game::Corner{40, 40}));
    std::vector<plat::Image> mains, backs;
    // Each frame draws over the same two surfaces, so the pictures have to be copied while the
    // probe is being called.
    game::SetStepFrameProbe([&](int) {
      mains.push_back(r.main.Screen());
      backs.push_back(r.mainS.Screen());
    });
    game::DrawStepFrame(r.v, 1);
    game::DrawStepFrame(r.v, 2);
    // The probe holds references to mains and backs, which end with this round of the loop. Left
    // in place, it would write to dead vectors at the next step frame.
    game::SetStepFrameProbe(nullptr);
    ASSERT_EQ(mains.size(), 2u);
    ExpectCopiedFrom(mains[0], backs[0], c.first, "frame 1");
    ExpectCopiedFrom(mains[1], backs[1], {40, 40}, "frame 2");
    for (const plat::Image& m : mains) EXPECT_EQ(m.At(215, 215), field_test::HeroColor(c.facing - 1));
    // The new cell lies at (240, 240) of MainS, and frame 2 shows the resting view of the new position.
    EXPECT_TRUE(ShowsTile(r.mainS, 240, 240, FormulaCode(r.v.pos, W, 9)));
    // A fresh rig drawn at rest on the new cell gives the reference. The whole picture must match,
    // hero included, so that nothing jumps when the step ends.
    ViewRig rest(ViewKind::World, r.map, W, H, 9);
    rest.v.pos = r.v.pos;
    rest.v.facing = c.facing;
    game::DrawRestingView(rest.v);
    EXPECT_TRUE(mains[1].pixels == rest.main.Screen().pixels) << "facing " << c.facing;
  }
}

// A step frame next to the top or bottom edge: which cells of the 12 by 12
// block are drawn, and with which tile.
TEST(StepFrames, CellsAboveAndBelowTheMapByView) {
  const int W = 20, H = 15;
  const long cells = W * H;
  struct Case { ViewKind kind; int row; bool wrapsAbove; };
  const Case cases[] = {{ViewKind::World, 1, false}, {ViewKind::World, 13, false}, {ViewKind::Town, 1, false},
                        {ViewKind::Town, 14, false}, {ViewKind::Dungeon, 1, true}, {ViewKind::Dungeon, 14, true}};
  for (const Case& c : cases) {
    ViewRig r(ViewKind::World, FormulaMap(W, H, 9), W, H, 9);
    r.v.kind = c.kind;
    r.v.pos = c.row * W + 10;
    r.v.facing = 1;
    r.mainS.FilledBox(0, 0, 479, 479, kMarker);
    game::DrawStepFrame(r.v, 1);
    // The block reaches six rows up and six columns left. For row 1, pos is 30 and the first cell
    // 30 - 120 - 6 = -96; for row 14, pos is 290 and the last cell 164 + 220 + 11 = 395, past the
    // 300 cells of the map.
    const long first = r.v.pos - 6 * W - 6;
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) {
        long cell = first + i * W + j;
        // Cells below the map stay undrawn in all three views. For the dungeon this differs from
        // its resting view, which wraps at the bottom as well.
        if (cell >= cells) {
          EXPECT_TRUE(field_test::Filled(r.mainS, 40 * j, 40 * i, kMarker)) << "below the map, not drawn: " << cell;
        } else if (cell < 0 && !c.wrapsAbove) {
          EXPECT_TRUE(field_test::Filled(r.mainS, 40 * j, 40 * i, kMarker)) << "above the map, not drawn: " << cell;
        } else {
          // The wrap adds 299, not 300, so cell -96 shows cell 203 and cell -1 shows cell 298.
          long shown = cell < 0 ? cell + cells - 1 : cell;
          EXPECT_TRUE(ShowsTile(r.mainS, 40 * j, 40 * i, FormulaCode(shown, W, 9))) << "cell " << cell;
        }
      }
  }
}

TEST(RestingView, DungeonShowsCellsOutsideOneShortOfAFullWrap) {
  const int W = 20, H = 15;
  const long cells = W * H;
  // One row near each edge. Row 1 starts the view at cell -75, shown as 224; row 13 ends it at
  // cell 354, shown as 55. Cell 300, the first one past the end, shows cell 1 rather than 0.
  for (int row : {1, 13}) {
    ViewRig r(ViewKind::Dungeon, FormulaMap(W, H, 9), W, H, 9);
    r.v.pos = row * W + 10;
    game::DrawRestingView(r.v);
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j) {
        long cell = r.v.pos - 5 * W - 5 + i * W + j;
        long shown = cell < 0 ? cell + cells - 1 : cell >= cells ? cell - (cells - 1) : cell;
        ASSERT_TRUE(ShowsTile(r.main, 40 * j, 40 * i, FormulaCode(shown, W, 9))) << "row " << row << " cell " << cell;
      }
  }
}

TEST(RestingView, CellsOutsideOrLackingAreBlackInTheWorldAndTownViews) {
  const int W = 20, H = 15;
  for (ViewKind kind : {ViewKind::World, ViewKind::Town, ViewKind::Dungeon}) {
    std::string map = FormulaMap(W, H, 9);
    map.resize(8 * W + 3);   // a short text: cells from 163 on are lacking
    map[3 * W + 4] = 'x';    // and a character that is no digit
    ViewRig r(kind, map, W, H, 9);
    // The view covers cells 25 to 214, all within the map's 300, so the dungeon has nothing to
    // wrap and must show the lacking cells black like the other two. Cell 64, the 'x', is in
    // column 4, just left of the view's columns 5 to 14; it comes into play in the step frame
    // below.
    r.v.pos = 6 * W + 10;    // the view spans rows 1 to 10
    game::DrawRestingView(r.v);
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j) {
        long cell = r.v.pos - 5 * W - 5 + i * W + j;
        bool lacking = cell >= static_cast<long>(map.size()) || cell == 3 * W + 4;
        if (lacking) {
          EXPECT_TRUE(field_test::Filled(r.main, 40 * j, 40 * i, kBlack) || InHeroShape(40 * j + 10, 40 * i + 10))
              << "lacking cell " << cell;
        } else {
          EXPECT_TRUE(ShowsTile(r.main, 40 * j, 40 * i, FormulaCode(cell, W, 9))) << "cell " << cell;
        }
      }
    // The step frames leave lacking cells as MainS held them.
    r.mainS.FilledBox(0, 0, 479, 479, kMarker);
    r.v.facing = 1;
    game::DrawStepFrame(r.v, 1);
    long first = r.v.pos - 6 * W - 6;
    // The step block starts at cell 4. Its last cell is 4 + 220 + 11 = 235, past the 163
    // characters of the text, and the first cell of its fourth row is 4 + 60 = 64, the 'x'.
    EXPECT_TRUE(field_test::Filled(r.mainS, 40 * 11, 40 * 11, kMarker)) << "cell " << first + 11 * W + 11;
    EXPECT_TRUE(field_test::Filled(r.mainS, 0, 40 * 3, kMarker)) << "cell " << first + 3 * W;
  }
}

// No position, however far outside, and no map, however odd, stops a view.
TEST(Views, FinishForPositionsFarOutsideAndEmptyMaps) {
  struct Case { std::string map; int width, height; long pos; };
  // The first two positions are the ends of the 16-bit range. The rest are an empty text, a single
  // cell, a map declared with no cells, and a map made only of codes the strip has no tile for.
  const Case cases[] = {{FormulaMap(20, 15, 9), 20, 15, -32768}, {FormulaMap(20, 15, 9), 20, 15, 32767},
                        {"", 200, 150, 4606},                     {"5", 1, 1, 0},
                        {FormulaMap(20, 15, 9), 0, 0, 5},          {"99999999", 4, 2, 3}};
  for (const Case& c : cases)
    for (ViewKind kind : {ViewKind::World, ViewKind::Town, ViewKind::Dungeon}) {
      ViewRig r(kind, c.map, c.width, c.height, 9);  // the strip has no tile 9
      r.v.pos = c.pos;
      for (int facing = 1; facing <= 4; ++facing) {
        r.v.facing = facing;
        game::DrawRestingView(r.v);
        game::DrawStepFrame(r.v, 1);
        game::DrawStepFrame(r.v, 2);
      }
      // The facing loop ended on 4, so the hero of column 3 must be there whatever the map was.
      EXPECT_EQ(r.main.Pixel(215, 215), field_test::HeroColor(3));
    }
  // A world view far above the map is black around the hero.
  ViewRig r(ViewKind::World, FormulaMap(20, 15, 9), 20, 15, 9);
  r.v.pos = -32768;
  game::DrawRestingView(r.v);
  // The two probes are the first and the last cell of the view, at (0, 0) and (360, 360).
  EXPECT_TRUE(field_test::Filled(r.main, 0, 0, kBlack));
  EXPECT_TRUE(field_test::Filled(r.main, 360, 360, kBlack));
}

TEST(PalaceGuards, DrawnInThreePassesOverTheirFloor) {
  const int W = 40, H = 40;
  const plat::Color guard = plat::Rgb(9, 200, 9);
  std::string map(W * H, '1');
  map[340] = '4';
  map[345] = '4';
  for (bool guards : {true, false}) {
    ViewRig r(ViewKind::Town, map, W, H, 11);
    // Tile 4 is the guard on white, tile 10 its mask: a square from 5 to 34.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        bool in = x >= 5 && x < 35 && y >= 5 && y < 35;
        // Tile 4 starts at 4 * 40 = 160 and tile 10 at 10 * 40 = 400. The colours suit an OR with
        // the mask followed by an AND with the guard: inside the square the floor turns white and
        // then takes the guard's colour; outside, black and then white leave the floor as it was.
        r.strip.At(160 + x, y) = in ? guard : plat::Rgb(255, 255, 255);
        r.strip.At(400 + x, y) = in ? plat::Rgb(255, 255, 255) : plat::Rgb(0, 0, 0);
      }
    r.v.palaceGuards = guards;
    r.v.pos = 10 * W + 22;  // view from row 5, column 17: 340 at (3, 3), 345 at (8, 3)
    game::DrawRestingView(r.v);
    const int y = 120, x340 = 120, x345 = 320;
    if (guards) {
      // Pixel (1, 1) lies outside the guard's square, so it shows what was laid beneath him. The
      // map only says '4' for both cells; the carpet, tile 2, depends on the cell number 340.
      EXPECT_EQ(r.main.Pixel(x340 + 1, y + 1), field_test::TileColor(2, 1, 1)) << "carpet under the guard at 340";
      EXPECT_EQ(r.main.Pixel(x345 + 1, y + 1), field_test::TileColor(1, 1, 1)) << "floor under other guards";
    } else {
      EXPECT_EQ(r.main.Pixel(x340 + 1, y + 1), plat::Rgb(255, 255, 255)) << "a plain copy of tile 4";
    }
    EXPECT_EQ(r.main.Pixel(x340 + 20, y + 20), guard);
    EXPECT_EQ(r.main.Pixel(x345 + 20, y + 20), guard);
    // The step frames draw them the same way: 340 lies at (4, 4) of MainS.
    game::DrawStepFrame(r.v, 1);
    EXPECT_EQ(r.mainS.Pixel(161, 161), guards ? field_test::TileColor(2, 1, 1) : plat::Rgb(255, 255, 255));
  }
}

TEST(EffectTarget, LastMatchingCellWinsAndTheEffectDrawsTheView) {
  const int W = 30, H = 20;
  std::string map(W * H, '1');
  // Cell 252 lies at column 7, row 3 of the view and cell 367 at column 2, row 7. The scan runs
  // row by row and each match overwrites the one before, so (2, 7) remains, column first.
  map[8 * W + 12] = '9';
  map[12 * W + 7] = '9';
  for (bool drawsView : {false, true}) {
    ViewRig r(ViewKind::Dungeon, map, W, H, 10);
    int32_t target[10] = {-1, -1};
    r.v.pos = 10 * W + 10;  // view from row 5, column 5
    r.v.recordEffect = true;
    r.v.effectCode = 9;
    r.v.effectTarget = target;
    r.v.effectDrawsView = drawsView;
    game::DrawRestingView(r.v);
    EXPECT_EQ(target[0], 2);
    EXPECT_EQ(target[1], 7);
    EXPECT_TRUE(ShowsTile(r.mainS, 0, 0, 1));
    // MainS is filled in both modes. With effectDrawsView set, the copy to Main is left out, so
    // Main still has the colour it had before the call.
    if (drawsView) EXPECT_EQ(r.main.Pixel(5, 5), plat::Rgb(1, 2, 3)) << "Main left to the effect";
    else EXPECT_TRUE(ShowsTile(r.main, 0, 0, 1));
  }
}

TEST(Minimap, CrosshairOnTheMinimapAndTheLightenedPictureAtTheLowerLeft) {
  plat::Surface main(400, 400, plat::Rgb(0, 0, 0)), world(200, 150), worldS(200, 150);
  plat::Image pic(200, 150);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) pic.At(x, y) = plat::Rgb(x, y, (x * y) % 256);
  for (int y = 0; y < 400; ++y) main.FilledBox(0, y, 399, y, plat::Rgb(y % 256, 0, 255 - y % 256));
  world.SetAutoRedraw(true);
  world.SetPicture(pic);
  worldS.SetAutoRedraw(true);
  const plat::Image before = main.Screen();
  // Cell 84 * 200 + 50 gives column 50 and row 84, the two lines of the crosshair.
  const long pos = 84 * 200 + 50;
  game::DrawMinimapOverlay(main, world, worldS, pos, 200);
  const plat::Color blue = plat::Rgb(0, 0, 255);
  for (int y = 0; y < 150; ++y) EXPECT_EQ(world.Pixel(50, y), blue);
  for (int x = 0; x < 200; ++x) EXPECT_EQ(world.Pixel(x, 84), blue);
  EXPECT_EQ(world.Pixel(49, 83), pic.At(49, 83));
  for (int y = 0; y < 150; y += 7)
    for (int x = 0; x < 200; x += 3)
      ASSERT_EQ(main.Pixel(x, 250 + y), (before.At(x, 250 + y) | plat::Rgb(180, 180, 180)) & world.Pixel(x, y));
  // The first pixels to the right of the overlay and above it must be untouched.
  EXPECT_EQ(main.Pixel(200, 250), before.At(200, 250));
  EXPECT_EQ(main.Pixel(10, 249), before.At(10, 249));
  // Clearing the minimap takes the crosshair away and keeps the picture.
  world.Cls();
  EXPECT_EQ(world.Pixel(50, 10), pic.At(50, 10));
}

class ViewStep : public plat_test::Headless {};

// A step holds back input: the key injected before it may reach the form only after both frames.
// The moving flag is -1 during the move and both frames, and 0 again on return.
TEST_F(ViewStep, MovesDrawsBothFramesAndPumpsOnceAfterThem) {
  std::vector<std::string> log;
  plat_test::LogForm form("F", log);
  form.Show();
  plat::Pump();
  // Showing the form logs events of its own; they are pumped and dropped first so that the log
  // holds the step alone.
  log.clear();
  int16_t moving = 0;
  backend->Inject(KeyDown(plat::key::Right));
  game::RunViewStep(
      moving, [&] { log.push_back("move " + std::to_string(moving)); },
      [&](int frame) { log.push_back("frame " + std::to_string(frame) + " " + std::to_string(moving)); });
  EXPECT_EQ(moving, 0);
  const std::vector<std::string> expected = {"move -1", "frame 1 -1", "frame 2 -1", "F.KeyDown 39/0"};
  EXPECT_EQ(log, expected);
}

}  // namespace
