// The battle window `BattleF`: the battle field with its back buffer and
// sprite sheets, the battle loop (one step at a time, driven by the program's
// top-level loop once the window was first activated), the 20 ms frame clock,
// the frame drawing, the status panel and the message strip.
//
// The window is loaded hidden at a new game or a load and stays loaded for
// the whole run. Its first activation starts the loop; from then on every
// event of every window is dispatched by the pump inside a loop step.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/overlay.h"

namespace game {

// BattleF — the battle window: the field, its loop and its panels.
class BattleFWindow : public plat::Form {
 public:
  BattleFWindow();

  // BT_TimerStep — one pass of the battle loop BT_Timer: waits (sleeping, never
  // pumping) until the step period for EnemyCount has passed since the last
  // step began, then runs the step: Stop, the enemy phase and contact hits, the
  // hero-shot phase, the enemy-shot phase, the timed lock, one pump of window
  // events, the blue sword hook and the Attack Seal checks. Does nothing before
  // the loop has started (LoopStarted 0) and returns false then.
  bool BT_TimerStep();

  // DrawKyara — draw the characters: composes one battle frame in Hikei and
  // copies it to Main (while MagicAnimating is -1: composes without the hero
  // and leaves Hikei for the animation to copy and clear).
  //
  // The frame is redrawn by parts: Main and Hikei exchange their pixels
  // (they differ only in the tiles drawn into Hikei this frame or the last
  // one, and those drawn straight onto Main since, and only those are marked
  // changed), and Hikei is cleared back to the background only where the
  // picture it now holds was not background (while it keeps the panel: at
  // the next frame, but for sprites that stand where they stood, which are
  // neither drawn nor marked changed again). The picture equals copying
  // and clearing the whole field, as long as every change of the two
  // surfaces goes through their drawing calls (which record where they
  // draw); code that writes their pixels any other way calls
  // InvalidateField, and the next frame copies and clears all of it.
  void DrawKyara();
  void InvalidateField() { wholeFieldNext_ = true; }
  // Whether Hikei keeps the panel and the strip until its next use (what a
  // measurement or a test looks at; no one else sees it).
  bool HikeiKeepsOverlay() const { return hikeiHoldsOverlay_; }
  // The tiles the last frame kept from the picture Hikei held, its sprites
  // standing where they stood (the same).
  int SpriteTilesKept() const { return signedNow_ ? keep_.Count() : 0; }
  // Every frame copies and clears the whole field (the reference picture the
  // redraw by parts is held to).
  bool redrawWhole = false;
  // SttsShow — show the status: the panel across the top of Hikei; updates
  // AttackReadiness and ends Speed when its time is up.
  //
  // Inside a frame that goes to Main by parts, the panel and the strip are
  // drawn together after both were read: while they show what they showed
  // the frame before, not into Hikei at all but kept as an overlay that the
  // frame is put under on its way to Main, only where it changed.
  void SttsShow();
  // InfoMsgShow — show the information message: the strip across the bottom of
  // Hikei, for 2 seconds after InfoMessageTime; puts the countdowns of the
  // timed spells in.
  void InfoMsgShow();
  // Draws the obstacles of the battle once onto Main (with Main's backing on
  // for the drawing, so they become part of its background).
  void DrawObstaclesOntoMain();

  void OnLoad() override;
  void OnUnload() override;
  void OnActivate() override;
  void OnPaint() override;
  void OnKeyDown(int keyCode, int shift) override;
  void OnKeyPress(int ch) override;

  // LoopStarted — the loop has been entered (-1): set by the first activation.
  int16_t LoopStarted = 0;
  // The tick count at which the last step began (kept for the whole run).
  uint32_t LastStepTick = 0;
  // LastMoveTickReset, LastAttackTickReset, LastRegenTime — times of the frame
  // timer (seconds since midnight): the last zeroing of the enemies' move and
  // attack counters and the last regeneration step.
  float LastMoveTickReset = 0, LastAttackTickReset = 0, LastRegenTime = 0;
  // StreaksReady, StreakX, StreakY — the final boss's speed streaks: set once
  // their 40 places were first rolled.
  int16_t StreaksReady = 0;
  double StreakX[40] = {}, StreakY[40] = {};

