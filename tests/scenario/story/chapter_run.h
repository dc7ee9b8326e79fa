// The story of a chapter's development test: a new game, the chapter's
// starting state written by hand (never in the whole-game run), the chapter
// played, the state it left read, and the program's end through the quit
// question.
#pragma once

#include <functional>

#include "platform/msgbox.h"
#include "state/game_state.h"
#include "story_player.h"

namespace story {

// What the run measured of the chapter itself.
struct ChapterTimes {
  bool played = false;
  double virtualMs = 0;
  int battles = 0;  // random battles, by the game's count
  int level = 0;    // at the chapter's end
};

inline StoryPlayer::Play PreparedChapter(std::function<void()> prepare, void (*chapter)(StoryPlayer&),
                                         std::function<void(StoryPlayer&)> look, ChapterTimes& times) {
  return [prepare, chapter, look, &times](StoryPlayer& p) {
    p.NewGame();
    prepare();
    p.Wait(100);
    const double start = p.Now();
    const int battles = game::G.BattleCount;
    chapter(p);
    times = {true, p.Now() - start, game::G.BattleCount - battles, StoryPlayer::Level()};
    look(p);
    p.Close();
    p.Until([] { return plat::OpenMsgBox() != nullptr; }, 5000, "the quit question");
    p.FinalKey(plat::key::Enter, 5000);
  };
}

}  // namespace story
