// The queue, Pump, timers, errors across pumps, message-box modality.
#include "platform/clock.h"
#include "platform/program.h"
#include "platform/vb.h"
#include "platform/fixture.h"

using namespace plat;
using plat_test::LogForm;

namespace {

class Events : public plat_test::Headless {
 protected:
  std::vector<std::string> log;
  LogForm a{"A", log};
};

TEST_F(Events, NestedPumpsShareOneQueueAndEachEventIsDispatchedOnce) {
  a.keyDown = [&](int k) {
    if (k == 'P') Pump();  // the nested pump takes the events queued behind
  };
  a.Show();
  Pump();
  log.clear();
  backend->Inject(KeyDown('P'));
  backend->Inject(KeyDown('Q'));
  Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"A.KeyDown 80/0", "A.KeyDown 81/0", "A.KeyPress 113", "A.KeyPress 112"}));
}

TEST_F(Events, TimerTicksCoalesceAndFireOnlyWhilePumping) {
  int ticks = 0;
  TimerControl t(a, "T", 20, true);
  t.onTimer = [&] { ++ticks; };
  a.Load();              // hidden: its timers still fire
  Wait(1.0);             // 50 intervals without pumping
  EXPECT_EQ(ticks, 0);
  Pump();
  EXPECT_EQ(ticks, 1);   // one pending tick, not fifty
  Pump();
  EXPECT_EQ(ticks, 1);   // the next is due 20 ms later
  WaitPumping(0.1);
  EXPECT_GE(ticks, 5);
  EXPECT_LE(ticks, 6);
  a.Unload();
  const int before = ticks;
  WaitPumping(0.1);
  EXPECT_EQ(ticks, before);  // unloaded windows' timers do not fire
}

// A handler that takes the loop over, with and without a pumping wait below.
TEST_F(Events, ALoopTakenOverInsideAPumpingWaitStepsAtOnceAndTheWaitNeverResumes) {
  struct Stop {};
  int steps = 0;
  double firstStepMs = -1;
  SetStepHook([&] {
    if (firstStepMs < 0) firstStepMs = backend->NowMs();
    WaitTicks(10);
    Pump();
    if (++steps == 20) throw Stop{};
    return true;
  });
  // First level: returns at once, nothing steps inside.
  bool returned = false;
  a.keyDown = [&](int k) {
    if (k == 'T') RunLoopFromHandler(), returned = true;
  };
  a.Show();
  Pump();
  backend->Inject(KeyDown('T'));
  Pump();
  EXPECT_TRUE(returned);
  EXPECT_EQ(steps, 0);

  // Under a 3-second pumping wait: the steps start at the key, not after the
  // wait, and the wait does not go on once the run ends.
  returned = false;
  bool waitEnded = false;
  a.keyDown = [&](int k) {
    if (k == 'W') WaitPumping(3), waitEnded = true;
    if (k == 'T') RunLoopFromHandler(), returned = true;
  };
  backend->Inject(KeyDown('W'));
  const double keyAt = backend->NowMs() + 500;
  backend->InjectAt(keyAt, KeyDown('T'));
  EXPECT_THROW(Pump(), Stop);
  EXPECT_EQ(steps, 20);
  EXPECT_FALSE(returned);
  EXPECT_FALSE(waitEnded);
  EXPECT_GE(firstStepMs, keyAt);
  EXPECT_LT(firstStepMs, keyAt + 20);
  EXPECT_LT(backend->NowMs(), keyAt + 1000) << "twenty steps, not the rest of the wait";

  // The unwound handlers leave the levels as they were: a handler of the
  // first level again returns at once.
  SetStepHook(nullptr);
  a.keyDown = [&](int k) {
    if (k == 'T') RunLoopFromHandler(), returned = true;
  };
  backend->Inject(KeyDown('T'));
  Pump();
  EXPECT_TRUE(returned);
}

