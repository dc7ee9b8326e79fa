// One battle frame: every layer composed into the back buffer Hikei in its
// order, then the frame handed to Main and Hikei cleared back to the
// background, both only where something was drawn.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets/pictures.h"
#include "battle/battle_f.h"
#include "battle/battle_setup.h"
#include "platform/clock.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game {
namespace {

using plat::Rop;
using plat::Surface;

// A drawing statement that may fail is skipped and drawing goes on.
template <class F>
void Resume(F&& statement) {
  try {
    statement();
  } catch (const plat::VbError&) {
  }
}

// Mask with OR, then the picture with AND, at the same place.
template <class Src>
void Masked(Surface& dst, int x, int y, int w, int h, const Src& mask, int mx, int my, const Src& pic, int px, int py) {
  dst.BitBltMasked(x, y, w, h, mask, mx, my, pic, px, py);
}

// The part of a masked sprite (w x h at (x, y), its mask and picture taken
// from (mx, my) and (px, py)) that lies inside [x0, x1) x [y0, y1).
void MaskedPart(Surface& dst, int x, int y, int w, int h, const plat::Image& mask, int mx, int my,
                const plat::Image& pic, int px, int py, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  x0 = std::max<int64_t>(x0, x), y0 = std::max<int64_t>(y0, y);
  x1 = std::min<int64_t>(x1, static_cast<int64_t>(x) + w), y1 = std::min<int64_t>(y1, static_cast<int64_t>(y) + h);
  if (x1 <= x0 || y1 <= y0) return;
  const int dx = static_cast<int>(x0 - x), dy = static_cast<int>(y0 - y);
  dst.BitBltMasked(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0),
                   mask, mx + dx, my + dy, pic, px + dx, py + dy);
}

