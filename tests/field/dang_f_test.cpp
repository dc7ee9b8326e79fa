// The dungeon window: every entry with its caption, start, music and
// write-backs; walking with its guards; exits and stairs acting only when a
// move ends on them; the magma's layer switch; the encounter step and the
// return from a battle; the idle panel; the screen effects on the clock.
#include "field/dang_f.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../platform/fixture.h"
#include "battle/battle_end.h"
#include "dungeon_fixture.h"
#include "field/dungeon_effects.h"
#include "field/dungeon_table.h"
#include "platform/present.h"

namespace {

using game::DangF;
using game::G;
using game::kTrue;
using namespace plat::key;

class DangFTest : public field_test::DungeonTest {};

TEST_F(DangFTest, EveryEntryReadsItsMapPlacesTheHeroAndPlaysItsMusic) {
  struct Case {
    const char* name;
    long world;
    int16_t viaPassage;
    uint8_t wellFloor;
    int16_t fromAbove;
    int16_t flag5;
    const char* caption;
    int dungeonNo, slot, width, height;
    long start;
    const char* music;  // "" when the music goes on
  };
  // Cells are numbered row by row, so a start is row x width + column: 9848 in the forest is row
  // 98, column 48, and 16314 in the desert is row 125, column 64 (125 x 130 + 64).
  const Case cases[] = {
      {"forest", 8044, 0, 0, 0, 0, "＜森のダンジョン＞", 0, 0, 100, 100, 9848, "dungeon1.mid"},
      {"desert", 25047, 0, 0, 0, 0, "＜砂漠の南東ダンジョン＞", 1, 1, 130, 130, 16314, "dungeon2.mid"},
      {"desert by the passage", 25047, kTrue, 0, 0, 0, "＜砂漠の南東ダンジョン＞", 1, 1, 130, 130, 8252,
       "dungeon2.mid"},
      {"well from the town", 4426, kTrue, 1, kTrue, 0, "＜ファーストタウン・井戸地下１階＞", 2, 2, 60, 60, 1889,
       "dungeon3.mid"},
      {"face woods", 13486, 0, 0, 0, kTrue, "＜顔の林のダンジョン＞", 5, 5, 60, 90, 5129, "dungeon1.mid"},
      {"face woods, right cell", 13288, 0, 0, 0, kTrue, "＜顔の林のダンジョン＞", 5, 5, 60, 90, 5129, "dungeon1.mid"},
      {"magma", 25716, 0, 0, 0, 0, "＜マグマのダンジョン＞", 6, 6, 70, 100, 6544, "dungeon3.mid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window and the log are cleared so that neither the map nor the music of the case before
    // can satisfy this one's checks.
    DangF().Unload();
    audio_.ClearLog();
    G.ViaPassage = c.viaPassage;
    G.WellFloor = c.wellFloor;
    G.WellFromAbove = c.fromAbove;
    G.StoryFlags[game::StoryFlag::HolyVesselFound] = c.flag5;
    // 99 lies outside what the roll can give, so the 44 below must come from this entry: 40 x
    // 0.999 + 5 = 44.96, cut to 44.
    G.EncounterSteps = 99;
    random = 0.999;
    G.InDungeon = 0;
    EnterAt(c.world);
    EXPECT_TRUE(DangF().Visible());
    EXPECT_TRUE(DangF().Active());
    EXPECT_FALSE(game::MainF().Visible());
    EXPECT_EQ(DangF().Caption(), c.caption);
    EXPECT_EQ(G.DungeonNo, c.dungeonNo);
    EXPECT_EQ(game::DungeonMapSlot(), c.slot);
    EXPECT_EQ(G.DungeonMapWidth, c.width);
    EXPECT_EQ(G.DungeonMapHeight, c.height);
    EXPECT_EQ(G.DungeonMaps[c.slot].size(), static_cast<size_t>(c.width * c.height));
    EXPECT_EQ(G.DungeonPos, c.start);
    EXPECT_EQ(G.InDungeon, 1);
    // The entry uses the flag up, also in the cases that set it; left standing, it would affect
    // the next entry.
    EXPECT_EQ(G.ViaPassage, 0);
    EXPECT_EQ(G.EncounterSteps, 44) << "Int(40 * 0.999 + 5)";
    EXPECT_EQ(LastPiece(), c.music);
    EXPECT_EQ(G.WorldPos, c.world);
  }
}

// The face woods stay shut without their story flag, the well without ViaPassage, and 8045 is just
// the neighbour of the forest's entrance 8044.
TEST_F(DangFTest, EntrancesThatLetNobodyIn) {
  G.StoryFlags[game::StoryFlag::HolyVesselFound] = 0;
  for (long cell : {13287L, 13288L, 13486L, 13487L, 13488L, 4426L, 4606L, 8045L}) {
    G.ViaPassage = 0;
    // The floor is a valid one, so at 4426 it is the missing ViaPassage alone that keeps the hero
    // out.
    G.WellFloor = 1;
    EnterAt(cell);
    EXPECT_FALSE(DangF().Loaded()) << cell;
    EXPECT_EQ(G.InDungeon, 0) << cell;
  }
  // The well with ViaPassage but an unknown floor reads nothing either.
  G.ViaPassage = kTrue;
  G.WellFloor = 0;
  EnterAt(4426);
  EXPECT_FALSE(DangF().Loaded());
  // The flag is used up even when no map was read.
  EXPECT_EQ(G.ViaPassage, 0);
}

TEST_F(DangFTest, EntriesWriteBackTheKeptProgress) {
  for (int f : {0, 2, 4, 5, 6, 9}) G.StoryFlags[f] = kTrue;
  G.WellFlags[0] = kTrue;
  G.WellFlags[17] = kTrue;
  G.WellFlags[18] = kTrue;
  // Each entry (the well's floors by their stairs down) and the cells its
  // write-back sets: a map slot, a cell, the digit it holds then.
  struct Kept {
    int slot;
    long cell;
    char digit;
  };
  struct Entry {
    const char* name;
    std::function<void()> enter;
    std::vector<Kept> cells;
  };
  // The order matters for the well: each WellStairsDown goes on from the floor the entry before it
  // reached. The magma's single entry has to patch both of its layers, slots 6 and 7.
  const Entry entries[] = {
      {"forest", [&] { EnterAt(8044); }, {{0, 789, '0'}, {0, 0, '0'}}},
      {"desert south-east", [&] { EnterAt(25047); }, {{1, 8252, '5'}, {1, 7990, '7'}}},
      {"face woods", [&] { EnterAt(13487); }, {{5, 686, '1'}, {5, 0, '0'}}},
      {"magma", [&] { EnterAt(25716); }, {{6, 264, '2'}, {7, 264, '1'}, {6, 0, '0'}, {7, 0, '0'}}},
      {"well floor 1", [&] { EnterWell(); }, {{2, 2129, '1'}, {2, 0, '0'}}},
      {"well floor 2's door", [&] { WellStairsDown(); }, {{3, 2369, '1'}, {3, 0, '0'}}},
      {"well floor 3's guardian and switch", [&] { WellStairsDown(); }, {{4, 1889, '1'}}},
  };
  // A fatal failure inside an entry ends the test here, since the entries after it build on where
  // it left the hero.
  for (const Entry& e : entries) {
    ASSERT_NO_FATAL_FAILURE(e.enter()) << e.name;
    for (const Kept& k : e.cells) EXPECT_EQ(CellOf(k.slot, k.cell), k.digit) << e.name << ", cell " << k.cell;
  }
  // Flag 18 was set above and is not kept: the way through the well clears it.
  EXPECT_EQ(G.WellFlags[18], 0);
}

// The counterpart of the test above, with no progress flag set here: the same cells keep other
// digits, such as '3' instead of '0' at the forest's 789 and '6' instead of '5' at the desert's
// 8252.
TEST_F(DangFTest, WithoutProgressTheBossesAndDoorsStay) {
  EnterAt(8044);
  EXPECT_EQ(CellOf(0, 789), '3');
  EnterAt(25047);
  EXPECT_EQ(CellOf(1, 8252), '6');
  EXPECT_NE(CellOf(1, 7990), '7');
  EnterAt(25716);
  EXPECT_EQ(CellOf(7, 264), '5');
  EnterWell();
  EXPECT_NE(CellOf(2, 2129), '1');
}

TEST_F(DangFTest, ABlockedArrowOnlyTurnsTheHero) {
  EnterAt(8044);
  // A path cell of the forest with trees to its left.
  long cell = -1;
  // Searches back from the forest's start for a fitting cell, so the test depends on the digits
  // and not on a fixed place in the map.
  for (long c = 9848; c > 200 && cell < 0; --c)
    if (CellOf(0, c) == '0' && CellOf(0, c - 1) == '1') cell = c;
  ASSERT_GE(cell, 0);
  Stand(cell, 1);
  // With 1 left, a single counted step would start a battle, so a blocked arrow that counted would
  // show up in both checks below.
  G.EncounterSteps = 1;
  // Cleared so that the check at the end proves the blocked arrow stamps the time too.
  G.LastMoveTime = 0;
  Key(Left);
  EXPECT_EQ(G.DungeonPos, cell);
  EXPECT_EQ(G.DungeonFacing, 2);
  EXPECT_EQ(G.EncounterSteps, 1) << "no encounter step";
  EXPECT_FALSE(game::BattleF().Visible());
  EXPECT_NEAR(G.LastMoveTime, plat::Timer(), 0.05);
}

TEST_F(DangFTest, KeysAreIgnoredWhileAStepAMessageOrAnEffectRuns) {
  EnterAt(8044);
  // Each round switches one guard on and the other two off, so each has to hold the key back by
  // itself.
  for (int guard = 0; guard < 3; ++guard) {
    G.EncounterSteps = 30;
    DangF().Moving = guard == 0 ? kTrue : 0;
    G.DgMessageOpen = guard == 1 ? kTrue : 0;
    G.EffectOn = guard == 2 ? kTrue : 0;
    G.DungeonFacing = 1;
    Key(Up);
    EXPECT_EQ(G.DungeonPos, 9848) << guard;
    EXPECT_EQ(G.DungeonFacing, 1) << guard;
    EXPECT_EQ(G.EncounterSteps, 30) << guard;
  }
  DangF().Moving = 0;
  G.DgMessageOpen = 0;
  G.EffectOn = 0;
  // The same key with all guards off shows that they were the reason: one row up is 9848 - 100 =
  // 9748, and one step is counted, 30 to 29.
  Key(Up);
  EXPECT_EQ(G.DungeonPos, 9748);
  EXPECT_EQ(G.EncounterSteps, 29);
}

// Arriving on an exit or stair cell does nothing; a move that ends on it acts.
TEST_F(DangFTest, ExitsActOnlyWhenAMoveEndsOnThem) {
  EnterAt(8044);
  Stand(9846, 1);  // the row above the exit row
  Key(Down);
  EXPECT_FALSE(DangF().Loaded());
  EXPECT_TRUE(game::MainF().Visible());
  EXPECT_EQ(G.WorldPos, 8044) << "the hero stands on the entrance again";
  EXPECT_EQ(LastPiece(), "map.mid");
  // InDungeon is cleared by the world map's activation, so the queued events have to run before it
  // is checked.
  plat::Pump();
  EXPECT_EQ(G.InDungeon, 0);

  G.StoryFlags[game::StoryFlag::HolyVesselFound] = kTrue;
  EnterAt(13486);
  // The hero is put one row above the cell under test, that is the map's width of 60 less, so that
  // a real move ends on it. The start 5129 and the exit 5189 below it are told apart this way.
  Stand(5129 - 60, 1);
  Key(Down);
  ASSERT_EQ(G.DungeonPos, 5129);
  EXPECT_TRUE(DangF().Visible()) << "the start is no exit";
  Stand(5189 - 60, 1);
  Key(Down);
  EXPECT_FALSE(DangF().Loaded());
  // This dungeon does not put the hero back on the cell he came in by: he entered at 13486 and
  // leaves at 13687.
  EXPECT_EQ(G.WorldPos, 13687);

  EnterAt(25716);
  Stand(6614 - 70, 1);
  Key(Down);
  EXPECT_FALSE(DangF().Loaded());
  EXPECT_EQ(G.WorldPos, 25716);

  EnterAt(25047);
  Stand(16834 - 130, 1);
  Key(Down);
  EXPECT_FALSE(DangF().Loaded());
  EXPECT_EQ(G.WorldPos, 25047);
}

TEST_F(DangFTest, TheWellsStairsKeepTheMusicAndRollTheCountdown) {
  std::vector<std::string> log;
  // A logging form takes the town's place, so that the way up out of floor 1 has a window to open.
  plat_test::LogForm town("MatiF", log);
  game::RegisterScene(game::Scene::Town, town);
  EnterWell();
  ASSERT_EQ(G.DungeonPos, 1889);
  EXPECT_TRUE(DangF().Visible()) << "arriving on the way up does nothing";
  ASSERT_EQ(Pieces(), std::vector<std::string>{"dungeon3.mid"});
  // Down to floor 2 from above, and back up from below.
  Stand(1949, 1);
  // The lowest roll gives the shortest countdown, Int(40 x 0 + 5) = 5, which proves that the
  // stairs roll it anew.
  random = 0.0;
  Key(Down);
  EXPECT_EQ(G.WellFloor, 2);
  EXPECT_EQ(G.DungeonNo, 2);
  EXPECT_EQ(G.DungeonPos, 1769);
  EXPECT_EQ(G.WellFromAbove, kTrue);
  EXPECT_EQ(G.EncounterSteps, 5);
  EXPECT_EQ(DangF().Caption(), "＜ファーストタウン・井戸地下２階＞");
  // 1709 + 60 = 1769, the cell he has just arrived on. Arriving did nothing, but walking onto it
  // leads up, and he comes out on floor 1's stairs down, 2009.
  Stand(1709, 1);
  Key(Down);
  EXPECT_EQ(G.WellFloor, 1) << "floor 2's arrival cell 1769 is its way up";
  EXPECT_EQ(G.DungeonPos, 2009);
  EXPECT_EQ(G.WellFromAbove, 0);
  EXPECT_TRUE(DangF().Visible()) << "arriving on floor 1's stairs down does nothing";
  EXPECT_EQ(Pieces(), std::vector<std::string>{"dungeon3.mid"}) << "the stairs keep the music";
  // Floor 2 to 3 and back.
  Stand(1949, 1);
  // From 1949 the step ends on floor 1's stairs at 2009, and on floor 2 the one from 1829 ends on
  // 1889. Coming back up from floor 3 therefore puts him on 1889.
  Key(Down);
  Stand(1829, 1);
  Key(Down);
  EXPECT_EQ(G.WellFloor, 3);
  EXPECT_EQ(G.DungeonPos, 1769);
  EXPECT_EQ(DangF().Caption(), "＜ファーストタウン・井戸地下３階＞");
  Stand(1709, 1);
  Key(Down);
  EXPECT_EQ(G.WellFloor, 2);
  EXPECT_EQ(G.DungeonPos, 1889);
  // Floor 1's way up leads into the town.
  Stand(1709, 1);
  Key(Down);
  ASSERT_EQ(G.WellFloor, 1);
  Stand(1829, 1);
  Key(Down);
  EXPECT_FALSE(DangF().Loaded());
  EXPECT_TRUE(town.Visible());
  EXPECT_EQ(LastPiece(), "town.mid");
  EXPECT_EQ(G.InDungeon, 1) << "the world map's activation clears it, not the town";
}

TEST_F(DangFTest, TheMagmaLayerSwitchKeepsThePlaceAndFadesOutAndIn) {
  EnterAt(25716);
  long switchCell = -1;
  // Looks through the layer's 70 x 100 cells for a switch, digit '4', with a walkable cell one row
  // (70) above it, from which the hero can step down onto it.
  for (long c = 0; c < 7000 && switchCell < 0; ++c)
    if (CellOf(6, c) == '4' && game::DungeonWalkable(6, CellOf(6, c - 70) - '0')) switchCell = c;
  ASSERT_GE(switchCell, 0);
  Stand(switchCell - 70, 1);
  G.EncounterSteps = 30;
  const double before = backend->NowMs();
  const uint64_t shown = plat::ShownGeneration();
  Key(Down);
  EXPECT_EQ(G.DungeonNo, 7);
  EXPECT_EQ(G.DungeonPos, switchCell);
  EXPECT_EQ(G.EffectOn, 0);
  EXPECT_EQ(G.EncounterSteps, 30) << "the switch is no plain step";
  EXPECT_GT(plat::ShownGeneration(), shown + 60) << "both fades are shown frame by frame";
  // 82 frames at 70 a second take about 1171 ms. The key handler returns only when both fades are
  // over, so the clock can be read right after it.
  EXPECT_GT(backend->NowMs() - before, 82 * 1000.0 / 70) << "82 frames paced to the display";
  // The exits are the same cells in the other layer.
  Stand(6544, 1);
  Key(Down);
  EXPECT_FALSE(DangF().Loaded());
}

TEST_F(DangFTest, APlainStepCountsDownAndTheBattleReturnsHere) {
  EnterAt(8044);
  random = -1;
  // The first step leaves 1 and the second starts the battle.
  G.EncounterSteps = 2;
  Key(Up);
  EXPECT_EQ(G.EncounterSteps, 1);
  Key(Up);
  ASSERT_TRUE(game::BattleF().Visible());
  EXPECT_FALSE(DangF().Visible());
  // The window is hidden but stays loaded, which keeps the map and the hero's place for the
  // return.
  EXPECT_TRUE(DangF().Loaded());
  EXPECT_GE(G.EnemyCount, 5);
  EXPECT_EQ(LastPiece(), "battle.mid");
  game::BattleEndSequence(game::BattleEnd::Victory);
  plat::Pump();
  EXPECT_TRUE(DangF().Visible());
  EXPECT_FALSE(game::BattleF().Visible());
  EXPECT_EQ(LastPiece(), "dungeon1.mid");
  // Two rows up from the start, 9848 - 2 x 100: the step that led into the battle counts as
  // walked.
  EXPECT_EQ(G.DungeonPos, 9648);
}

TEST_F(DangFTest, TheIdlePanelWaitsTwoSecondsAndNotUnderAMessage) {
  EnterAt(8044);
  Key(Up);
  DangF().DrawDungeonView();
  const plat::Color view = DangF().Main.surface.Pixel(398, 398);
  plat::WaitPumping(1.5);
  EXPECT_EQ(DangF().Main.surface.Pixel(398, 398), view);
  // 3.1 seconds without a key in all, well past the two the panel waits for; the 1.5 before were
  // not enough.
  plat::WaitPumping(1.6);
  const plat::Color drawn = DangF().Main.surface.Pixel(398, 398);
  // The merge is a bitwise Or, so it can only set bits: blue ends at 255 whatever the view holds
  // there.
  EXPECT_EQ(drawn, view | plat::Rgb(150, 150, 255)) << "light blue merged over the view";
  // Drawing the view again removes the panel, so the last check cannot be met by what was left
  // from before.
  DangF().DrawDungeonView();
  G.DgMessageOpen = kTrue;
  plat::WaitPumping(2);
  EXPECT_EQ(DangF().Main.surface.Pixel(398, 398), view);
}

TEST(DungeonEffects, GlowFigures) {
  EXPECT_EQ(game::GlowRingFor(1).radius, 15);
  EXPECT_EQ(game::GlowRingFor(1).outline, plat::Rgb(100, 100, 100));
  EXPECT_EQ(game::GlowRingFor(1).fill, plat::Rgb(200, 200, 255));
  EXPECT_EQ(game::GlowRingFor(20).fill, plat::Rgb(10, 10, 255));
  EXPECT_EQ(game::GlowTriangleFill(0), plat::Rgb(255, 255, 150));
  // Red and green fall by a third of the step and blue rises by a quarter: at 5 that is 255 - 1.67
  // = 253.33 and 150 + 1.25 = 151.25.
  EXPECT_EQ(game::GlowTriangleFill(5), plat::Rgb(253, 253, 151)) << "253.33 and 151.25 rounded";
  EXPECT_EQ(game::GlowTriangleFill(10), plat::Rgb(252, 252, 152)) << "251.67 and 152.5: halves to even";
  // At step 0 the corners lie 360 pixels from the centre, the first straight to the right: 220 +
  // 360 = 580. The second is at 220 - 180 = 40 and 180 + 311.77, rounded to 492. At step 360 the
  // distance is 0 and all three fall on the centre.
  const game::GlowTriangle t = game::GlowTriangleFor(0, 220, 180);
  EXPECT_EQ(t.x[0], 580);
  EXPECT_EQ(t.y[0], 180);
  EXPECT_EQ(t.x[1], 40);   // 220 + cos(120 deg) * 360
  EXPECT_EQ(t.y[1], 492);  // 180 + sin(120 deg) * 360
  const game::GlowTriangle last = game::GlowTriangleFor(360, 220, 180);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(last.x[k], 220);
    EXPECT_EQ(last.y[k], 180);
  }
}

TEST_F(DangFTest, TheLizardsGlowCentresOnTheRisenLizardAndEndsWithTheHero) {
  G.StoryFlags[game::StoryFlag::HolyVesselFound] = kTrue;
  EnterAt(13486);
  // The digit is put into the loaded map by hand. Cell 686 is one row (60) above the hero's 746,
  // and he faces it.
  game::PatchCell(G.DungeonMaps[5], 686, '9');
  Stand(746, 4);
  const double before = backend->NowMs();
  G.EffectOn = kTrue;
  G.EffectKind = 1;
  G.EffectPending = kTrue;
  // With the effect pending, this one call plays it to its end: both flags are already cleared
  // when it returns.
  DangF().DrawDungeonView();
  EXPECT_EQ(G.EffectTargetCell[0], 5);
  EXPECT_EQ(G.EffectTargetCell[1], 4);
  EXPECT_EQ(G.EffectOn, 0);
  EXPECT_EQ(G.EffectPending, 0);
  EXPECT_GE(backend->NowMs() - before, 20 * 10 + 500) << "rings wait 0.01 s each, then 0.5 s";
  // The 700 ms are the 20 rings and the half second. Asking for 60 of the 73 frames leaves some
  // slack in the pacing.
  EXPECT_GT(backend->NowMs() - before, 700 + 60 * 1000.0 / 70) << "the triangle's 73 frames are shown";
  // The view is drawn again at rest, the hero on it.
  const plat::Surface& main = DangF().Main.surface;
  // The effect must leave the surface in plain copy mode, or whatever is drawn next would be mixed
  // with the picture below it.
  EXPECT_EQ(main.drawMode, plat::MixMode::Copy);
  EXPECT_EQ(main.Pixel(5, 5), DangF().MainS.surface.Pixel(5, 5));
}

}  // namespace
