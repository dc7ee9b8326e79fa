// The status panel's bars and attack readiness, the end of Speed, and the
// message strip's life, countdowns and height.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "assets/pictures.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using battle_test::BattleDesk;
using game::BattleF;
using game::G;
using game::Stat;
using game::Stats;
using plat::Color;
using plat::Rgb;

constexpr Color kGround = Rgb(40, 80, 0);
constexpr int W = 417, H = 449;

class StatusPanel : public BattleDesk {
 protected:
  void SetUp() override {
    BattleDesk::SetUp();
    Ground(kGround);
    G.HeroX = -100;
  }
  void Draw() { BattleF().DrawKyara(); }
  // The panel's line height: the text height of "あ" at size 10.
  static int Th() { return plat::text::LineHeight(plat::FontSpec{"ＭＳ Ｐゴシック", 10, true, false}); }
  // The readiness the panel shows when the last shot was `ago` seconds back.
  int ReadinessAfter(double ago) {
    G.LastShotTime = plat::Timer();
    Pass(ago);
    BattleF().SttsShow();
    return G.AttackReadiness;
  }
};

TEST_F(StatusPanel, ReadinessGrowsToFullOneAndAHalfSecondsAfterAShot) {
  struct Case {
    double ago;
    int percent;
  };
  const Case cases[] = {{0, 0}, {0.75, 50}, {1.2, 80}, {1.5, 100}, {600, 100}};
  for (const Case& c : cases) EXPECT_EQ(ReadinessAfter(c.ago), c.percent) << c.ago << " s after the shot";
  G.LastShotTime = 0;  // no shot yet in this run
  BattleF().SttsShow();
  EXPECT_EQ(G.AttackReadiness, 100);
}

TEST_F(StatusPanel, SpeedKeepsReadinessFullUntilItEnds) {
  G.SpeedLevel = 1;
  G.SpeedStart = plat::Timer();
  EXPECT_EQ(ReadinessAfter(0), 100) << "full right after a shot while Speed runs";
  Pass(9.5);
  G.LastShotTime = plat::Timer();
  Pass(0.6);  // Speed's ten seconds are over
  BattleF().SttsShow();
  EXPECT_EQ(G.SpeedLevel, 0);
  EXPECT_EQ(G.AttackReadiness, 100) << "the frame that ends Speed keeps the readiness";
  BattleF().SttsShow();
  EXPECT_EQ(G.AttackReadiness, 40) << "the next frame counts from the last shot";

  G.SpeedLevel = 2;
  G.SpeedStart = plat::Timer();
  Pass(19.9);
  EXPECT_EQ(ReadinessAfter(0), 100);
  EXPECT_EQ(G.SpeedLevel, 2);
}

TEST_F(StatusPanel, BarsEndWhereTheirValuesSay) {
  struct Case {
    long hp, hpM, mp, mpM;
    int hpEnd;  // last x of the HP bar, -1: none
    int mpEnd;  // last x of the MP bar, -1: none
  };
  const Case cases[] = {
      {100, 100, 50, 50, 403, 407},  // full HP stops short: it divides by HpM + 1
      {50, 100, 0, 50, 201, 5},      // Mp 0 leaves the stub from 0 to 5
      {30, 30, 0, 0, 394, -1},       // no MP bar without MpM
  };
  const Color orange = Rgb(255, 128, 0), purple = Rgb(128, 0, 255);
  for (const Case& c : cases) {
    Stats() = game::HeroStats{};
    Stats().SetValue(Stat::HpM, c.hpM);
    Stats().SetValue(Stat::Hp, c.hp);
    Stats().SetValue(Stat::MpM, c.mpM);
    Stats().SetValue(Stat::Mp, c.mp);
    Draw();
    EXPECT_EQ(At(c.hpEnd, 21), orange) << c.hp << "/" << c.hpM;
    EXPECT_NE(At(c.hpEnd + 1, 21), orange) << c.hp << "/" << c.hpM;
    EXPECT_EQ(At(5, 20), orange);
    if (c.mpEnd < 0) {
      EXPECT_NE(At(5, 25), purple);
      continue;
    }
    EXPECT_EQ(At(c.mpEnd, 25), purple) << c.mp << "/" << c.mpM;
    EXPECT_NE(At(c.mpEnd + 1, 25), purple) << c.mp << "/" << c.mpM;
  }
}

TEST_F(StatusPanel, ReadinessBarRunsFromTheStubToTheRightMargin) {
  const int y = 6 * Th() - 3;
  G.LastShotTime = 0;
  Draw();
  EXPECT_EQ(At(W - 10, y), Rgb(255, 0, 150)) << "100 % ends at W - 10";
  EXPECT_NE(At(W - 9, y), Rgb(255, 0, 150));
  G.LastShotTime = plat::Timer();
  Draw();
  // At 0 % the bar is a black stub of 10 pixels from the text's width on.
  const int tw = plat::text::Width(plat::FontSpec{"ＭＳ Ｐゴシック", 10, true, false}, "攻撃準備  0％");
  for (int x = tw; x <= tw + 10; ++x) EXPECT_EQ(At(x, y), Rgb(0, 0, 0)) << "x " << x;
  EXPECT_NE(At(tw + 11, y), Rgb(0, 0, 0));
}

