/*
 * Works out the trap floors of the well's second floor and the warps of its third. The two Sikake
 * methods take the hero's cell from the game state, pass it with WellFlags to a rule function, and
 * then carry out the result as beeps, voices, a map patch or a new position. The rule functions
 * touch only the flags they are given, so they can run without a window.
 */
#include "field/well_puzzles.h"

#include "field/dang_f.h"
#include "field/world_map.h"
#include "frame/sound_module.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game {

namespace {

constexpr int kDoorFlag = 17;
constexpr int kSwitchFlag = 18;
constexpr long kSealedDoor = 2369;
constexpr int kVoiceEvent = 4;

// Floor 2, one side: the base floor and its three trick floors in order;
// the flags are first + 0 .. first + 3.
struct Side {
  long floors[4];
  int first;
  WellVoice voice;
};
// The first flags 1, 5, 9 and 13 give each side four flags of its own, together exactly 1 to 16.
constexpr Side kSides[] = {
    {{629, 747, 869, 751}, 1, WellVoice::North},
    {{1810, 1932, 1814, 1692}, 5, WellVoice::West},
    {{2969, 2851, 2729, 2847}, 9, WellVoice::South},
    {{1848, 1726, 1844, 1966}, 13, WellVoice::East},
};

// Floor 3: trap floor to target, by group.
struct Warp {
  long from;
  long to;
  long toWhenSet;  // group 3 only
};
// No target in groups 1 and 2 is a starting floor of a later group, so a move warps at most once.
// A new row that breaks this would chain warps within one call.
constexpr Warp kGroup1[] = {{1698, 2537, 0}, {1721, 2621, 0}, {2547, 2621, 0}, {1938, 1098, 0}, {1961, 1121, 0}};
constexpr Warp kGroup2[] = {{447, 1121, 0},   {1972, 1121, 0}, {451, 1098, 0},  {1927, 1098, 0},
                            {1687, 2537, 0},  {3151, 2537, 0}, {1732, 2621, 0}, {3147, 2621, 0}};
constexpr Warp kGroup3[] = {{807, 886, 1109},   {1966, 886, 1109},  {811, 853, 1109},   {1933, 853, 1109},
                            {1693, 2773, 2361}, {2851, 2773, 2361}, {1726, 2805, 2377}, {2847, 2805, 2377}};

int g_beeps = 0;

void Beep() {
  // Counted even when no sound is loaded.
  ++g_beeps;
  if (G.SndShot != 0) SoundPlay(G.SndShot);
}

template <size_t N>
const Warp* Find(const Warp (&group)[N], long cell) {
  for (const Warp& w : group)
    if (w.from == cell) return &w;
  return nullptr;
}

void Say(WellVoice v) {
  G.DgEventId = kVoiceEvent;
  G.DgEventStep = 1;
  G.DgMessageOpen = kFlagSet;
  DangF().ShowDungeonMessage(WellVoiceText(v));
}

}  // namespace

TrapStep StepOnWellFloor2(int16_t* flags, long cell) {
  TrapStep step;
  int said = 0;
  for (const Side& side : kSides)
    for (int k = 0; k < 4; ++k) {
      if (side.floors[k] != cell) continue;
      step.trapFloor = true;
      // The base floor needs no earlier step. Cells 629, 747, 869 and 751 in that order set flags
      // 1 to 4, and the last one gives the North voice.
      if (k == 0) {
        flags[side.first] = kFlagSet;
      } else if (IsSet(flags[side.first + k - 1])) {
        flags[side.first + k] = kFlagSet;
        if (k == 3) step.voices[said++] = side.voice;
      } else {
        step.voices[said++] = WellVoice::Wrong;
        // One wrong floor wipes the progress of all four sides. Stepping on 869 while flag 2 is
        // unset does this.
        for (int f = 1; f <= 16; ++f) flags[f] = 0;
      }
    }
  bool all = true;
  for (int f = 1; f <= 16; ++f) all = all && IsSet(flags[f]);
  if (all) {
    // The sixteen cells are all different, so at most one voice is stored before this and the
    // index stays within the two places. Wrong cannot come before it, having just cleared the
    // flags.
    step.voices[said] = WellVoice::DoorOpens;
    flags[kDoorFlag] = kFlagSet;
  }
  return step;
}

const char* WellVoiceText(WellVoice v) {
  switch (v) {
    case WellVoice::North: return "ナゾの声#CHR#「北の仕掛けは解けた・・・。」";
    case WellVoice::West: return "ナゾの声#CHR#「西の仕掛けは解けた・・・。」";
    case WellVoice::South: return "ナゾの声#CHR#「南の仕掛けは解けた・・・。」";
    case WellVoice::East: return "ナゾの声#CHR#「東の仕掛けは解けた・・・。」";
    case WellVoice::Wrong: return "ナゾの声#CHR#「愚か者・・・間違いだ。#CHR#最初からやり直すがよい・・・。」";
    case WellVoice::DoorOpens: return "ナゾの声#CHR#「よし、封印の扉を開いてやろう・・・。」";
    case WellVoice::None: break;
  }
  return "";
}

long WarpOnWellFloor3(long cell, int16_t& switchFlag) {
  if (const Warp* w = Find(kGroup1, cell)) {
    cell = w->to;
    switchFlag = 0;
  }
  if (const Warp* w = Find(kGroup2, cell)) {
    cell = w->to;
    switchFlag = kFlagSet;
  }
  // Group 3 reads the switch without changing it: cell 807 leads to 886 while it is unset and to
  // 1109 once group 2 has set it.
  if (const Warp* w = Find(kGroup3, cell)) cell = IsSet(switchFlag) ? w->toWhenSet : w->to;
  return cell;
}

int TrapFloorBeeps() { return g_beeps; }

// The door opens before its voice is heard, so the view under the voice's
// box already shows it open.
void DangFWindow::Sikake_01() {
  const TrapStep step = StepOnWellFloor2(G.WellFlags, G.DungeonPos);
  if (step.trapFloor) Beep();
  for (WellVoice v : step.voices) {
    if (v == WellVoice::None) continue;
    if (v == WellVoice::DoorOpens) PatchCell(G.DungeonMaps[Dungeon::WellFloor2Slot], kSealedDoor, '1');
    Say(v);
  }
}

void DangFWindow::Sikake_02() {
  // The switch goes by reference, so the warp also updates WellFlags.
  G.DungeonPos = static_cast<int16_t>(WarpOnWellFloor3(G.DungeonPos, G.WellFlags[kSwitchFlag]));
  DrawDungeonView();
}

}  // namespace game