// A running signature with one more value in it (each bit of the value
// reaches every bit of the result).
uint64_t Mix(uint64_t sig, uint64_t v) {
  uint64_t z = sig ^ (v + 0x9e3779b97f4a7c15ull + (sig << 6) + (sig >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
constexpr uint64_t kSigBasis = 1469598103934665603ull;

// The shot picture rows of the enemy-shot sheet by boss (-1: none).
int BossShotRow(int bossNo) {
  switch (bossNo) {
    case 0: return 10;
    case 1: return 20;
    case 2: return 30;
    case 5: return 50;
    default: return -1;
  }
}

// The floating numbers' colours by kind (rows) and frame (columns).
constexpr plat::Color kPopupColor[3][7] = {
    {plat::Rgb(0, 0, 0), plat::Rgb(50, 50, 50), plat::Rgb(100, 100, 100), plat::Rgb(150, 150, 150),
     plat::Rgb(200, 200, 200), plat::Rgb(255, 255, 255), plat::Rgb(255, 255, 255)},
    {plat::Rgb(0, 0, 0), plat::Rgb(0, 40, 0), plat::Rgb(0, 80, 0), plat::Rgb(0, 120, 0),
     plat::Rgb(0, 160, 0), plat::Rgb(0, 200, 0), plat::Rgb(0, 200, 0)},
    {plat::Rgb(0, 0, 0), plat::Rgb(0, 50, 50), plat::Rgb(0, 100, 100), plat::Rgb(0, 150, 150),
     plat::Rgb(0, 200, 200), plat::Rgb(0, 255, 255), plat::Rgb(0, 255, 255)},
};
// How far a number moves in each of its seven frames.
constexpr int kPopupRise[7] = {-20, -10, -3, 0, 3, 10, 20};

// A translucent disc: merged onto what lies below it.
void MergedDisc(Surface& s, double cx, double cy, double r, int blue) {
  s.drawMode = plat::MixMode::Merge;
  s.fillStyle = plat::FillStyle::Solid;
  s.fillColor = plat::Rgb(0, 0, blue);
  s.Circle(cx, cy, r, plat::Rgb(0, 0, blue));
  s.drawMode = plat::MixMode::Copy;
  s.fillStyle = plat::FillStyle::Transparent;
}

}  // namespace

void BattleFWindow::DrawStreaks() {
  Surface& h = Hikei.surface;
  if (StreaksReady == 0) {
    StreaksReady = kTrue;
    for (int k = 0; k < 40; ++k) {
      StreakX[k] = 200.0 * k + 20;
      StreakY[k] = h.Height() * plat::Rnd();
    }
  }
  for (int k = 0; k < 40; ++k) {
    StreakX[k] -= 50;
    if (StreakX[k] > -50 && StreakX[k] <= h.Width()) {
      h.drawMode = plat::MixMode::Merge;
      const double x = StreakX[k], y = StreakY[k];
      h.drawWidth = 40;
      h.Line(x, y, x + 50, y, plat::Rgb(50, 50, 50));
      h.drawWidth = 10;
      h.Line(x, y, x + 50, y, plat::Rgb(100, 100, 100));
      h.drawWidth = 5;
      h.Line(x, y, x + 50, y, plat::Rgb(150, 150, 150));
      h.drawWidth = 1;
      h.drawMode = plat::MixMode::Copy;
    } else if (StreakX[k] <= -50) {
      StreakX[k] = 200.0 * k + Main.surface.Width() + 20;
      StreakY[k] = h.Height() * plat::Rnd();
    }
  }
}

void BattleFWindow::DrawPopups() {
  Surface& h = Hikei.surface;
  for (int i = 0; i < 50; ++i) {
    if (G.PopupActive[i] == 0) continue;
    Resume([&] {
      const int frame = std::min<int>(G.PopupFrame[i], 6);
      const int kind = G.PopupKind[i];
      const plat::Color before = h.foreColor;
      const plat::Color colour = (kind >= 0 && kind <= 2) ? kPopupColor[kind][frame] : before;
      G.PopupY[i] += kPopupRise[frame];
      // The square root of a negative number fails: the size stays.
      Resume([&] {
        if (G.PopupValue[i] < 0) plat::Raise(plat::kIllegalCall);
        h.font.points = 14 + plat::Int(std::sqrt(static_cast<double>(G.PopupValue[i])) / 2);
      });
      const std::string text = (G.PopupValue[i] >= 0 ? " " : "") + std::to_string(G.PopupValue[i]);
      h.currentX = G.PopupX[i] - h.TextWidth(text) / 2.0 - 20;
      h.currentY = G.PopupY[i] - h.TextHeight(text) / 2.0;
      h.PrintColored(text, colour);
      h.foreColor = before;
    });
    if (++G.PopupFrame[i] >= 7) {
      G.PopupActive[i] = 0;
      G.PopupFrame[i] = 0;
    }
  }
}

void BattleFWindow::DrawKyara() {
  Surface& h = Hikei.surface;
  // This frame settles what Hikei holds: nothing needs to be told of its use.
  h.ForgetBeforeNextUse();
  // A Hikei made anew holds nothing of ours.
  if (h.Generation() != hikeiGeneration_) {
    hikeiHoldsOverlay_ = false;
    pending_.Clear();
  }
  const bool boss = IsSet(G.BossBattle);
  const bool animating = IsSet(G.MagicAnimating);
  // A frame that goes to Main by parts lets the panel keep what Main shows;
  // an animation takes Hikei whole, and the reference copies all of it.
  panelByParts_ = !animating && !redrawWhole && !wholeFieldNext_ && Main.surface.Width() == h.Width() &&
                  Main.surface.Height() == h.Height();
  useOverlay_ = false;
  overlayBuiltNow_ = false;
  useClean_ = panelByParts_ && h.AutoRedraw();
  if (panelByParts_) {
    // A frame by parts only reads the panel and the strip; read first, they
    // tell whether Hikei may keep the overlay it holds. The pen is left as
    // the layers below them find it.
    const plat::FontSpec pen = h.font;
    Resume([&] { SttsShow(); });
    Resume([&] { InfoMsgShow(); });
    ReadLook();
    h.font = pen;
  }
  const uint64_t cleanKey = useClean_ ? CleanKey() : 0;
  if (hikeiHoldsOverlay_ && !(useClean_ && cleanKey == cleanKey_ && !Main.surface.AutoRedraw() && OverlayShowsLookNow()))
    TakeOverlayOutOfHikei();
  // What the last frame left in Hikei for this one to put back goes back
  // now when this frame lies on another rest picture.
  if (!hikeiHoldsOverlay_ && !(useClean_ && cleanKey == cleanKey_)) RestorePending();
  if (useClean_) MakeClean(cleanKey);
  // Hikei still holds the obstacles where nothing drew since the last frame.
  const bool kept = useClean_ && obstaclesKept_ && h.Generation() == hikeiGeneration_;

  const bool streaks = boss && G.BossNo == Boss::Groith;
  ListSprites(boss, animating);
  // A frame by parts on the rest picture goes on from the picture Hikei
  // holds: what differs there from the rest picture is put back now, but
  // for the tiles whose sprites stay as they were.
  signedNow_ = useClean_ && !streaks;
  dirtyNow_ = h.Damage();  // drawn into by others since the last frame
  if (signedNow_) SignSprites();
  PutPendingBack(signedNow_);
  if (!signedNow_) heldH_.known = heldM_.known = false;

  if (streaks) Resume([&] { DrawStreaks(); });
  DrawSprites(signedNow_ ? &drawTiles_ : nullptr);
  DrawObstacles(kept);

  // What is drawn over the sprites from here on leaves its tiles out of the
  // ones that hold sprites only.
  if (signedNow_) {
    beneath_ = h.Damage();
    h.ClearDamage();
  }
  DrawPopups();

  if (IsSet(G.SealActive)) {
    Resume([&] {
      const int blue = static_cast<int>(plat::Int(100 * plat::Rnd() + 155));
      MergedDisc(h, G.HeroX + 20, G.HeroY + 20, 10.0 * G.SealDurability + 20, blue);
    });
  }

  if (boss && G.BossNo == Boss::CursedDiamond) {
    Resume([&] {
      const int blue = static_cast<int>(plat::Int(100 * plat::Rnd() + 55));
      if (G.EnemyHpMax[0] == 0) plat::Raise(plat::kDivisionByZero);
      const double r = plat::Int(static_cast<double>(G.EnemyHp[0]) * 300 / G.EnemyHpMax[0]);
      MergedDisc(h, G.EnemyX[0] + 20, G.EnemyY[0] + 20, r, blue);
    });
  }

  if (panelByParts_) {
    h.font.points = 10;  // as reading the panel leaves the pen
    Resume([&] { ComposePanels(); });
  } else {
    Resume([&] { SttsShow(); });
    Resume([&] { InfoMsgShow(); });
    lastLookKnown_ = false;
  }

  if (signedNow_) {
    dirtyNow_.Join(h.Damage());
    drawnBefore_.Join(beneath_);
    h.MarkDamaged(beneath_);
  }

  if (!animating) {
    CopyFrameToMain();
  } else {
    shownLookKnown_ = false;
  }
  obstaclesKept_ = useClean_ && !animating;
  hikeiGeneration_ = h.Generation();
  panelByParts_ = false;
  useOverlay_ = false;
  useClean_ = false;
}

void BattleFWindow::ListSprites(bool boss, bool animating) {
  sprites_.clear();
  // A sheet as a picture and what it holds: a surface's drawing count, or
  // none for a picture that never changes.
  auto add = [this](int x, int y, int w, int h, const plat::Image& mask, uint64_t maskCount, int mx, int my,
                    const plat::Image& pic, uint64_t picCount, int px, int py) {
    uint64_t key = kSigBasis;
    for (const uint64_t v : {static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&mask)), maskCount,
                             static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&pic)), picCount})
      key = Mix(key, v);
    for (const int v : {x, y, w, h, mx, my, px, py}) key = Mix(key, static_cast<uint32_t>(v));
    sprites_.push_back({&mask, &pic, x, y, w, h, mx, my, px, py, key});
  };
  auto addFrom = [&add](int x, int y, int w, int h, const Surface& mask, int mx, int my, const Surface& pic, int px,
                        int py) {
    add(x, y, w, h, mask.Target(), mask.Generation(), mx, my, pic.Target(), pic.Generation(), px, py);
  };

  if (!animating && (G.HeroState == 1 || G.HeroState == 2)) {
    Resume([&] {
      const int row = G.HeroState == 2 ? 40 : 0;
      const int col = 40 * (G.HeroFacing - 1);
      add(G.HeroX, G.HeroY, 40, 40, assets::Picture("KyaraK"), 0, col, row, assets::Picture("Kyara"), 0, col, row);
    });
  }

  if (boss) {
    Resume([&] {
      const int bx = 40 * G.BossNo;
      addFrom(G.EnemyX[0], G.EnemyY[0], 40, 40, BossPic.surface, bx, 40, BossPic.surface, bx, 0);
    });
  } else {
    const int count = std::clamp<int>(G.EnemyCount, 0, kEnemySlots);
    for (int i = 0; i < count; ++i) {
      if (G.EnemyAlive[i] == 0) continue;
      const int kind = G.EnemyKind[i];
      const int cx = 40 * ((kind - 1) % 5), cy = 40 * ((kind - 1) / 5);
      addFrom(G.EnemyX[i], G.EnemyY[i], 40, 40, TekiBitK.surface, cx, cy, TekiBit.surface, cx, cy);
    }
  }

  const int shots = std::min<int>(G.MaxShots, 50);
  for (int s = 0; s < shots; ++s) {
    if (G.ShotDir[s] == 0) continue;
    addFrom(G.ShotX[s], G.ShotY[s], 10, 10, PTamaPic.surface, 0, 10, PTamaPic.surface, 0, 0);
  }

  const int shotRow = boss ? BossShotRow(G.BossNo) : 0;
  if (shotRow >= 0) {
    for (int s = 0; s < 50; ++s) {
      if (G.EnemyShotDir[s] == 0) continue;
      addFrom(G.EnemyShotX[s], G.EnemyShotY[s], 10, 10, TTamaPic.surface, 10, 0, TTamaPic.surface, 0, shotRow);
    }
  }

  for (int d = 0; d < 10; ++d) {
    if (G.DropItem[d] == NoDrop) continue;
    addFrom(G.DropX[d], G.DropY[d], 40, 40, ItemPic.surface, 40, 0, ItemPic.surface, 0, 0);
  }
}