  // Picture1 — the frame of the field: it holds Main at the client origin.
  plat::PictureBox Picture1;
  // Main — the visible field, 417 x 449, no backing.
  plat::PictureBox Main;
  // Hikei — the hidden back buffer with backing; its picture is the background.
  plat::PictureBox Hikei;
  // TekiBit, TekiBitK, BossPic, PTamaPic, TTamaPic, BashiPic, ItemPic, Syogai,
  // SyogaiK — the sprite sheets and masks (hidden, with backing) of the
  // enemies, bosses, hero shots, enemy shots, hit spark, drops and obstacles:
  // layouts in assets/pictures.h.
  plat::PictureBox TekiBit, TekiBitK, BossPic, PTamaPic, TTamaPic, BashiPic, ItemPic, Syogai, SyogaiK;
  // Timer1 — the frame clock, 20 ms.
  plat::TimerControl Timer1;

 protected:
  void Reset() override;

 private:
  void Timer1Tick();
  void RunStep();
  void SealChecks();
  void DrawStreaks();
  void DrawPopups();
  void CopyFrameToMain();

  // What the status panel shows: its texts, the readiness, the panel's
  // width, line height and font. The panel is drawn from this alone.
  struct PanelLook {
    // Hp, HpM, Mp, MpM, Sc, ScM, Lv, Kou, Bou, then the captions of the
    // stock slots Q, W, E, R.
    std::array<std::string, 13> texts;
    int readiness = 0;
    int width = 0;
    int lineHeight = 0;
    plat::FontSpec font;
    bool operator==(const PanelLook&) const = default;
  };
  // What the message strip shows: the message, at the field's size, in its font.
  struct StripLook {
    std::string text;
    int width = 0;
    int height = 0;
    plat::FontSpec font;
    bool operator==(const StripLook&) const = default;
  };
  // The panel and the strip together (the strip only while it is up).
  struct OverlayLook {
    PanelLook panel;
    bool strip = false;
    StripLook stripLook;
    bool operator==(const OverlayLook&) const = default;
  };
  void ReadPanel(PanelLook& look) const;
  void DrawPanel(const PanelLook& look, plat::Surface& s);
  void DrawStrip(plat::Surface& s);
  // The pen as drawing the panel or the strip leaves it, set when that
  // drawing is skipped.
  void PenAfterPanel(const PanelLook& look);
  void PenAfterStrip();
  // This frame's look, from what SttsShow and InfoMsgShow read.
  void ReadLook();
  // Whether the overlay built last shows this frame's look, at Hikei's size.
  bool OverlayShowsLookNow() const;
  // Inside a frame by parts: the panel and the strip drawn into Hikei, or
  // left to the overlay when it shows them (built once they showed the same
  // two frames running).
  void ComposePanels();

  // A frame that goes to Main by parts (not animating, not the whole-field
  // reference, not right after an invalidation, Main and Hikei of one size):
  // the panel and the strip are read first and drawn by ComposePanels.
  bool panelByParts_ = false;
  PanelLook panelNow_;
  StripLook stripNow_;
  bool stripUp_ = false;
  // This frame's look, the last frame's, the overlay's, and the one Main
  // shows (with the tiles where Main holds something over it: lastDrawn_).
  OverlayLook lookNow_, lastLook_, overlayLook_, shownLook_;
  bool lastLookKnown_ = false, shownLookKnown_ = false;
  // This frame puts the overlay over Hikei on its way to Main.
  bool useOverlay_ = false;
  plat::Overlay overlay_;
  // What Hikei holds before the panel this frame (drawnBefore_) and held the
  // last frame (lastDrawn_); where Main differs from the background
  // (lastFrame_); scratch grids of the hand-over.
  plat::DamageGrid drawnBefore_, lastDrawn_, lastFrame_, copied_, covered_, stale_, moved_;
  // Whether the next frame copies and clears the whole field.
  bool wholeFieldNext_ = true;
  // Overlay builds so far (each build is a look of its own).
  uint64_t overlayBuilds_ = 0;
  // The overlay was built in this frame.
  bool overlayBuiltNow_ = false;

