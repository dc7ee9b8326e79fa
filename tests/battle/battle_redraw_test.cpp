// The battle frame redrawn by parts: over a scripted battle (walking
// enemies and hero, shots, numbers, a drop, the seal, the strip, the panel's
// numbers, drawings straight onto the field and into the back buffer, a
// field refresh, an animation owning the field, a new background) every
// frame shows exactly what copying and clearing the whole field shows. The
// status panel, which keeps what Main shows while nothing in it changes, is
// held to the same over a still field where each thing it shows changes on
// a frame of its own and shots, a number and a tall strip cross it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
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
  // Each run starts on a whole second, so the clock's single-precision
  // seconds, and the readiness read from them, run the same in every run.
  void StartOnAWholeSecond() { backend->SleepUntil((std::floor(backend->NowMs() / 1000) + 1) * 1000); }

  // A fresh program with the battle window on background 3, redrawing the
  // whole field every frame or by parts.
  game::BattleFWindow& FreshField(bool whole) {
    Fresh();
    game::BattleFWindow& w = BattleF();
    w.redrawWhole = whole;
    game::SetBattleBackground(3);
    return w;
  }

  // The hero standing facing `facing` at (x, y) with hp of 300 hit points,
  // fifty shots allowed and no drops about.
  static void PlaceHero(int facing, int x, int y, const char* hp) {
    G.HeroState = 1;
    G.HeroFacing = static_cast<uint8_t>(facing);
    G.HeroX = static_cast<int16_t>(x);
    G.HeroY = static_cast<int16_t>(y);
    G.MaxShots = 50;
    for (uint8_t& d : G.DropItem) d = game::NoDrop;
    game::Stats().SetText(game::Stat::HpM, "300");
    game::Stats().SetText(game::Stat::Hp, hp);
  }

  // Nine enemies of kinds 1 to 9, the first at (x, y), each next one dx and
  // dy further on, and `obstacles` of the two obstacles (kinds 1 and 2, 40
  // pixels square at (100, 250) and (250, 250)) drawn onto the field.
  static void PlaceEnemiesAndObstacles(game::BattleFWindow& w, int x, int y, int dx, int dy, int obstacles) {
    G.EnemyCount = 9;
    for (int i = 0; i < 9; ++i) {
      G.EnemyAlive[i] = -1;
      G.EnemyKind[i] = static_cast<uint8_t>(1 + i);
      G.EnemyX[i] = static_cast<int16_t>(x + dx * i);
      G.EnemyY[i] = static_cast<int16_t>(y + dy * i);
    }
    G.ObstacleCount = static_cast<uint8_t>(obstacles);
    for (int o = 0; o < 2; ++o) {
      G.ObstacleKind[o] = static_cast<uint8_t>(1 + o);
      G.ObstacleX[o] = static_cast<int16_t>(100 + 150 * o);
      G.ObstacleY[o] = 250;
      G.ObstacleW[o] = G.ObstacleH[o] = 40;
    }
    w.DrawObstaclesOntoMain();
  }

  // Plays the script from a fresh program and gives the field's fingerprint
  // after every frame. With `settles`, the readiness runs up only twice, so
  // that the panel and the strip stay as they are through the second half
  // while everything else goes on.
  std::vector<uint64_t> Play(bool whole, bool settles) {
    Fresh();
    uint64_t seed = 12345;
    fallback = [seed]() mutable {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    game::BattleFWindow& w = BattleF();
    w.redrawWhole = whole;
    StartOnAWholeSecond();
    game::SetBattleBackground(3);
    PlaceEnemiesAndObstacles(w, 20, 60, 40, 30, 2);
    PlaceHero(1, 188, 204, "300");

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
      if (k % 30 == 15) game::Stats().SetText(game::Stat::Mp, std::to_string(k / 30));
      if (k % 60 == 5 && (!settles || k < 100)) G.LastShotTime = plat::Timer();  // the readiness runs up again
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

  // A still field (no hero, no enemies): a message going away, a number
  // that takes the pen's colour, a spark drawn onto the field over the
  // panel and a repaint of the field, then the panel changes one thing at a
  // time, with quiet frames between, under a second message that a shot, a
  // spark and another such number cross, then a hero shot and an enemy shot
  // cross it, an animation owns the field for a few frames, a number rises
  // through it, the second message goes away, a strip tall enough to cover
  // its lower lines comes up while a shot passes under the strip, and one
  // text changes for a single frame. Along the way a strip is up for a
  // single frame, and the second message, once gone, comes back for a
  // moment with a number of no known kind drawn after it. Gives the fingerprints;
  // `shown` gets, per frame, whether Main marked anything to be presented,
  // and `unmarked` the frames that changed a pixel of Main in a tile they
  // did not mark to be presented.
  std::vector<uint64_t> PlayPanel(bool whole, std::vector<bool>* shown = nullptr, std::vector<int>* unmarked = nullptr) {
    game::BattleFWindow& w = FreshField(whole);
    G.EnemyCount = 0;
    G.HeroState = 0;
    G.MaxShots = 50;
    for (uint8_t& d : G.DropItem) d = game::NoDrop;
    game::HeroStats& st = game::Stats();
    using game::Stat;
    struct Change {
      int frame;
      std::function<void()> apply;
    };
    // Each of the panel's texts, then the readiness.
    const Change changes[] = {
        {10, [&] { st.SetText(Stat::HpM, "320"); }},
        {13, [&] { st.SetText(Stat::Hp, "250"); }},
        {16, [&] { st.SetText(Stat::MpM, "40"); }},
        {19, [&] { st.SetText(Stat::Mp, "7"); }},
        {22, [&] { st.SetText(Stat::ScM, "99"); }},
        {25, [&] { st.SetText(Stat::Sc, "3"); }},
        {28, [&] { st.SetText(Stat::Lv, "2"); }},
        {31, [&] { st.SetText(Stat::Kou, "21"); }},
        {34, [&] { st.SetText(Stat::Bou, "17"); }},
        {37, [&] { st.ISt[0].Set("やくそう", "1"); }},
        {40, [&] { st.ISt[1].Set("どくけし", "2"); }},
        {43, [&] { st.MSt[0].Set("ファイア", "3"); }},
        {46, [&] { st.MSt[1].Set("ヒール", "4"); }},
        {49, [&] { G.LastShotTime = plat::Timer(); }},  // runs from 0 to 100 % over 75 frames
        // A text changed for one frame only: the panel goes back to a look
        // it showed before.
        {186, [&] { st.SetText(Stat::Bou, "18"); }},
        {187, [&] { st.SetText(Stat::Bou, "17"); }},
    };
    StartOnAWholeSecond();
    std::string tall;
    for (int line = 0; line < 22; ++line) {
      if (line > 0) tall += '\n';
      tall += "伸びた帯";
    }

    std::vector<uint64_t> frames;
    bool backAgain = false;
    for (int k = 0; k < 190; ++k) {
      for (const Change& c : changes) {
        if (c.frame == k) c.apply();
      }
      // Shots: hero shots by direction 1 up, 3 right; an enemy shot 3 across.
      auto shot = [k](uint8_t* dir, int16_t* xs, int16_t* ys, int slot, int from, int to, uint8_t d, int x, int y) {
        dir[slot] = k >= from && k < to ? d : 0;
        xs[slot] = static_cast<int16_t>(x);
        ys[slot] = static_cast<int16_t>(y);
      };
      shot(G.ShotDir, G.ShotX, G.ShotY, 0, 130, 150, 1, 200, 130 - 8 * (k - 130));  // up through the panel
      shot(G.EnemyShotDir, G.EnemyShotX, G.EnemyShotY, 0, 135, 160, 3, 10 + 16 * (k - 135), 12);  // its first line
      shot(G.ShotDir, G.ShotX, G.ShotY, 1, 170, 185, 1, 60, 100 - 6 * (k - 170));  // under the tall strip
      shot(G.ShotDir, G.ShotX, G.ShotY, 2, 100, 110, 3, 40 * (k - 100), 430);  // through the strip
      // Numbers: one rising through the panel, and two of no known kind,
      // which take the pen's colour as the panel and the strip left it.
      struct Number {
        int frame, slot, value, x, y, kind;
      };
      for (const Number& n : {Number{3, 2, 8, 120, 300, 4}, Number{112, 1, 45, 200, 250, 5},
                              Number{140, 0, 123, 250, 70, 0}}) {
        if (n.frame != k) continue;
        G.PopupActive[n.slot] = -1;
        G.PopupValue[n.slot] = n.value;
        G.PopupX[n.slot] = n.x;
        G.PopupY[n.slot] = n.y;
        G.PopupKind[n.slot] = static_cast<int16_t>(n.kind);
      }
      if (k == 0) {
        // A message that goes away at the third frame, the panel kept as it
        // goes (the number of frame 3 shows the pen they left).
        game::SetInfoMessage("敵が現れた！");
        G.InfoMessageTime -= 1.97f;
      }
      if (k == 5) {
        // A strip up for this frame only.
        game::SetInfoMessage("はずれた！！");
        G.InfoMessageTime -= 1.99f;
      }
      if (k == 60) game::SetInfoMessage("カレハに 12 のダメージ！");
      if (k == 165) game::SetInfoMessage(tall);
      if (k == 9) w.OnPaint();  // a window over the field went away: the bare background shows
      G.MagicAnimating = k >= 141 && k < 145 ? -1 : 0;
      w.Main.surface.ClearShownDamage();
      const plat::Image before = w.Main.surface.Screen();
      w.DrawKyara();
      if (shown) shown->push_back(!w.Main.surface.ShownDamage().Empty());
      if (unmarked) {
        const plat::Image& after = w.Main.surface.Screen();
        const plat::DamageGrid& marked = w.Main.surface.ShownDamage();
        const int t = plat::DamageGrid::kTile;
        bool missed = false;
        for (int y = 0; y < after.height && !missed; ++y) {
          for (int x = 0; x < after.width; ++x) {
            if (after.At(x, y) != before.At(x, y) && !marked.All() && !marked.TileSet(x / t, y / t)) {
              missed = true;
              break;
            }
          }
        }
        if (missed) unmarked->push_back(k);
      }
      if (k >= 150 && !backAgain && plat::SecondsSince(G.InfoMessageTime) > 2) {
        // The second message went away this frame: it comes back for a
        // moment, and a number of no known kind is drawn after it.
        backAgain = true;
        game::SetInfoMessage("カレハに 12 のダメージ！");
        G.InfoMessageTime -= 1.97f;
        G.PopupActive[3] = -1;
        G.PopupValue[3] = 61;
        G.PopupX[3] = 150;
        G.PopupY[3] = 300;
        G.PopupKind[3] = 6;
      }
      if (G.MagicAnimating == -1) {
        // An animation between shots crossing the panel: its own layer over
        // the panel, the copy and the clear.
        w.Hikei.surface.FilledBox(100, 10 + k - 141, 300, 60, plat::Rgb(255, 255, 255));
        w.Main.surface.BitBlt(0, 0, 417, 449, w.Hikei.surface, 0, 0, plat::Rop::SrcCopy);
        w.Hikei.surface.Cls();
      }
      // Hit sparks, drawn straight onto the field over the panel and over
      // the strip.
      if (k == 7) w.Main.surface.FilledBox(100, 20, 119, 39, plat::Rgb(255, 255, 0));
      if (k == 125) w.Main.surface.FilledBox(300, 425, 319, 444, plat::Rgb(255, 255, 0));
      frames.push_back(Fingerprint(w.Main.surface.Screen()));
      backend->SleepUntil(backend->NowMs() + 20);
    }
    w.redrawWhole = false;
    return frames;
  }
};

TEST_F(BattleRedraw, EveryFrameEqualsAWholeFieldRedraw) {
  for (const bool settles : {false, true}) {
    SCOPED_TRACE(settles ? "the panel settles" : "the readiness always runs");
    const std::vector<uint64_t> whole = Play(true, settles);
    const std::vector<uint64_t> parts = Play(false, settles);
    ASSERT_EQ(whole.size(), parts.size());
    for (size_t k = 0; k < whole.size(); ++k) ASSERT_EQ(parts[k], whole[k]) << "frame " << k;
    // The script changes the picture: the frames are not all one.
    EXPECT_NE(whole[10], whole[11]);
    EXPECT_NE(whole[100], whole[190]);
    EXPECT_NE(whole[181], whole[182]);
  }
}

TEST_F(BattleRedraw, ThePanelShowsEveryChangeOfWhatItShowsAndOfWhatCrossesIt) {
  const std::vector<uint64_t> whole = PlayPanel(true);
  std::vector<bool> shown;
  std::vector<int> unmarked;
  const std::vector<uint64_t> parts = PlayPanel(false, &shown, &unmarked);
  ASSERT_EQ(whole.size(), parts.size());
  for (size_t k = 0; k < whole.size(); ++k) ASSERT_EQ(parts[k], whole[k]) << "frame " << k;
  // Every pixel a frame changes on Main is marked to be presented.
  EXPECT_EQ(unmarked, std::vector<int>{});
  // Each scripted change of a text shows (so a panel left as it was would
  // differ), and the frames between show nothing new and present nothing.
  for (int k = 10; k <= 46; k += 3) {
    EXPECT_NE(whole[k], whole[k - 1]) << "frame " << k;
    EXPECT_EQ(whole[k + 1], whole[k]) << "frame " << k + 1;
    EXPECT_TRUE(shown[k]) << "frame " << k;
    EXPECT_FALSE(shown[k + 1]) << "frame " << k + 1;
  }
  // The readiness changes the panel frame by frame while it runs up.
  EXPECT_NE(whole[61], whole[60]);
  EXPECT_NE(whole[62], whole[61]);
  // A new message shows; the panel and the strip, kept, present nothing.
  EXPECT_TRUE(shown[60]);
  EXPECT_FALSE(shown[127]);
  EXPECT_FALSE(shown[128]);
  // The one-frame change shows and goes again; then nothing is presented.
  EXPECT_NE(whole[186], whole[185]);
  EXPECT_EQ(whole[187], whole[185]);
  EXPECT_FALSE(shown[189]);
}

// While the panel and the strip stay as they are, Hikei keeps them between
// frames; whoever uses Hikei in between finds it as a whole-field redraw
// leaves it. Over a still look with a walking hero and a shot crossing the
// panel: a hatch drawn into Hikei in the same pause as a new message, a
// drawing with the look unchanged, Hikei read, a spark drawn into it as the
// readiness bar shrinks, text printed where the pen was put, and a new
// background.
TEST_F(BattleRedraw, HikeiKeepsThePanelOnlyUntilSomeoneElseUsesIt) {
  struct Run {
    std::vector<uint64_t> frames, reads;
    int kept = 0;
  };
  auto play = [this](bool whole) {
    game::BattleFWindow& w = FreshField(whole);
    G.EnemyCount = 0;
    G.ObstacleCount = 0;
    PlaceHero(3, 20, 200, "280");
    StartOnAWholeSecond();
    Run run;
    plat::Surface seen(417, 449, 0);
    seen.SetAutoRedraw(true);
    for (int k = 0; k < 200; ++k) {
      G.HeroX = static_cast<int16_t>(20 + 2 * k);
      G.ShotDir[0] = k >= 20 && k < 45 ? 1 : 0;
      G.ShotX[0] = 150;
      G.ShotY[0] = static_cast<int16_t>(200 - 8 * (k - 20));
      plat::Surface& h = w.Hikei.surface;
      if (k == 30) {
        // As a spell waiting for its confirmation: the field hatched in the
        // back buffer, and the question in the strip.
        h.fillStyle = plat::FillStyle::DiagonalCross;
        h.fillColor = plat::Rgb(255, 0, 0);
        h.Box(0, 0, 416, 448, plat::Rgb(255, 0, 0));
        h.fillStyle = plat::FillStyle::Transparent;
        game::SetInfoMessage("発動しても良いですか？");
      }
      if (k == 60) h.FilledBox(200, 5, 260, 40, plat::Rgb(0, 255, 0));
      if (k == 75) {
        seen.BitBlt(0, 0, 417, 449, h, 0, 0, plat::Rop::SrcCopy);
        run.reads.push_back(Fingerprint(seen.Target()));
      }
      if (k == 80) {
        // A spark into the back buffer as the bar starts again from nothing.
        h.FilledBox(300, 20, 330, 60, plat::Rgb(255, 255, 0));
        G.LastShotTime = plat::Timer();
      }
      if (k == 170) {
        h.foreColor = plat::Rgb(255, 255, 0);
        h.currentX = 120;
        h.currentY = 15;
        h.Print("ここ");
      }
      if (k == 185) game::SetBattleBackground(5);
      w.DrawKyara();
      run.frames.push_back(Fingerprint(w.Main.surface.Screen()));
      if (w.HikeiKeepsOverlay()) ++run.kept;
      backend->SleepUntil(backend->NowMs() + 20);
    }
    seen.BitBlt(0, 0, 417, 449, w.Hikei.surface, 0, 0, plat::Rop::SrcCopy);
    run.reads.push_back(Fingerprint(seen.Target()));
    w.redrawWhole = false;
    return run;
  };
  const Run whole = play(true);
  const Run parts = play(false);
  ASSERT_EQ(whole.frames.size(), parts.frames.size());
  for (size_t k = 0; k < whole.frames.size(); ++k) ASSERT_EQ(parts.frames[k], whole.frames[k]) << "frame " << k;
  EXPECT_EQ(parts.reads, whole.reads);
  // Hikei did keep the panel through most frames (the whole-field redraw
  // never does).
  EXPECT_EQ(whole.kept, 0);
  EXPECT_GT(parts.kept, 100);
  EXPECT_NE(whole.frames[29], whole.frames[30]);
  EXPECT_NE(whole.frames[169], whole.frames[170]);
}

// In a frame by parts, a sprite that stands where it stood is not drawn
// again, nor presented: while Hikei keeps the panel, and while the readiness
// runs up and the panel is drawn every frame. Over a field where some
// enemies never move, some move every fourth frame and one every frame:
// the hero standing, walking, hit; an enemy standing under the panel and
// one on an obstacle; shots standing and flying; numbers rising over
// standing enemies; an enemy dying and a drop coming; the enemies' sheet
// drawn into; a spark onto the field over a standing enemy; Hikei drawn
// into and read between frames (compared without obstacles: between frames
// by parts Hikei holds them, where a whole-field redraw clears them too);
// the seal; a message; and a new background. Every frame shows what a
// whole-field redraw shows, every pixel it changes is marked to be
// presented, and what stands is kept and not marked.
TEST_F(BattleRedraw, SpritesThatStandStillAreKeptAndNotPresented) {
  struct Run {
    std::vector<uint64_t> frames, reads;
    std::vector<int> kept, unmarked;
    std::vector<bool> standingMarked;  // a standing enemy's tile marked to be presented
  };
  auto play = [this](bool whole, bool obstacles, bool readinessRuns) {
    game::BattleFWindow& w = FreshField(whole);
    PlaceEnemiesAndObstacles(w, 10, 120, 44, 25, obstacles ? 2 : 0);
    G.EnemyX[0] = 200, G.EnemyY[0] = 20;   // under the panel
    G.EnemyX[1] = 105, G.EnemyY[1] = 255;  // on the first obstacle
    PlaceHero(1, 188, 330, "300");
    StartOnAWholeSecond();
    Run run;
    plat::Surface seen(417, 449, 0);
    seen.SetAutoRedraw(true);
    const int t = plat::DamageGrid::kTile;
    for (int k = 0; k < 200; ++k) {
      for (int i = 2; i < 6; ++i) {
        if ((k + i) % 4 == 0) G.EnemyX[i] = static_cast<int16_t>(G.EnemyX[i] + (k / 40 % 2 ? 1 : -1));
      }
      G.EnemyY[6] = static_cast<int16_t>(G.EnemyY[6] + (k / 30 % 2 ? 2 : -2));
      if (k == 50) G.EnemyAlive[7] = 0;
      if (k >= 60 && k < 80) G.HeroX = static_cast<int16_t>(G.HeroX + 3);
      G.HeroState = k >= 90 && k < 100 ? 2 : 1;
      // Shots: two standing (one under the panel), one flying each way.
      G.ShotDir[0] = 1, G.ShotX[0] = 30, G.ShotY[0] = 40;
      G.ShotDir[1] = k < 150 ? 1 : 0, G.ShotX[1] = 330, G.ShotY[1] = 300;
      G.ShotDir[2] = 1, G.ShotX[2] = 60, G.ShotY[2] = static_cast<int16_t>(440 - (6 * k) % 460);
      G.EnemyShotDir[0] = 8, G.EnemyShotX[0] = static_cast<int16_t>((5 * k) % 430 - 10), G.EnemyShotY[0] = 200;
      if (k % 9 == 4) {
        const int on = 1 + k / 9 % 8;  // over a standing or a moving enemy in turn
        for (int p = 0; p < 50; ++p) {
          if (G.PopupActive[p] != 0) continue;
          G.PopupActive[p] = -1;
          G.PopupValue[p] = 7 + k;
          G.PopupX[p] = G.EnemyX[on] + 40;
          G.PopupY[p] = G.EnemyY[on] + 20;
          G.PopupKind[p] = static_cast<int16_t>(k % 3);
          break;
        }
      }
      if (k == 70) G.DropItem[0] = 4, G.DropX[0] = 300, G.DropY[0] = 380;
      if (readinessRuns && k % 60 == 5) G.LastShotTime = plat::Timer();
      if (k == 110) w.TekiBit.surface.FilledBox(0, 0, 9, 9, plat::Rgb(255, 0, 0));  // every enemy's sheet
      if (k == 140) w.Hikei.surface.Line(0, 440, 416, 100, plat::Rgb(255, 0, 255));
      if (k == 145) {
        seen.BitBlt(0, 0, 417, 449, w.Hikei.surface, 0, 0, plat::Rop::SrcCopy);
        run.reads.push_back(Fingerprint(seen.Target()));
      }
      G.SealActive = k >= 160 && k < 170 ? -1 : 0;
      G.SealDurability = 5;
      if (k == 175) game::SetInfoMessage("敵が現れた！");
      if (k == 190) game::SetBattleBackground(5);
      w.Main.surface.ClearShownDamage();
      const plat::Image before = w.Main.surface.Screen();
      w.DrawKyara();
      const plat::Image& after = w.Main.surface.Screen();
      const plat::DamageGrid& marked = w.Main.surface.ShownDamage();
      bool missed = false;
      for (int y = 0; y < after.height && !missed; ++y) {
        for (int x = 0; x < after.width && !missed; ++x)
          missed = after.At(x, y) != before.At(x, y) && !marked.All() && !marked.TileSet(x / t, y / t);
      }
      if (missed) run.unmarked.push_back(k);
      run.kept.push_back(w.SpriteTilesKept());
      run.standingMarked.push_back(marked.All() || marked.TileSet((G.EnemyX[8] + 20) / t, (G.EnemyY[8] + 20) / t));
      // A spark straight onto the field over a standing enemy.
      if (k == 130) {
        w.Main.surface.FilledBox(G.EnemyX[8] + 5, G.EnemyY[8] + 5, G.EnemyX[8] + 30, G.EnemyY[8] + 30,
                                 plat::Rgb(255, 255, 0));
      }
      run.frames.push_back(Fingerprint(w.Main.surface.Screen()));
      backend->SleepUntil(backend->NowMs() + 20);
    }
    seen.BitBlt(0, 0, 417, 449, w.Hikei.surface, 0, 0, plat::Rop::SrcCopy);
    run.reads.push_back(Fingerprint(seen.Target()));
    w.redrawWhole = false;
    return run;
  };
  for (const auto& [obstacles, readinessRuns] : {std::pair{true, false}, {false, false}, {true, true}}) {
    SCOPED_TRACE(std::string(obstacles ? "with obstacles" : "without obstacles") +
                 (readinessRuns ? ", the readiness running" : ""));
    const Run whole = play(true, obstacles, readinessRuns);
    const Run parts = play(false, obstacles, readinessRuns);
    ASSERT_EQ(whole.frames.size(), parts.frames.size());
    for (size_t k = 0; k < whole.frames.size(); ++k) ASSERT_EQ(parts.frames[k], whole.frames[k]) << "frame " << k;
    if (!obstacles) {
      EXPECT_EQ(parts.reads, whole.reads);
    }
    EXPECT_EQ(parts.unmarked, std::vector<int>{});
    // The standing sprites were kept through most frames, and the standing
    // enemy was presented again only when something changed over it (the
    // sheet drawn into, the spark, the seal, the background).
    int keptFrames = 0, standingShown = 0;
    for (size_t k = 0; k < parts.kept.size(); ++k) {
      EXPECT_EQ(whole.kept[k], 0);
      keptFrames += parts.kept[k] > 0;
      standingShown += parts.standingMarked[k] && k > 10;
    }
    EXPECT_GT(keptFrames, 120);
    EXPECT_FALSE(parts.standingMarked[40]);
    EXPECT_TRUE(parts.standingMarked[110]);
    EXPECT_LT(standingShown, 20);
    // The script changes what stands: the frames are not all one.
    EXPECT_NE(whole.frames[109], whole.frames[110]);
    EXPECT_NE(whole.frames[130], whole.frames[131]);
    EXPECT_NE(whole.frames[89], whole.frames[90]);
  }
}

}  // namespace
