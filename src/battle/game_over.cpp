#include "battle/game_over.h"

#include <string>

#include "battle/battle_f.h"
#include "frame/music_player.h"
#include "frame/shutdown.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/surface.h"
#include "state/game_state.h"
#include "state/hero_stats.h"

namespace game {
namespace {

// 256 bands over the whole picture, bright blue at the top down to black.
void BlueBands(plat::Surface& s) {
  const double w = s.Width(), h = s.Height();
  s.drawMode = plat::MixMode::Copy;
  for (int b = 0; b < 256; ++b)
    s.FilledBox(0, h * b / 256, w, h * (b + 1) / 256, plat::Rgb(0, 0, 255 - b));
}

void PrintCentred(plat::Surface& s, const std::string& text) {
  s.currentX = (s.Width() - s.TextWidth(text)) / 2.0;
  s.currentY = (s.Height() - s.TextHeight(text)) / 2.0;
  s.foreColor = plat::Rgb(200, 200, 200);
  s.drawMode = plat::MixMode::Mask;
  s.Print(text);
}

// Set once the sequence has started: it runs once, however it is reached.
bool g_gameOverRunning = false;

}  // namespace

void ResetGameOverSequence() { g_gameOverRunning = false; }

void GameOverSequence() {
  if (g_gameOverRunning) return;
  g_gameOverRunning = true;
  // The sequence ends the program; a run that goes on (the tests') may meet
  // another game over.
  struct Done {
    ~Done() { g_gameOverRunning = false; }
  } done;
  G.InputLocked = kTrue;
  // Shown as "0"; the store starts no second sequence for this write.
  Stats().SetValue(Stat::Hp, 0);
  plat::Pump();
  G.EnemyAiOn = G.HeroShotsOn = G.EnemyShotsOn = 0;
  BattleFWindow& w = BattleF();
  w.Timer1.SetEnabled(false);
  PlayMusic(G.MusicGameOver, 0);
  plat::Surface& main = w.Main.surface;
  main.font.points = 150;
  for (const char letter : std::string("GAMEOVER")) {
    BlueBands(main);
    PrintCentred(main, std::string(1, letter));
    plat::Pump();
    plat::Wait(0.5);
  }
  BlueBands(main);
  main.font.points = 40;
  PrintCentred(main, "GAMEOVER");
  G.GameOver = kTrue;
  plat::WaitPumping(5);
  Shutdown();
}

}  // namespace game
