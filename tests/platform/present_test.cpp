// Presenting: only what changed is recomposed, and the picture is the same as
// a full composition; what a pump may wait for; the real window's placement.
#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/present.h"
#include "platform/fixture.h"

using namespace plat;
using plat_test::LogForm;

namespace {

// Records the pumps and the changed rectangles handed over.
class CountingBackend : public HeadlessBackend {
 public:
  void PumpCost() override {
    ++pumps;
    HeadlessBackend::PumpCost();
  }
  void PresentPart(const Image& d, int x, int y, int w, int h) override {
    part = {x, y, w, h};
    HeadlessBackend::PresentPart(d, x, y, w, h);
  }
  int pumps = 0;
  struct Rect { int x = 0, y = 0, w = 0, h = 0; } part;
};

// Keeps a picture of its own, as a window's image does: the parts it is
// handed are copied from the desktop picture, but those that came to it
// straight from their picture boxes; a picture not by parts (the first,
// or after it lost its picture, as after a resize) is the whole desktop
// picture, settled first.
class OwnPictureBackend : public HeadlessBackend {
 public:
  bool WantsPixels() const override { return true; }
  bool BeginDirectParts() override {
    direct.clear();
    return takeDirect && !own.Empty();
  }
  void DirectPart(const plat::Rect& part, const Image& box, int left, int top) override {
    for (int y = part.y; y < part.y + part.h; ++y)
      for (int x = part.x; x < part.x + part.w; ++x) own.At(x, y) = box.At(x - left, y - top);
    direct.push_back(part);
    ++directParts;
  }
  void PresentRects(const Image& desk, const std::vector<plat::Rect>& rects) override {
    ++presents;
    if (own.Empty()) {
      SettleDesktopPicture();
      own = desk;
      return;
    }
    for (const plat::Rect& r : rects) {
      if (std::find(direct.begin(), direct.end(), r) != direct.end()) continue;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) own.At(x, y) = desk.At(x, y);
    }
    direct.clear();
  }
  Image own;
  bool takeDirect = true;
  std::vector<plat::Rect> direct;
  int directParts = 0;
};

class Present : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    auto c = std::make_unique<CountingBackend>();
    counting = c.get();
    backend = std::move(c);
    SetBackend(backend.get());
    ResetEvents();
  }
  // The desktop composed from scratch, as the reference for a picture.
  static Image Full() {
    Image d;
    ComposeDesktop(d);
    return d;
  }
  CountingBackend* counting = nullptr;
  std::vector<std::string> log;
};

TEST_F(Present, PartsComposedTogetherEqualEachComposedOnItsOwn) {
  // Windows of pictures only (two pictures, the second over part of the
  // first and reaching past it; one smaller than its window), one with a
  // label over its picture, one over another, and the bare desktop: every
  // kind of part, from inside one picture to across windows and frames.
  LogForm field("Field", log, 220, 160), labelled("Labelled", log, 120, 90), top("Top", log, 70, 50);
  PictureBox back(field, "Back", 0, 0, 220, 160, Rgb(0, 128, 0));
  PictureBox front(field, "Front", 150, 100, 90, 80, Rgb(0, 0, 200));
  PictureBox pic(labelled, "Pic", 0, 0, 120, 90, Rgb(200, 0, 0));
  Label caption(labelled, "Caption", 10, 70, 60, 16, "伸びた帯の文字");
  PictureBox small(top, "Small", 5, 5, 40, 30, Rgb(255, 255, 0));
  field.Move(40, 30);
  labelled.Move(230, 60);
  top.Move(340, 150);
  field.Show(); labelled.Show(); top.Show();
  back.surface.FilledBox(10, 10, 90, 70, Rgb(255, 0, 255));
  front.surface.Line(0, 0, 89, 79, Rgb(255, 255, 255));
  pic.surface.FilledBox(0, 0, 119, 10, Rgb(0, 255, 255));
  Pump();
  std::vector<plat::Rect> parts;
  uint32_t seed = 99;
  auto next = [&seed](int n) { return static_cast<int>((seed = seed * 1664525u + 1013904223u) >> 8) % n; };
  for (int k = 0; k < 600; ++k) {
    // Most around the windows, some anywhere (past the edges too).
    const int w = 1 + next(k % 3 == 0 ? 120 : 24), h = 1 + next(k % 3 == 0 ? 90 : 24);
    if (k % 5 == 0) parts.push_back({next(kDesktopWidth + 20) - 10, next(kDesktopHeight + 20) - 10, w, h});
    else parts.push_back({20 + next(420), 20 + next(220), w, h});
  }
  Image one = Full(), together = one;
  // Each part over a desk that differs from the windows, so that every
  // pixel a part leaves alone shows.
  for (Color& c : one.pixels) c = Rgb(1, 2, 3);
  together = one;
  for (const plat::Rect& r : parts) ComposeDesktopPart(one, r.x, r.y, r.w, r.h);
  ComposeDesktopParts(together, parts);
  ASSERT_EQ(together.width, one.width);
  EXPECT_TRUE(together.pixels == one.pixels);
  // The parts cover most of the desktop, so the pictures and the frames show.
  EXPECT_FALSE(one.pixels == Image(kDesktopWidth, kDesktopHeight, Rgb(1, 2, 3)).pixels);
}