  // While the panel and the strip stay as they are, Hikei keeps them too:
  // its rest picture is clean_ with the overlay put over (cleanOverlaid_).
  // A frame then draws on that picture, goes to Main by exchanging the two
  // pictures, gets the overlay put over only where it drew under it, and
  // Hikei goes back to its rest picture only where the last frame drew.
  //
  // Main shows exactly what drawing on the bare rest picture and putting the
  // overlay over once would show: every layer of a frame sets each bit of a
  // pixel to 0, to 1, or leaves it (or flips it), and the overlay forces or
  // leaves each bit, so putting it over a second time changes nothing the
  // layers between did not already settle.
  //
  // Hikei keeps the overlay only from one frame to the next: a frame that
  // shows another look or no overlay, or that is not by parts, takes it out
  // first, and so does anything else that uses Hikei in between (Hikei
  // announces the use), so everyone else finds Hikei as before.
  void HandOverKeepingOverlay();
  void TakeOverlayOutOfHikei();
  void MakeCleanOverlaid();
  plat::Image cleanOverlaid_;
  uint64_t cleanOverlaidKey_ = 0, cleanOverlaidBuild_ = 0;  // the clean_ and the overlay it was made from
  bool hikeiHoldsOverlay_ = false;

  // The obstacles never move, and nothing under them shows through them
  // (their mask and picture force or keep each bit, and every layer drawn
  // before them does the same), so in frames by parts they stay in Hikei:
  // the tiles Hikei drew go back to its background with the obstacles over
  // it (clean_), and an obstacle is drawn again only where something else
  // drew this frame. Everything else sees no difference.
  // What clean_ must show now, as a key; clean_ made anew for another.
  uint64_t CleanKey() const;
  void MakeClean(uint64_t key);
  void PutHikeiBack(const plat::DamageGrid& where);
  void DrawObstacles(bool onlyWhereDrawn);
  // Obstacle o onto s: all of it, or the part inside [x0, x1) x [y0, y1).
  void DrawObstacle(plat::Surface& s, int o);
  void DrawObstacle(plat::Surface& s, int o, int x0, int y0, int x1, int y1);
  plat::Image clean_;
  uint64_t cleanKey_ = 0;          // the background and obstacles clean_ shows
  bool useClean_ = false;          // this frame puts Hikei's tiles back to clean_
  bool obstaclesKept_ = false;     // Hikei's undrawn tiles hold clean_
  uint64_t hikeiGeneration_ = 0;   // Hikei's drawing count when the last frame ended

  // The sprites of a frame (the hero, the enemies or the boss, the shots and
  // the drops), in the order they are drawn: each a mask and a picture put
  // at one place, with a key for what it puts there.
  struct SpriteDraw {
    const plat::Image* mask;
    const plat::Image* pic;
    int x, y, w, h, mx, my, px, py;
    uint64_t key;
  };
  void ListSprites(bool boss, bool animating);
  // The sprites drawn, all of them, or only their parts in the tiles of
  // `within`.
  void DrawSprites(const plat::DamageGrid* within);
  std::vector<SpriteDraw> sprites_;

