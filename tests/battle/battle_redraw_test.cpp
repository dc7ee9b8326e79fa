// The battle frame redrawn by parts: over a scripted battle (walking
// enemies and hero, shots, numbers, a drop, the seal, the strip, the panel's
// numbers, drawings straight onto the field and into the back buffer, a
// field refresh, an animation owning the field, a new background) every
// frame shows exactly what copying and clearing the whole field shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "state/hero_stats.h"

namespace {

using game::BattleF;
using game::G;

uint64_t Fingerprint(const plat::Image& img) {
  uint64_t h = 1469598103934665603ull;
  for (plat::Color c : img.pixels) h = (h ^ c) * 1099511628211ull;
  return h;
}

class BattleRedraw : public battle_test::BattleDesk {
 protected:
  // Plays the script from a fresh program and gives the field's fingerprint
  // after every frame.
  std::vector<uint64_t> Play(bool whole) {
    Fresh();
    uint64_t seed = 12345;
    fallback = [seed]() mutable {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    game::BattleFWindow& w = BattleF();
    w.redrawWhole = whole;
    game::SetBattleBackground(3);
    G.EnemyCount = 9;
    for (int i = 0; i < 9; ++i) {
      G.EnemyAlive[i] = -1;
      G.EnemyKind[i] = static_cast<uint8_t>(1 + i);
      G.EnemyX[i] = static_cast<int16_t>(20 + 40 * i);
      G.EnemyY[i] = static_cast<int16_t>(60 + 30 * i);
    }
    G.ObstacleCount = 2;
    for (int o = 0; o < 2; ++o) {
      G.ObstacleKind[o] = static_cast<uint8_t>(1 + o);
      G.ObstacleX[o] = static_cast<int16_t>(100 + 150 * o);
      G.ObstacleY[o] = 250;
      G.ObstacleW[o] = G.ObstacleH[o] = 40;
    }
    w.DrawObstaclesOntoMain();
    G.HeroState = 1;
    G.HeroFacing = 1;
    G.HeroX = 188;
    G.HeroY = 204;
    G.MaxShots = 50;
    for (uint8_t& d : G.DropItem) d = game::NoDrop;
    game::Stats().SetText(game::Stat::HpM, "300");
    game::Stats().SetText(game::Stat::Hp, "300");

    std::vector<uint64_t> frames;
    for (int k = 0; k < 200; ++k) {
      // Everyone moves: enemies along the axes, the hero in a square.
      for (int i = 0; i < 9; ++i) {
        if (i % 2) G.EnemyX[i] = static_cast<int16_t>(G.EnemyX[i] + (k / 20 % 2 ? 5 : -5));
        else G.EnemyY[i] = static_cast<int16_t>(G.EnemyY[i] + (k / 15 % 2 ? 5 : -5));
      }
      if (k == 50) G.EnemyAlive[3] = 0;
      G.HeroFacing = static_cast<uint8_t>(1 + k / 10 % 4);
      G.HeroX = static_cast<int16_t>(G.HeroX + (G.HeroFacing == 3 ? 5 : G.HeroFacing == 2 ? -5 : 0));
      G.HeroY = static_cast<int16_t>(G.HeroY + (G.HeroFacing == 1 ? 5 : G.HeroFacing == 4 ? -5 : 0));
      G.HeroState = k >= 60 && k < 80 ? 2 : 1;
      for (int s = 0; s < 30; ++s) {
        G.ShotDir[s] = (k + s) % 40 < 30 ? 1 : 0;
        G.ShotX[s] = static_cast<int16_t>(13 * s + 3 * k % 50);
        G.ShotY[s] = static_cast<int16_t>(400 - (10 * k + 7 * s) % 400);
        G.EnemyShotDir[s] = (k + 2 * s) % 50 < 35 ? 8 : 0;
        G.EnemyShotX[s] = static_cast<int16_t>((11 * s + 4 * k) % 420 - 5);
        G.EnemyShotY[s] = static_cast<int16_t>((17 * s + 4 * k) % 460 - 5);
      }
      if (k % 9 == 0) {
        for (int p = 0; p < 50; ++p) {
          if (G.PopupActive[p] != 0) continue;
          G.PopupActive[p] = -1;
          G.PopupValue[p] = 3 + 41 * k;
          G.PopupX[p] = 40 + (k * 13) % 380;
          G.PopupY[p] = 120 + (k * 7) % 250;
          G.PopupKind[p] = static_cast<int16_t>(k % 3);
          break;
        }
      }
      if (k == 30 || k == 150) game::SetInfoMessage(k == 30 ? "敵が現れた！" : "アタックシールの耐久力：3/10");
      if (k % 25 == 0) game::Stats().SetText(game::Stat::Hp, std::to_string(300 - k));
      if (k == 70) {
        G.DropItem[0] = 4;
        G.DropX[0] = 300;
        G.DropY[0] = 380;
      }
      G.SealActive = k >= 100 && k < 140 ? -1 : 0;
      G.SealDurability = static_cast<uint8_t>(10 - (k - 100) / 5);
      if (k == 120) w.Main.surface.Refresh();  // the bare background for a moment
      if (k == 140) w.Hikei.surface.Line(0, 440, 416, 100, plat::Rgb(255, 0, 255));  // an overlay in the buffer
      if (k == 160) {
        // Pixels written without a drawing call, and the field invalidated.
        plat::Image& m = w.Main.surface.Target();
        for (int x = 0; x < 100; ++x) m.At(200 + x, 10) = plat::Rgb(0, 255, 255);
        w.InvalidateField();
      }
      G.MagicAnimating = k >= 170 && k < 176 ? -1 : 0;
      if (k == 185) game::SetBattleBackground(5);
      w.DrawKyara();
      if (G.MagicAnimating == -1) {
        // As an animation does: its own layer, the copy and the clear.
        w.Hikei.surface.FilledBox(100 + k, 100, 160 + k, 160, plat::Rgb(255, 255, 255));
        w.Main.surface.BitBlt(0, 0, 417, 449, w.Hikei.surface, 0, 0, plat::Rop::SrcCopy);
        w.Hikei.surface.Cls();
      }
      // A hit spark, drawn straight onto the field between frames.
      if (k == 90) w.Main.surface.FilledBox(30, 330, 49, 349, plat::Rgb(255, 255, 0));
      frames.push_back(Fingerprint(w.Main.surface.Screen()));
      backend->SleepUntil(backend->NowMs() + 20);
    }
    w.redrawWhole = false;
    return frames;
  }
};

TEST_F(BattleRedraw, EveryFrameEqualsAWholeFieldRedraw) {
  const std::vector<uint64_t> whole = Play(true);
  const std::vector<uint64_t> parts = Play(false);
  ASSERT_EQ(whole.size(), parts.size());
  for (size_t k = 0; k < whole.size(); ++k) ASSERT_EQ(parts[k], whole[k]) << "frame " << k;
  // The script changes the picture: the frames are not all one.
  EXPECT_NE(whole[10], whole[11]);
  EXPECT_NE(whole[100], whole[190]);
}

}  // namespace
