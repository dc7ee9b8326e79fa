// The six boss battles played by the battle autopilot from a new game: the
// hero is raised to a level by experience (so his gains and his spells are
// rolled as in play), given the items the story has handed out by then, and
// the boss battle is started where the game starts it (the boss starter of
// the dungeon or of the palace). The pilot plays with keys and clicks only.
//
// The development runs (DISABLED_) sweep levels and start times and print
// a table: boss, level, won or lost, the battle's virtual time, the items and
// spells used, the wall time. The normal test is one quick boss battle that
// needs the pilot's items and spells to be won at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program_state.h"
#include "app/register_game.h"
#include "autopilot.h"
#include "field/encounters.h"
#include "field/main_f.h"
#include "game_dump.h"
#include "game_set.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/driver.h"
#include "platform/headless/headless.h"
#include "platform/program.h"
#include "platform/vb.h"
#include "game_folder_fixture.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "state/level_table.h"

namespace fs = std::filesystem;

namespace {

using game::G;
namespace Item = game::Item;

// A boss battle as the story reaches it.
struct BossCase {
  int boss;
  int level;
  std::vector<std::pair<int, int>> items;  // item id, count
  std::vector<int> spells;                 // learned besides the level's (the books, the ultimate)
  int quizPower = 0;                       // the lizard's weakening
};

struct Outcome {
  bool won = false, lost = false;
  int code = 0;
  std::string message;
  double battleMs = 0;  // virtual time from the battle window's showing to its hiding
  double wallMs = 0;
  long lv = 0, hp = 0, hpM = 0, kou = 0, bou = 0, mpM = 0;
  scenario::BattlePilot::Tally used;
};

// The dungeon whose boss starter starts boss `boss` (the final boss is the
// palace's).
int DungeonOf(int boss) {
  switch (boss) {
    case game::Boss::WillOWisp: return game::Dungeon::Forest;
    case game::Boss::WaterSpirit: return game::Dungeon::DesertSouthEast;
    case game::Boss::BloodshotEye: return game::Dungeon::Well;
    case game::Boss::Lizard: return game::Dungeon::FaceWoods;
    default: return game::Dungeon::MagmaLayer1;
  }
}

class BossBattle : public scenario::GameFolderTest {
 protected:
  // A new game started at `clock` (the time of day seeds the game's random
  // numbers), the hero raised and equipped by the script's `set` lines, then
  // the boss battle started by F1 on the world map, played by the pilot for
  // at most `battleLimitS` seconds.
  Outcome Fight(const BossCase& c, const std::string& clock, int battleLimitS = 3000) {
    std::ostringstream script;
    script << "time " << clock << "\nlimit 4000\n"
           << "until active Title within 20\nkey s\nuntil active Start within 10\nkey S\n"
           << "until active MainF within 10\nwait 1\n";
    // The level-ups run inside the set line with their messages' waits,
    // during which the script goes on: the next lines wait for them.
    if (c.level > 1) script << "set Sc " << game::LevelThreshold(c.level - 1) << "\nwait " << 4 * c.level << "\n";
    for (const auto& [id, n] : c.items) script << "set ItemCount(" << id << ") " << n << "\n";
    for (int s : c.spells) script << "set MagicLearned(" << s << ") -1\n";
    script << "set QuizPower " << c.quizPower << "\nset Hp 999999\nset Mp 999999\n"
           << "key F1\nuntil visible BattleF within 30\nuntil hidden BattleF within " << battleLimitS << "\n";
    ResetProgramState();
    RegisterGame();
    audio_.ClearLog();
    plat::Driver driver;
    std::string error;
    std::istringstream in(script.str());
    EXPECT_TRUE(driver.Parse(in, error)) << error;
    driver.dumpHook = [this] { return drive::GameDump(&audio_); };
    driver.setHook = drive::GameSet;
    // F1 on the world map stands for the talk or the dungeon page that starts
    // the boss battle.
    const int boss = c.boss;
    plat::SetHelpHook([boss] {
      G.BossBattle = game::kFlagSet;
      G.DungeonNo = static_cast<uint8_t>(DungeonOf(boss));
      game::MainFWindow& map = game::MainF();
      game::BattleStartSequence(boss == game::Boss::Groith ? game::BattleStarter::TownBoss
                                                           : game::BattleStarter::DungeonBoss,
                                map, map.Main.surface);
    });
    scenario::BattlePilot pilot(nullptr, "", 0);
    double shownMs = -1, lastUpMs = -1;
    driver.pilot = [&](plat::HeadlessBackend& b, double now) {
      const plat::Form* f = scenario::pilot_detail::FormNamed("BattleF");
      const bool up = f && f->Visible();
      if (up && shownMs < 0) shownMs = now;
      if (up) lastUpMs = now, pilot.Play(b, now);
      return now + scenario::BattlePilot::kStepMs;
    };
    const auto wall0 = std::chrono::steady_clock::now();
    Outcome o;
    o.code = driver.Run(plat::ProgramEntry());
    o.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
    o.message = driver.message;
    o.lost = G.GameOver == game::kTrue;
    o.won = !o.lost && o.code == 0 && G.EnemyAlive[0] != game::kTrue && G.BossBattle == 0;
    o.battleMs = lastUpMs - shownMs;
    const game::HeroStats& s = game::Stats();
    o.lv = s.Value(game::Stat::Lv), o.hp = s.Value(game::Stat::Hp), o.hpM = s.Value(game::Stat::HpM);
    o.kou = s.Value(game::Stat::Kou), o.bou = s.Value(game::Stat::Bou), o.mpM = s.Value(game::Stat::MpM);
    o.used = pilot.Used();
    return o;
  }

