/*
 * Ends a battle and hands over to the next scene. Victory and a successful flight both lock input,
 * turn the switches off, draw three more seconds of frames, clear the tables and leave; a failed
 * flight or a boss lets the battle go on. The steps share G, so their order counts: drops must be
 * collected before ClearBattleTables empties their slots.
 */
#include "battle/battle_end.h"

#include <string>

#include "battle/battle_f.h"
#include "battle/game_over.h"
#include "frame/music_player.h"
#include "state/item_table.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"
#include "state/scenes.h"

namespace game {
namespace {

constexpr int kDropSlots = 10;

void SwitchesOff() {
  G.EnemyAiOn = G.HeroShotsOn = G.EnemyShotsOn = 0;
  // With the timer off Timer1Tick no longer draws, so FramesForThreeSeconds has to draw the
  // closing frames itself.
  BattleF().Timer1.SetEnabled(false);
}

void EndTimedEffects() {
  G.StopLevel = G.SpeedLevel = G.SteadiaLevel = 0;
  G.SealActive = 0;
}

// "For 3 seconds: a frame, a pump."
void FramesForThreeSeconds() {
  plat::FramesFor(3, [] { BattleF().DrawKyara(); });
}

void LeaveBattle(bool victory) {
  ReturnFromBattle(victory);
  BattleF().Hide();
  G.InfoMessage.clear();
}

void Victory() {
  G.MagicPending = 0;
  G.MagicAnimating = 0;
  G.InputLocked = kTrue;
  for (int k = 0; k < kDropSlots; ++k)
    if (G.DropItem[k] != NoDrop) CollectDrop(k);
  SwitchesOff();
  if (IsSet(G.BossBattle)) {
    if (G.BossNo == Boss::WillOWisp) G.StoryFlags[StoryFlag::ForestBossBeaten] = kFlagSet;
    if (G.BossNo == Boss::WaterSpirit) G.StoryFlags[StoryFlag::WaterSpiritBeaten] = kFlagSet;
    // BossNo keeps its value, since ReturnFromBattle still tests it to choose the ending.
    G.BossBattle = 0;
  }
  EndTimedEffects();
  PlayMusic(G.MusicVictory, 0);
  SetInfoMessage("戦いに勝利！！");
  plat::Pump();
  FramesForThreeSeconds();
  ClearBattleTables();
  LeaveBattle(true);
}

void Flee() {
  if (IsSet(G.BossBattle)) {
    SetInfoMessage("逃げられない！！");
    return;
  }
  // Rnd is below 1, so the result is 0 or 1, each about half the time: 0.3 gives 0 and fails, 0.7
  // gives 1 and succeeds.
  if (static_cast<int>(plat::Int(1.99999 * plat::Rnd())) != 1) {
    SetInfoMessage("逃げるのに失敗した！！3秒間行動できない！！");
    G.InputLocked = kTrue;
    // RunStep lifts this lock once more than 3 seconds have passed; the switches stay on, so
    // enemies keep acting meanwhile.
    G.TimedLockArmed = kTrue;
    G.TimedLockSeconds = 3;
    G.TimedLockStart = plat::Timer();
    return;
  }
  SetInfoMessage("逃げるのに成功した！！");
  plat::Pump();
  SwitchesOff();
  // Locked until the next battle start frees the keys.
  G.InputLocked = kTrue;
  FramesForThreeSeconds();
  ClearBattleTables();
  G.MagicPending = 0;
  G.MagicAnimating = 0;
  EndTimedEffects();
  LeaveBattle(false);
}

}  // namespace

void FrameBeforeStandStill() {
  if (BattleF().Visible()) BattleF().DrawKyara();
}

// Slot k must hold a drop, because its value indexes ItemCount unchecked.
void CollectDrop(int k) {
  const int id = G.DropItem[k];
  PlayMusic(G.MusicItem, 0);
  if (G.ItemCount[id] < 255) ++G.ItemCount[id];
  SetInfoMessage(std::string("Fenuは、[") + ItemName(id) + "]を手に入れた！！");
  // Emptied before the pump, so a handler run there finds nothing left to collect.
  G.DropItem[k] = NoDrop;
  FrameBeforeStandStill();
  plat::Pump();
  plat::Wait(2);
}

void BattleEndSequence(BattleEnd how) {
  switch (how) {
    case BattleEnd::Victory: Victory(); break;
    case BattleEnd::Flee: Flee(); break;
    case BattleEnd::GameOver: GameOverSequence(); break;
  }
}

// Positions and hit points stay as they were; a direction of 0 is what marks a shot as free.
void ClearBattleTables() {
  for (int s = 0; s < 50; ++s) {
    G.ShotDir[s] = 0;
    G.ShotAge[s] = 0;
    G.EnemyShotDir[s] = 0;
    G.EnemyShotTick[s] = 0;
  }
  for (int i = 0; i < 10; ++i) {
    G.EnemyMoveTick[i] = 0;
    G.EnemyAttackTick[i] = 0;
    G.EnemyAlive[i] = 0;
    G.DropItem[i] = NoDrop;
  }
}

void ReturnFromBattle(bool victory) {
  if (victory && G.BossNo == Boss::Groith) {
    PlayMusic(G.MusicEnding, 1);
    ShowScene(Scene::Town);
    return;
  }
  if (G.InDungeon == 0) {
    PlayMusic(G.MusicMap, 1);
    ShowScene(Scene::WorldMap);
    return;
  }
  switch (G.DungeonNo) {
    case Dungeon::Forest:
    case Dungeon::FaceWoods: PlayMusic(G.MusicDungeon1, 1); break;
    case Dungeon::DesertSouthEast: PlayMusic(G.MusicDungeon2, 1); break;
    case Dungeon::Well:
    case Dungeon::MagmaLayer1:
    case Dungeon::MagmaLayer2: PlayMusic(G.MusicDungeon3, 1); break;
    // Other dungeons start no music here, but their scene is still shown.
    default: break;
  }
  ShowScene(Scene::Dungeon);
}

}  // namespace game