TEST_F(Events, ATimerKeepsItsBeatUnderAStepLoopThatPumpsLate) {
  // The battle: a 20 ms frame clock pumped only by a 10 ms step loop whose
  // pumps come a little after each step's start.
  int ticks = 0;
  TimerControl t(a, "T", 20, true);
  t.onTimer = [&] { ++ticks; };
  a.Load();
  uint32_t last = 0;
  SetStepHook([&] {
    last = WaitForStepTick(last, 10);
    Wait(0.0007);  // the step's phases
    Pump();
    return true;
  });
  const double t0 = backend->NowMs();
  while (backend->NowMs() - t0 < 1000) RunOneIteration();
  EXPECT_GE(ticks, 49);
  EXPECT_LE(ticks, 51);
}

TEST_F(Events, EnablingATimerRestartsItsInterval) {
  int ticks = 0;
  TimerControl t(a, "T", 1000, true);
  t.onTimer = [&] { ++ticks; };
  a.Load();
  Wait(0.9);
  t.SetEnabled(true);   // due again 1 s from now
  Wait(0.2);
  Pump();
  EXPECT_EQ(ticks, 0);
  Wait(0.81);
  Pump();
  EXPECT_EQ(ticks, 1);
}

TEST_F(Events, ATimerIdleWhileHiddenNeitherFiresNorWakesTheLoopUntilItsWindowShows) {
  int frames = 0, seconds = 0;
  TimerControl frame(a, "Frame", 20, true), clock(a, "Clock", 1000, true);
  frame.onTimer = [&] { ++frames; };
  clock.onTimer = [&] { ++seconds; };
  frame.idleWhileHidden = true;
  a.Load();
  int wakes = 0;
  const double t0 = backend->NowMs();
  while (backend->NowMs() - t0 < 2500) {
    RunOneIteration();
    ++wakes;
  }
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(seconds, static_cast<int>((backend->NowMs() - t0) / 1000)) << "a plain timer of a hidden window still fires";
  EXPECT_GE(seconds, 2);
  EXPECT_LE(wakes, 4) << "the loop woke for the hidden window's frame clock";
  a.Show();
  const double shown = backend->NowMs();
  Pump();
  EXPECT_EQ(frames, 1) << "the first pump after the showing fires it";
  while (backend->NowMs() - shown < 200) RunOneIteration();
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 11);
  a.Hide();
  const int before = frames;
  WaitPumping(0.2);
  EXPECT_EQ(frames, before);
}

TEST_F(Events, ATimerNeverRunsInsideItself) {
  int depth = 0, maxDepth = 0, ticks = 0;
  TimerControl t(a, "T", 10, true);
  t.onTimer = [&] {
    ++ticks;
    maxDepth = std::max(maxDepth, ++depth);
    if (ticks == 1) WaitPumping(0.1);
    --depth;
  };
  a.Load();
  WaitPumping(0.05);
  EXPECT_EQ(ticks, 1);   // the nested wait skipped its own timer
  Pump();
  EXPECT_EQ(ticks, 2);   // afterwards it fires again, once
  EXPECT_EQ(maxDepth, 1);
}

TEST_F(Events, AnErrorEscapingAHandlerIsFatalAndPassesTheCallersCatch) {
  a.keyDown = [](int) { Raise(kOverflow); };
  a.Show();
  backend->Inject(KeyDown('X'));
  bool swallowed = false;
  try {
    try {
      Pump();
    } catch (const VbError&) {
      swallowed = true;  // a resuming region below the pump
    }
    FAIL() << "the error did not end the program";
  } catch (const FatalError& e) {
    EXPECT_NE(e.text.find("6"), std::string::npos);
  }
  EXPECT_FALSE(swallowed);
}

TEST_F(Events, ProgramEndFromANestedPumpReachesTheTop) {
  a.keyDown = [&](int k) {
    if (k == 'N') WaitPumping(5);  // nested
    if (k == 'E') throw ProgramEnd{};
  };
  a.Show();
  backend->InjectAt(100, KeyDown('N'));
  backend->InjectAt(200, KeyDown('E'));
  bool ended = false;
  try {
    RunLoop();
  } catch (const ProgramEnd&) {
    ended = true;
  }
  EXPECT_TRUE(ended);
  EXPECT_LT(backend->NowMs(), 300);  // the nested 5 s wait did not finish
}