void BattleFWindow::DrawSprites(const plat::DamageGrid* within) {
  Surface& h = Hikei.surface;
  for (const SpriteDraw& d : sprites_) {
    if (!within) {
      Masked(h, d.x, d.y, d.w, d.h, *d.mask, d.mx, d.my, *d.pic, d.px, d.py);
      continue;
    }
    within->ForEachRunWithin(d.x, d.y, static_cast<int64_t>(d.x) + d.w, static_cast<int64_t>(d.y) + d.h,
                             [&](const plat::Rect& r) {
                               MaskedPart(h, d.x, d.y, d.w, d.h, *d.mask, d.mx, d.my, *d.pic, d.px, d.py, r.x, r.y,
                                          static_cast<int64_t>(r.x) + r.w, static_cast<int64_t>(r.y) + r.h);
                             });
  }
}

void BattleFWindow::SignSprites() {
  const Surface& s = Hikei.surface;
  const int width = s.Width(), height = s.Height();
  spriteTiles_.Reset(width, height);
  const int cols = spriteTiles_.Cols(), rows = spriteTiles_.Rows();
  const size_t tiles = static_cast<size_t>(cols) * rows;
  if (sigNow_.size() != tiles) sigNow_.assign(tiles, 0);
  constexpr int t = plat::DamageGrid::kTile;
  for (const SpriteDraw& d : sprites_) {
    const int64_t x0 = std::max<int64_t>(d.x, 0), y0 = std::max<int64_t>(d.y, 0);
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(d.x) + d.w, width);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(d.y) + d.h, height);
    if (x1 <= x0 || y1 <= y0) continue;
    // A tile no earlier sprite touched begins its signature here.
    for (int64_t row = y0 / t; row <= (y1 - 1) / t; ++row) {
      for (int64_t col = x0 / t; col <= (x1 - 1) / t; ++col) {
        const size_t i = static_cast<size_t>(row) * cols + static_cast<size_t>(col);
        const uint64_t from = spriteTiles_.TileSet(static_cast<int>(col), static_cast<int>(row)) ? sigNow_[i] : kSigBasis;
        sigNow_[i] = Mix(from, d.key);
      }
    }
    spriteTiles_.Add(x0, y0, x1, y1);
  }
}