TEST_F(Present, PartsStraightFromTheirBoxesShowAndTheDesktopPictureCatchesUp) {
  auto made = std::make_unique<OwnPictureBackend>();
  OwnPictureBackend& b = *made;
  backend = std::move(made);
  SetBackend(&b);
  // A field of one picture box, as the battle's, and a window whose picture
  // lies under a label (composed, never straight from the box).
  LogForm field("Field", log, 300, 200), side("Side", log, 150, 100);
  PictureBox main(field, "Main", 0, 0, 300, 200, Rgb(0, 96, 0));
  PictureBox pic(side, "Pic", 0, 0, 150, 100, Rgb(0, 0, 128));
  Label caption(side, "Caption", 5, 70, 140, 16, "残り：3秒");
  field.Move(20, 40);
  side.Move(400, 300);
  field.Show();
  side.Show();
  Pump();
  PresentNow();
  for (int frame = 0; frame < 60; ++frame) {
    // Sprites moving over the field, the side picture now and then, a lost
    // picture (drawn whole), pictures without the straight way, and a move
    // of the field (everything composed anew).
    main.surface.FilledBox(5 * frame, 3 * frame, 5 * frame + 20, 3 * frame + 20, Rgb(255, 4 * frame, 0));
    main.surface.FilledBox(280 - 4 * frame, 10 + frame, 290 - 4 * frame, 20 + frame, Rgb(0, 0, 255));
    if (frame % 7 == 3) pic.surface.FilledBox(0, 60 + frame % 30, 149, 75, Rgb(frame, 255, 255));
    if (frame % 11 == 5) b.own = Image();
    b.takeDirect = frame % 13 != 8;
    if (frame == 30) field.Move(30, 50);
    PresentNow();
    ASSERT_TRUE(b.own.pixels == Full().pixels) << "frame " << frame;
  }
  EXPECT_GT(b.directParts, 40);
  // The desktop picture, read, holds the parts that went straight too.
  EXPECT_TRUE(DesktopPicture().pixels == Full().pixels);

  // A window without a frame over the whole desktop, one picture box in it:
  // all of the desktop, composed anew, goes straight; a lost picture then
  // is drawn whole from the desktop picture settled.
  struct Bare : Form {
    using Form::Form;
  } cover("Cover", kDesktopWidth, kDesktopHeight, FrameStyle::None, "");
  PictureBox whole(cover, "Whole", 0, 0, kDesktopWidth, kDesktopHeight, Rgb(40, 0, 40));
  whole.surface.FilledBox(100, 100, 300, 200, Rgb(255, 255, 0));
  cover.Move(0, 0);
  cover.Show();
  const int before = b.directParts;
  PresentNow();
  EXPECT_GT(b.directParts, before);
  ASSERT_TRUE(b.own.pixels == Full().pixels);
  b.own = Image();
  whole.surface.FilledBox(0, 0, 10, 10, Rgb(1, 1, 1));
  PresentNow();
  EXPECT_TRUE(b.own.pixels == Full().pixels);
}

