// The battle frame: the order of its layers, the hero's rows, the animating
// mode, the floating numbers, the seal and aura discs and the final boss's
// streaks. The sheets are replaced by pictures whose every sprite is a
// coloured inner square, so each layer shows by its colour.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/pictures.h"
#include "battle_fixture.h"
#include "platform/text.h"

namespace {

using battle_test::BattleDesk;
using game::BattleF;
using game::G;
using plat::Color;
using plat::Image;
using plat::Rgb;

constexpr Color kGround = Rgb(40, 80, 0);
Color EnemyColor(int kind) { return Rgb(200, 10 * kind, 1); }
Color BossColor(int boss) { return Rgb(201, 30 * boss, 2); }
constexpr Color kHeroShot = Rgb(202, 0, 3);
Color EnemyShotColor(int row) { return Rgb(203, row, 4); }
constexpr Color kChest = Rgb(204, 0, 5);
Color ObstacleColor(int kind) { return Rgb(205, 50 * kind, 6); }

// Fills the w x h box at (x, y) of a picture.
void Fill(Image& img, int x, int y, int w, int h, Color c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) img.At(i, j) = c;
}

// A picture on white whose 40-pixel cells have an inner square (10 to 29)
// in colour(cell column, cell row), and its mask.
template <class F>
Image Cells(int w, int h, F colour) {
  Image img(w, h, Rgb(255, 255, 255));
  for (int cy = 0; cy < h / 40; ++cy)
    for (int cx = 0; cx < w / 40; ++cx) Fill(img, 40 * cx + 10, 40 * cy + 10, 20, 20, colour(cx, cy));
  return img;
}

