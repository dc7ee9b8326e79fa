// The story player: the test-side player of the whole game. The story is
// plain sequential code (walk there, turn the pages, fight, answer "1") that
// runs on a thread of its own in strict lock step with the game: the
// headless driver's pilot hook hands control to the story, and every wait of
// the story hands it back until the virtual clock reaches the time the story
// asked for. Only one side ever runs, so the story may read the game's state
// and windows directly; it acts only through keys, clicks and waits.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/program_state.h"
#include "app/register_game.h"
#include "scenario/autopilot.h"
#include "field/dang_f.h"
#include "field/field_views.h"
#include "field/main_f.h"
#include "field/mati_f.h"
#include "field/message_window.h"
#include "game_dump.h"
#include "game_set.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/driver.h"
#include "platform/headless/headless.h"
#include "platform/msgbox.h"
#include "platform/program.h"
#include "platform/vb.h"
#include "scenario/player.h"
#include "scenario/game_folder_fixture.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"

namespace story {

using game::IsSet;

// Thrown by a step of the story that cannot go on; the story ends there and
// the run fails with its text.
struct StoryFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class StoryPlayer {
 public:
  using Play = std::function<void(StoryPlayer&)>;

  explicit StoryPlayer(Play play) : play_(std::move(play)) {}
  StoryPlayer(const StoryPlayer&) = delete;
  StoryPlayer& operator=(const StoryPlayer&) = delete;
  ~StoryPlayer() {
    if (!thread_.joinable()) return;
    {
      // The game ended while the story still waited: the story's wait
      // throws Abandoned and the thread ends.
      std::unique_lock<std::mutex> lock(mutex_);
      abandon_ = true;
      storyTurn_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

  // The driver's pilot hook: lets the story run until its next wait and
  // returns when it wants to run again.
  double operator()(plat::HeadlessBackend& backend, double nowMs) {
    if (finished_) {
      if (!failure_.empty()) throw plat::TestTimeout{"story: " + failure_};
      return nowMs + 3.6e6;
    }
    backend_ = &backend;
    now_ = nowMs;
    if (!thread_.joinable()) thread_ = std::thread([this] { Body(); });
    HandOver(true);
    AwaitTurn(false);
    if (finished_ && !failure_.empty()) throw plat::TestTimeout{"story: " + failure_};
    return finished_ ? nowMs + 3.6e6 : std::max(nowMs + 1, resumeAt_);
  }

  bool Finished() const { return finished_; }
  const std::string& Failure() const { return failure_; }
  // True when the game ended while the story waited after its FinalKey.
  bool AwaitingProgramEnd() const { return awaitingEnd_; }
  const std::vector<std::string>& Lines() const { return log_; }
  std::string LogText() const {
    std::string out;
    for (const std::string& l : log_) out += l + "\n";
    return out;
  }

  // --- time and input ---------------------------------------------------
  double Now() const { return now_; }
  void Wait(double ms) { Yield(now_ + std::max(1.0, ms)); }
  void Until(const std::function<bool()>& cond, double withinMs, const std::string& what) {
    const double until = now_ + withinMs;
    while (!cond()) {
      if (now_ > until) Fail("timed out waiting for " + what);
      Wait(5);
    }
  }
  void Key(int key) {
    scenario::pilot_detail::Press(*backend_, key);
    Wait(1);
  }
  // A letter or digit key, as the driver's "key x" line sends it (a capital
  // letter with Shift).
  void Char(char c) {
    int code = 0, shift = 0;
    if (c >= 'a' && c <= 'z') code = c - 32;
    else if (c >= 'A' && c <= 'Z') code = c, shift = plat::kShiftMask;
    else if (c >= '0' && c <= '9') code = c;
    else Fail(std::string("no key for the character ") + c);
    auto send = [&](plat::InputKind kind, int k, int s) {
      plat::InputEvent e;
      e.kind = kind;
      e.key = k;
      e.shift = s;
      backend_->Inject(e);
    };
    if (shift) send(plat::InputKind::KeyDown, plat::key::Shift, shift);
    send(plat::InputKind::KeyDown, code, shift);
    send(plat::InputKind::KeyUp, code, shift);
    if (shift) send(plat::InputKind::KeyUp, plat::key::Shift, 0);
    Wait(1);
  }
  // The window's close box (the desktop's quit request).
  void Close() {
    plat::InputEvent e;
    e.kind = plat::InputKind::Quit;
    backend_->Inject(e);
    Wait(1);
  }
  void Click(const std::string& form, const std::string& control = "", int x = -1, int y = -1) {
    Mouse(form, control, x, y, 1);
  }
  void DblClick(const std::string& form, const std::string& control = "", int x = -1, int y = -1) {
    Mouse(form, control, x, y, 2);
  }
  static plat::Form* FormNamed(const std::string& name) { return scenario::pilot_detail::FormNamed(name.c_str()); }
  bool Active(const std::string& form) const {
    const plat::Form* f = FormNamed(form);
    return f && f->Visible() && f->Active();
  }
  bool Visible(const std::string& form) const {
    const plat::Form* f = FormNamed(form);
    return f && f->Visible();
  }
  void Log(const std::string& line) {
    char at[32];
    std::snprintf(at, sizeof at, "[%9.1f s] ", now_ / 1000.0);
    log_.push_back(at + line);
  }
  [[noreturn]] void Fail(const std::string& why) {
    Log("FAILED: " + why);
    throw StoryFailure(why + Where());
  }

  // --- messages and talks -----------------------------------------------
  static bool Typing() { return IsSet(game::G.TownMessageTyping) || IsSet(game::G.MessageTyping); }
  static bool TalkOpen() {
    return (game::G.Talking != 0) || IsSet(game::G.DgMessageOpen);
  }
  void UntilTyped(double withinMs = 60000) {
    Wait(1);
    Until([] { return !Typing(); }, withinMs, "the message to be typed out");
  }
  // What a key visibly changed: the page, the talk or script, the message
  // text, the windows, a battle.
  struct Glance {
    int talkStep, talkId, talking, dgStep, dgOpen, dgAnswer, battle, starting;
    std::string text, windows;
    bool operator==(const Glance&) const = default;
  };
  static Glance Look() {
    const game::GameState& g = game::G;
    std::string windows;
    for (const plat::Form* f : plat::AllForms())
      if (f->Visible()) windows += f->Name() + (f->Active() ? "*" : "") + " ";
    return Glance{g.TalkStep, g.TalkId, g.Talking, g.DgEventStep, g.DgMessageOpen, g.DgAnswerPending,
                  BattleUp() ? 1 : 0, g.BattleStarting, game::LastMessageText(), windows};
  }
  // After a key: waits (up to `withinMs`) until the key visibly changed
  // something, then until nothing is typed and no battle is being set up.
  // Effects that run before their text (the inn's rest, a screen effect)
  // are waited out this way.
  void Settle(const Glance& before, double withinMs = 3000) {
    const double until = now_ + withinMs;
    while (Look() == before && now_ < until) Wait(10);
    Wait(1);
    Until([] { return !Typing() && !IsSet(game::G.BattleStarting); }, 60000, "the message to be typed out");
  }
  // A key that should show something (Enter facing a person or a tablet, a
  // letter key): pressed once nothing types, then settled as above.
  void Act(int key) {
    UntilTyped();
    const Glance before = Look();
    Key(key);
    Settle(before);
  }
  void ActChar(char c) {
    UntilTyped();
    const Glance before = Look();
    Char(c);
    Settle(before);
  }
  // One Enter once nothing is being typed, then waits for the new page.
  void Next() {
    UntilTyped();
    const Glance before = Look();
    Key(plat::key::Enter);
    Settle(before);
  }
  // Answers a choice ('1', '2' or '3') once the page is typed out.
  void Answer(char digit) {
    UntilTyped();
    const Glance before = Look();
    Char(digit);
    Settle(before);
  }
  // Enter until the open talk or script is closed; a page that starts a
  // battle is fought and the pages go on afterwards.
  void PagesUntilClosed(int pages = 200) {
    for (int i = 0; i < pages; ++i) {
      UntilTyped();
      if (IsSet(game::G.BattleStarting)) {
        Wait(20);
        --i;
        continue;
      }
      if (BattleUp()) {
        Fight();
        continue;
      }
      if (CloseMessageBox()) continue;
      if (!TalkOpen()) return;
      const Glance before = Look();
      Key(plat::key::Enter);
      Settle(before);
      if (BattleUp()) Fight();
    }
    if (TalkOpen()) Fail("the talk did not close within " + std::to_string(pages) + " pages");
  }
  // Answers an open message box with Enter (its default button).
  bool CloseMessageBox() {
    if (!plat::OpenMsgBox()) return false;
    Key(plat::key::Enter);
    Wait(50);
    return true;
  }

  // --- walking -------------------------------------------------------------
  // Walks the world map to a cell (the walk ends early when the scene
  // changes, as a step onto a town or dungeon entrance does).
  void WalkWorld(int cell, const std::set<int>& avoid = {}, double withinMs = 1800000) {
    scenario::MapRoutes& routes = Routes("mainmap");
    WalkScene world;
    world.what = "world";
    world.cellName = "world cell ";
    world.noWay = "on the world map";
    world.left = [this] { return !Visible("MainF"); };  // a town, a dungeon, the sky
    world.busy = [this] {
      return !Active("MainF") || IsSet(game::MainF().Moving) || IsSet(game::G.BattleStarting);
    };
    world.pos = [] { return static_cast<int>(game::G.WorldPos); };
    world.route = [&routes](int pos, int goal, const std::set<int>& a) {
      return routes.Route(pos, goal, game::G.WorldMap, a);
    };
    Walk(world, cell, avoid, withinMs);
  }
  // Walks the current town to a cell over its live map. A talk that a step
  // opens on the way is closed with Enter and its cell avoided afterwards,
  // unless it is the goal. Ends early when the town window is left.
  void WalkTown(int cell, std::set<int> avoid = {}, double withinMs = 600000) {
    const int town = game::G.TownNo;
    WalkScene streets;
    streets.what = "town";
    streets.cellName = "town cell ";
    streets.noWay = "in town " + std::to_string(town);
    streets.left = [this, town] { return !Visible("MatiF") || game::G.TownNo != town; };
    streets.busy = [this] {
      return !Active("MatiF") || IsSet(game::MatiF().Moving) || Typing() || IsSet(game::G.BattleStarting);
    };
    streets.pos = [] { return static_cast<int>(game::G.TownPos); };
    streets.opened = [] { return game::G.Talking != 0; };
    streets.clear = [this](int pos, std::set<int>& a) {
      Log("a talk opened on the way at town cell " + std::to_string(pos) + ": closed");
      a.insert(pos);
      PagesUntilClosed();
    };
    streets.route = [this, town](int pos, int goal, const std::set<int>& a) {
      return Routes(TownMapName(town)).Route(pos, goal, game::G.TownMaps[town], a);
    };
    Walk(streets, cell, std::move(avoid), withinMs);
  }
  // Walks the current dungeon floor or layer to a cell over its live map. A
  // chest prompt that a step opens on the way is answered "1" (the chest is
  // taken); any other script opened on the way is paged through. Ends early
  // when the dungeon window is left or the floor or layer changes.
  void WalkDungeon(int cell, std::set<int> avoid = {}, double withinMs = 600000) {
    const std::string name = DungeonMapName();
    WalkScene layer;
    layer.what = "dungeon";
    layer.cellName = "dungeon cell ";
    layer.cellSuffix = " of " + name;
    layer.noWay = "in " + name;
    layer.left = [this, name] { return !Visible("DangF") || DungeonMapName() != name; };
    layer.busy = [this] {
      return !Active("DangF") || IsSet(game::DangF().Moving) || Typing() || IsSet(game::G.BattleStarting);
    };
    layer.pos = [] { return static_cast<int>(game::G.DungeonPos); };
    layer.opened = [] { return IsSet(game::G.DgMessageOpen); };
    layer.clear = [this](int pos, std::set<int>&) {
      if (IsSet(game::G.DgAnswerPending)) {
        Log("a prompt on the way at dungeon cell " + std::to_string(pos) + ": answered 1");
        Answer('1');
      }
      PagesUntilClosed();
    };
    layer.route = [this, name](int pos, int goal, const std::set<int>& a) {
      return Routes(name).Route(pos, goal, game::G.DungeonMaps[game::DungeonMapSlot()], a);
    };
    Walk(layer, cell, std::move(avoid), withinMs);
  }
  // What a walk needs to know of its scene.
  struct WalkScene {
    std::string what, cellName, cellSuffix, noWay;  // for the messages
    std::function<bool()> left;                      // the scene is left: the walk ends
    std::function<bool()> busy;                      // a step, a text or a battle's set-up under way
    std::function<int()> pos;
    std::function<bool()> opened;                        // a step opened a talk or prompt (may be empty)
    std::function<void(int pos, std::set<int>&)> clear;  // closes it; may add cells to avoid
    std::function<std::vector<int>(int pos, int goal, const std::set<int>& avoid)> route;
  };
  // The one walk of every scene: it fights the battles met, answers message
  // boxes, waits for each step and text, closes what a step opened on the
  // way (the goal's own talk or prompt is left to the caller), and takes the
  // first key of the live shortest route again after every step.
  void Walk(const WalkScene& scene, int cell, std::set<int> avoid, double withinMs) {
    const double until = now_ + withinMs;
    int stuck = 0, last = -1;
    bool looked = false;
    for (;;) {
      if (now_ > until) Fail("the " + scene.what + " walk to " + std::to_string(cell) + " took too long");
      if (BattleUp()) {
        Fight();
        continue;
      }
      if (CloseMessageBox()) continue;
      if (scene.left()) return;
      if (scene.busy()) {
        Wait(5);
        continue;
      }
      if (!Settled(looked)) continue;
      const int pos = scene.pos();
      if (scene.opened && scene.opened()) {
        if (pos == cell) return;  // the goal's own talk or prompt: the caller reads it
        scene.clear(pos, avoid);
        continue;
      }
      if (pos == cell && Arrived()) return;
      stuck = pos == last ? stuck + 1 : 0;
      last = pos;
      if (stuck > 30) Fail("the hero does not move from " + scene.cellName + std::to_string(pos) + scene.cellSuffix);
      const std::vector<int> keys = scene.route(pos, cell, avoid);
      if (keys.empty())
        Fail("no way " + scene.noWay + " from " + std::to_string(pos) + " to " + std::to_string(cell));
      Key(keys.front());
      Wait(5);
    }
  }
  // True at the second of two idle looks 5 ms apart, when the last step's
  // handler has surely returned: a key sent inside its closing pump would run
  // the next step within it, and a long walk would nest steps until the
  // stack runs out.
  bool Settled(bool& looked) {
    looked = !looked;
    if (looked) Wait(5);
    return !looked;
  }
  // On the goal cell: a moment for the step's own encounter check; true when
  // no battle came of it (else the walk fights it and looks again).
  bool Arrived() {
    Wait(60);
    return !IsSet(game::G.BattleStarting) && !BattleUp();
  }
  // Turns toward a neighbour with one arrow key. In a town or dungeon an
  // arrow into a blocked cell turns the hero without a step.
  void Face(int arrowKey) {
    Key(arrowKey);
    Wait(5);
    Until([] { return !IsSet(game::MatiF().Moving) && !IsSet(game::DangF().Moving) && !IsSet(game::MainF().Moving); },
          5000, "the turn");
  }

  // The map names of the route finder (data/maps/cells.json).
  static std::string TownMapName(int town) {
    static const char* const names[] = {"mati1", "sbmachi", "kyuden1f", "kyuden2f", "mati2"};
    return town >= 0 && town < 5 ? names[town] : "";
  }
  static std::string DungeonMapName() {
    switch (game::G.DungeonNo) {
      case 0: return "dang1";
      case 1: return "dang2";
      case 2: return "dang3b" + std::to_string(game::G.WellFloor < 1 ? 1 : game::G.WellFloor);
      case 5: return "dang4";
      case 6: return "dang5m1";
      case 7: return "dang5m2";
      default: return "";
    }
  }
  scenario::MapRoutes& Routes(const std::string& name) {
    auto it = routes_.find(name);
    if (it == routes_.end()) it = routes_.emplace(name, std::make_unique<scenario::MapRoutes>(name)).first;
    return *it->second;
  }

  // --- fighting ------------------------------------------------------------
  static bool BattleUp() {
    const plat::Form* f = FormNamed("BattleF");
    return f && f->Visible();
  }
  // Plays the battle on screen with the battle autopilot until its window
  // closes. A game over fails the story.
  void Fight() {
    const double start = now_;
    ++battles_;
    const int bossBefore = IsSet(game::G.BossBattle);
    const long hpBefore = game::Stats().Value(game::Stat::Hp);
    const long scBefore = game::Stats().Value(game::Stat::Sc);
    const scenario::BattlePilot::Tally usedBefore = fighter_.Used();
    std::string kinds;
    for (int i = 0; i < game::G.EnemyCount && i < 10; ++i) {
      if (i > 0) kinds += ',';
      kinds += std::to_string(game::G.EnemyKind[i]);
    }
    // The battle so far, for its log line and a failure's reason.
    const auto facts = [&] {
      const scenario::BattlePilot::Tally& used = fighter_.Used();
      return "enemies " + kinds + ", " + std::to_string(static_cast<int>((now_ - start) / 1000)) + " s, HP " +
             std::to_string(hpBefore) + " -> " + std::to_string(game::Stats().Value(game::Stat::Hp)) + ", exp +" +
             std::to_string(game::Stats().Value(game::Stat::Sc) - scBefore) + ", flights " +
             std::to_string(used.flights - usedBefore.flights) + ", heals " +
             std::to_string(used.heals - usedBefore.heals) + ", level " + std::to_string(Level());
    };
    // PARVELIN_STORY_PNG=PREFIX with PARVELIN_STORY_PNG_BATTLE=N: pictures of
    // battle N every half second, PREFIX_TTTT.png (T in tenths).
    static const char* const png = std::getenv("PARVELIN_STORY_PNG");
    static const int pngBattle = std::getenv("PARVELIN_STORY_PNG_BATTLE") ? std::atoi(std::getenv("PARVELIN_STORY_PNG_BATTLE")) : 0;
    while (BattleUp()) {
      if (game::G.GameOver == game::kTrue) Fail("game over in battle " + std::to_string(battles_) + " (" + facts() + ")");
      if (now_ - start > 1800000) {
        std::string alive;
        for (int i = 0; i < game::G.EnemyCount && i < 10; ++i)
          if (IsSet(game::G.EnemyAlive[i]))
            alive += " [kind " + std::to_string(game::G.EnemyKind[i]) + " at " + std::to_string(game::G.EnemyX[i]) +
                     "," + std::to_string(game::G.EnemyY[i]) + " hp " + std::to_string(game::G.EnemyHp[i]) + "]";
        Fail("a battle lasted over 30 minutes; hero at " + std::to_string(game::G.HeroX) + "," +
             std::to_string(game::G.HeroY) + ", enemies left:" + alive);
      }
      if (plat::OpenMsgBox()) {
        Key(plat::key::Enter);
        Wait(50);
        continue;
      }
      fighter_.Play(*backend_, now_);
      if (png && pngBattle == battles_ &&
          static_cast<long>(now_ - start) % 500 < static_cast<long>(scenario::BattlePilot::kStepMs)) {
        char name[512];
        std::snprintf(name, sizeof name, "%s_%04ld.png", png, static_cast<long>((now_ - start) / 100));
        plat::SaveDesktopPng(name);
      }
      Wait(scenario::BattlePilot::kStepMs);
    }
    if (bossBefore)
      Log("boss battle won in " + std::to_string(static_cast<int>((now_ - start) / 1000)) + " s, level " +
          std::to_string(Level()));
    else
      Log("battle " + std::to_string(battles_) + ": " + facts());
    Wait(50);
  }
  int Battles() const { return battles_; }
  static int Level() { return static_cast<int>(game::Stats().Value(game::Stat::Lv)); }
  // On the world map: walks back and forth over passable cells next to the
  // hero until the hero reaches `level`, fighting every battle met. With
  // `rest`, whenever the hit points are below `restBelow` of their maximum
  // after a battle, rest(p) is called (a walk to an inn and back, say; it
  // must come back to the world map) and the grind goes on from where the
  // hero then stands.
  void GrindTo(int level, const std::function<void(StoryPlayer&)>& rest = {}, double restBelow = 0.5,
               double withinMs = 3600000) {
    const double until = now_ + withinMs;
    if (Level() >= level) return;
    Log("grinding from level " + std::to_string(Level()) + " to " + std::to_string(level));
    int home = -1, other = -1;
    auto pickPlace = [&] {
      home = game::G.WorldPos;
      other = -1;
      const std::string& map = game::G.WorldMap;
      for (int d : {1, -1, 200, -200}) {
        // Never a town or cave beside the hero: a step onto it would enter it.
        const char tile = home + d >= 0 && home + d < static_cast<int>(map.size()) ? map[home + d] : '1';
        if (tile != '6' && tile != '7' && tile != '8' && Routes("mainmap").Route(home, home + d, map).size() == 1) {
          other = home + d;
          break;
        }
      }
      if (other < 0) Fail("no grass beside world cell " + std::to_string(home) + " to grind on");
    };
    pickPlace();
    while (Level() < level) {
      if (now_ > until) Fail("grinding to level " + std::to_string(level) + " took too long");
      const int battlesBefore = battles_;
      WalkWorld(game::G.WorldPos == home ? other : home);
      if (!Visible("MainF")) Fail("the grind left the world map");
      const double hp = static_cast<double>(game::Stats().Value(game::Stat::Hp));
      const double hpMax = static_cast<double>(std::max(1L, game::Stats().Value(game::Stat::HpM)));
      if (rest && battles_ != battlesBefore && hp < restBelow * hpMax) {
        Log("resting at level " + std::to_string(Level()) + " with " + std::to_string(static_cast<int>(hp)) + " HP");
        rest(*this);
        if (!Active("MainF")) Fail("the rest did not come back to the world map");
        pickPlace();
      }
    }
    Log("reached level " + std::to_string(Level()));
  }

  // --- state ---------------------------------------------------------------
  static bool Flag(int storyFlag) { return IsSet(game::G.StoryFlags[storyFlag]); }
  static bool Taken(int treasure) { return IsSet(game::G.TreasureTaken[treasure]); }

  // From the program's start: the title's new game (s), the prologue
  // skipped (S), until the world map takes keys.
  void NewGame() {
    Until([this] { return Active("Title"); }, 20000, "the title");
    Wait(1000);
    Char('s');
    Until([this] { return Active("Start"); }, 10000, "the prologue");
    Wait(1000);
    Char('S');
    Until([this] { return Active("MainF"); }, 10000, "the world map");
    Wait(100);
    Log("new game on the world map");
  }
  // The last key of a story, the one that ends the program: the story then
  // waits for the end; the run's code and message tell whether it came.
  void FinalKey(int key, double withinMs = 600000) {
    awaitingEnd_ = true;
    Key(key);
    Wait(withinMs);
    awaitingEnd_ = false;
    Fail("the program did not end");
  }

 private:
  struct Abandoned {};

  void Body() {
    AwaitTurn(true);
    try {
      if (!abandon_) play_(*this);
    } catch (const StoryFailure& f) {
      failure_ = f.what();
    } catch (const Abandoned&) {
    } catch (const std::exception& e) {
      failure_ = std::string("exception: ") + e.what();
    }
    finished_ = true;
    HandOver(false);
  }
  // Hands control back to the game until the clock reaches `at`.
  void Yield(double at) {
    resumeAt_ = at;
    HandOver(false);
    AwaitTurn(true);
    if (abandon_) throw Abandoned{};
  }
  // The turn passes to the story (true) or the game (false). Everything the
  // passing side wrote is visible to the other once it sees the turn.
  void HandOver(bool story) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      storyTurn_.store(story);
    }
    cv_.notify_all();
  }
  // Waits for the turn: most turns of the other side are a few microseconds
  // of work, so it watches the flag for a moment before it sleeps on the
  // condition (a sleep and a wake-up cost far more than such a turn).
  void AwaitTurn(bool story) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    for (int i = 1;; ++i) {
      if (storyTurn_.load(std::memory_order_acquire) == story) return;
      if (i % 64 == 0 && std::chrono::steady_clock::now() > until) break;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [&] { return storyTurn_.load() == story; });
  }
  std::string Where() const {
    const game::GameState& g = game::G;
    std::ostringstream o;
    o << " (world " << g.WorldPos << ", town " << int(g.TownNo) << "@" << g.TownPos << ", dungeon " << int(g.DungeonNo)
      << "@" << g.DungeonPos << " floor " << int(g.WellFloor) << ", level " << Level() << ", windows:";
    for (const plat::Form* f : plat::AllForms())
      if (f->Visible()) o << " " << f->Name() << (f->Active() ? "*" : "");
    o << ")";
    return o.str();
  }
  void Mouse(const std::string& form, const std::string& control, int x, int y, int clicks) {
    plat::Form* f = FormNamed(form);
    if (!f) Fail("no window " + form);
    int ox = f->ClientLeft(), oy = f->ClientTop(), cw = f->ClientWidth(), ch = f->ClientHeight();
    if (!control.empty()) {
      plat::Control* c = f->FindControl(control);
      if (!c) Fail("no control " + form + "." + control);
      ox += c->left;
      oy += c->top;
      cw = c->width;
      ch = c->height;
    }
    plat::InputEvent e;
    e.x = x < 0 ? ox + cw / 2 : ox + x;
    e.y = y < 0 ? oy + ch / 2 : oy + y;
    for (int i = 0; i < clicks; ++i) {
      e.kind = plat::InputKind::MouseDown;
      backend_->Inject(e);
      e.kind = plat::InputKind::MouseUp;
      backend_->Inject(e);
    }
    Wait(20);
  }