uint64_t BattleFWindow::RestId(bool overlaid) const {
  return overlaid ? Mix(Mix(kSigBasis, cleanOverlaidKey_), cleanOverlaidBuild_) : Mix(kSigBasis ^ 1, cleanKey_);
}

void BattleFWindow::SameSprites(const HeldSprites& a, uint64_t rest, const plat::DamageGrid& onlyB,
                                const std::vector<uint64_t>& sigB, plat::DamageGrid& out) {
  out.Reset(onlyB.Width(), onlyB.Height());
  if (!a.known || a.rest != rest || a.spriteOnly.Width() != onlyB.Width() ||
      a.spriteOnly.Height() != onlyB.Height() || a.sig.size() != sigB.size())
    return;
  scratch_ = a.spriteOnly;
  scratch_.Intersect(onlyB);
  constexpr int t = plat::DamageGrid::kTile;
  const int cols = onlyB.Cols();
  scratch_.ForEachRun([&](const plat::Rect& r) {
    const int row = r.y / t;
    for (int col = r.x / t; col <= (r.x + r.w - 1) / t; ++col) {
      const size_t i = static_cast<size_t>(row) * cols + col;
      if (a.sig[i] == sigB[i]) out.Add(col * t, row * t, (col + 1) * t, (row + 1) * t);
    }
  });
}