class MessageStrip : public StatusPanel {
 protected:
  // A strip pixel over the plain ground, at the right edge (away from text).
  static Color StripColour() { return (kGround & Rgb(200, 200, 200)) | Rgb(0, 0, 150); }
};

TEST_F(MessageStrip, ShowsAMessageForTwoSecondsInABoxAsHighAsItsLines) {
  const int line = plat::text::LineHeight(plat::FontSpec{"ＭＳ Ｐゴシック", 12, true, false});
  game::SetInfoMessage("水の精霊は\n力尽きようとしている\nしかし");
  Pass(1.9);
  Draw();
  EXPECT_EQ(At(W - 2, H - 1), StripColour());
  EXPECT_EQ(At(W - 2, H - 3 * line - 10), StripColour()) << "three lines high";
  EXPECT_EQ(At(W - 2, H - 3 * line - 11), kGround);
  Pass(0.2);
  Draw();
  EXPECT_EQ(At(W - 2, H - 1), kGround) << "gone after two seconds";
}

TEST_F(MessageStrip, TimedSpellsCountDownOnceASecondTheLastOneWinning) {
  G.SpeedLevel = 1;
  G.SpeedStart = plat::Timer();
  game::SetInfoMessage("スピード");
  Pass(0.5);
  BattleF().InfoMsgShow();
  EXPECT_EQ(G.InfoMessage, "スピード") << "the cast message stays its first second";
  Pass(0.55);
  BattleF().InfoMsgShow();
  EXPECT_EQ(G.InfoMessage, "スピード 残り：8秒");
  Pass(0.9);
  BattleF().InfoMsgShow();
  EXPECT_EQ(G.InfoMessage, "スピード 残り：8秒") << "renewed once a second";
  Pass(0.2);
  BattleF().InfoMsgShow();
  EXPECT_EQ(G.InfoMessage, "スピード 残り：7秒");

  G.SpeedLevel = 0;
  G.StopLevel = 2;
  G.StopStart = plat::Timer();
  G.SteadiaLevel = 1;
  G.SteadiaStart = plat::Timer() - 5.5f;
  Pass(1.1);
  BattleF().InfoMsgShow();
  EXPECT_EQ(G.InfoMessage, "ステディア 残り：23秒");
  G.SteadiaLevel = 0;
  Pass(1.1);
  BattleF().InfoMsgShow();
  EXPECT_EQ(G.InfoMessage, "ストップ 残り：17秒");

  G.StopStart = plat::Timer() - 20.5f;  // over: the message ages out
  game::SetInfoMessage("x");
  Pass(2.1);
  BattleF().Hikei.surface.Cls();  // the strips drawn above went into the back buffer
  Draw();
  EXPECT_EQ(G.InfoMessage, "x");
  EXPECT_EQ(At(W - 2, H - 1), kGround);
}

}  // namespace

namespace {

double Luminance(plat::Color c) {
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(static_cast<int>(c >> 16 & 255)) + 0.7152 * lin(static_cast<int>(c >> 8 & 255)) +
         0.0722 * lin(static_cast<int>(c & 255));
}

// The strip's white text reads at 3:1 or better on every battle background:
// the strip, three lines high, drawn over each picture, measured under
// every pixel it covers.
TEST_F(StatusPanel, TheMessageStripReadsOnEveryBattleBackground) {
  for (int n = 1; n <= 10; ++n) {
    const std::string name = "BtHikei" + std::to_string(n);
    const plat::Image& bg = assets::Picture(name);
    BattleF().Hikei.surface.SetPicture(bg);
    BattleF().Hikei.surface.Cls();
    game::SetInfoMessage("　\n　\n　");  // three lines high, no ink
    BattleF().InfoMsgShow();
    const plat::Surface& h = BattleF().Hikei.surface;
    const int top = H - plat::text::LineHeight(plat::FontSpec{"ＭＳ Ｐゴシック", 12, true, false}) * 3 - 10;
    double worst = 100;
    for (int y = top + 1; y < H; ++y)
      for (int x = 0; x < W; ++x) worst = std::min(worst, 1.05 / (Luminance(h.Pixel(x, y)) + 0.05));
    EXPECT_GE(worst, 3.0) << name;
    // The strip was drawn: its rows differ from the picture.
    EXPECT_NE(h.Pixel(5, H - 5), bg.At(5, H - 5)) << name;
  }
}

}  // namespace
