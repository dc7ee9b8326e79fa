// The dungeon scripts: which faced cell starts which script, the pages and
// their actions, the boss battles with the victory back on the next page,
// the lizard's question, rising and glow, and the item and magic keys.
#include "field/dungeon_scripts.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/battle_phases.h"
#include "dungeon_fixture.h"
#include "field/dungeon_table.h"
#include "field/world_map.h"

namespace {

using game::DangF;
using game::DungeonScript;
using game::G;
using game::kTrue;

// Page-turning helpers for the script tests. Their ASSERT checks end only the helper itself, so
// after a failed one the calling test still runs on and may report further failures.
class DungeonScripts : public field_test::DungeonTest {
 protected:
  void SetUp() override {
    DungeonTest::SetUp();
    // The fixture returns any value of 0 or more unchanged on each draw, so a placement that rolls
    // until it misses the hero could roll the same spot forever. Below 0 it steps its own sequence
    // from seed_, the first number being 58598 / 233280, about 0.25.
    random = -1;  // bosses are placed until they miss the hero's start
  }
  // Enter until the message shows `text` (at most `limit` pages).
  void EnterUntil(const std::string& text, int limit = 40) {
    // The text is compared before each key, so a page already showing costs no Enter. The match
    // covers the whole message, and the limit turns a wrong text into a failure instead of an
    // endless loop.
    for (int i = 0; i < limit && game::LastMessageText() != text; ++i) Enter();
    ASSERT_EQ(game::LastMessageText(), text);
  }
  // Enter until a battle page has shown the battle window.
  void EnterUntilBattle(int limit = 40) {
    // Visibility is checked before each key, so no further Enter is typed once the battle window
    // is up.
    for (int i = 0; i < limit && !game::BattleF().Visible(); ++i) Enter();
    ASSERT_TRUE(game::BattleF().Visible());
  }
  // The boss falls at one blow (the water spirit to the blue sword's
  // finish); the victory shows the dungeon again.
  void WinTheBattle() {
    if (game::G.BossNo == game::Boss::WaterSpirit) game::G.BlueSwordUsed = game::kTrue;  // its finish
    // The blow is far above the 5500 points of the unweakened lizard and still fits a signed
    // 16-bit number.
    game::DamageAtaeru(0, 32000);
    plat::Pump();
    ASSERT_TRUE(DangF().Visible());
    ASSERT_FALSE(game::BattleF().Visible());
  }
};

TEST(DungeonScriptTable, FacedCellsStartTheirScriptsOnlyFromTheirSides) {
  using S = DungeonScript;
  // Facings are 1 down, 2 left, 3 right and 4 up. The code column is the map digit as a number:
  // the guardian's cell holds '9' in the map and is passed here as 9.
  struct Case {
    int dungeon, floor, facing;
    long faced;
    int code;
    S script;
  };
  // Accepted rows stand beside refused ones that differ in one value: 4409 is the diary but its
  // neighbour 4410 is nothing, cell 1889 counts on floor 3 but not on floor 2, and cell 264 needs
  // code 5, not 2.
  const Case cases[] = {
      {0, 0, 4, 789, 3, S::Wisp},          {0, 0, 3, 789, 3, S::None},
      {0, 0, 1, 789, 3, S::None},          {1, 0, 3, 8252, 6, S::WaterSpirit},
      {1, 0, 1, 8252, 6, S::WaterSpirit},  {1, 0, 4, 8252, 6, S::WaterSpirit},
      {1, 0, 2, 8252, 6, S::None},         {1, 0, 2, 7990, 7, S::Crysta},
      {1, 0, 1, 7990, 7, S::Crysta},       {1, 0, 0, 7990, 7, S::None},
      {2, 1, 4, 526, 4, S::Switch},        {2, 1, 3, 526, 4, S::None},
      {2, 2, 4, 1293, 4, S::Floor2Tablet}, {2, 3, 4, 1173, 4, S::Floor3Tablet},
      {2, 3, 2, 1889, 9, S::Guardian},     {2, 3, 3, 1889, 9, S::Guardian},
      {2, 3, 4, 1889, 9, S::Guardian},     {2, 3, 1, 1889, 9, S::None},
      {2, 2, 4, 1889, 9, S::None},         {5, 0, 4, 4409, 3, S::Diary},
      {5, 0, 4, 4869, 3, S::Quiz},         {5, 0, 4, 2164, 3, S::Quiz},
      {5, 0, 4, 4410, 3, S::None},         {5, 0, 3, 4409, 3, S::None},
      {5, 0, 4, 686, 4, S::Lizard},        {5, 0, 2, 686, 4, S::None},
      {6, 0, 2, 264, 5, S::Diamond},       {7, 0, 3, 264, 5, S::Diamond},
      {7, 0, 4, 264, 5, S::Diamond},       {7, 0, 1, 264, 5, S::None},
      {7, 0, 4, 264, 2, S::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::ScriptForFacedCell(c.dungeon, c.floor, c.facing, c.faced, c.code), c.script)
        << "dungeon " << c.dungeon << " facing " << c.facing << " cell " << c.faced;
}

TEST(DungeonScriptTable, EverySpokenPageBeginsWithItsSpeaker) {
  using S = DungeonScript;
  const char* speakers[] = {"Fenu#CHR#", "火の玉#CHR#", "ウィル#CHR#", "水の精霊#CHR#", "????#CHR#",
                            "井戸を守る者#CHR#", "地走りトカゲ#CHR#", "カーズドダイア#CHR#", "クリスタ#CHR#"};
  for (S s : {S::Wisp, S::WaterSpirit, S::Guardian, S::Lizard, S::Diamond, S::Crysta}) {
    for (const char* page : game::ScriptPages(s)) {
      // A script's page table may have null entries, which must be skipped before a std::string is
      // built from them.
      if (page == nullptr) continue;
      const std::string text = page;
      // A page counts as speech when it holds an opening bracket somewhere after its start. One
      // that begins with the bracket has no name in front and passes as narration.
      const bool quoted = text.find("「") != std::string::npos && text.rfind("「", 0) != 0;
      if (!quoted) continue;  // narration
      bool speaker = false;
      for (const char* who : speakers) speaker = speaker || text.rfind(who, 0) == 0;
      EXPECT_TRUE(speaker) << text;
    }
  }
  // The fireball names itself on its first page and is Will afterwards.
  const auto wisp = game::ScriptPages(S::Wisp);
  EXPECT_EQ(std::string(wisp[1]).rfind("火の玉#CHR#", 0), 0u);
  for (size_t i = 2; i < wisp.size(); ++i)
    if (wisp[i]) {
      // This searches the whole page, not just its beginning, so the old name may not turn up in
      // the middle of a later page either.
      EXPECT_EQ(std::string(wisp[i]).find("火の玉#CHR#"), std::string::npos);
    }
  EXPECT_STREQ(wisp[20], "ウィルオウィスプは力尽きた・・・");
}

TEST_F(DungeonScripts, TheForestBossThroughItsBattleToTheWorldMap) {
  EnterAt(8044);
  // Facing left from 889 looks at 888, while the boss stands on 789. This dungeon's rows are 100
  // cells wide, so facing 4 below looks at 889 - 100 = 789.
  Stand(889, 2);
  Enter();
  EXPECT_FALSE(game::IsSet(G.DgMessageOpen)) << "facing away does nothing";
  Stand(889, 4);
  Enter();
  EXPECT_EQ(G.DgEventId, 2);
  // The step is already 1 while the opening page shows, so it names the page that the next Enter
  // brings.
  EXPECT_EQ(G.DgEventStep, 1);
  EXPECT_EQ(game::LastMessageText(), "Fenu#CHR#「お前は誰だ！」");
  Key(plat::key::Up);
  EXPECT_EQ(G.DungeonPos, 889) << "no walking while a script runs";
  EnterUntilBattle();
  EXPECT_EQ(G.DgEventStep, 13);
  EXPECT_EQ(G.BossNo, 0);
  EXPECT_EQ(LastPiece(), "boss1.mid");
  EXPECT_FALSE(DangF().Visible());
  WinTheBattle();
  EXPECT_EQ(G.StoryFlags[game::StoryFlag::ForestBossBeaten], kTrue);
  EXPECT_EQ(G.DgMessageOpen, kTrue) << "the hero waits for the next page";
  EXPECT_EQ(LastPiece(), "dungeon1.mid");
  Key(plat::key::Up);
  EXPECT_EQ(G.DungeonPos, 889);
  EnterUntil("ウィルオウィスプは力尽きた・・・");
  Enter();
  Enter();
  EXPECT_FALSE(DangF().Loaded());
  EXPECT_TRUE(game::MainF().Visible());
  EXPECT_EQ(G.DgEventStep, 0);
  EXPECT_EQ(G.DgMessageOpen, 0);
  EXPECT_EQ(G.WorldPos, 8044);
  // The beaten flag must take effect on entry: the wisp's script needs code 3 on cell 789, so a
  // '0' there keeps the boss from being fought twice.
  EnterAt(8044);
  EXPECT_EQ(CellOf(0, 789), '0') << "the boss is gone on the next entry";
}

TEST_F(DungeonScripts, TheWaterSpiritFromBelowCanBeFoughtAgain) {
  EnterAt(25047);
  // Rows are 130 cells wide here, so facing up from 8382 looks at 8252. The side matters, because
  // the same script opens the passage only in the test that starts from the left.
  Stand(8382, 4);
  Enter();
  EXPECT_EQ(game::LastMessageText(), "水の精霊#CHR#「よくきたな・・・」");
  EnterUntilBattle();
  EXPECT_EQ(G.BossNo, 1);
  WinTheBattle();
  EXPECT_EQ(G.StoryFlags[game::StoryFlag::WaterSpiritBeaten], kTrue);
  EnterUntil("Fenu#CHR#「・・・ん？なんだこれは？」");
  EXPECT_EQ(CellOf(1, 8252), '6') << "facing up the pages change no cell";
  Enter();
  EXPECT_EQ(G.DgMessageOpen, 0);
  EXPECT_TRUE(DangF().Visible()) << "the hero stays in the dungeon";
  // Cell 8252 still holds '6', so the table matches again and the script starts from its first
  // page, although the beaten flag is set.
  Enter();
  EXPECT_EQ(G.DgEventId, 2) << "examined again, the whole script runs again";
  EXPECT_EQ(G.DgEventStep, 1);
}

TEST_F(DungeonScripts, TheWaterSpiritFromItsLeftOpensThePassage) {
  EnterAt(25047);
  Stand(8251, 3);
  Enter();
  EnterUntilBattle();
  WinTheBattle();
  EnterUntil("水の精霊は力尽きた・・・");
  // The cell changes twice, in page order: '6' becomes '1' when the spirit dies, then '5', the
  // passage, on the last page.
  EXPECT_EQ(CellOf(1, 8252), '1');
  EnterUntil("Fenu#CHR#「・・・ん？なんだこれは？」");
  EXPECT_EQ(CellOf(1, 8252), '5');
  Enter();
  EXPECT_EQ(G.DgMessageOpen, 0);
  // The passage leads into the desert town once a move ends on it, and
  // back again.
  Stand(8251, 3);
  Key(plat::key::Right);
  EXPECT_FALSE(DangF().Loaded());
  EXPECT_EQ(G.WorldPos, 23645);
  ASSERT_TRUE(game::MatiF().Visible());
  EXPECT_EQ(G.TownNo, game::Town::DesertTown);
  EXPECT_EQ(G.TownPos, 1292);
  // Town rows are 50 cells wide, so this puts the hero one row above 1292 and the Down key ends
  // the move on the exit cell.
  G.TownPos = 1292 - 50;
  G.TownFacing = 1;
  Key(plat::key::Down);
  EXPECT_FALSE(game::MatiF().Loaded());
  ASSERT_TRUE(DangF().Visible());
  EXPECT_EQ(G.DungeonPos, 8252);
  EXPECT_EQ(G.WorldPos, 25047);
  EXPECT_EQ(CellOf(1, 8252), '5') << "the passage is written back";
}

TEST_F(DungeonScripts, CrystaSpeaksByTheStory) {
  struct Case {
    int flag;  // -1: none
    uint8_t step;
    const char* start;
  };
  // Flags set in one round stay set in the next, so the later rows also prove that the newest
  // stage of the story wins: in the last round 5, 6 and 9 are all set and the speech for 9 must
  // come.
  const Case cases[] = {{-1, 1, "クリスタ#CHR#「さあ、行くのだ。"}, {5, 21, "クリスタ#CHR#「次は、顔の形"},
                        {6, 21, "クリスタ#CHR#「最後の聖なる道具"}, {9, 21, "クリスタ#CHR#「よし、よくやった！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    if (c.flag >= 0) G.StoryFlags[c.flag] = kTrue;
    G.StoryFlags[game::StoryFlag::CrystalFreed] = kTrue;
    EnterAt(25047);
    ASSERT_EQ(CellOf(1, 7990), '7');
    Stand(7860, 1);
    Enter();
    EXPECT_EQ(G.DgEventId, 3);
    EXPECT_EQ(G.DgEventStep, c.step);
    EXPECT_EQ(game::LastMessageText().rfind(c.start, 0), 0u) << game::LastMessageText();
    if (c.flag == 5) {
      EXPECT_NE(game::LastMessageText().find("キラーン！"), std::string::npos);
    }
    Enter();
    EXPECT_EQ(G.DgMessageOpen, 0);
    EXPECT_EQ(G.DgEventStep, 0);
  }
}

TEST_F(DungeonScripts, TheGuardianGivesTheVesselAndLeavesIntoTheTown) {
  std::vector<std::string> log;
  plat_test::LogForm town("MatiF", log);
  // Registering the logging form replaces the real town window set up by the fixture, so leaving
  // the well shows this form instead.
  game::RegisterScene(game::Scene::Town, town);
  EnterWellFloor(3);
  ASSERT_EQ(Cell(1889), '9');
  Stand(1890, 2);
  Enter();
  EXPECT_EQ(G.DgEventId, 6);
  EnterUntilBattle();
  EXPECT_EQ(G.BossNo, 2);
  WinTheBattle();
  EnterUntil("Fenuは、[聖なる器]を手に入れた！");
  EXPECT_EQ(G.ItemCount[game::Item::HolyVessel], 1);
  EXPECT_EQ(G.StoryFlags[game::StoryFlag::HolyVesselFound], kTrue);
  EXPECT_EQ(G.DgEventStep, 12);
  EnterUntil("井戸を守る者は消えていった・・・。");
  EXPECT_EQ(Cell(1889), '1');
  Enter();
  EXPECT_FALSE(DangF().Loaded());
  EXPECT_TRUE(town.Visible());
  EXPECT_EQ(G.WellFloor, 3) << "kept until the well is entered from the town again";
}

TEST_F(DungeonScripts, TheLizardWithoutPowerSkipsTheGlow) {
  G.StoryFlags[game::StoryFlag::HolyVesselFound] = kTrue;
  G.QuizPower = 0;
  EnterAt(13486);
  Stand(746, 4);
  Enter();
  EnterUntil("調べますか？#CHR##CHR#1:はい#CHR#2:いいえ");
  EXPECT_EQ(G.DgAnswerPending, kTrue);
  // While an answer is pending, Enter must not turn the page; only a digit moves the script on.
  Enter();
  EXPECT_EQ(G.DgEventStep, 3) << "Enter waits for the answer";
  const double before = backend->NowMs();
  Digit(1);
  EXPECT_EQ(Cell(686), '9');
  EXPECT_GE(backend->NowMs() - before, 6 * 80.0) << "six risings, each shown and held";
  EXPECT_EQ(game::LastMessageText(), "Fenu#CHR#「な、なんだ？」");
  EXPECT_EQ(G.DgAnswerPending, 0);
  EnterUntil("地走りトカゲ#CHR#「お前は不思議な力を身につけていないようだな。#CHR#（ホッ。）」");
  // Without power the script goes from this page straight to the hero's call to fight, so the
  // enemy keeps its full 5500 points. The test with power reaches 3000 by the other branch.
  EXPECT_EQ(G.DgEventStep, 9);
  Enter();
  EXPECT_EQ(G.EffectOn, 0);
  EXPECT_EQ(game::LastMessageText(), "Fenu#CHR#「よし、いくぞ！！」") << "no glow, no weakening";
  EnterUntilBattle();
  EXPECT_EQ(G.BossNo, 3);
  EXPECT_EQ(G.EnemyHp[0], 5500) << "unweakened";
  WinTheBattle();
  EnterUntil("Fenuは、[聖なる銅像]を手に入れた！");
  EXPECT_EQ(G.ItemCount[game::Item::HolyStatue], 1);
  EXPECT_EQ(G.StoryFlags[game::StoryFlag::HolyStatueFound], kTrue);
  EXPECT_EQ(G.WorldMap[game::kMagmaEntrance], '7');
  EnterUntil("地走りトカゲは消えていった・・・。");
  EXPECT_EQ(Cell(686), '1');
  EnterUntil("Fenuは羽を手に入れた！");
  Enter();
  Enter();
  EXPECT_FALSE(DangF().Loaded());
  EXPECT_EQ(G.WorldPos, 13687);
}

TEST_F(DungeonScripts, TheLizardWithPowerGlowsAndWeakens) {
  G.StoryFlags[game::StoryFlag::HolyVesselFound] = kTrue;
  G.QuizPower = 140;
  EnterAt(13486);
  Stand(746, 4);
  Enter();
  EnterUntil("調べますか？#CHR##CHR#1:はい#CHR#2:いいえ");
  Digit(1);
  EnterUntil("地走りトカゲ#CHR#「ん？」");
  // The clock is read right before the key, so the 700 ms can only have passed while that one
  // Enter was handled.
  const double before = backend->NowMs();
  Enter();
  EXPECT_EQ(game::LastMessageText(), "地走りトカゲ#CHR#「なに！？何だその力は！？」");
  EXPECT_EQ(G.EffectOn, 0);
  EXPECT_GE(backend->NowMs() - before, 700.0) << "the glow played before the text";
  EXPECT_EQ(G.EffectTargetCell[0], 5);
  EXPECT_EQ(G.EffectTargetCell[1], 4);
  Enter();
  EXPECT_EQ(game::LastMessageText(), "地走りトカゲの力が弱まった！！");
  EnterUntilBattle();
  EXPECT_EQ(G.EnemyHp[0], 3000) << "fully weakened";
}

TEST_F(DungeonScripts, TheLizardsQuestionAnsweredTwoOrThree) {
  G.StoryFlags[game::StoryFlag::HolyVesselFound] = kTrue;
  EnterAt(13486);
  Stand(746, 4);
  Enter();
  EnterUntil("調べますか？#CHR##CHR#1:はい#CHR#2:いいえ");
  Digit(2);
  EXPECT_EQ(G.DgMessageOpen, 0);
  EXPECT_EQ(Cell(686), '4') << "the ground stays";
  Enter();
  EXPECT_EQ(game::LastMessageText(), "Fenu#CHR#「ん？」") << "the script starts from its opening again";
  EnterUntil("調べますか？#CHR##CHR#1:はい#CHR#2:いいえ");
  // Any digit but 1 and 2 is a third case: it clears the pending answer and leaves the question on
  // screen, so the next Enter shows page 3 and the step becomes 4, with the cell still '4'.
  Digit(3);
  EXPECT_EQ(G.DgAnswerPending, 0);
  EXPECT_EQ(game::LastMessageText(), "調べますか？#CHR##CHR#1:はい#CHR#2:いいえ");
  Enter();
  EXPECT_EQ(G.DgEventStep, 4) << "page 3 without the rising";
  EXPECT_EQ(Cell(686), '4');
}

TEST_F(DungeonScripts, TheDiamondInEitherLayerChangesTheMusicAndEndsTheHunt) {
  EnterAt(25716);
  // The layer is switched by hand after entering. Dungeons 6 and 7 both have the diamond on cell
  // 264, which facing right from 263 looks at.
  G.DungeonNo = 7;
  Stand(263, 3);
  Enter();
  EXPECT_EQ(game::LastMessageText(), "Fenu#CHR#「うわぁ、綺麗な石だなあ。」");
  // The opening page left the step at 1, so nine more pages bring it to 10, where the music
  // changes before the battle.
  for (int i = 0; i < 9; ++i) Enter();
  EXPECT_EQ(G.DgEventStep, 10);
  EXPECT_EQ(LastPiece(), "other2.mid");
  EnterUntilBattle();
  EXPECT_EQ(G.BossNo, 4);
  EXPECT_EQ(G.HeroY, 409);
  EXPECT_EQ(LastPiece(), "other2.mid") << "the diamond's music goes on into the battle";
  WinTheBattle();
  EnterUntil("カーズドダイアは[聖なるダイア]に変化した！#CHR##CHR#Fenuは[聖なるダイア]を手に入れた！");
  EXPECT_EQ(G.ItemCount[game::Item::HolyDiamond], 1);
  EXPECT_EQ(G.StoryFlags[game::StoryFlag::FinalPhase], kTrue);
  Enter();
  EXPECT_FALSE(DangF().Loaded());
  EXPECT_EQ(G.WorldPos, 25716);
}

TEST_F(DungeonScripts, TheWellsSwitchAndTabletsReadAndClose) {
  EnterWell();
  // Well rows are 60 cells wide: facing up from 586 looks at the switch on 526, and below, 1353
  // looks at the tablet on 1293.
  Stand(586, 4);
  Enter();
  EXPECT_EQ(G.WellFlags[0], kTrue);
  EXPECT_EQ(CellOf(2, 2129), '1');
  EXPECT_EQ(game::LastMessageText(), "どこかで物音がした・・・");
  Enter();
  EXPECT_EQ(G.DgMessageOpen, 0);
  // Floor 2's tablet: seven pages, then closed.
  EnterWellFloor(2);
  Stand(1353, 4);
  Enter();
  EXPECT_EQ(G.DgEventId, 3);
  // The Enter that started the script showed page one, so six more reach the seventh, and the one
  // after closes the message.
  for (int i = 0; i < 6; ++i) Enter();
  EXPECT_EQ(game::LastMessageText(), "「扉は開くであろう・・・」");
  Enter();
  EXPECT_EQ(G.DgMessageOpen, 0);
}

TEST_F(DungeonScripts, TheItemAndMagicKeysOpenTheirWindowsOverAnOpenMessage) {
  std::vector<std::string> opened;
  EnterAt(8044);
  Key(plat::key::A);  // no item window yet: nothing happens
  EXPECT_TRUE(DangF().Enabled());
  game::RegisterTool(game::Tool::Items, [&](game::Scene s) { opened.push_back("items " + std::string(game::SceneName(s))); });
  game::RegisterTool(game::Tool::Magic, [&](game::Scene s) { opened.push_back("magic " + std::string(game::SceneName(s))); });
  Stand(889, 4);
  Enter();
  ASSERT_EQ(G.DgMessageOpen, kTrue);
  Key(plat::key::A);
  // The offset from 'a' to 's' gives the S key. Shift is held to show that the key works with it
  // as well.
  Key(plat::key::A + ('s' - 'a'), plat::kShiftMask);
  EXPECT_EQ(opened, (std::vector<std::string>{"items Dungeon", "magic Dungeon"}));
  // Opening the two windows must not count as turning a page, so the step is the same as before
  // the keys.
  EXPECT_EQ(G.DgEventStep, 1) << "the script goes on afterwards";
}

}  // namespace