void BattleFWindow::PutPendingBack(bool keep) {
  Surface& h = Hikei.surface;
  const bool overlaid = hikeiHoldsOverlay_;
  keep_.Reset(h.Width(), h.Height());
  if (keep && !pending_.Empty()) {
    SameSprites(heldH_, RestId(overlaid), spriteTiles_, sigNow_, keep_);
    if (pending_.Width() == keep_.Width() && pending_.Height() == keep_.Height()) keep_.Intersect(pending_);
    else keep_.Clear();
  }
  if (!pending_.Empty()) {
    pending_.Subtract(keep_);
    // The kept tiles count as drawn when a hand-over that does not know
    // them is to take them so.
    PutBackQuietly(overlaid ? cleanOverlaid_ : clean_, overlaid ? nullptr : &keep_);
  }
  drawTiles_ = spriteTiles_;
  drawTiles_.Subtract(keep_);
}

void BattleFWindow::RestorePending() {
  if (pending_.Empty()) return;
  const bool unchanged = Hikei.surface.Generation() == hikeiGeneration_;
  PutBackQuietly(clean_, nullptr);
  heldH_.known = false;
  if (unchanged) hikeiGeneration_ = Hikei.surface.Generation();
}

void BattleFWindow::PutBackQuietly(const plat::Image& rest, const plat::DamageGrid* drawn) {
  Surface& h = Hikei.surface;
  // As the last hand-over would have: the pen goes on as it was, and
  // nothing more counts as drawn this frame.
  const double x = h.currentX, y = h.currentY;
  scratch_ = h.Damage();
  if (drawn) scratch_.Join(*drawn);
  h.ClsWhere(pending_, &rest);
  h.ClearDamage();
  h.MarkDamaged(scratch_);
  h.currentX = x;
  h.currentY = y;
  pending_.Clear();
}

void BattleFWindow::SignedHandOver(bool overlaid, plat::DamageGrid& shown) {
  const Surface& m = Main.surface;
  heldM_.spriteOnly.Subtract(m.Damage());
  if (!signedNow_) return;
  dirtyNow_.Join(m.Damage());
  spriteTiles_.Subtract(dirtyNow_);
  SameSprites(heldM_, RestId(overlaid), spriteTiles_, sigNow_, same_);
  shown.Subtract(same_);
}

void BattleFWindow::LeavePending(const plat::DamageGrid& stale, bool overlaid, bool known) {
  Surface& h = Hikei.surface;
  std::swap(heldH_, heldM_);
  heldM_.known = known && signedNow_;
  heldM_.rest = RestId(overlaid);
  std::swap(heldM_.spriteOnly, spriteTiles_);
  std::swap(heldM_.sig, sigNow_);
  pending_ = stale;
  h.currentX = 0;
  h.currentY = 0;
}

void BattleFWindow::DrawObstacle(Surface& s, int o, int x0, int y0, int x1, int y1) {
  const int cx = 40 * G.ObstacleKind[o] - 40;
  MaskedPart(s, G.ObstacleX[o], G.ObstacleY[o], G.ObstacleW[o], G.ObstacleH[o], SyogaiK.surface.Target(), cx, 0,
             Syogai.surface.Target(), cx, 0, x0, y0, x1, y1);
}

void BattleFWindow::DrawObstacle(Surface& s, int o) {
  constexpr int kAll = 1 << 30;
  DrawObstacle(s, o, -kAll, -kAll, kAll, kAll);
}

