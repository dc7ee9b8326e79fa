// The town window `MatiF`: the three towns and the two floors of the desert
// palace. The arrow keys walk the hero with the step scroll; cells act when
// the hero steps on them (exits, the desert passage, the palace doors and
// stairs, the houses' talks); on the palace upper floor a chest prompt, two
// locked doors and the storeroom trap act on every key. The key-press
// handler is the talk engine: Enter turns the pages, 1 to 3 answer a choice,
// z searches the First Town's secret spot.
#pragma once

#include <cstdint>
#include <string>

#include "field/message_window.h"
#include "platform/forms.h"

namespace game {

// MatiF — the town window: the three towns and the two palace floors.
class MatiFWindow : public plat::Form {
 public:
  MatiFWindow();

  // DrawTownView — the resting view of the current town map, then the
  // screen effect (DrawKouka).
  void DrawTownView();
  // ScrollTownView — one frame (1 or 2) of a step, after TownPos has moved.
  void ScrollTownView(uint8_t frame);
  // ShowTownMessage — the town's copy of the message window: the view at
  // rest (on black in credits mode), the box, the typed text.
  void ShowTownMessage(const std::string& text);

  // INN — the rest: the view fades from white to black and back, then Hp
  // and Mp are set to their maxima.
  void INN();
  // DrawKouka — the screen effect of the view: the crystal's glow (kind 1)
  // and the hero's vanishing (kind 2); nothing while no effect is on.
  void DrawKouka();
  // BossDeta — the final battle's start from the king's talk (boss 5).
  void BossDeta();

  void OnLoad() override;
  void OnActivate() override;
  void OnKeyDown(int keyCode, int shift) override;
  void OnKeyPress(int ch) override;

  // Moving — set while a two-frame step runs.
  int16_t Moving = 0;
  // WelcomeVisits — visits to the First Town's welcome house.
  int WelcomeVisits = 0;
  // ElderVisits — talks with the Far East elder.
  int ElderVisits = 0;
  // SecretSpotPresses — presses of z on the First Town's secret spot.
  int SecretSpotPresses = 0;
  // The window's copy of the message box (its colour state).
  MessageWindow Message;

  // Main — the visible view, 400 by 400.
  plat::PictureBox Main;
  // MainS — the hidden back surface, 480 by 480.
  plat::PictureBox MainS;

 protected:
  void Reset() override;

 private:
  // Key-down: the step and the cell actions of each map.
  void Step(long target);
  void FirstTownCell();
  void DesertTownCell();
  void PalaceGroundCell();
  void PalaceUpperKey(bool moved);
  void FarEastCell();
  void PalaceDoor();
  void LeaveForWorldMap();
  void OpenTalkAt(long cell);

  // The talk engine (key press).
  bool StartTalkWithEnter();
  void TurnPage();
  void Choose(int ch);
  void SecretSpot(int ch);
  // The two ways to close a page.
  void NextPage(const std::string& text);
  void EndTalk();
  // Opens a talk: TalkId, Talking, TalkStep, ChoicePending, the first page.
  void OpenTalk(int talkId, int step, const std::string& text, bool choice = false);

  // The special talks.
  // FirstTownTalk_01 — the welcome house: its visits are counted.
  void FirstTownTalk_01();
  // FirstTownTalk_10 — the well: once the crystal freed the hero, the way down.
  void FirstTownTalk_10();
  // DesertTownTalk_04 — the empty house's chest: a yes-or-no choice.
  void DesertTownTalk_04();
  // PalaceTalk_05 — the king: his quest, his reward, and in the final phase the
  // final battle and the ending.
  void PalaceTalk_05();
  // FarEastTalk_08 — the elder: his visits are counted.
  void FarEastTalk_08();
  // FarEastTalk_09 — the slot machine.
  void FarEastTalk_09();
  // Palace2FTalk_04 — the crystal on the palace's upper floor.
  void Palace2FTalk_04();
  bool TurnKingPage();
  bool TurnCrystalPage();
  bool TurnSlotPage();
  void PlaySlot();
  void Rest();
  void TreasureChest();
  void EffectCircles(bool paced);
};

// MatiF — the one town window, created on first use and never deleted.
MatiFWindow& MatiF();

// EnterTown — enters the town whose world cell the hero stands on (the First
// Town, the desert town, Far East Town): reads its map, places the hero,
// plays the town music, hides the world map, shows the town window and rolls
// a new encounter countdown. Any other cell does nothing.
void EnterTown();

}  // namespace game