class BattleFrame : public BattleDesk {
 protected:
  void SetUp() override {
    BattleDesk::SetUp();
    Ground(kGround);
    game::BattleFWindow& w = BattleF();
    w.TekiBit.surface.SetPicture(Cells(200, 200, [](int cx, int cy) { return EnemyColor(cy * 5 + cx + 1); }));
    w.TekiBitK.surface.SetPicture(Mask(200, 200));
    // Bosses: picture row 0, mask row 1 of the same picture.
    Image boss = Cells(240, 80, [](int cx, int) { return BossColor(cx); });
    Image bossMask = Mask(240, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 240; ++x) boss.At(x, 40 + y) = bossMask.At(x, y);
    w.BossPic.surface.SetPicture(boss);
    Image shot(20, 20, Rgb(255, 255, 255));
    Fill(shot, 0, 0, 10, 10, kHeroShot);
    Fill(shot, 0, 10, 10, 10, Rgb(255, 255, 255));
    w.PTamaPic.surface.SetPicture(shot);
    Image enemyShots(20, 60, Rgb(0, 0, 0));
    for (int row = 0; row < 6; ++row) Fill(enemyShots, 0, 10 * row, 10, 10, EnemyShotColor(10 * row));
    Fill(enemyShots, 10, 0, 10, 10, Rgb(255, 255, 255));
    w.TTamaPic.surface.SetPicture(enemyShots);
    Image chest = Cells(80, 40, [](int, int) { return kChest; });
    Fill(chest, 40, 0, 40, 40, 0);
    Fill(chest, 50, 10, 20, 20, Rgb(255, 255, 255));
    w.ItemPic.surface.SetPicture(chest);
    w.Syogai.surface.SetPicture(Cells(120, 40, [](int cx, int) { return ObstacleColor(cx + 1); }));
    w.SyogaiK.surface.SetPicture(Mask(120, 40));
    G.HeroState = 1;
    G.HeroFacing = 1;
    G.HeroX = -100;  // out of the way unless a test places him
    G.MaxShots = 50;
    for (uint8_t& d : G.DropItem) d = game::NoDrop;
  }
  // White inner squares on black.
  static Image Mask(int w, int h) {
    Image out(w, h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.At(x, y) = (x % 40 >= 10 && x % 40 < 30 && y % 40 >= 10 && y % 40 < 30) ? Rgb(255, 255, 255) : 0;
    return out;
  }
  // The hero's cell as the masked drawing over the plain ground gives it.
  static Color HeroPixel(int row, int col, int dx, int dy) {
    const Image& mask = assets::Picture("KyaraK");
    const Image& pic = assets::Picture("Kyara");
    const int x = 40 * (col - 1) + dx, y = row + dy;
    return (kGround | mask.At(x, y)) & pic.At(x, y);
  }
  // True when the shown hero cell at (hx, hy) is exactly the given row.
  bool ShowsHero(int hx, int hy, int row, int col) {
    for (int dy = 0; dy < 40; ++dy)
      for (int dx = 0; dx < 40; ++dx)
        if (At(hx + dx, hy + dy) != HeroPixel(row, col, dx, dy)) return false;
    return true;
  }
  void Draw() { BattleF().DrawKyara(); }
};

TEST_F(BattleFrame, LayersLieInTheirOrderObstaclesOnTop) {
  const int x = 100, y = 200;
  G.HeroX = x;
  G.HeroY = y;
  G.EnemyCount = 1;
  battle_test::PutEnemy(0, 7, x, y);
  battle_test::PutHeroShot(3, 2, x + 15, y + 15);
  battle_test::PutEnemyShot(8, 5, x + 15, y + 15);
  G.DropItem[2] = 4;
  G.DropX[2] = x;
  G.DropY[2] = y;
  G.ObstacleCount = 1;
  G.ObstacleKind[0] = 3;
  G.ObstacleW[0] = G.ObstacleH[0] = 40;
  G.ObstacleX[0] = x;
  G.ObstacleY[0] = y;

  // Peeling the layers off from the top shows each one below.
  Draw();
  EXPECT_EQ(At(x + 20, y + 20), ObstacleColor(3));
  G.ObstacleCount = 0;
  Draw();
  EXPECT_EQ(At(x + 20, y + 20), kChest);
  G.DropItem[2] = game::NoDrop;
  Draw();
  EXPECT_EQ(At(x + 20, y + 20), EnemyShotColor(0));
  G.EnemyShotDir[8] = 0;
  Draw();
  EXPECT_EQ(At(x + 20, y + 20), kHeroShot);
  G.ShotDir[3] = 0;
  Draw();
  EXPECT_EQ(At(x + 20, y + 20), EnemyColor(7));
  EXPECT_EQ(At(x + 5, y + 5), HeroPixel(0, 1, 5, 5)) << "the hero shows around the enemy's inner square";
  G.EnemyAlive[0] = 0;
  Draw();
  EXPECT_TRUE(ShowsHero(x, y, 0, 1));
}

TEST_F(BattleFrame, EachSlotFamilyDrawsOnlyItsSlotsInUse) {
  G.EnemyCount = 2;
  for (int i = 0; i < 3; ++i) battle_test::PutEnemy(i, 1 + 11 * i, 60 + 60 * i, 150);  // slot 2 lies beyond EnemyCount
  G.MaxShots = 2;
  battle_test::PutHeroShot(1, 1, 300, 300);
  battle_test::PutHeroShot(2, 1, 300, 330);  // beyond MaxShots
  Draw();
  EXPECT_EQ(At(80, 170), EnemyColor(1));
  EXPECT_EQ(At(140, 170), EnemyColor(12));
  EXPECT_EQ(At(200, 170), kGround);
  EXPECT_EQ(At(305, 305), kHeroShot);
  EXPECT_EQ(At(305, 335), kGround);
}

TEST_F(BattleFrame, BossBattlesShowTheBossAndItsShotPicture) {
  struct Case {
    int boss;
    int shotRow;  // -1: the boss has no shot picture
  };
  const Case cases[] = {{0, 10}, {1, 20}, {2, 30}, {3, -1}, {4, -1}, {5, 50}};
  for (const Case& c : cases) {
    G.BossBattle = -1;
    G.BossNo = static_cast<uint8_t>(c.boss);
    G.EnemyCount = 1;
    battle_test::PutEnemy(0, 1, 200, 250);
    G.EnemyAlive[0] = 0;  // drawn whatever its alive flag
    G.EnemyHp[0] = 0;
    G.EnemyHpMax[0] = 100;
    battle_test::PutEnemyShot(0, 1, 50, 350);
    Draw();
    EXPECT_EQ(At(212, 262), BossColor(c.boss)) << "boss " << c.boss;  // off the centre, where a spent aura leaves a dot
    EXPECT_EQ(At(55, 355), c.shotRow < 0 ? kGround : EnemyShotColor(c.shotRow)) << "boss " << c.boss;
  }
  G.BossBattle = 0;
  G.EnemyAlive[0] = -1;
  G.EnemyKind[0] = 2;
  Draw();
  EXPECT_EQ(At(220, 270), EnemyColor(2)) << "an ordinary battle after a boss draws its enemies";
  EXPECT_EQ(At(55, 355), EnemyShotColor(0));
}

TEST_F(BattleFrame, HurtHeroCriesAndASpellAnimationOwnsTheFrame) {
  G.HeroX = 188;
  G.HeroY = 204;
  G.HeroFacing = 3;
  G.HeroState = 2;
  Draw();
  EXPECT_TRUE(ShowsHero(188, 204, 40, 3));
  G.HeroState = 1;
  Draw();
  EXPECT_TRUE(ShowsHero(188, 204, 0, 3));
  EXPECT_EQ(BattleF().Hikei.surface.Target().At(200, 220), kGround) << "Hikei is cleared after the copy";

  // Animating: composed without the hero, neither copied nor cleared.
  G.MagicAnimating = -1;
  G.EnemyCount = 1;
  battle_test::PutEnemy(0, 4, 20, 150);
  Draw();
  EXPECT_TRUE(ShowsHero(188, 204, 0, 3)) << "Main still shows the last frame";
  EXPECT_EQ(At(40, 170), kGround);
  const Image& back = BattleF().Hikei.surface.Target();
  EXPECT_EQ(back.At(40, 170), EnemyColor(4));
  EXPECT_EQ(back.At(200, 220), kGround) << "no hero in the composed frame";
}

TEST_F(BattleFrame, FloatingNumbersRiseAndFallForSevenFramesAtTheirSize) {
  ShowBattle();
  BattleF().Timer1.SetEnabled(false);
  game::AddPopup(100, 220, 300, 0);
  game::AddPopup(4, 120, 300, 1);
  ASSERT_EQ(G.PopupActive[0], -1);
  ASSERT_EQ(G.PopupActive[1], -1);
  const int rise[7] = {280, 270, 267, 267, 270, 280, 300};
  for (int f = 0; f < 7; ++f) {
    // The frame-0 damage number is black: measure its printed box.
    Draw();
    EXPECT_EQ(G.PopupY[0], rise[f]) << "frame " << f;
    if (f == 0) {
      int minX = 9999, maxX = -1, minY = 9999, maxY = -1;
      for (int y = 200; y < 360; ++y)
        for (int x = 150; x < 300; ++x)
          if (At(x, y) == Rgb(0, 0, 0)) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
          }
      ASSERT_GE(maxX, 0) << "the number was printed";
      // The same text at size 19 (14 + Int(Sqr(100) / 2)), printed alone.
      const plat::FontSpec font{"ＭＳ Ｐゴシック", 19, true, false};
      Image alone(200, 100, Rgb(255, 255, 255));
      plat::text::DrawLine(alone, 0, 0, font, " 100", 0);
      int aw = -1, ah = -1, ax = 9999, ay = 9999;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
          if (alone.At(x, y) == 0) ax = std::min(ax, x), ay = std::min(ay, y), aw = std::max(aw, x), ah = std::max(ah, y);
      EXPECT_EQ(maxX - minX, aw - ax);
      EXPECT_EQ(maxY - minY, ah - ay);
      // Centred 20 pixels left of PopupX, on PopupY.
      const int width = plat::text::Width(font, " 100"), height = plat::text::LineHeight(font);
      EXPECT_NEAR(minX, 220 - width / 2.0 - 20 + ax, 1);
      EXPECT_NEAR(minY, 280 - height / 2.0 + ay, 1);
    }
  }
  EXPECT_EQ(G.PopupActive[0], 0) << "gone after the seventh frame";
  EXPECT_EQ(G.PopupFrame[0], 0);
  EXPECT_EQ(G.PopupActive[1], 0);
}