  static std::string Describe(const BossCase& c, const std::string& clock, const Outcome& o) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "boss %d lv %2d at %s: %s  battle %6.1f s  wall %6.1f s  Hp %ld/%ld Kou %ld Bou %ld MpM %ld"
                  "  items %d spells %d heals %d",
                  c.boss, c.level, clock.c_str(), o.won ? "WON " : o.lost ? "LOST" : "----", o.battleMs / 1000,
                  o.wallMs / 1000, o.hp, o.hpM, o.kou, o.bou, o.mpM, o.used.items, o.used.spells, o.used.heals);
    std::string s = line;
    for (int i = 0; i < game::Item::Count; ++i)
      if (o.used.itemUses[i]) s += " i" + std::to_string(i) + "x" + std::to_string(o.used.itemUses[i]);
    for (int i = 0; i < game::Spell::Count; ++i)
      if (o.used.spellCasts[i]) s += " s" + std::to_string(i) + "x" + std::to_string(o.used.spellCasts[i]);
    if (!o.won && !o.lost) s += "  (" + o.message + ")";
    return s;
  }
};

// The items of the treasure table and the bosses' drops, as the story has
// handed them out before each boss (the candies of a new game included).
const std::vector<std::pair<int, int>> kItemsBefore[game::Boss::Count] = {
    {{Item::Candy, 5}, {Item::Herb, 1}},
    {{Item::Candy, 8}, {Item::Herb, 8}, {Item::BlueSword, 1}},
    {{Item::Candy, 8}, {Item::Herb, 9}, {Item::Chocolate, 2}},
    {{Item::Candy, 8}, {Item::Herb, 9}, {Item::Chocolate, 3}, {Item::Lavender, 1}},
    {{Item::Candy, 8}, {Item::Herb, 9}, {Item::Chocolate, 5}, {Item::Lavender, 1}, {Item::AromaCandle, 1},
     {Item::Heart, 2}},
    {{Item::Candy, 8}, {Item::Herb, 9}, {Item::Chocolate, 5}, {Item::Lavender, 1}, {Item::AromaCandle, 1},
     {Item::Heart, 2}},
};

const char* const kClocks[] = {"10:00:00", "11:11:11", "12:34:56", "15:00:07", "20:20:20"};