void BattleFWindow::DrawObstacles(bool onlyWhereDrawn) {
  Surface& h = Hikei.surface;
  const int obstacles = std::min<int>(G.ObstacleCount, kObstacleSlots);
  if (!onlyWhereDrawn) {
    for (int o = 0; o < obstacles; ++o) DrawObstacle(h, o);
    return;
  }
  // Hikei holds them already: again only over what was drawn on it this
  // frame (drawing them there adds no tile), one after another as a whole
  // drawing would.
  copied_ = h.Damage();  // scratch
  for (int o = 0; o < obstacles; ++o) {
    const int x = G.ObstacleX[o], y = G.ObstacleY[o];
    copied_.ForEachRunWithin(x, y, static_cast<int64_t>(x) + G.ObstacleW[o], static_cast<int64_t>(y) + G.ObstacleH[o],
                             [&](const plat::Rect& r) { DrawObstacle(h, o, r.x, r.y, r.x + r.w, r.y + r.h); });
  }
}

uint64_t BattleFWindow::CleanKey() const {
  const Surface& h = Hikei.surface;
  // What clean_ shows: the background (the picture and the back colour) and
  // every obstacle.
  uint64_t key = 1469598103934665603ull;
  auto mix = [&key](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
  mix(reinterpret_cast<uintptr_t>(&h.Picture()));
  mix(h.Picture().width), mix(h.Picture().height), mix(h.BackColor()), mix(h.Width()), mix(h.Height());
  mix(SyogaiK.surface.Generation()), mix(Syogai.surface.Generation());
  const int obstacles = std::min<int>(G.ObstacleCount, kObstacleSlots);
  for (int o = 0; o < obstacles; ++o) {
    mix(static_cast<uint64_t>(G.ObstacleKind[o]) << 48 ^ static_cast<uint64_t>(static_cast<uint16_t>(G.ObstacleX[o])) << 32 ^
        static_cast<uint64_t>(static_cast<uint16_t>(G.ObstacleY[o])) << 16 ^ static_cast<uint16_t>(G.ObstacleW[o]));
    mix(static_cast<uint16_t>(G.ObstacleH[o]));
  }
  return key;
}

void BattleFWindow::MakeClean(uint64_t key) {
  Surface& h = Hikei.surface;
  if (key == cleanKey_ && clean_.width == h.Width() && clean_.height == h.Height()) return;
  cleanKey_ = key;
  const int obstacles = std::min<int>(G.ObstacleCount, kObstacleSlots);
  obstaclesKept_ = false;
  Surface s(h.Width(), h.Height(), h.BackColor());
  s.SetAutoRedraw(true);
  if (!h.Picture().Empty()) s.SetPicture(h.Picture());
  s.Cls();
  for (int o = 0; o < obstacles; ++o) DrawObstacle(s, o);
  clean_ = s.Target();
}

void BattleFWindow::PutHikeiBack(const plat::DamageGrid& where) {
  Hikei.surface.ClsWhere(where, useClean_ ? &clean_ : nullptr);
}

void BattleFWindow::CopyFrameToMain() {
  Surface& h = Hikei.surface;
  Surface& m = Main.surface;
  if (redrawWhole || wholeFieldNext_ || m.Width() != h.Width() || m.Height() != h.Height()) {
    m.BitBlt(0, 0, m.Width(), m.Height(), h, 0, 0, Rop::SrcCopy);
    h.Cls();
    lastFrame_.Reset(h.Width(), h.Height());
    lastFrame_.AddAll();
    wholeFieldNext_ = false;
    shownLookKnown_ = false;
  } else if (hikeiHoldsOverlay_ ||
             (useOverlay_ && useClean_ && !overlayBuiltNow_ && h.AutoRedraw() && !m.AutoRedraw())) {
    // The look held since before the last frame: Hikei keeps the overlay.
    HandOverKeepingOverlay();
  } else if (useOverlay_) {
    heldH_.known = heldM_.known = false;  // Main gets the overlay over all its tiles
    // Hikei holds this frame without the panel and the strip; Main gets it
    // with the overlay put over it, where Main's picture differs from the
    // new one: this frame's and the last one's drawings, and what was
    // drawn onto Main since (and all the overlay's tiles when Main does not
    // show this overlay). Hikei is cleared only where it drew.
    const plat::DamageGrid& drawn = h.Damage();
    copied_ = drawn;
    copied_.Join(m.Damage());
    if (shownLookKnown_ && shownLook_ == overlayLook_) {
      copied_.Join(lastDrawn_);
    } else {
      copied_.Join(lastFrame_);
      copied_.Join(overlay_.Tiles());
    }
    covered_ = copied_;
    covered_.Intersect(overlay_.Tiles());
    copied_.Subtract(overlay_.Tiles());
    // Main before this frame differs from the background where Hikei
    // holds it after an exchange.
    stale_ = lastFrame_;
    stale_.Join(m.Damage());
    // By copy (copy, put the overlay over, clear what Hikei drew), or by
    // exchange (put the overlay over all its tiles in place, clear the
    // last picture): whichever touches fewer tiles.
    const int byCopy = copied_.Count() + covered_.Count() + drawn.Count();
    const int byExchange = overlay_.Tiles().Count() + stale_.Count();
    lastDrawn_ = drawn;
    if (byExchange < byCopy && h.AutoRedraw() && !m.AutoRedraw()) {
      copied_.Join(covered_);
      if (m.ExchangeTargets(h, copied_)) {
        overlay_.PutOverWhere(m, m, overlay_.Tiles());
        PutHikeiBack(stale_);
      } else {
        m.CopyFromWhere(h, copied_);
        overlay_.PutOverWhere(m, h, overlay_.Tiles());
        PutHikeiBack(lastDrawn_);
      }
    } else {
      // Where Hikei drew, the plain copy and the clear go in one pass.
      moved_ = copied_;
      moved_.Intersect(lastDrawn_);
      copied_.Subtract(moved_);
      m.CopyFromWhere(h, copied_);
      overlay_.PutOverWhere(m, h, covered_);
      m.MarkDamaged(covered_);
      h.HandOverWhere(m, moved_, useClean_ ? &clean_ : nullptr);
      covered_.Intersect(lastDrawn_);
      PutHikeiBack(covered_);
    }
    lastFrame_ = lastDrawn_;
    lastFrame_.Join(overlay_.Tiles());
    shownLook_ = overlayLook_;
    shownLookKnown_ = true;
  } else {
    // Main shows the last frame: the background but where that frame drew,
    // and where something was drawn onto it since. Hikei holds this frame
    // on the background. The two differ only in those tiles and this
    // frame's, so the frame goes to Main by exchanging their pixels, and
    // Hikei, now holding the last picture, is cleared back to the background
    // where that picture was not background.
    plat::DamageGrid stale = lastFrame_;
    stale.Join(m.Damage());
    plat::DamageGrid where = stale;
    where.Join(h.Damage());
    lastFrame_ = h.Damage();
    // Where Main holds the same sprites and nothing else, the exchange
    // changes nothing to present.
    copied_ = where;
    SignedHandOver(false, copied_);
    if (h.AutoRedraw() && !m.AutoRedraw() && m.ExchangeTargets(h, copied_)) {
      // On the rest picture, Hikei goes back to it at the next frame or
      // before another use.
      if (useClean_) LeavePending(stale, false, true);
      else PutHikeiBack(stale);
    } else {
      m.CopyFromWhere(h, where);
      PutHikeiBack(lastFrame_);
      heldH_.known = heldM_.known = false;
    }
    // Main now shows the panel and the strip over what Hikei drew before them.
    shownLookKnown_ = panelByParts_;
    if (panelByParts_) {
      shownLook_ = lookNow_;
      lastDrawn_ = drawnBefore_;
    }
  }
  h.ClearDamage();
  m.ClearDamage();
  if (hikeiHoldsOverlay_) h.CallBeforeNextUse([this] { TakeOverlayOutOfHikei(); });
  else if (!pending_.Empty()) h.CallBeforeNextUse([this] { RestorePending(); });
}

void BattleFWindow::MakeCleanOverlaid() {
  if (cleanOverlaidKey_ == cleanKey_ && cleanOverlaidBuild_ == overlayBuilds_ && cleanOverlaid_.width == clean_.width &&
      cleanOverlaid_.height == clean_.height)
    return;
  cleanOverlaid_ = clean_;
  overlay_.PutOverWhere(cleanOverlaid_, clean_, overlay_.Tiles());
  cleanOverlaidKey_ = cleanKey_;
  cleanOverlaidBuild_ = overlayBuilds_;
}

void BattleFWindow::HandOverKeepingOverlay() {
  Surface& h = Hikei.surface;
  Surface& m = Main.surface;
  const plat::DamageGrid& tiles = overlay_.Tiles();
  const bool entering = !hikeiHoldsOverlay_;
  if (entering) {
    // Hikei holds this frame on clean_; Main holds clean_ but where the
    // last frame drew, the overlay it showed, and what was drawn onto it
    // since. The overlay goes over all its tiles after the exchange, and
    // Hikei, holding Main's picture then, goes back to the rest picture
    // wherever that picture is not it already.
    MakeCleanOverlaid();
    if (shownLookKnown_ && shownLook_ == overlayLook_) {
      stale_ = lastDrawn_;
    } else {
      stale_ = lastFrame_;
      stale_.Join(tiles);
    }
    covered_ = tiles;
    copied_ = lastFrame_;
    copied_.Join(tiles);
  } else {
    // Hikei holds this frame on the rest picture, which Main shows but
    // where the last frame drew and what was drawn onto it since.
    stale_ = lastDrawn_;
    covered_ = h.Damage();
    covered_.Intersect(tiles);
    copied_ = lastDrawn_;
  }
  stale_.Join(m.Damage());
  copied_.Join(m.Damage());
  copied_.Join(h.Damage());
  lastDrawn_ = h.Damage();
  // The kept tiles hold this frame too; where Main holds the same sprites
  // and nothing else, it is not presented again.
  lastDrawn_.Join(keep_);
  copied_.Join(keep_);
  SignedHandOver(true, copied_);
  if (m.ExchangeTargets(h, copied_)) {
    overlay_.PutOverWhere(m, m, covered_);
    // Hikei holds Main's last picture, described as Main's was (a picture
    // that got the overlay over all its tiles is not); it goes back to the
    // rest picture at the next frame or before another use.
    LeavePending(stale_, true, !entering);
  } else {
    m.CopyFromWhere(h, copied_);
    overlay_.PutOverWhere(m, h, covered_);
    stale_ = lastDrawn_;
    if (entering) stale_.Join(tiles);
    h.ClsWhere(stale_, &cleanOverlaid_);
    heldH_.known = heldM_.known = false;
  }
  hikeiHoldsOverlay_ = true;
  lastFrame_ = lastDrawn_;
  lastFrame_.Join(tiles);
  shownLook_ = overlayLook_;
  shownLookKnown_ = true;
}

void BattleFWindow::TakeOverlayOutOfHikei() {
  if (!hikeiHoldsOverlay_) return;
  hikeiHoldsOverlay_ = false;
  Surface& h = Hikei.surface;
  // Hikei holds the rest picture: the overlay's tiles go back to clean_, as
  // if it had never been there (the pen and what is marked as drawn stay).
  const bool unchanged = h.Generation() == hikeiGeneration_;
  const bool undrawn = h.Damage().Empty();
  const double x = h.currentX, y = h.currentY;
  // What it holds of the last pictures but one goes back with them.
  scratch_ = overlay_.Tiles();
  scratch_.Join(pending_);
  pending_.Clear();
  heldH_.known = false;
  h.ClsWhere(scratch_, &clean_);
  if (undrawn) h.ClearDamage();
  h.currentX = x;
  h.currentY = y;
  if (unchanged) hikeiGeneration_ = h.Generation();
}

void BattleFWindow::DrawObstaclesOntoMain() {
  Surface& m = Main.surface;
  m.SetAutoRedraw(true);
  const int obstacles = std::min<int>(G.ObstacleCount, kObstacleSlots);
  for (int o = 0; o < obstacles; ++o) {
    DrawObstacle(m, o);
    m.Refresh();
  }
  m.SetAutoRedraw(false);
}

void AddPopup(int32_t value, int32_t x, int32_t y, int16_t kind) {
  if (!BattleF().Visible()) return;
  for (int i = 0; i < 50; ++i) {
    if (G.PopupActive[i] != 0) continue;
    G.PopupActive[i] = kTrue;
    G.PopupValue[i] = value;
    G.PopupX[i] = x;
    G.PopupY[i] = y;
    G.PopupKind[i] = kind;
    return;
  }
}

}  // namespace game