  Play play_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::atomic<bool> storyTurn_{false};
  bool abandon_ = false, finished_ = false, awaitingEnd_ = false;
  double resumeAt_ = 0, now_ = 0;
  plat::HeadlessBackend* backend_ = nullptr;
  std::string failure_;
  std::vector<std::string> log_;
  std::map<std::string, std::unique_ptr<scenario::MapRoutes>> routes_;
  scenario::BattlePilot fighter_{nullptr, "", 0};
  int battles_ = 0;
};

// A fresh program folder with the game's data, and a run of the whole
// program through the headless driver with a story as its only player.
class StoryRun : public scenario::GameFolderTest {
 protected:
  // Runs the program from its start with `play` as the player; the clock
  // starts at 10:00:00 of the day. The driver's code: 0 when the program
  // ended (or the story finished), 2 when the story failed. With `endDump`,
  // the game's dump after the end is written there (relative to the folder).
  int RunStory(StoryPlayer& story, double limitSeconds = 36000, const std::string& endDump = "") {
    ResetProgramState();
    RegisterGame();
    audio_.ClearLog();
    std::string script = "time 10:00:00\nlimit " + std::to_string(static_cast<long>(limitSeconds)) + "\nwait " +
                         std::to_string(static_cast<long>(limitSeconds)) + "\n";
    if (!endDump.empty()) script += "dump " + endDump + "\n";
    std::istringstream in(script);
    plat::Driver driver;
    std::string error;
    EXPECT_TRUE(driver.Parse(in, error)) << error;
    driver.dumpHook = [this] { return drive::GameDump(&audio_); };
    driver.setHook = drive::GameSet;
    driver.pilot = [&story](plat::HeadlessBackend& b, double now) { return story(b, now); };
    const int code = driver.Run(plat::ProgramEntry());
    message_ = driver.message;
    return code;
  }

  std::string message_;
};

// The fixture of the chapters' development tests.
using StoryChapterTest = StoryRun;

}  // namespace story