// The will-o'-wisp, weak to ice, and the water spirit, which only the blue
// sword can finish, each at the level the story reaches them: the pilot
// wins both with what it carries (the ice spell aimed with the mouse at the
// wisp, the sword from the item window on the dying spirit), and each win
// sets its story flag.
TEST_F(BossBattle, TheFirstTwoBossesFallToTheSpellsAndTheBlueSword) {
  struct Case {
    int boss, level, flag, spell, item;
  };
  for (const Case& k : {Case{game::Boss::WillOWisp, 5, game::StoryFlag::ForestBossBeaten, game::Spell::Ice1, -1},
                        Case{game::Boss::WaterSpirit, 8, game::StoryFlag::WaterSpiritBeaten, -1, Item::BlueSword}}) {
    const BossCase c{k.boss, k.level, kItemsBefore[k.boss], {}, 0};
    const Outcome o = Fight(c, kClocks[0], 300);
    SCOPED_TRACE(Describe(c, kClocks[0], o));
    EXPECT_TRUE(o.won);
    EXPECT_TRUE(game::IsSet(G.StoryFlags[k.flag]));
    if (k.spell >= 0) {
      ASSERT_TRUE(game::IsSet(G.MagicLearned[k.spell])) << "the start time no longer teaches the spell";
      EXPECT_GE(o.used.spellCasts[k.spell], 1);
    }
    if (k.item >= 0) {
      EXPECT_EQ(o.used.itemUses[k.item], 1);
      EXPECT_EQ(G.ItemCount[k.item], 0);
    }
    if (k.boss == game::Boss::WillOWisp) {
      EXPECT_EQ(G.ItemCount[Item::FireBullet], 1);  // its certain drop
    }
  }
}

// Random battles on the world map at an enemy level the story reaches (it
// rises by one every 12 random battles), for a hero of a given level with
// the items of a new game: PARVELIN_FIGHTS "enemyLevel:heroLevel[,...]"
// (default a ladder), ten battles in a row each without an inn between
// them; it prints how many the hero lived through.
TEST_F(BossBattle, DISABLED_RandomBattles) {
  std::vector<std::pair<int, int>> pairs = {{1, 1}, {3, 3}, {5, 5}, {7, 7}, {9, 9}, {9, 12}, {11, 12}, {13, 14},
                                            {15, 16}, {15, 20}};
  if (const char* env = std::getenv("PARVELIN_FIGHTS")) {
    pairs.clear();
    std::istringstream in(env);
    std::string item;
    while (std::getline(in, item, ',')) {
      int e = 0, h = 0;
      if (std::sscanf(item.c_str(), "%d:%d", &e, &h) == 2) pairs.push_back({e, h});
    }
  }
  constexpr int kBattles = 10;
  const bool rested = std::getenv("PARVELIN_RESTED") != nullptr;
  const char* pngPrefix = std::getenv("PARVELIN_PNG");
  const int pngBattle = std::getenv("PARVELIN_PNG_BATTLE") ? std::atoi(std::getenv("PARVELIN_PNG_BATTLE")) : 1;
  for (const auto& [enemyLevel, heroLevel] : pairs) {
    std::ostringstream script;
    script << "time 10:00:00\nlimit 7200\n"
           << "until active Title within 20\nkey s\nuntil active Start within 10\nkey S\n"
           << "until active MainF within 10\nwait 1\n";
    if (heroLevel > 1) script << "set Sc " << game::LevelThreshold(heroLevel - 1) << "\nwait " << 4 * heroLevel << "\n";
    script << "set EnemyLevel " << enemyLevel << "\nset Hp 999999\nset Mp 999999\nwait 7000\n";
    ResetProgramState();
    RegisterGame();
    plat::Driver driver;
    std::string error;
    std::istringstream in(script.str());
    ASSERT_TRUE(driver.Parse(in, error)) << error;
    driver.setHook = drive::GameSet;
    scenario::BattlePilot pilot(nullptr, "", kBattles);
    int battles = 0;
    bool up = false;
    double shownMs = 0, foughtMs = 0, startMs = -1;
    driver.pilot = [&](plat::HeadlessBackend& b, double now) {
      const plat::Form* f = scenario::pilot_detail::FormNamed("BattleF");
      const bool nowUp = f && f->Visible();
      if (nowUp && !up) ++battles, shownMs = now;
      if (!nowUp && up) foughtMs += now - shownMs;
      up = nowUp;
      const plat::Form* map = scenario::pilot_detail::FormNamed("MainF");
      if (startMs < 0 && map && map->Visible() && G.EnemyLevel == enemyLevel) startMs = now;
      if (startMs < 0) return now + 25;  // the set lines first
      if (battles >= kBattles && !nowUp) throw plat::ProgramEnd{};
      // PARVELIN_RESTED=1: every battle starts at full hit and magic points,
      // as after a night at an inn.
      if (rested && !nowUp) {
        std::string ignored;
        drive::GameSet("Hp", "999999", ignored);
        drive::GameSet("Mp", "999999", ignored);
      }
      // PARVELIN_PNG=PREFIX writes PREFIX_SSS.png every second of battle
      // number PARVELIN_PNG_BATTLE (default the first).
      if (pngPrefix && nowUp && battles == pngBattle && static_cast<long>(now - shownMs) % 1000 < 25) {
        char name[256];
        std::snprintf(name, sizeof name, "%s_%03ld.png", pngPrefix, static_cast<long>(now - shownMs) / 1000);
        plat::SaveDesktopPng(name);
      }
      return pilot(b, now);
    };
    const auto wall0 = std::chrono::steady_clock::now();
    driver.Run(plat::ProgramEntry());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const bool lost = G.GameOver == game::kTrue;
    const game::HeroStats& st = game::Stats();
    const scenario::BattlePilot::Tally& used = pilot.Used();
    std::printf("enemy lv %2d hero lv %2d: %s after %d battles, %.1f s of battle in all, wall %.1f s, Hp %ld/%ld, "
                "heals %d flights %d spells %d items %d, hero lv %ld at the end\n",
                enemyLevel, heroLevel, lost ? "LOST" : "alive", battles, foughtMs / 1000, wall,
                st.Value(game::Stat::Hp), st.Value(game::Stat::HpM), used.heals, used.flights, used.spells, used.items,
                st.Value(game::Stat::Lv));
    std::fflush(stdout);
  }
}

