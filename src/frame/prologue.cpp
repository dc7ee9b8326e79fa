/*
 * Plays an animated prologue from inside the window's load handler. OnLoad paints a gradient on
 * the hidden canvas, sets the starting positions in Y and then runs ScrollStory and RaiseTitle in
 * turn; each step draws on MainS, copies the result to Main and pumps events. OnKeyPress can
 * therefore unload the window in the middle of the animation. For that reason both loops hold the
 * run number taken at the start and give up once it differs from run_ or the window is no longer
 * loaded.
 */
#include "frame/prologue.h"

#include "frame/music_player.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/hooks.h"
#include "state/scenes.h"

namespace game {

namespace {

constexpr int kWidth = 473, kHeight = 225;  // 7095 x 3375 twips
constexpr const char* kMincho = "ＭＳ Ｐ明朝";
constexpr int kLineGap = 20;                // between story lines, beside the text height
constexpr int kShadowOffset = 5;
constexpr int kLastStoryLine = kPrologueTitleLine - 1;
constexpr int32_t kStoryGoneAbove = -99;    // the last story line must be this far up
constexpr double kTitlePoints = 50;
constexpr int kGradientSteps = 256;

void EndCaption(plat::Label& l, const char* text, plat::Color colour) {
  l.caption = text;
  l.foreColor = colour;
  l.centred = true;
  l.transparent = true;
  l.font = plat::FontSpec{kMincho, 14.25, true, true};
  l.SaveDesign();  // the caption is the label's design value
}

}  // namespace

const std::array<std::string, kPrologueLineCount>& PrologueLines() {
  static const std::array<std::string, kPrologueLineCount> lines = {
      "これは地球によく似た、",        // 0
      "ある平和な星の物語。",
      "動物と植物が仲良く暮らしていた。",
      " ",
      "いつもと変わらない",
      "ありふれた日のこと、",          // 5
      "この星に異変が起こった。",
      " ",
      "植物や動物たちが",
      "突然暴れ出したのだ。",
      " ",                             // 10
      "星はあっという間に",
      "モンスターであふれかえり、",
      " ",
      "人々は恐怖に震え上がった。",
      " ",                             // 15
      "そんなある日、",
      "広い青空に浮かぶ",
      "小さな雲から、",
      "ひとしずくの光る水滴が",
      "ゆっくりと落ちてきた。",        // 20
      " ",
      "それはこの星を危機から",
      "救うために遣わされた",
      " ",
      "救世主、Fenuであった。",        // 25
      " ",
      "Fenuの使命は、",
      "クリスタから授かった光の弾で",
      "星に平和を取り戻すこと。",
      " ",                             // 30
      " ",
      "Fenuは海をただよい、",
      "ある浜辺に流れ着いた。",
      " ",
      "",                              // 35
      "Fenuはこの星を",
      "救うことができるのだろうか？",
      " ",
      "今、Fenuの",
      "壮大な冒険が",                  // 40
      "始まろうとしている・・・",
      "Parvelin",
  };
  return lines;
}

StartWindow::StartWindow()
    : Form("Start", kWidth, kHeight, plat::FrameStyle::None, "プロローグ"),
      Main(*this, "Main", 0, 0, kWidth, kHeight, plat::Rgb(0, 0, 0)),
      MainS(*this, "MainS", 0, 0, kWidth, kHeight, plat::Rgb(0, 0, 0)),
      Label1(*this, "Label1", 8, 176, 441, 25),
      Label2(*this, "Label2", 72, 112, 313, 41) {
  keyPreview = true;
  EndCaption(Label1, "Produced By Vesk", plat::Rgb(255, 128, 255));
  EndCaption(Label2, "Press [s] Key, Then Fenu                          Will Begin Venturing.",
          plat::Rgb(255, 255, 128));
}

void StartWindow::Reset() {
  PrologueDone = 0;
  Y.fill(0);
  // A new number ends the loops of an earlier run that are still on the call stack, since their
  // copy no longer equals run_.
  ++run_;
  MainS.visible = false;
  Label1.visible = false;
  Label2.visible = false;
  // RaiseTitle enlarges the font and changes the colour of MainS, so both are put back for the
  // next story.
  for (plat::PictureBox* p : {&Main, &MainS}) {
    p->surface.font = plat::FontSpec{kMincho, 20.25, true, false};
    p->surface.foreColor = plat::Rgb(255, 255, 255);
  }
}

void StartWindow::OnLoad() {
  // Copied before the steps that pump events, so that a Reset during the animation is noticed.
  const uint64_t run = run_;
  CentreOnScreen();
  PlayMusic(G.MusicStart, 1);
  Show();
  plat::Surface& c = MainS.surface;
  c.SetAutoRedraw(true);
  const double w = c.Width(), h = c.Height();
  // Blue falls from 255 in the top band to 0 in the last. At a height of 225 a band is only about
  // 0.88 pixels high; starting each one a pixel early makes it overlap the band before it.
  for (int i = 0; i < kGradientSteps; ++i) {
    c.FilledBox(0, h / kGradientSteps * i - 1, w, h / kGradientSteps * (i + 1), plat::Rgb(0, 0, 255 - i));
  }
  // Stored before any text is drawn, because the Cls of each step has to bring back the bare
  // gradient.
  c.SnapshotToPicture();

  const int th = c.TextHeight("あ");
  for (int i = 0; i < kPrologueTitleLine; ++i) {
    Y[static_cast<size_t>(i)] = static_cast<int32_t>(plat::RoundHalfEven(h + (th + kLineGap) * static_cast<double>(i)));
  }
  // The title waits at the bottom edge itself, as it moves only after the story is over.
  Y[kPrologueTitleLine] = static_cast<int32_t>(h);

  uint32_t lastTick = 0;
  // After a false result the window may be closed or in a newer run, so nothing below may touch
  // it.
  if (!ScrollStory(run, lastTick)) return;
  if (!RaiseTitle(run, lastTick)) return;

  const plat::Image final = Main.surface.Screen();
  Main.surface.SetPicture(final);
  Label1.visible = true;
  Label2.visible = true;
  plat::BumpDesktop();
  // Set last, so a lower-case s is accepted only once the captions are up.
  PrologueDone = kTrue;
}

// The story lines rise one pixel a step until the last one is well above
// the top. False when the window was closed meanwhile.
bool StartWindow::ScrollStory(uint64_t run, uint32_t& lastTick) {
  plat::Surface& c = MainS.surface;
  const auto& lines = PrologueLines();
  const int th = c.TextHeight("あ");
  for (;;) {
    lastTick = plat::WaitForStepTick(lastTick, kPrologueStepMs);
    c.Cls();
    for (int i = 0; i <= kLastStoryLine; ++i) {
      int32_t& y = Y[static_cast<size_t>(i)];
      // The position moves even while the line is outside the canvas; only its drawing is skipped.
      --y;
      if (y < -th || y > c.Height()) continue;
      const std::string& line = lines[static_cast<size_t>(i)];
      const double x = (c.Width() - c.TextWidth(line)) / 2.0;
      // The black shadow is printed first so that the white text covers it where the two overlap.
      c.currentX = x + kShadowOffset;
      c.currentY = y + kShadowOffset;
      c.PrintColored(line, plat::Rgb(0, 0, 0));
      c.currentX = x;
      c.currentY = y;
      c.PrintColored(line, plat::Rgb(255, 255, 255));
    }
    Main.surface.BitBlt(0, 0, Main.width, Main.height, c, 0, 0, plat::Rop::SrcCopy);
    if (Y[kLastStoryLine] < kStoryGoneAbove) return true;
    plat::Pump();
    // Checked straight after Pump, which may have closed the window, and before the next step
    // draws again.
    if (!Running(run)) return false;
  }
}

// The title line rises in orange until its middle is about a quarter of the
// window's height from the top. False when the window was closed meanwhile.
bool StartWindow::RaiseTitle(uint64_t run, uint32_t& lastTick) {
  plat::Surface& c = MainS.surface;
  c.font.points = kTitlePoints;
  c.foreColor = plat::Rgb(255, 128, 0);
  const std::string& title = PrologueLines()[kPrologueTitleLine];
  const int th = c.TextHeight("あ");
  // The top position that puts the line's middle at a quarter of the height, so th must be
  // measured after the font change. With a text height of 67 it is 56.25 - 33.5 = 22.75, and the
  // title halts at 22.
  const double stop = Main.height / 4.0 - th / 2.0;
  int32_t& y = Y[kPrologueTitleLine];
  for (;;) {
    lastTick = plat::WaitForStepTick(lastTick, kPrologueStepMs);
    c.Cls();
    --y;
    if (y >= -th && y <= c.Height()) {
      c.currentX = (c.Width() - c.TextWidth(title)) / 2.0;
      c.currentY = y;
      c.Print(title);
    }
    Main.surface.BitBlt(0, 0, Main.width, Main.height, c, 0, 0, plat::Rop::SrcCopy);
    if (y <= stop) return true;
    plat::Pump();
    if (!Running(run)) return false;
  }
}

void StartWindow::OnKeyPress(int ch) {
  if (ch != 'S' && !(ch == 's' && PrologueDone)) return;
  // When the key arrives during a Pump of the animation, the loop resumes only after this handler
  // returns; it then finds its run over and OnLoad ends early.
  Unload();
  if (G.NewGameAfterPrologue) {
    RunHook(Hook::StartNewGame);
  } else {
    LoadScene(Scene::WorldMap);  // its load sets up the new game
  }
}

StartWindow& Start() {
  static StartWindow window;
  return window;
}

}  // namespace game