TEST_F(BattleFrame, NewNumbersTakeTheFirstFreeSlotOnlyWhileTheBattleIsShown) {
  game::AddPopup(5, 10, 10, 0);
  EXPECT_EQ(G.PopupActive[0], 0) << "none while the battle window is hidden";
  ShowBattle();
  BattleF().Timer1.SetEnabled(false);
  for (int i = 0; i < 50; ++i) G.PopupActive[i] = -1;
  G.PopupActive[17] = 0;
  game::AddPopup(33, 10, 20, 2);
  EXPECT_EQ(G.PopupActive[17], -1);
  EXPECT_EQ(G.PopupValue[17], 33);
  EXPECT_EQ(G.PopupKind[17], 2);
  game::AddPopup(44, 10, 20, 2);  // all in use: dropped
  EXPECT_EQ(G.PopupActive[50], 0);
  for (int i = 0; i < 50; ++i) EXPECT_NE(G.PopupValue[i], 44);
}

TEST_F(BattleFrame, SealAndAuraDiscsFollowDurabilityAndHitPoints) {
  // The generator gives 0.5: the seal's blue is 205, the aura's 105.
  struct Case {
    bool seal;
    int durability;
    int boss;  // -1: an ordinary battle
    long hp, hpMax;
    int radius;      // expected, 0 = no disc
    int blue;
  };
  const Case cases[] = {
      {true, 10, -1, 0, 0, 120, 205},    // a fresh seal
      {true, 7, -1, 0, 0, 90, 205},      // after three blocked hits
      {false, 0, 4, 4000, 8000, 150, 105},  // the diamond at half strength
      {false, 0, 4, 8000, 8000, 300, 105},
      {false, 0, 3, 8000, 8000, 0, 0},      // other bosses have no aura
  };
  for (const Case& c : cases) {
    G.SealActive = c.seal ? -1 : 0;
    G.SealDurability = static_cast<uint8_t>(c.durability);
    G.BossBattle = c.boss >= 0 ? -1 : 0;
    G.BossNo = static_cast<uint8_t>(c.boss >= 0 ? c.boss : 0);
    G.HeroX = G.EnemyX[0] = 0;  // both centres at (20, 100)
    G.HeroY = G.EnemyY[0] = 80;
    G.HeroState = 0;            // no hero drawn over the centre
    G.EnemyHp[0] = c.hp;
    G.EnemyHpMax[0] = c.hpMax;
    Draw();
    if (c.radius == 0) {
      EXPECT_EQ(At(20 + 100, 100), kGround);
      continue;
    }
    const Color tinted = kGround | Rgb(0, 0, c.blue);
    EXPECT_EQ(At(20 + c.radius - 3, 100), tinted) << "radius " << c.radius;
    EXPECT_EQ(At(20 + c.radius + 3, 100), kGround) << "radius " << c.radius;
  }
}

TEST_F(BattleFrame, FinalBossStreaksEnterFromTheRightAndComeBack) {
  G.BossBattle = -1;
  G.BossNo = 5;
  G.EnemyX[0] = -100;
  Draw();
  game::BattleFWindow& w = BattleF();
  EXPECT_EQ(w.StreakX[0], -30) << "streak 0 crosses the field first";
  EXPECT_EQ(w.StreakX[1], 170);
  EXPECT_DOUBLE_EQ(w.StreakY[1], 449 * 0.5);
  // A streak is three merged lines, 40, 10 and 5 pixels thick.
  const Color core = kGround | Rgb(50, 50, 50) | Rgb(100, 100, 100) | Rgb(150, 150, 150);
  EXPECT_EQ(At(195, 224), core);
  EXPECT_EQ(At(195, 224 - 15), kGround | Rgb(50, 50, 50));
  EXPECT_EQ(At(195, 224 - 25), kGround);
  Draw();
  EXPECT_EQ(w.StreakX[0], 437) << "back at 200 k + 437";
  EXPECT_EQ(w.StreakX[1], 120);
}

}  // namespace