// The sweep: PARVELIN_BOSS picks one boss (default all), PARVELIN_LEVELS
// "from:to:step" the levels (default the boss's own range), PARVELIN_CLOCKS
// how many of the start times (default all five). It stops at the first
// level that wins every run.
TEST_F(BossBattle, DISABLED_SweepLevels) {
  const char* onlyBoss = std::getenv("PARVELIN_BOSS");
  const char* levels = std::getenv("PARVELIN_LEVELS");
  const int firstLevel[game::Boss::Count] = {4, 5, 8, 10, 14, 16};
  for (int boss = 0; boss < game::Boss::Count; ++boss) {
    if (onlyBoss && std::atoi(onlyBoss) != boss) continue;
    int from = firstLevel[boss], to = firstLevel[boss] + 16, step = 2;
    if (levels) std::sscanf(levels, "%d:%d:%d", &from, &to, &step);
    for (int lv = from; lv <= to; lv += std::max(1, step)) {
      int wins = 0;
      const char* clocks = std::getenv("PARVELIN_CLOCKS");
      const size_t runs = clocks ? std::clamp<size_t>(std::strtoul(clocks, nullptr, 10), 1, std::size(kClocks))
                                 : std::size(kClocks);
      for (size_t run = 0; run < runs; ++run) {
        const char* clock = kClocks[run];
        BossCase c{boss, lv, kItemsBefore[boss], {}, 0};
        if (boss >= game::Boss::BloodshotEye) c.spells.push_back(game::Spell::Sonic);
        if (boss == game::Boss::Lizard) c.quizPower = 70;
        const Outcome o = Fight(c, clock);
        wins += o.won ? 1 : 0;
        std::printf("%s\n", Describe(c, clock, o).c_str());
        std::fflush(stdout);
      }
      std::printf("boss %d lv %d: %d of %zu won\n", boss, lv, wins, runs);
      if (wins == static_cast<int>(runs)) break;
    }
  }
}

}  // namespace