TEST_F(Events, ScriptedInputArrivesInsideANestedWaitAtItsTime) {
  double seenAt = -1;
  a.keyDown = [&](int k) {
    if (k == 'W') WaitPumping(1.0);
    if (k == 'S') seenAt = backend->NowMs();
  };
  a.Show();
  backend->InjectAt(10, KeyDown('W'));
  backend->InjectAt(500, KeyDown('S'));
  WaitPumping(0.02);  // the W handler's wait runs inside this one
  EXPECT_GE(seenAt, 500);
  EXPECT_LT(seenAt, 502);
  // Input during a wait without pumping stays queued until the next pump.
  seenAt = -1;
  backend->InjectAt(backend->NowMs() + 100, KeyDown('S'));
  Wait(0.5);
  EXPECT_EQ(seenAt, -1);
  Pump();
  EXPECT_GT(seenAt, 0);
}

TEST_F(Events, AMessageBoxBlocksTimersAndOtherWindows) {
  int ticks = 0;
  TimerControl t(a, "T", 20, true);
  t.onTimer = [&] { ++ticks; };
  LogForm b("B", log);
  a.Show();
  Pump();
  log.clear();
  b.Show();  // its Activate stays queued until the box closes
  log.clear();
  const double t0 = backend->NowMs();
  backend->InjectAt(t0 + 50, KeyDown('X'));      // to the box: ignored
  backend->InjectAt(t0 + 300, KeyDown(key::Enter));
  const MsgAnswer ans = MsgBox("終了してよろしいですか？", MsgButtons::YesNo, MsgIcon::Question);
  EXPECT_EQ(ans, MsgAnswer::Yes);
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_GE(backend->NowMs(), t0 + 300);
  ASSERT_EQ(MsgLog().size(), 1u);
  EXPECT_EQ(MsgLog()[0].title, "Parvelin");
  EXPECT_EQ(MsgLog()[0].icon, MsgIcon::Question);
  Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"B.Activate"}));
  EXPECT_EQ(ticks, 1);
}

TEST_F(Events, MessageBoxKeys) {
  struct Case { MsgButtons buttons; int key; MsgAnswer answer; };
  const Case cases[] = {
      {MsgButtons::YesNo, 'N', MsgAnswer::No}, {MsgButtons::YesNo, 'Y', MsgAnswer::Yes},
      {MsgButtons::YesNo, key::Enter, MsgAnswer::Yes}, {MsgButtons::Ok, key::Esc, MsgAnswer::Ok},
      {MsgButtons::Ok, key::Space, MsgAnswer::Ok}, {MsgButtons::Ok, key::Enter, MsgAnswer::Ok},
  };
  for (const Case& c : cases) {
    backend->InjectAt(backend->NowMs() + 10, KeyDown(key::Esc));  // no answer in a Yes/No box
    backend->InjectAt(backend->NowMs() + 20, KeyDown(c.key));
    backend->InjectAt(backend->NowMs() + 30, KeyDown(key::Enter));
    EXPECT_EQ(MsgBox("x", c.buttons, MsgIcon::None, "t"), c.answer) << c.key;
    Pump();  // the spare Enter goes nowhere
  }
}

TEST_F(Events, AMessageBoxIsAnsweredByTheMouseAndARespondersAnswerIsRecorded) {
  // A press and release on the second button of the open Yes/No box.
  backend->scriptStep = [&](double now) {
    int x = 0, y = 0;
    if (OpenMsgBox() && MsgBoxButtonCentre(1, x, y)) {
      backend->InjectAt(now + 5, Mouse(InputKind::MouseDown, x, y));
      backend->InjectAt(now + 6, Mouse(InputKind::MouseUp, x, y));
      return std::numeric_limits<double>::infinity();
    }
    return now + 1;
  };
  EXPECT_EQ(MsgBox("セーブしますか？", MsgButtons::YesNo), MsgAnswer::No);
  backend->scriptStep = nullptr;
  SetMsgResponder([](const MsgRecord& r, MsgAnswer& a) {
    a = r.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    return true;
  });
  EXPECT_EQ(MsgBox("リストを選んでください。", MsgButtons::Ok, MsgIcon::Stop, "魔法"), MsgAnswer::Ok);
  ASSERT_EQ(MsgLog().size(), 2u);
  EXPECT_EQ(MsgLog()[0].answer, MsgAnswer::No);
  EXPECT_EQ(MsgLog()[1].text, "リストを選んでください。");
  EXPECT_EQ(MsgLog()[1].icon, MsgIcon::Stop);
  EXPECT_EQ(MsgLog()[1].title, "魔法");
}