TEST_F(Present, AChangedPictureRecomposesItsPartAndMatchesAFullComposition) {
  // A scene with a picture, partly covered by a window above it that has a
  // label and a button, and a second picture off to the side.
  LogForm scene("Scene", log, 200, 150), over("Over", log, 120, 80), side("Side", log, 60, 60);
  PictureBox main(scene, "Main", 0, 0, 200, 150, Rgb(0, 128, 0));
  Label lbl(main.Owner(), "Info", 10, 130, 180, 16, "矢印キーで動きます。");
  Button btn(over, "CC", 10, 10, 89, 41, "キャンセル");
  Label overLbl(over, "L", 5, 55, 110, 20, "ストック1       に追加");
  PictureBox sidePic(side, "P", 0, 0, 60, 60, Rgb(0, 0, 255));
  Label hidden(over, "Hp", 5, 30, 60, 16, "30");  // to hold a value, hidden below
  scene.Move(100, 100);
  over.Move(250, 180);
  side.Move(500, 400);
  scene.Show(); over.Show(); side.Show();
  Pump();
  PresentNow();
  struct Case { const char* what; std::function<void()> change; bool whole; };
  const Case cases[] = {
      {"picture under a window", [&] { main.surface.FilledBox(150, 50, 199, 149, Rgb(255, 255, 0)); }, false},
      {"picture behind a label", [&] { main.surface.FilledBox(0, 120, 199, 149, Rgb(255, 0, 0)); }, false},
      {"second picture", [&] { sidePic.surface.Line(0, 0, 59, 59, Rgb(255, 255, 255)); }, false},
      {"both pictures", [&] {
         main.surface.FilledBox(0, 0, 5, 5, Rgb(1, 2, 3));
         sidePic.surface.FilledBox(0, 0, 5, 5, Rgb(4, 5, 6));
       }, false},
      {"a surface made anew in its place", [&] {
         Surface fresh(200, 150, Rgb(0, 0, 128));
         for (int i = 0; i < 10000 && fresh.Generation() < main.surface.Generation(); ++i)
           fresh.FilledBox(i % 200, 0, i % 200, 10, Rgb(255, 0, 255));
         main.surface = fresh;
       }, false},
      {"a caption written straight into a label", [&] { overLbl.caption = "別の文"; }, true},
      {"a back colour written straight into a window", [&] { over.backColor = Rgb(255, 192, 128); }, true},
      {"a control made invisible", [&] { btn.visible = false; }, true},
      {"the window above raised", [&] { scene.Show(); }, true},
  };
  for (const Case& c : cases) {
    c.change();
    const int before = counting->presents;
    PresentNow();
    EXPECT_EQ(counting->presents, before + 1) << c.what;
    const bool whole = counting->part.w == kDesktopWidth && counting->part.h == kDesktopHeight;
    EXPECT_EQ(whole, c.whole) << c.what;
    EXPECT_TRUE(counting->LastPresented().pixels == Full().pixels) << c.what;
  }
  PresentNow();  // nothing new
  EXPECT_EQ(counting->part.w, kDesktopWidth);
  // A hidden label's caption shows nothing: no picture for it; once shown,
  // the whole picture with it.
  hidden.visible = false;
  PresentNow();
  const int before = counting->presents;
  hidden.caption = "29";
  PresentNow();
  EXPECT_EQ(counting->presents, before);
  hidden.visible = true;
  PresentNow();
  EXPECT_EQ(counting->presents, before + 1);
  EXPECT_TRUE(counting->LastPresented().pixels == Full().pixels);
}

// A dump or a png composes the desktop in between: the presents stay those
// of a run that reads no picture, and writing a png presents nothing.
TEST_F(Present, ReadingThePictureLeavesThePresentsAsTheyWere) {
  LogForm scene("Scene", log, 200, 150);
  PictureBox main(scene, "Main", 0, 0, 200, 150, Rgb(0, 128, 0));
  scene.Move(100, 100);
  scene.Show();
  Pump();
  PresentNow();
  const std::string png = (std::filesystem::temp_directory_path() / "present_read_test.png").string();
  for (bool viaPng : {false, true}) {
    main.surface.FilledBox(10, 10, 20, 20, Rgb(255, 255, 0));
    const int before = counting->presents;
    if (viaPng) {
      EXPECT_TRUE(SaveDesktopPng(png));
    } else {
      (void)counting->LastPresented();
    }
    EXPECT_EQ(counting->presents, before) << (viaPng ? "png" : "picture read");
    PresentNow();
    EXPECT_EQ(counting->presents, before + 1) << (viaPng ? "png" : "picture read");
    EXPECT_TRUE(counting->LastPresented().pixels == Full().pixels);
  }
  std::filesystem::remove(png);
}

TEST_F(Present, ALabelShownJustBeforeAWaitIsSeenDuringTheWait) {
  LogForm f("Jingle", log, 200, 100);
  Label lbl(f, "Label1", 16, 60, 160, 17, "This Program Was Produced By Vesk.");
  f.Move(0, 0);
  f.Show();
  lbl.visible = false;  // as a window's load hides it
  Pump();
  PresentNow();
  const Image hidden = counting->LastPresented();
  lbl.visible = true;   // nothing else changes before the 3 s wait
  Wait(3.0);
  EXPECT_FALSE(counting->LastPresented().pixels == hidden.pixels);
}