  // In a frame by parts on the rest picture, a sprite that stays where it
  // was is not drawn again. Each of the two field pictures (Hikei's and Main's, which
  // change places at each hand-over) is described by the tiles in which it
  // holds its rest picture with sprites over it and nothing else (the
  // obstacles drawn over them again, and the overlay), each tile with a
  // signature of the sprites that touch it, in their order. Such a tile
  // holds the same pixels as any other drawn from the same rest picture with
  // the same signature: the next picture keeps it instead of putting it
  // back and drawing it again, and is not presented there when the picture
  // it replaces holds the same. Hikei goes back to its rest picture only at
  // the next frame, or before anyone else uses it.
  struct HeldSprites {
    bool known = false;
    uint64_t rest = 0;               // the rest picture they lie on
    plat::DamageGrid spriteOnly;
    std::vector<uint64_t> sig;       // per tile, where spriteOnly is set
  };
  // Signs this frame's sprites into sigNow_ and spriteTiles_.
  void SignSprites();
  // Puts Hikei back to its rest picture where it differs from it (pending_)
  // but for the tiles this frame keeps (keep_, when `keep`), and sets the
  // tiles the sprites are drawn in (drawTiles_).
  void PutPendingBack(bool keep);
  // pending_ put back to clean_ (before another use, or a frame on another
  // rest picture).
  void RestorePending();
  // pending_ put back to `rest` and forgotten; the pen stays, and what
  // counts as drawn this frame too, with `drawn` (when given) added.
  void PutBackQuietly(const plat::Image& rest, const plat::DamageGrid* drawn);
  // The tiles where a described picture on the rest picture `rest` holds
  // the same sprites and nothing else as this frame (onlyB, sigB).
  void SameSprites(const HeldSprites& a, uint64_t rest, const plat::DamageGrid& onlyB,
                   const std::vector<uint64_t>& sigB, plat::DamageGrid& out);
  // At a hand-over by exchange: this frame's picture described, and the
  // tiles where Main holds the same taken out of those to present (shown).
  void SignedHandOver(bool overlaid, plat::DamageGrid& shown);
  // After the exchange: Hikei holds Main's last picture, to be put back at
  // `stale`; Main is described by this frame (when `known`).
  void LeavePending(const plat::DamageGrid& stale, bool overlaid, bool known);
  // The rest picture: clean_ with the overlay put over, or clean_ alone.
  uint64_t RestId(bool overlaid) const;
  HeldSprites heldH_, heldM_;
  std::vector<uint64_t> sigNow_;   // per tile, where spriteTiles_ is set
  bool signedNow_ = false;          // this frame's sprites are signed and may be kept
  // What Hikei holds over the rest picture: left to put back, kept this
  // frame, the sprites' tiles to draw and all of them, drawn by others or
  // over the sprites, the same in Main; what was drawn before the layers
  // over the sprites; scratch.
  plat::DamageGrid pending_, keep_, drawTiles_, spriteTiles_, dirtyNow_, same_, beneath_, scratch_;
};

// BattleF — the battle window; the one object, made on first use.
BattleFWindow& BattleF();

// The step period in ticks for an enemy count: 10 ms times the count's
// factor (1.2 for one enemy down to 0.75 for ten), rounded up to whole ticks
// because a step begins only once that many milliseconds have passed.
// Counts outside 1 to 10 take the nearest end of the table.
uint32_t StepPeriodTicks(int enemyCount);
// The factor itself, in tenths of a millisecond (120 for one enemy).
int StepPeriodTenthsMs(int enemyCount);

// BattlePause, BattleResume — the pause protocol: the three run switches off
// and the battle keys locked, or all on and the keys free again.
void BattlePause();
void BattleResume();

// Writes the battle message and stamps it with the time now.
void SetInfoMessage(const std::string& text);

// A floating number in the first free slot of 50 (none when all are in use),
// only while the battle window is visible. kind: 0 damage, 1 heal, 2 maximum
// raised. The number is centred 20 pixels left of x, on y.
void AddPopup(int32_t value, int32_t x, int32_t y, int16_t kind);

// The background picture of a battle into Main and Hikei: 1 to 10 for
// BtHikei1 to BtHikei10.
void SetBattleBackground(int number);

// PlaceBattleObstacles — scatters 1 to 5 obstacles away from the hero's start
// box (rocks in a dungeon, by BattleTerrain on the world map) and draws them
// once onto Main. Needs InDungeon and BattleTerrain set and the battle window
// shown.
void PlaceBattleObstacles();

// The handle the sound device is opened for at a battle start.
int32_t BattleWindowHandle();

}  // namespace game