TEST_F(Events, RunUntilChecksBetweenTopLevelIterationsAndTimesOut) {
  int ticks = 0;
  TimerControl t(a, "T", 1000, true);
  t.onTimer = [&] { ++ticks; };
  a.Load();
  RunUntil([&] { return ticks == 3; }, 10000);
  EXPECT_NEAR(backend->NowMs(), 3000, 2);
  EXPECT_THROW(RunUntil([] { return false; }, 2500), TestTimeout);
  EXPECT_LT(backend->NowMs(), 3000 + 2500 + 1100);
}

TEST_F(Events, F1InAnyWindowCallsTheHelpHook) {
  int helps = 0;
  SetHelpHook([&] {
    ++helps;
    OpenHelpFile("help.html");
  });
  a.Show();
  Pump();
  log.clear();
  backend->Inject(KeyDown(key::F1));
  Pump();
  EXPECT_EQ(helps, 1);
  EXPECT_EQ(backend->helpOpened, (std::vector<std::string>{"help.html"}));
  EXPECT_TRUE(log.empty());  // F1 goes to the help, not to the window
  // With no window to take keys the help still opens.
  a.Hide();
  backend->Inject(KeyDown(key::F1));
  Pump();
  EXPECT_EQ(helps, 2);
}

TEST_F(Events, AnErrorOutsideEveryPumpEndsTheProgramWithABox) {
  SetMsgResponder([](const MsgRecord&, MsgAnswer& ans) {
    ans = MsgAnswer::Ok;
    return true;
  });
  struct Case { std::function<void()> entry; int code; std::string text; };
  const Case cases[] = {
      {[] { throw std::out_of_range("subscript"); }, 1, "subscript"},
      {[] { Raise(kDivisionByZero); }, 1, "11"},
      {[] { throw ProgramEnd{}; }, 0, ""},
  };
  for (const Case& c : cases) {
    ClearMsgLog();
    SetProgramEntry(c.entry);
    EXPECT_EQ(RunProgram(), c.code) << c.text;
    if (c.code == 0) {
      EXPECT_TRUE(MsgLog().empty());
    } else {
      ASSERT_EQ(MsgLog().size(), 1u);
      EXPECT_NE(MsgLog()[0].text.find(c.text), std::string::npos);
    }
  }
  SetProgramEntry(nullptr);
}

TEST(KeyPress, CharactersFromKeyShiftAndCaps) {
  struct Case { int key, shift; bool caps; int ch; };
  const Case cases[] = {
      {'A', 0, false, 'a'}, {'A', kShiftMask, false, 'A'}, {'A', 0, true, 'A'}, {'A', kShiftMask, true, 'a'},
      {'S', kCtrlMask, false, 19}, {key::Enter, 0, false, 13}, {key::Enter, kShiftMask, false, 13},
      {key::Esc, 0, false, 27}, {key::Space, 0, false, 32}, {key::Backspace, 0, false, 8},
      {'1', 0, false, '1'}, {'1', kShiftMask, false, '!'}, {key::Left, 0, false, 0}, {key::Shift, kShiftMask, false, 0},
      {key::F1, 0, false, 0}, {'A', kAltMask, false, 0},
      {key::Numpad0 + 1, 0, false, '1'}, {key::Numpad0 + 9, kShiftMask, false, '9'}, {key::CapsLock, 0, true, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyPressChar(c.key, c.shift, c.caps), c.ch) << c.key << "/" << c.shift;
}

}  // namespace
