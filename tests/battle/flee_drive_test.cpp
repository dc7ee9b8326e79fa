// The whole program from the title to a random battle on the world map and
// out of it again by fleeing: a player that reacts to what is on the screen
// walks until a battle starts and then presses D until fleeing succeeds,
// battle after battle until one try to flee has failed first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../platform/fixture.h"
#include "battle/battle_f.h"
#include "field/main_f.h"
#include "frame/prologue.h"
#include "frame/title.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/headless.h"
#include "platform/msgbox.h"
#include "platform/vb.h"
#include "program_fixture.h"
#include "state/game_state.h"
#include "state/hero_stats.h"

namespace fs = std::filesystem;

namespace {

using game::G;

// The base fixture's backend must exist before the program's fixture and the audio log are set up
// on it, so TearDown undoes them in reverse. It clears scriptStep first because that lambda holds
// references to locals of the test body, which are gone by then.
class FleeDrive : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    program_.SetUp();
    // Only files whose extension is exactly .mdt or .wav are copied; the comparison is
    // case-sensitive.
    for (const auto& f : fs::directory_iterator(PARVELIN_GAME_DIR)) {
      const std::string ext = f.path().extension().string();
      if (ext == ".mdt" || ext == ".wav") program_.CopyGameFile(f.path().filename().string());
    }
    plat::InstallAudioBackend(&audio_);
    // Short names of the test's own, so the log shows which piece was started last: the run has to
    // end on "map".
    G.MusicMap = "map";
    G.MusicBattle = "battle";
  }
  void TearDown() override {
    backend->scriptStep = nullptr;
    plat::InstallAudioBackend(nullptr);
    program_.TearDown();
    Headless::TearDown();
  }
  // One event object serves for both halves, so the release carries the same key and shift as the
  // press. It comes 1 ms later on the backend's clock.
  void Key(int key, int shift = 0) {
    plat::InputEvent e;
    e.kind = plat::InputKind::KeyDown;
    e.key = key;
    e.shift = shift;
    backend->Inject(e);
    e.kind = plat::InputKind::KeyUp;
    backend->InjectAt(backend->NowMs() + 1, e);
  }
  // Takes the started pieces out of the audio log in order. rfind with position 0 matches only at
  // the start of the line, and the nine characters of "FileName " are cut off, so "FileName map"
  // gives "map".
  std::vector<std::string> Pieces() const {
    std::vector<std::string> out;
    for (const std::string& line : audio_.Log())
      if (line.rfind("FileName ", 0) == 0) out.push_back(line.substr(9));
    return out;
  }

  program_test::FreshProgram program_;
  plat::headless::AudioLog audio_;
};

TEST_F(FleeDrive, RandomBattlesAreFledAndAFailedTryLocksTheKeys) {
  enum class Phase { Opening, Walk, Battle, Back } phase = Phase::Opening;
  bool right = true;
  // -1 means "not seen yet". lockedAt and freedAt keep their first value through later battles,
  // while battleAt and backAt are overwritten by each one.
  double battleAt = -1, lockedAt = -1, freedAt = -1, backAt = -1;
  size_t piecesAtBattle = 0;
  std::vector<double> fleeKeys;
  int battles = 0;
  // Called with the clock's time; the result is the time of the next call, and infinity ends the
  // script. The lambda never waits itself, it only looks at the state, sends at most one key and
  // returns.
  backend->scriptStep = [&](double now) -> double {
    game::BattleFWindow& battle = game::BattleF();
    switch (phase) {
      case Phase::Opening:
        if (game::Title().Active()) Key('S');                       // s: leave the title
        else if (game::Start().Active()) Key('S', plat::kShiftMask);  // S: start the game
        else if (game::MainF().Active()) phase = Phase::Walk;
        return now + 500;
      case Phase::Walk:
        if (battle.Visible()) {
          phase = Phase::Battle;
          battleAt = now;
          piecesAtBattle = Pieces().size();
          return now + 1000;
        }
        // Right and left take turns, so the hero stays near his starting cell however long the
        // next battle takes. No key is sent while a step still runs.
        if (game::MainF().Active() && game::MainF().Moving == 0) {
          Key(right ? plat::key::Right : plat::key::Left);
          right = !right;
        }
        return now + 300;
      case Phase::Battle:
        // Only the first failed try is timed. The 5 ms polling in this phase keeps the error of
        // both times far below the 100 ms allowed at the end.
        if (G.TimedLockArmed == game::kTrue && lockedAt < 0) lockedAt = now;
        if (lockedAt >= 0 && freedAt < 0 && G.InputLocked == 0) freedAt = now;
        if (!battle.Visible()) {
          backAt = now;
          ++battles;
          // Walk on to the next battle until a try to flee has failed once.
          phase = lockedAt >= 0 ? Phase::Back : Phase::Walk;
          return phase == Phase::Back ? std::numeric_limits<double>::infinity() : now + 1000;
        }
        // At least 200 ms lie between two presses, and none is sent while the keys are locked. The
        // list is kept across battles, so its last entry belongs to the try that worked.
        if (G.InputLocked == 0 && (fleeKeys.empty() || now - fleeKeys.back() >= 200)) {
          fleeKeys.push_back(now);
          Key('D');
        }
        return now + 5;
      case Phase::Back:
        break;
    }
    return std::numeric_limits<double>::infinity();
  };
  (void)game::MainF();
  game::Title().Load();
  // The limit is ten minutes on the backend's clock, in milliseconds, as how many battles it takes
  // is left to chance.
  plat::RunUntil([&] { return phase == Phase::Back; }, 600 * 1000.0);

  ASSERT_GE(battleAt, 0);
  EXPECT_TRUE(game::MainF().Visible());
  EXPECT_FALSE(game::BattleF().Visible());
  EXPECT_EQ(G.EnemyAiOn + G.HeroShotsOn + G.EnemyShotsOn, 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(G.EnemyAlive[i], 0);
  const std::vector<std::string> pieces = Pieces();
  EXPECT_EQ(pieces.back(), "map");
  // The count was taken when the last battle was first seen, so a higher one proves that the map's
  // piece was started anew afterwards.
  EXPECT_GT(pieces.size(), piecesAtBattle);
  ASSERT_GE(lockedAt, 0) << "no failed try to flee in " << battles << " battles";
  ASSERT_GE(freedAt, 0);
  // The lock lasts three seconds; the upper bound leaves 100 ms for the polling and the program's
  // own timer.
  EXPECT_GT(freedAt - lockedAt, 3000.0);
  EXPECT_LT(freedAt - lockedAt, 3100.0);
  // Fleeing successfully stands 3 seconds before the return.
  EXPECT_GE(backAt - fleeKeys.back(), 3000.0);
}

}  // namespace