TEST_F(Present, TheStepLoopsPumpNeverWaitsForAPictureSlot) {
  // A battle-like loop: a step every 10 ms, each drawing and pumping.
  LogForm f("BattleF", log, 100, 100);
  PictureBox main(f, "Main", 0, 0, 100, 100);
  f.Show();
  Pump();
  uint32_t last = 0;
  std::vector<uint32_t> starts;
  SetStepHook([&] {
    last = WaitForStepTick(last, 10);
    starts.push_back(last);
    main.surface.FilledBox(0, 0, 10, 10, Rgb(static_cast<int>(starts.size() & 255), 0, 0));
    Pump();
    return true;
  });
  const int before = counting->presents;
  for (int i = 0; i < 101; ++i) RunOneIteration();
  for (size_t i = 2; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 10u) << i;
  // A second of steps gave a picture at most every 1/60 s, but not fewer
  // than every other step.
  EXPECT_LE(counting->presents - before, 61);
  EXPECT_GE(counting->presents - before, 50);
  // A frame loop inside a handler is still paced to the display.
  f.keyDown = [&](int) {
    for (int i = 0; i < 30; ++i) {
      main.surface.FilledBox(0, 0, 10, 10, Rgb(0, i, 0));
      Pump();
    }
  };
  SetStepHook(nullptr);
  backend->Inject(KeyDown('A'));
  const double t0 = backend->NowMs();
  Pump();
  EXPECT_NEAR(backend->NowMs() - t0, 30 * backend->options().frameCostMs, 20);
}

TEST_F(Present, APictureLeftForLaterIsShownBeforeAPumpingWaitSleeps) {
  LogForm f("Title", log, 100, 100);
  PictureBox pic(f, "Picture2", 0, 0, 100, 100, Rgb(0, 0, 0));
  TimerControl t(f, "T", 10, true);
  t.onTimer = [&] {  // draws once, 10 ms after the wait's first picture
    pic.surface.FilledBox(0, 0, 99, 99, Rgb(255, 0, 0));
    t.SetEnabled(false);
  };
  f.Move(0, 0);
  f.Show();
  const double t0 = backend->NowMs();
  Color seen = 0;
  backend->scriptStep = [&](double now) {
    if (now < t0 + 1500) return t0 + 1500;
    seen = counting->LastPresented().At(f.ClientLeft() + 50, f.ClientTop() + 50);
    return std::numeric_limits<double>::infinity();
  };
  WaitPumping(3.0);
  EXPECT_EQ(seen, Rgb(255, 0, 0));
}

TEST_F(Present, AnOpenMessageBoxWaitsForInputWithPostedEventsQueued) {
  LogForm a("A", log), b("B", log);
  a.Show();
  Pump();
  b.Show();  // its Activate is posted and waits for the box to close
  backend->InjectAt(backend->NowMs() + 2000, KeyDown(key::Enter));
  const int before = counting->pumps;
  EXPECT_EQ(MsgBox("セーブしました。"), MsgAnswer::Ok);
  EXPECT_LE(counting->pumps - before, 5);   // no pumping round and round for 2 s
  Pump();
  EXPECT_EQ(log.back(), "B.Activate");
}

TEST_F(Present, AWaitInsideATimersHandlerDoesNotWaitForThatTimer) {
  LogForm a("A", log);
  TimerControl t(a, "T", 10, true);
  int ticks = 0;
  t.onTimer = [&] {
    if (++ticks == 1) WaitPumping(0.5);  // its own next tick is pending meanwhile
  };
  a.Load();
  const int before = counting->pumps;
  WaitPumping(0.02);
  EXPECT_EQ(ticks, 1);
  EXPECT_LE(counting->pumps - before, 10);
  Pump();
  EXPECT_EQ(ticks, 2);
}

TEST(PlaceDesktop, IntegerFactorCentredOrShrunkToFit) {
  struct Case { int ow, oh; DesktopPlacement p; };
  const Case cases[] = {
      {800, 600, {0, 0, 800, 600, 1}},
      {1920, 1080, {560, 240, 800, 600, 1}},     // 1.8 times: stays sharp at 1
      {1600, 1200, {0, 0, 1600, 1200, 2}},
      {2560, 1440, {480, 120, 1600, 1200, 2}},
      {3840, 2160, {720, 180, 2400, 1800, 3}},
      {640, 480, {0, 0, 640, 480, 0}},
      {1000, 500, {167, 0, 666, 500, 0}},
  };
  for (const Case& c : cases) {
    const DesktopPlacement p = PlaceDesktop(c.ow, c.oh);
    EXPECT_EQ((std::vector<int>{p.x, p.y, p.w, p.h, p.factor}),
              (std::vector<int>{c.p.x, c.p.y, c.p.w, c.p.h, c.p.factor}))
        << c.ow << "x" << c.oh;
  }
}

}  // namespace
