/*
 * Plays the program's opening inside one window load and hands over to the title. RunStartUp()
 * loads the single Jingle() window, whose OnLoad() works in a fixed order: clock, help file, music
 * paths, then timed fades that pump events between steps. The paths go into the shared state G,
 * which the title's load reads too, so they have to be filled in before any music starts.
 * Unloading the same window closes music and sound.
 */
#include "frame/start_up.h"

#include <algorithm>

#include "frame/bar.h"
#include "frame/help.h"
#include "frame/music_player.h"
#include "frame/play_clock.h"
#include "frame/sound_module.h"
#include "frame/title.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "state/game_state.h"

namespace game {

namespace {

void SetMusicPaths() {
  struct Piece {
    std::string GameState::*member;
    const char* file;
  };
  static const Piece pieces[] = {
      {&GameState::MusicJingle, "Jingle.mid"},     {&GameState::MusicOpening, "Opening.mid"},
      {&GameState::MusicStart, "Start.mid"},       {&GameState::MusicMap, "Map.mid"},
      {&GameState::MusicBattle, "Battle.mid"},     {&GameState::MusicItem, "ItemBGM.mid"},
      {&GameState::MusicVictory, "TTaosita.mid"},  {&GameState::MusicLearned, "Oboeta.mid"},
      {&GameState::MusicLevelUp, "LvUp.mid"},      {&GameState::MusicGameOver, "GameOver.mid"},
      {&GameState::MusicBoss1, "Boss1.mid"},       {&GameState::MusicBoss2, "Boss2.mid"},
      {&GameState::MusicDungeon1, "Dang1.mid"},    {&GameState::MusicDungeon2, "Dang2.mid"},
      {&GameState::MusicDungeon3, "Dang3.mid"},    {&GameState::MusicTown, "Matims1.mid"},
      {&GameState::MusicPalace, "Kyuden.mid"},     {&GameState::MusicOther1, "Other1.mid"},
      {&GameState::MusicOther2, "Other2.mid"},     {&GameState::MusicEnding, "Ending.mid"},
  };
  // The member pointer selects the string of G to fill, so the path of Jingle.mid lands in
  // G.MusicJingle.
  for (const Piece& p : pieces) G.*p.member = plat::files::PathOf(p.file);
}

}  // namespace

JingleWindow::JingleWindow()
    : Form("Jingle", 465, 177, plat::FrameStyle::None, "Vesk Presents."),
      Pic(*this, "Pic", 0, 0, 465, 177, plat::Rgb(0, 0, 0)),
      Label1(*this, "Label1", 16, 152, 433, 17, kMakerCaption) {
  Label1.centred = true;
  Label1.transparent = true;
  Label1.visible = false;
  Label1.SaveDesign();
}

void JingleWindow::OnLoad() {
  plat::Surface& pic = Pic.surface;
  pic.font = plat::FontSpec{"ＭＳ Ｐゴシック", 54.75, true, false};

  CentreOnScreen();
  TimeF().Load();
  TimeF().Timer2.SetEnabled(true);  // the player needs no set-up of its own
  SetHelpFile(plat::files::PathOf(kHelpFileName));
  SetMusicPaths();
  Show();

  // Black to white in 16 steps.
  for (int i = 0; i <= 15; ++i) {
    // 17 * 15 = 255, so the last step is pure white, the ground on which the text starts unseen.
    pic.SetBackColor(plat::Rgb(17 * i, 17 * i, 17 * i));
    plat::Pump();
    plat::Wait(0.1);
  }

  PlayMusic(G.MusicJingle, 0);
  // Taken before the text fade, whose 18 waits of 0.3 s use up about 5.4 s of the 8.5 s.
  const double t0 = plat::Timer();
  plat::Pump();

  // The maker's text, from white (unseen on white) to blue in 18 steps.
  for (int i = 0; i <= 17; ++i) {
    // Going back to the corner makes each pass cover the paler text of the one before.
    pic.currentX = 0;
    pic.currentY = 0;
    // At i = 17 red and green reach 255 - 255 = 0, which leaves pure blue.
    pic.foreColor = plat::Rgb(255 - 15 * i, 255 - 15 * i, 255);
    pic.Print(kMakerText);
    plat::Pump();
    plat::Wait(0.3);
  }

  // Until more than 8.5 s after the jingle started, events running.
  for (double passed; (passed = plat::SecondsSince(t0)) <= 8.5;)
    plat::WaitPumping(std::max(8.5 - passed, 0.001));

  Label1.visible = true;
  plat::BumpDesktop();
  plat::Pump();
  plat::Wait(3);

  Hide();
  EndF().Show();
  Title().Show();  // the title's own sequence starts in it
  plat::Pump();
}

void JingleWindow::OnUnload() { ShutdownMusicAndSound(); }

JingleWindow& Jingle() {
  static JingleWindow w;
  return w;
}

void RunStartUp() { Jingle().Load(); }

}  // namespace game
