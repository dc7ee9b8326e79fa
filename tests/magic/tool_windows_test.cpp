/*
 * Drives the spell and item windows over the world map, the dungeon and the battle, and checks
 * what they list, what a choice does and how the scene behind is given back. The fixture registers
 * two plain log forms as the maps and the real battle window. A test fills G.MagicLearned or
 * G.ItemCount first, because OpenTool builds the list from them, then picks a row with Select,
 * which also sets off the click handling. Handlers such as MListDblClick follow, and the outcome
 * is read from G, Stats(), the captions and the scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../battle/fight_fixture.h"
#include "battle/magic_calls.h"
#include "magic/item_f.h"
#include "state/item_table.h"
#include "magic/maho_f.h"
#include "state/magic_table.h"
#include "magic/register_magic.h"
#include "platform/msgbox.h"
#include "state/scenes.h"

namespace game::testing {
namespace {

class ToolWindows : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    RegisterMagicTools();
    RegisterScene(Scene::WorldMap, world_);
    RegisterScene(Scene::Dungeon, dungeon_);
    RegisterScene(Scene::Battle, BattleF());
    // The maximum goes first, so the 300 MP are not above it at the moment they are set.
    Stats().SetValue(Stat::MpM, 300);
    Stats().SetValue(Stat::Mp, 300);
    // Message boxes are answered with Ok at once, so no test waits for a person;
    // StockButtonsNeedASelection reads what was shown from plat::MsgLog().
    plat::SetMsgResponder([](const plat::MsgRecord&, plat::MsgAnswer& a) {
      a = plat::MsgAnswer::Ok;
      return true;
    });
  }
  void TearDown() override {
    // The scenes are reset while world_ and dungeon_ still exist; as members they are destroyed
    // only after TearDown.
    ResetScenes();
    BattleTest::TearDown();
  }
  // The world map in front, the battle window hidden behind it.
  void OnWorldMap() {
    BattleF().Hide();
    ShowScene(Scene::WorldMap);
    plat::Pump();
  }
  // Copies the rows from top to bottom, so one comparison checks texts, order and count; an empty
  // list gives an empty vector.
  static std::vector<std::string> Entries(const plat::ListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
    return out;
  }
  // Takes the first row whose text is exactly equal. FAIL() returns from this helper only, so
  // after a missing entry the calling test runs on with the selection unchanged.
  static void Select(plat::ListBox& list, const std::string& text) {
    for (int i = 0; i < list.ListCount(); ++i)
      if (list.List(i) == text) return list.SetListIndex(i);
    FAIL() << "no entry " << text;
  }
  // A real double-click on the first row of a tool window's list.
  void DoubleClickFirstRow(ToolWindow& w) {
    // The point lies 20 across and 6 down inside the list. For the spell list, placed at 8, 8,
    // that is 28, 14 from the client corner. Both presses and releases go in before the single
    // Pump.
    plat::InputEvent e;
    e.x = w.ClientLeft() + w.List.left + 20;
    e.y = w.ClientTop() + w.List.top + 6;
    for (int i = 0; i < 2; ++i) {
      e.kind = plat::InputKind::MouseDown;
      backend->Inject(e);
      e.kind = plat::InputKind::MouseUp;
      backend->Inject(e);
    }
    plat::Pump();
  }
  // log_ must stay declared above the two forms: members are built in declaration order, and both
  // forms take it in their constructors.
  std::vector<std::string> log_;
  plat_test::LogForm world_{"MainF", log_, 400, 400}, dungeon_{"DangF", log_, 400, 400};
};

TEST_F(ToolWindows, TheWindowsHaveTheirLayoutAndCaptions) {
  MahoFWindow& m = MahoF();
  ItemFWindow& it = ItemF();
  // Load without OpenTool shows the captions the layout itself gives: SMp reads "0" here, but is
  // empty once a window has been closed.
  m.Load();
  it.Load();
  EXPECT_EQ(m.Caption(), "魔法");
  EXPECT_EQ(it.Caption(), "アイテム");
  EXPECT_EQ(m.backColor, plat::Rgb(128, 128, 255));
  EXPECT_EQ(it.backColor, plat::Rgb(255, 192, 128));
  EXPECT_EQ(m.ClientWidth(), 512);
  EXPECT_EQ(m.ClientHeight(), 160);
  // Centring uses the outer size, frame included, and whole-number halves.
  EXPECT_EQ(m.Left(), (plat::ScreenWidth() - m.OuterWidth()) / 2);
  EXPECT_EQ(m.Top(), (plat::ScreenHeight() - m.OuterHeight()) / 2);
  EXPECT_EQ(m.SMp.caption, "0");
  EXPECT_EQ(it.Last.caption, "0");
  EXPECT_EQ(it.Last.width, 25);
  EXPECT_EQ(m.SMp.width, 81);
  EXPECT_EQ(m.Label2.caption, "この魔法の消費MP");
  EXPECT_EQ(it.Label2.caption, "このアイテムの残り");
  EXPECT_EQ(m.ASt0.caption, "ストック1       に追加");
  EXPECT_EQ(m.ASt1.caption, "ストック 2      に追加");
  EXPECT_EQ(m.MList.Name(), "MList");
  EXPECT_EQ(it.IList.Name(), "IList");
  EXPECT_EQ(m.MList.font.name, "ＤＦPOP1体");
  EXPECT_TRUE(m.SMp.font.bold);
  EXPECT_TRUE(m.Info.border);
  const std::vector<std::tuple<plat::Control*, int, int, int, int>> places = {
      {&m.MList, 8, 8, 257, 146}, {&m.ASt0, 272, 8, 65, 41},    {&m.ASt1, 344, 8, 65, 41},
      {&m.CC, 416, 8, 89, 41},    {&m.Label2, 272, 56, 145, 17}, {&m.SMp, 424, 56, 81, 17},
      {&m.Info, 272, 80, 233, 73}};
  for (const auto& [c, x, y, w, h] : places) {
    EXPECT_EQ(c->left, x) << c->Name();
    EXPECT_EQ(c->top, y) << c->Name();
    EXPECT_EQ(c->width, w) << c->Name();
    EXPECT_EQ(c->height, h) << c->Name();
  }
}

TEST_F(ToolWindows, EachSceneListsWhatItShould) {
  // One spell and one item are left out, so the lists below also prove that entries not owned get
  // no row.
  for (int id = 0; id < Spell::Count; ++id) G.MagicLearned[id] = kTrue;
  G.MagicLearned[Spell::Heal2] = 0;
  for (int id = 0; id < Item::Count; ++id) G.ItemCount[id] = 1;
  G.ItemCount[Item::Candy] = 0;

  OnWorldMap();
  OpenTool(Tool::Magic, Scene::WorldMap);
  EXPECT_EQ(Entries(MahoF().MList), (std::vector<std::string>{"ヒール LV-1", "ヒール LV-3"}));
  // The row number is not the spell number: with Heal2 missing, row 1 carries Heal3 in its item
  // data.
  EXPECT_EQ(MahoF().MList.ItemData(1), Spell::Heal3);
  EXPECT_FALSE(world_.Enabled());
  EXPECT_TRUE(MahoF().Visible());
  MahoF().CloseWindow();
  EXPECT_TRUE(world_.Enabled());
  EXPECT_TRUE(Entries(MahoF().MList).empty());

  OpenTool(Tool::Items, Scene::WorldMap);
  std::vector<std::string> expect;
  // These are the 15 items for the world map; the dungeon adds one. Against the battle list
  // further down, 4, 5, 6, 14, 15 and 20 appear only here, and 2, 8 and 13 only in battle.
  for (int id : {1, 3, 4, 5, 6, 7, 9, 11, 12, 14, 15, 16, 18, 19, 20}) expect.push_back(ItemName(id));
  EXPECT_EQ(Entries(ItemF().IList), expect);
  ItemF().CloseWindow();

  world_.Hide();
  ShowScene(Scene::Dungeon);
  OpenTool(Tool::Items, Scene::Dungeon);
  EXPECT_EQ(ItemF().IList.ListCount(), 16);  // the feather too
  EXPECT_FALSE(dungeon_.Enabled());
  ItemF().CloseWindow();
  EXPECT_TRUE(dungeon_.Enabled());
  EXPECT_TRUE(dungeon_.Visible());
  dungeon_.Hide();

  BattleF().Show();
  plat::Pump();
  // The switches start at 255 so that both changes can be seen: opening turns the enemy AI to 0
  // and locks input, closing unlocks it and leaves 255 again.
  G.EnemyAiOn = G.HeroShotsOn = G.EnemyShotsOn = 255;
  OpenTool(Tool::Magic, Scene::Battle);
  EXPECT_EQ(MahoF().MList.ListCount(), 20);
  EXPECT_EQ(G.InputLocked, kTrue);
  EXPECT_EQ(G.EnemyAiOn, 0);
  MahoF().CloseWindow();
  EXPECT_EQ(G.InputLocked, 0);
  EXPECT_EQ(G.EnemyShotsOn, 255);
  OpenTool(Tool::Items, Scene::Battle);
  expect.clear();
  for (int id : {1, 2, 3, 7, 8, 9, 11, 12, 13, 16, 18, 19}) expect.push_back(ItemName(id));
  EXPECT_EQ(Entries(ItemF().IList), expect);
}

TEST_F(ToolWindows, AHealOnTheWorldMapRaisesHpWithoutANumberAndGivesTheMapBack) {
  G.MagicLearned[Spell::Heal1] = kTrue;
  SetHero({.hp = 10, .hpM = 100, .lv = 1});
  // MP is set after SetHero, so this test's 20 is what counts. The spell then costs 5 (20 to 15)
  // and heals 50 (10 to 60).
  Stats().SetValue(Stat::MpM, 300);
  Stats().SetValue(Stat::Mp, 20);
  OnWorldMap();
  OpenTool(Tool::Magic, Scene::WorldMap);
  // The click arrives as real input, so the newly opened window is pumped before it.
  plat::Pump();
  DoubleClickFirstRow(MahoF());
  EXPECT_EQ(Value(Stat::Hp), 60);
  EXPECT_EQ(Value(Stat::Mp), 15);
  // All 50 popup slots must stay idle outside battle; the candy used in battle below does take
  // slot 0.
  for (int k = 0; k < 50; ++k) EXPECT_EQ(G.PopupActive[k], 0);
  EXPECT_FALSE(MahoF().Visible());
  EXPECT_TRUE(world_.Enabled());
  EXPECT_TRUE(world_.Visible());
  EXPECT_EQ(MahoF().SMp.caption, "");
  EXPECT_EQ(G.EnemyAiOn, 255);
  EXPECT_EQ(G.InputLocked, 0);
}

TEST_F(ToolWindows, TooLittleMpClosesTheWindowAndChangesNothing) {
  G.MagicLearned[Spell::Heal2] = kTrue;
  SetHero({.hp = 10, .hpM = 100, .lv = 1});
  Stats().SetValue(Stat::MpM, 300);
  // One MP short of the cost of 14. The second half repeats the cast with exactly 14, which pins
  // the comparison at its boundary.
  Stats().SetValue(Stat::Mp, 13);
  OnWorldMap();
  OpenTool(Tool::Magic, Scene::WorldMap);
  Select(MahoF().MList, "ヒール LV-2");
  EXPECT_EQ(MahoF().SMp.caption, "14");
  EXPECT_EQ(MahoF().Info.caption, "回復の系統の魔法。\nHPをかなり回復する。");
  MahoF().MListDblClick();
  EXPECT_EQ(G.InfoMessage, "MPが足りない！！");
  EXPECT_EQ(Value(Stat::Mp), 13);
  EXPECT_EQ(Value(Stat::Hp), 10);
  EXPECT_FALSE(MahoF().Visible());
  EXPECT_TRUE(world_.Enabled());

  // The cost equal to the MP is enough.
  Stats().SetValue(Stat::Mp, 14);
  OpenTool(Tool::Magic, Scene::WorldMap);
  Select(MahoF().MList, "ヒール LV-2");
  MahoF().MListDblClick();
  EXPECT_EQ(Value(Stat::Mp), 0);
  // Only a lower bound: from 10 HP the spell must give at least 90, and a result above the maximum
  // of 100 would pass too.
  EXPECT_GE(Value(Stat::Hp), 100);
}

TEST_F(ToolWindows, StockButtonsNeedASelection) {
  G.MagicLearned[Spell::Thunder2] = kTrue;
  G.MagicLearned[Spell::Fire1] = kTrue;
  OpenTool(Tool::Magic, Scene::Battle);
  MahoF().AStClick(1);
  // Must be an ASSERT, since the next lines index the first record.
  ASSERT_EQ(plat::MsgLog().size(), 1u);
  EXPECT_EQ(plat::MsgLog()[0].text, "リストを選んでください。");
  EXPECT_EQ(plat::MsgLog()[0].icon, plat::MsgIcon::Stop);
  EXPECT_TRUE(Stats().MSt[1].Empty());
  Select(MahoF().MList, "サンダー LV-2");
  MahoF().AStClick(1);
  EXPECT_EQ(Stats().MSt[1].caption, "サンダー LV-2");
  EXPECT_EQ(Stats().MSt[1].tag, "10");
  EXPECT_TRUE(MahoF().Visible());
}

TEST_F(ToolWindows, ItemClickShowsCountAndDescriptionAndGatesTheStockButtons) {
  G.ItemCount[Item::Lavender] = 7;
  G.ItemCount[Item::SecretBook2] = 1;
  OpenTool(Tool::Items, Scene::Battle);
  ItemFWindow& w = ItemF();
  // The book turns both stock buttons off and the lavender turns them on again, so the gate
  // follows the current selection and does not stick.
  Select(w.IList, "秘密の魔法書２");
  EXPECT_FALSE(w.ASt0.enabled);
  EXPECT_FALSE(w.ASt1.enabled);
  EXPECT_EQ(w.Last.caption, "1");
  Select(w.IList, "ラベンダー");
  EXPECT_TRUE(w.ASt0.enabled);
  EXPECT_EQ(w.Last.caption, "7");
  EXPECT_EQ(w.Info.caption, "いい香りのする葉。MPをかなり回復する。");
  w.AStClick(0);
  EXPECT_EQ(Stats().ISt[0].caption, "ラベンダー");
  EXPECT_EQ(Stats().ISt[0].tag, "12");

  // The candy used in battle: a number, the window closed, the battle resumed.
  SetHero({.hp = 10, .hpM = 100});
  G.ItemCount[Item::Candy] = 1;
  // The list was built before the candy was added, so the window is closed and opened again to
  // show it.
  w.CloseWindow();
  OpenTool(Tool::Items, Scene::Battle);
  Select(w.IList, "キャンディ");
  w.IListDblClick();
  EXPECT_EQ(Value(Stat::Hp), 60);
  EXPECT_EQ(G.PopupActive[0], kTrue);
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(G.InputLocked, 0);
  OpenTool(Tool::Items, Scene::Battle);
  // The used candy has lost its row, while the lavender keeps its own: putting it in a stock slot
  // does not use it up.
  EXPECT_EQ(Entries(w.IList), (std::vector<std::string>{"ラベンダー", "秘密の魔法書２"}));
}

TEST_F(ToolWindows, AKeyItemOnTheWorldMapOnlyAnswers) {
  G.ItemCount[Item::HolyStatue] = 1;
  OnWorldMap();
  OpenTool(Tool::Items, Scene::WorldMap);
  Select(ItemF().IList, "聖なる銅像");
  ItemF().IListDblClick();
  EXPECT_EQ(G.InfoMessage, "Fenuは、[聖なる銅像]を使った！！\nしかし、効果がなかった。");
  // An item without effect is not consumed, yet the window still closes and hands the map back.
  EXPECT_EQ(G.ItemCount[Item::HolyStatue], 1);
  EXPECT_TRUE(world_.Enabled());
  EXPECT_TRUE(world_.Visible());
}

TEST_F(ToolWindows, TheFeatherTakesTheHeroOutWithoutTheCloseSequence) {
  G.ItemCount[Item::MagicFeather] = 1;
  BattleF().Hide();
  ShowScene(Scene::Dungeon);
  plat::Pump();
  OpenTool(Tool::Items, Scene::Dungeon);
  Select(ItemF().IList, "魔法の羽");
  // Set to 0 after opening on purpose. The normal close sequence would leave 255, as the heal on
  // the world map shows, so a 0 at the end proves that it was skipped.
  G.EnemyAiOn = 0;
  ItemF().IListDblClick();
  EXPECT_FALSE(dungeon_.Loaded());
  EXPECT_TRUE(world_.Visible());
  EXPECT_FALSE(ItemF().Visible());
  EXPECT_EQ(ItemF().IList.ListCount(), 0);
  EXPECT_EQ(G.ItemCount[Item::MagicFeather], 1);
  EXPECT_EQ(G.EnemyAiOn, 0);  // the switches are left as they were
}

TEST_F(ToolWindows, AimedAndConfirmedSpellsBecomePendingWithTheListKept) {
  G.MagicLearned[Spell::Fire1] = kTrue;
  G.MagicLearned[Spell::Thunder1] = kTrue;
  OpenTool(Tool::Magic, Scene::Battle);
  Select(MahoF().MList, "ファイア LV-1");
  MahoF().MListDblClick();
  EXPECT_EQ(G.MagicPending, kTrue);
  EXPECT_EQ(G.PendingMagicId, Spell::Fire1);
  EXPECT_EQ(G.MagicNeedsConfirm, 0);
  EXPECT_EQ(G.InfoMessage, "範囲をマウスで指定してください。やめる・・・[N]キー");
  // No MP is taken while a spell is pending; the window only hides, keeping its two rows and the
  // input lock.
  EXPECT_EQ(Value(Stat::Mp), 300);
  EXPECT_FALSE(MahoF().Visible());
  EXPECT_EQ(MahoF().MList.ListCount(), 2);
  EXPECT_EQ(MahoF().SMp.caption, "4");
  EXPECT_EQ(G.InputLocked, kTrue);

  // Brings the hidden window back with its list as it was, so the second spell can be selected
  // without another OpenTool. The pending flag is cleared by hand for that second choice.
  ShowMagicWindowAgain();
  G.MagicPending = 0;
  EXPECT_TRUE(MahoF().Visible());
  Select(MahoF().MList, "サンダー LV-1");
  MahoF().MListDblClick();
  EXPECT_EQ(G.MagicNeedsConfirm, kTrue);
  EXPECT_EQ(G.PendingMagicId, Spell::Thunder1);
  EXPECT_EQ(G.InfoMessage, "発動しても良いですか？\n良いならば、画面をクリックしてください。\nやめる・・・[N]キー");
  EXPECT_EQ(Value(Stat::Mp), 300);
  // The hatch waits in the back buffer: its border and a crossing of the
  // diagonals in the hatch colour.
  const plat::Surface& h = BattleF().Hikei.surface;
  EXPECT_EQ(h.Pixel(0, 200), plat::Rgb(255, 128, 0));
  EXPECT_EQ(h.Pixel(200, 0), plat::Rgb(255, 128, 0));
  int hatched = 0;
  // Starts at 1 to leave out the border at x = 0. Each match adds 1, and a single one among the 39
  // pixels is enough, so the spacing of the hatch is not fixed here.
  for (int x = 1; x < 40; ++x) hatched += h.Pixel(x, 200) == plat::Rgb(255, 200, 0);
  EXPECT_GT(hatched, 0);
  // The fill settings must be back to transparent and black, or later boxes on this surface would
  // be hatched too.
  EXPECT_EQ(h.fillStyle, plat::FillStyle::Transparent);
  EXPECT_EQ(h.fillColor, plat::Rgb(0, 0, 0));

  // Empties what the pending spell had kept in the hidden window.
  ClearMagicWindow();
  EXPECT_EQ(MahoF().MList.ListCount(), 0);
  EXPECT_EQ(MahoF().Info.caption, "");
}

}  // namespace
}  // namespace game::testing
