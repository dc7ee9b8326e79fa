/*
 * Gives the spell animations their shared steps on the battle's two surfaces. A start function
 * takes the field over by raising MagicAnimating, which makes DrawKyara compose into Hikei instead
 * of showing an ordinary frame. The animation then repeats Compose, its drawing, CopyFrame,
 * ClearHikei and Pump. EndFrames drops the flags, the damage pass goes through Hit, and Finish
 * resumes the battle. The state lives in G and in the surfaces' drawing attributes, so a mode or
 * fill set by one helper stays until it is changed.
 */
#include "magic/spell_frame.h"

#include <algorithm>
#include <cmath>

#include "assets/pictures.h"
#include "battle/battle_f.h"
#include "battle/battle_phases.h"
#include "state/hero_stats.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/present.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game::spell {

plat::Surface& Main() { return BattleF().Main.surface; }
plat::Surface& Hikei() { return BattleF().Hikei.surface; }
double W() { return Main().Width(); }
double H() { return Main().Height(); }

void StartShown() {
  Main().Refresh();
  BattleF().DrawKyara();
  // Raised only after the frame is drawn, so that this last picture is still an ordinary one with
  // the hero in it. StartHidden does it the other way round.
  G.MagicAnimating = kTrue;
}

void StartHidden() {
  Main().Refresh();
  G.MagicAnimating = kTrue;
  BattleF().DrawKyara();
}

void Compose() { BattleF().DrawKyara(); }

void CopyFrame(int dx, int dy) {
  plat::Surface& h = Hikei();
  Main().BitBlt(dx, dy, h.Width(), h.Height(), h, 0, 0, plat::Rop::SrcCopy);
}

void ClearHikei() { Hikei().Cls(); }

void Pump() { plat::Pump(); }

void Wait(double seconds) {
  // A wait shorter than a picture of the display would let the frame before
  // it go unseen: that frame is presented in its own picture slot first.
  if (seconds * 1000 < plat::kFrameMs) plat::PresentPaced();
  plat::Wait(seconds);
}

void EndFrames() {
  // Both flags must be down before DrawKyara, or the frame would be composed without the hero and
  // not shown.
  G.MagicAnimating = 0;
  G.MagicPending = 0;
  BattleF().DrawKyara();
}

void Finish(bool miss) {
  // Events still waiting are handled here, before the battle resumes.
  plat::Pump();
  if (miss) SetInfoMessage("はずれた！！");
  G.MagicPending = 0;
  BattleResume();
}

void EndWithBlows(double base, double spread) {
  EndFrames();
  plat::Pump();
  for (int k = 0; k < 10; ++k) {
    // Tested at each slot's turn rather than once before the loop, so an enemy that is dead by
    // then is passed over.
    if (!Alive(k)) continue;
    // Drawn in a statement of its own: within one expression C++ leaves open whether this or
    // Variation's number comes first, and a reproducible run needs a fixed order.
    const double r = plat::Rnd();
    Hit(k, base + spread * r + Variation());
    plat::Pump();
  }
  Finish(false);
}

long Level() { return Stats().Value(Stat::Lv); }

double Variation() {
  const double lv = static_cast<double>(Level());
  // At level 20 and r = 0.6 this gives 20 - Int(2.4) = 18. The subtracted part stays within a
  // fifth of the level.
  return lv - plat::Int(lv / 5 * plat::Rnd());
}

bool Alive(int k) { return IsSet(G.EnemyAlive[k]); }

// The damage has to fit a signed 16-bit integer, so a formula may not go beyond 32767.
void Hit(int k, double damage) { DamageAtaeru(static_cast<uint8_t>(k), plat::CheckedInt16(damage)); }

void SetMessageText(const char* text) {
  G.InfoMessage.assign(text);
  G.InfoMessageTime = plat::Timer();
}

double Cos(double degrees) { return std::cos(degrees * 3.14159 / 180); }
double Sin(double degrees) { return std::sin(degrees * 3.14159 / 180); }

void BossLine(int k, const std::string& line) { SetInfoMessage(G.EnemyName[k] + line); }

bool BossIs(int no) { return IsSet(G.BossBattle) && G.BossNo == no; }

plat::Color Rgbf(double r, double g, double b) {
  // Clamped while still a double, so a far too large component is cut to 255 before the conversion
  // to int.
  auto c = [](double v) { return static_cast<int>(std::clamp(plat::RoundHalfEven(v), 0.0, 255.0)); };
  return plat::Rgb(c(r), c(g), c(b));
}

void Mode(plat::Surface& s, plat::MixMode m) { s.drawMode = m; }

void SolidFill(plat::Surface& s, plat::Color fill) {
  s.fillStyle = plat::FillStyle::Solid;
  s.fillColor = fill;
}

void NoFill(plat::Surface& s) { s.fillStyle = plat::FillStyle::Transparent; }

void Disc(plat::Surface& s, double cx, double cy, double r, plat::Color line, double aspect) {
  s.Circle(cx, cy, r, line, aspect);
}

void Fill(plat::Surface& s, double x1, double y1, double x2, double y2, plat::Color c) {
  s.FilledBox(x1, y1, x2, y2, c);
}

void FillAll(plat::Surface& s, plat::Color c) { s.FilledBox(0, 0, s.Width(), s.Height(), c); }

void WideLine(plat::Surface& s, double x1, double y1, double x2, double y2, plat::Color c, double width) {
  s.drawWidth = static_cast<int>(plat::RoundHalfEven(width));
  s.Line(x1, y1, x2, y2, c);
  s.drawWidth = 1;
}

void SetPolyPoint(int i, double x, double y) {
  G.PolyPoints[i].x = static_cast<int32_t>(plat::RoundHalfEven(x));
  G.PolyPoints[i].y = static_cast<int32_t>(plat::RoundHalfEven(y));
}

void PolyPointsPolygon(plat::Surface& s, int count) {
  plat::PolyPointXY points[16];
  // Keeps the copy within the local array of 16 points, whatever count is passed.
  count = std::clamp(count, 0, 16);
  for (int i = 0; i < count; ++i) points[i] = {G.PolyPoints[i].x, G.PolyPoints[i].y};
  s.Polygon(points, count);
}

const plat::Surface& IceCrystal() {
  // Built on the first call and kept, so later frames stretch from the same surface without
  // setting the picture again.
  static const plat::Surface crystal = [] {
    const plat::Image& picture = assets::Picture("Maho9Pic");
    plat::Surface s(picture.width, picture.height);
    s.SetPicture(picture);
    return s;
  }();
  return crystal;
}

}  // namespace game::spell
