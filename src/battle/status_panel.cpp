// The status panel across the top of the battle picture and the message
// strip across its bottom, both drawn into the back buffer Hikei.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle_f.h"
#include "platform/clock.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/hero_stats.h"

namespace game {
namespace {

using plat::MixMode;

// A box that lets the picture show through: masked with one grey, then
// merged with a colour.
void ShadedBox(plat::Surface& s, double x1, double y1, double x2, double y2, plat::Color merge) {
  s.drawMode = MixMode::Mask;
  s.FilledBox(x1, y1, x2, y2, plat::Rgb(200, 200, 200));
  s.drawMode = MixMode::Merge;
  s.FilledBox(x1, y1, x2, y2, merge);
}

int Nearest(double v) { return static_cast<int>(plat::RoundHalfEven(v)); }

// Speed and Stop last 10 seconds at level 1 and 20 at level 2.
double TimedSpellLength(uint8_t level) { return level == 1 ? 10 : 20; }

// The readiness of the next shot, in percent: 100 while Speed runs, else
// growing from 0 at a shot to 100 one and a half seconds later.
uint8_t ReadinessFromLastShot() {
  // Half way through the wait, at 0.75 seconds, this gives 50. The clamp holds the value within 0
  // to 100 before it is narrowed to a byte.
  const double elapsed = plat::SecondsSince(G.LastShotTime);
  if (elapsed >= 1.5) return 100;
  return static_cast<uint8_t>(std::clamp(Nearest(100 * elapsed / 1.5), 0, 100));
}

}  // namespace

void BattleFWindow::ReadPanel(PanelLook& look) const {
  // Filled in place: the strings keep their storage from frame to frame.
  const HeroStats& st = Stats();
  // The loop fills the slots by Stat number, then slots 9 to 12 take the item and magic captions.
  // DrawPanel reads those four by the same numbers, so change both together.
  for (int i = 0; i < kStatCount; ++i) look.texts[i] = st.Text(static_cast<Stat>(i));
  look.texts[9] = st.ISt[0].caption;
  look.texts[10] = st.ISt[1].caption;
  look.texts[11] = st.MSt[0].caption;
  look.texts[12] = st.MSt[1].caption;
  look.readiness = G.AttackReadiness;
  // Width, line height and font are part of the look because they change the picture too.
  // ComposePanels reuses an overlay when two looks are equal, so a value newly drawn by DrawPanel
  // must also be stored here, or an old picture stays up.
  const plat::Surface& h = Hikei.surface;
  look.width = h.Width();
  look.lineHeight = h.TextHeight("あ");
  look.font = h.font;
}

void BattleFWindow::DrawPanel(const PanelLook& look, plat::Surface& h) {
  const auto& t = look.texts;
  auto text = [&t](Stat s) -> const std::string& { return t[static_cast<int>(s)]; };
  const double w = look.width;
  const int th = look.lineHeight;

  ShadedBox(h, 0, 0, w, 6 * th + 5, plat::Rgb(150, 150, 150));
  h.drawMode = MixMode::Copy;
  h.foreColor = plat::Rgb(0, 0, 0);
  h.currentX = 10;
  h.currentY = 5;
  h.Print("HP:" + text(Stat::Hp) + "/" + text(Stat::HpM) + "  MP:" + text(Stat::Mp) + "/" + text(Stat::MpM) +
          "  経験値:" + text(Stat::Sc) + "/" + text(Stat::ScM));

  const double hp = ReadNumber(text(Stat::Hp)), hpM = ReadNumber(text(Stat::HpM));
  const double mp = ReadNumber(text(Stat::Mp)), mpM = ReadNumber(text(Stat::MpM));
  // With w = 410 and HP 50 of 99, the bar ends at 400 * 50 / 100 = 200. Because of the + 1, a full
  // HP bar ends at 396, a little short of the 400 of a full MP bar.
  if (hp > 0 && hpM + 1 != 0) h.FilledBox(5, 20, (w - 10) * hp / (hpM + 1), 23, plat::Rgb(255, 128, 0));
  if (mpM > 0) h.FilledBox(5, 24, (w - 10) * mp / mpM, 27, plat::Rgb(128, 0, 255));

  h.currentX = 5;
  h.currentY = 30;
  h.Print("レベル:" + text(Stat::Lv) + "  攻撃力:" + text(Stat::Kou) + "  防御力:" + text(Stat::Bou));
  h.currentX = 5;
  h.Print("アイテムストック  Q=" + t[9] + "  W=" + t[10]);
  h.currentX = 5;
  h.Print("魔法ストック  E=" + t[11] + "  R=" + t[12]);

  const std::string line = "攻撃準備  " + std::to_string(look.readiness) + "％";
  h.currentX = 5;
  h.Print(line);
  const double tw = h.TextWidth(line);
  const double r = look.readiness;
  // With w = 410, a text 100 wide and 50 percent, the bar runs from 110 to 100 + 50 * 300 / 100 =
  // 250; at 100 percent it ends at 400. The colour rises from black to (255, 0, 150).
  h.FilledBox(tw + 10, 6 * th - 5, tw + r * (w - tw - 10) / 100, 6 * th - 2,
              plat::Rgb(Nearest(2.55 * r), 0, Nearest(1.5 * r)));
}

void BattleFWindow::PenAfterPanel(const PanelLook& look) {
  plat::Surface& h = Hikei.surface;
  h.drawMode = MixMode::Copy;
  h.foreColor = plat::Rgb(0, 0, 0);
  h.currentX = 0;
  // DrawPanel prints four lines from y = 30 on, and its pen ends here. A line added there needs
  // the 4 changed too.
  h.currentY = 30 + 4.0 * look.lineHeight;
}

void BattleFWindow::PenAfterStrip() {
  plat::Surface& h = Hikei.surface;
  h.font.points = 12;
  h.drawMode = MixMode::Copy;
  h.foreColor = plat::Rgb(255, 255, 255);
  h.currentX = 0;
  h.currentY = h.Height() - 5.0;
}

void BattleFWindow::SttsShow() {
  plat::Surface& h = Hikei.surface;
  // Set before ReadPanel, which measures the line height with this font; drawing the strip leaves
  // the font at 12 points.
  h.font.points = 10;

  if (G.SpeedLevel == 1 || G.SpeedLevel == 2) {
    // On the call that finds the time up, only the level is cleared; the readiness is worked out
    // from the last shot from the next call on.
    if (plat::SecondsSince(G.SpeedStart) < TimedSpellLength(G.SpeedLevel))
      G.AttackReadiness = 100;
    else
      G.SpeedLevel = 0;
  } else {
    G.AttackReadiness = ReadinessFromLastShot();
  }
  ReadPanel(panelNow_);
  // A frame by parts draws it with the strip, in ComposePanels.
  if (!panelByParts_) DrawPanel(panelNow_, h);
}

void BattleFWindow::InfoMsgShow() {
  if (plat::SecondsSince(G.InfoMessageTime) > 1) {
    auto countdown = [](uint8_t level, float start, double length, const char* name) {
      if (level != 1 && level != 2) return;
      const double elapsed = plat::SecondsSince(start);
      if (elapsed > length) return;
      SetInfoMessage(std::string(name) + " 残り：" + std::to_string(static_cast<long>(std::floor(length - elapsed))) +
                     "秒");
    };
    countdown(G.SpeedLevel, G.SpeedStart, TimedSpellLength(G.SpeedLevel), "スピード");
    countdown(G.StopLevel, G.StopStart, TimedSpellLength(G.StopLevel), "ストップ");
    countdown(G.SteadiaLevel, G.SteadiaStart, 30, "ステディア");
  }
  stripUp_ = plat::SecondsSince(G.InfoMessageTime) <= 2;
  if (!stripUp_) return;
  if (!panelByParts_) return DrawStrip(Hikei.surface);

  const plat::Surface& h = Hikei.surface;
  stripNow_.text = G.InfoMessage;
  stripNow_.width = h.Width();
  stripNow_.height = h.Height();
  stripNow_.font = h.font;
  stripNow_.font.points = 12;
}

void BattleFWindow::ReadLook() {
  lookNow_.panel = panelNow_;
  lookNow_.strip = stripUp_;
  if (stripUp_) {
    lookNow_.stripLook = stripNow_;
  } else {
    // stripNow_ keeps its old text after the strip goes down. An empty look here lets two frames
    // without a strip compare equal.
    lookNow_.stripLook = StripLook{};
  }
}

bool BattleFWindow::OverlayShowsLookNow() const {
  const plat::Surface& h = Hikei.surface;
  return overlay_.Built() && overlay_.Width() == h.Width() && overlay_.Height() == h.Height() &&
         lookNow_ == overlayLook_;
}

void BattleFWindow::ComposePanels() {
  plat::Surface& h = Hikei.surface;
  drawnBefore_ = h.Damage();

  useOverlay_ = OverlayShowsLookNow();
  // With looks A, B, B, B in a row, A and the first B are drawn directly, the second B builds the
  // overlay and the third reuses it. A look that changes with each frame, as while the readiness
  // grows, costs no build.
  if (!useOverlay_ && lastLookKnown_ && lookNow_ == lastLook_) {
    // The same two frames running: worth an overlay of its own.
    overlay_.Build(h.Width(), h.Height(), [&](plat::Surface& s) {
      s.font = panelNow_.font;
      DrawPanel(panelNow_, s);
      if (stripUp_) DrawStrip(s);
    });
    overlayLook_ = lookNow_;
    ++overlayBuilds_;
    overlayBuiltNow_ = true;
    useOverlay_ = true;
  }
  if (useOverlay_) {
    // The overlay holds the picture, so nothing is drawn on the back buffer here. Its pen is still
    // put where drawing would have left it, the panel's first and the strip's last.
    PenAfterPanel(panelNow_);
    if (stripUp_) PenAfterStrip();
  } else {
    DrawPanel(panelNow_, h);
    if (stripUp_) DrawStrip(h);
  }
  lastLook_ = lookNow_;
  lastLookKnown_ = true;
}

void BattleFWindow::DrawStrip(plat::Surface& h) {
  const double w = h.Width(), ht = h.Height();
  h.font.points = 12;
  // The box is sized from the text, so the font must be set before measuring. With a height of 400
  // and th = 16, the box starts at 374 and the text at 379.
  const int th = h.TextHeight(G.InfoMessage);
  ShadedBox(h, 0, ht - th - 10, w, ht, plat::Rgb(0, 0, 150));
  h.foreColor = plat::Rgb(255, 255, 255);
  h.currentX = 0;
  h.currentY = ht - th - 5;
  h.Print(G.InfoMessage);
  h.drawMode = MixMode::Copy;
}

}  // namespace game
