// The battle window: its controls, its events, the battle loop's step and the
// 20 ms frame clock.
#include "battle/battle_f.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/pictures.h"
#include "battle/battle_phases.h"
#include "battle/battle_setup.h"
#include "battle/level_up.h"
#include "frame/music_player.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"

namespace game {
namespace {

constexpr plat::Color kFieldGreen = plat::Rgb(0, 128, 0);

// Tenths of a millisecond per step, by enemy count 1 to 10.
constexpr int kStepTenths[10] = {120, 115, 110, 105, 100, 95, 90, 85, 80, 75};

// A statement of the loop that may fail: the failure is skipped and the loop
// goes on with the next one. Errors of handlers dispatched by a pump arrive
// as FatalError and pass through.
template <class F>
void Resume(F&& statement) {
  try {
    statement();
  } catch (const plat::VbError&) {
  }
}

int Slots(int count, int max) { return std::clamp(count, 0, max); }

// The hit points Steadia gives every 0.3 seconds, by level.
int SteadiaGain(int level) { return level == 2 ? 3 : (level == 1 ? 1 : 0); }

void Sheet(plat::PictureBox& box, const char* picture) {
  box.designAutoRedraw = true;
  box.designPicture = assets::PictureWhenLoaded(picture);
}

}  // namespace

int StepPeriodTenthsMs(int enemyCount) { return kStepTenths[std::clamp(enemyCount, 1, 10) - 1]; }

uint32_t StepPeriodTicks(int enemyCount) {
  return static_cast<uint32_t>((StepPeriodTenthsMs(enemyCount) + 9) / 10);
}

BattleFWindow::BattleFWindow()
    : Form("BattleF", 417, 449, plat::FrameStyle::FixedDialog, "Battle!!"),
      Picture1(*this, "Picture1", 0, 0, 417, 449, kFieldGreen),
      Main(*this, "Main", 0, 0, 417, 449, kFieldGreen),
      Hikei(*this, "Hikei", 0, 0, 417, 449, kFieldGreen),
      TekiBit(*this, "TekiBit", 0, 0, 200, 200),
      TekiBitK(*this, "TekiBitK", 0, 0, 200, 200),
      BossPic(*this, "BossPic", 0, 0, 240, 80),
      PTamaPic(*this, "PTamaPic", 0, 0, 20, 20),
      TTamaPic(*this, "TTamaPic", 0, 0, 20, 60),
      BashiPic(*this, "BashiPic", 0, 0, 40, 20),
      ItemPic(*this, "ItemPic", 0, 0, 80, 40),
      Syogai(*this, "Syogai", 0, 0, 120, 40),
      SyogaiK(*this, "SyogaiK", 0, 0, 120, 40),
      Timer1(*this, "Timer1", 20, true) {
  keyPreview = true;
  Hikei.designAutoRedraw = true;
  Sheet(TekiBit, "TekiBit");
  Sheet(TekiBitK, "TekiBitK");
  Sheet(BossPic, "BossPic");
  Sheet(PTamaPic, "PTamaPic");
  Sheet(TTamaPic, "TTamaPic");
  Sheet(BashiPic, "BashiPic");
  Sheet(ItemPic, "ItemPic");
  Sheet(Syogai, "Syogai");
  Sheet(SyogaiK, "SyogaiK");
  Main.onMouseMove = [](int x, int y) { BattleMainMouseMove(x, y); };
  Main.onClick = [] { BattleMainClick(); };
  Timer1.onTimer = [this] { Timer1Tick(); };
  // The frame clock draws nothing while the battle is hidden (it stays
  // enabled from the window's load to the first battle's end).
  Timer1.idleWhileHidden = true;
}

void BattleFWindow::Reset() {
  // Only the field shows; the back buffer and the sheets are hidden.
  for (plat::PictureBox* p : {&Hikei, &TekiBit, &TekiBitK, &BossPic, &PTamaPic, &TTamaPic, &BashiPic, &ItemPic, &Syogai,
                              &SyogaiK})
    p->visible = false;
  LoopStarted = 0;
  LastStepTick = 0;
  LastMoveTickReset = LastAttackTickReset = LastRegenTime = 0;
  StreaksReady = 0;
  std::fill(std::begin(StreakX), std::end(StreakX), 0.0);
  std::fill(std::begin(StreakY), std::end(StreakY), 0.0);
  wholeFieldNext_ = true;
  heldH_.known = heldM_.known = false;
}

void BattleFWindow::OnLoad() {
  Main.surface.font = plat::FontSpec{"ＭＳ Ｐゴシック", 12, true, false};
  Hikei.surface.font = plat::FontSpec{"ＭＳ Ｐゴシック", 14.25, true, false};
  CentreOnScreen();
  G.HeroState = 1;
  // Until the first arrow key or aiming move the hero faces down.
  if (G.HeroFacing == 0) G.HeroFacing = 1;
  WireLevelUp();
}

void BattleFWindow::OnUnload() { CloseMusic(); }

void BattleFWindow::OnActivate() {
  DrawKyara();
  if (IsSet(LoopStarted)) return;
  // The loop is entered here and from now on runs the program: the top-level
  // loop calls its step instead of waiting for events. When the activation
  // came inside another handler's pumping wait (a battle reached during the
  // title's first seconds), the loop runs right here and never returns, so
  // that wait cannot hold the battle still.
  LoopStarted = kTrue;
  plat::SetStepHook([] { return BattleF().BT_TimerStep(); });
  plat::RunLoopFromHandler();
}

void BattleFWindow::OnPaint() { Main.surface.Refresh(); }

void BattleFWindow::OnKeyDown(int keyCode, int shift) { BattleKeyDown(keyCode, shift); }

void BattleFWindow::OnKeyPress(int ch) { BattleKeyPress(ch); }

bool BattleFWindow::BT_TimerStep() {
  if (!IsSet(LoopStarted)) return false;
  // Sleeps, never pumping, until the step is due; the difference of two tick
  // counts is taken modulo 2^32, so the wrap changes nothing.
  LastStepTick = plat::WaitForStepTick(LastStepTick, StepPeriodTicks(G.EnemyCount));
  RunStep();
  return true;
}

void BattleFWindow::RunStep() {
  const int count = Slots(G.EnemyCount, kEnemySlots);
  if (G.EnemyAiOn == 255) {
    bool stopped = false;
    Resume([&] {
      if (G.StopLevel == 1 || G.StopLevel == 2) {
        const double length = G.StopLevel == 1 ? 10 : 20;
        if (plat::SecondsSince(G.StopStart) <= length) {
          stopped = true;
        } else {
          G.StopLevel = 0;
          for (int i = 0; i < count; ++i) G.EnemyAttackTick[i] = 0;
        }
      }
    });
    if (!stopped) {
      Resume([] { EnemyPhase(); });
      Resume([] {
        if (plat::SecondsSince(G.LastHurtTime) >= 1) ContactPhase();
      });
    }
  }
  if (G.HeroShotsOn == 255) Resume([] { HeroShotPhase(); });
  if (G.EnemyShotsOn == 255) Resume([] { EnemyShotPhase(); });
  Resume([] {
    if (IsSet(G.TimedLockArmed) && plat::SecondsSince(G.TimedLockStart) > G.TimedLockSeconds) {
      G.InputLocked = 0;
      G.TimedLockArmed = 0;
    }
  });
  plat::Pump();
  if (IsSet(G.BlueSwordUsed)) Resume([] { DamageAtaeru(0, 0); });
  if (IsSet(G.SealActive)) SealChecks();
}

void BattleFWindow::SealChecks() {
  // The durability is a byte: taking one from 0 fails and leaves it at 0.
  auto wear = [] {
    if (G.SealDurability > 0) --G.SealDurability;
  };
  auto report = [] {
    if (G.SealDurability > 0) {
      SetInfoMessage("アタックシールの耐久力：" + std::to_string(G.SealDurability) + "/10");
    } else {
      G.SealActive = 0;
      SetInfoMessage("アタックシールの効果が切れた！");
    }
  };
  Resume([&] {
    const double reach = 10.0 * G.SealDurability + 35;
    const int count = Slots(G.EnemyCount, kEnemySlots);
    for (int i = 0; i < count; ++i) {
      if (!IsSet(G.EnemyAlive[i])) continue;
      if (std::hypot(G.EnemyX[i] - G.HeroX, G.EnemyY[i] - G.HeroY) > reach) continue;
      const long lv = Stats().Value(Stat::Lv);
      const double damage = 750 + lv - plat::Int(lv / 5.0 * plat::Rnd());
      Resume([&] { DamageAtaeru(static_cast<uint8_t>(i), plat::CheckedInt16(damage)); });
      wear();
      report();
      break;
    }
  });
  Resume([&] {
    const double reach = 10.0 * G.SealDurability + 25;
    for (int s = 0; s < 50; ++s) {
      if (G.EnemyShotDir[s] == 0) continue;
      if (std::hypot(G.EnemyShotX[s] - (G.HeroX + 15.0), G.EnemyShotY[s] - (G.HeroY + 15.0)) > reach) continue;
      G.EnemyShotDir[s] = 0;
      G.EnemyShotTick[s] = 0;
      wear();
      report();
      break;
    }
  });
}

void BattleFWindow::Timer1Tick() {
  if (!Visible() || IsSet(G.MagicPending)) return;
  if (G.SteadiaLevel != 0) {
    if (plat::SecondsSince(G.SteadiaStart) <= 30) {
      if (plat::SecondsSince(LastRegenTime) >= 0.3) {
        LastRegenTime = plat::Timer();
        HeroStats& st = Stats();
        st.Add(Stat::Hp, SteadiaGain(G.SteadiaLevel));
        if (st.Value(Stat::HpM) <= st.Value(Stat::Hp)) st.SetValue(Stat::Hp, st.Value(Stat::HpM));
      }
    } else {
      G.SteadiaLevel = 0;
    }
  }
  DrawKyara();
  const int count = Slots(G.EnemyCount, kEnemySlots);
  if (plat::SecondsSince(LastMoveTickReset) > 5) {
    LastMoveTickReset = plat::Timer();
    for (int i = 0; i < count; ++i) G.EnemyMoveTick[i] = 0;
  }
  if (plat::SecondsSince(LastAttackTickReset) > 10) {
    LastAttackTickReset = plat::Timer();
    for (int i = 0; i < count; ++i) G.EnemyAttackTick[i] = 0;
  }
}

BattleFWindow& BattleF() {
  static BattleFWindow window;
  return window;
}

int32_t BattleWindowHandle() {
  const auto& forms = plat::AllForms();
  const auto it = std::find(forms.begin(), forms.end(), &BattleF());
  return static_cast<int32_t>(it - forms.begin()) + 1;
}

void BattlePause() {
  G.EnemyAiOn = G.HeroShotsOn = G.EnemyShotsOn = 0;
  G.InputLocked = kTrue;
}

void BattleResume() {
  G.EnemyAiOn = G.HeroShotsOn = G.EnemyShotsOn = 255;
  G.InputLocked = 0;
}

void SetInfoMessage(const std::string& text) {
  G.InfoMessage = text;
  G.InfoMessageTime = plat::Timer();
}

void SetBattleBackground(int number) {
  // One picture for both, decoded again when it comes back after another.
  auto picture = assets::SharedPicture("BtHikei" + std::to_string(number), assets::Keep::WhileShared);
  BattleFWindow& w = BattleF();
  w.Main.surface.SetPicture(picture);
  w.Hikei.surface.SetPicture(picture);
}

void PlaceBattleObstacles() {
  ChooseBattleObstacles();
  BattleF().DrawObstaclesOntoMain();
}

}  // namespace game
