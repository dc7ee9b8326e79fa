/*
 * Shows the title picture and plays the staff roll over it. Each frame is composed on the hidden
 * Picture2, and Present() copies it to Picture1 and pumps events. A key press can therefore arrive
 * in the middle of Staff(), which is why the drawing code tests Skipped() after its pumps and
 * stops touching the window once the flag is up. Loading puts the picture on the canvas and starts
 * the music; the first activation starts the roll.
 */
#include "frame/title.h"

#include "assets/pictures.h"
#include "frame/music_player.h"
#include "frame/prologue.h"
#include "frame/save_files.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/scenes.h"

namespace game {

namespace {

constexpr int kWidth = 523, kHeight = 313;  // 7845 x 4695 twips
constexpr const char* kGothic = "ＭＳ Ｐゴシック";
constexpr int kDimmedGrey = 75;             // the dim ends at the AND with RGB(75, 75, 75)
constexpr int kDimStep = 10, kDimSteps = 180;
constexpr int kFadeInFrames = 30, kFadeOutFrames = 45;
constexpr int kBarGap = 20, kBarHeight = 5;
constexpr double kHoldSeconds = 2.0;
constexpr double kStaffDelaySeconds = 3.0;
constexpr double kHoldSliceSeconds = 0.01;

// Rounds halves to the even number: a blue of 1 * 8.5 becomes 8.
plat::Color Scaled(double r, double g, double b) {
  auto c = [](double v) { return static_cast<int>(plat::RoundHalfEven(v)); };
  return plat::Rgb(c(r), c(g), c(b));
}

// Blank lines keep their places in a page's layout.
StaffPage Page(std::vector<std::string> lines, double points = 0) { return StaffPage{std::move(lines), points}; }

StaffPage MakerPage(const char* heading) { return Page({heading, "", "", "Zade"}); }

StaffPage TestersPage(const char* a, const char* b, const char* c) {
  return Page({"ＴｅｓｔＰｌａｙｅｒｓ", "", "", a, "", b, "", c});
}

}  // namespace

const std::vector<StaffPage>& StaffPages() {
  static const std::vector<StaffPage> pages = {
      Page({"Rudodadu スタッフ"}, 22),
      MakerPage("Ｐｒｏｇｒａｍ"),
      MakerPage("Ｓｔｏｒｙ"),
      MakerPage("ＣＧ Ｇｒａｐｈｉｃ／Ｄｏｔ Ｇｒａｐｈｉｃ"),
      MakerPage("Ｍｕｓｉｃ"),
      TestersPage("ぽんた", "ミズキ", "たかぴー"),
      TestersPage("ゆきんこ", "ＫＥＮ‐ＳＵＫＥ", "まめたろう"),
      TestersPage("さくらもち", "ひろりん", "くろねこ丸"),
      Page({"ＴｅｓｔＰｌａｙｅｒｓ", "", "", "あおい", "", "ジロー"}),
      Page({"Produced By Vesk", ""}, 40),
  };
  return pages;
}

TitleWindow::TitleWindow()
    : Form("Title", kWidth, kHeight, plat::FrameStyle::FixedDialog, kTitleCaption),
      Picture1(*this, "Picture1", 0, 0, kWidth, kHeight),
      Picture2(*this, "Picture2", 0, 0, kWidth, kHeight) {
  keyPreview = true;
  Picture1.designPicture = assets::PictureWhenLoaded("Title");
  Picture2.designAutoRedraw = true;
}

// The roll changes the canvas font size, so the starting size is put back here.
void TitleWindow::Reset() {
  StaffShown = 0;
  SkipRequested = 0;
  Picture2.visible = false;
  Picture1.surface.font = plat::FontSpec{kGothic, 14.25, true, true};
  Picture2.surface.font = plat::FontSpec{kGothic, 20.25, true, true};
}

void TitleWindow::OnLoad() {
  CentreOnScreen();
  // The canvas gets the title picture as its background, so that Cls() in RestoreDimmed() brings
  // it back without the drawn text.
  Picture2.surface.SetPicture(Picture1.surface.SharedPicture());
  PlayMusic(G.MusicOpening, 1);
  Show();
}

void TitleWindow::OnActivate() {
  if (StaffShown) return;
  // Set before the wait, because the wait pumps events and a second activation would otherwise
  // start a second roll.
  StaffShown = kTrue;
  plat::WaitPumping(kStaffDelaySeconds);
  Staff();
}

void TitleWindow::OnKeyPress(int ch) {
  if (ch != 's' && ch != 'S') return;
  // Raised before the window is unloaded, since this handler can run inside a pump of Staff().
  SkipRequested = kTrue;
  Unload();
  if (MarkerSaysSaveExists()) {
    LoadScene(Scene::WorldMap);  // its load asks whether to load the save
  } else {
    Start().Load();
  }
}

void TitleWindow::Present() {
  Picture1.surface.BitBlt(0, 0, Picture2.width, Picture2.height, Picture2.surface, 0, 0, plat::Rop::SrcCopy);
  plat::Pump();
}

// The title picture on the canvas, ANDed with a grey.
void TitleWindow::RestoreDimmed(int grey) {
  plat::Surface& c = Picture2.surface;
  c.Cls();
  // The AND works on bits and is no even scaling: with grey 75 a channel of 255 becomes 75, but
  // one of 128 becomes 0. Grey 255 leaves the picture as it is.
  c.drawMode = plat::MixMode::Mask;
  c.FilledBox(0, 0, c.Width() - 1, c.Height() - 1, plat::Rgb(grey, grey, grey));
  c.drawMode = plat::MixMode::Copy;
}

// Every line of a page over what the canvas holds, with the red bar under
// each line that has text, barFraction of its full width.
void TitleWindow::DrawPageFrame(const StaffPage& page, plat::Color text, plat::Color bar, double barFraction) {
  plat::Surface& c = Picture2.surface;
  const double w = c.Width(), h = c.Height();
  // Measured on a fixed character, so blank lines count as much as the others; it follows the font
  // size set for the page.
  const double th = c.TextHeight("あ");
  const double n = static_cast<double>(page.lines.size()) - 1;
  for (size_t l = 0; l < page.lines.size(); ++l) {
    if (Skipped()) return;
    const std::string& line = page.lines[l];
    const double tw = c.TextWidth(line);
    // Lines advance by half a text height, so blank entries keep printed lines apart. A one-line
    // page sits exactly in the middle; a four-line page starts two text heights above it.
    const double top = h / 2 - th * (n + 1) / 2;
    c.currentX = w / 2 - tw / 2;
    c.currentY = top + th * static_cast<double>(l) / 2;
    c.PrintColored(line, text);
    if (line.empty()) continue;
    const double barWidth = barFraction * (tw + kBarGap);
    // Only the first fade-in frame, with fraction 0, ends here; the bar then grows rightwards from
    // a fixed left edge.
    if (barWidth < 0.5) continue;
    const double x = w / 2 - (tw + kBarGap) / 2;
    const double y = top + th * (static_cast<double>(l) + 2) / 2;
    c.FilledBox(x, y, x + barWidth - 1, y + kBarHeight - 1, bar);
  }
}

void TitleWindow::Staff() {
  for (int i = 0; i <= kDimSteps; i += kDimStep) {
    if (Skipped()) return;
    RestoreDimmed(255 - i);
    Present();
  }
  for (const StaffPage& page : StaffPages()) {
    if (Skipped()) return;
    // A size stays until another page sets one: the 22 of the first page holds up to the last,
    // which sets 40.
    if (page.points > 0) Picture2.surface.font.points = page.points;
    RestoreDimmed(kDimmedGrey);
    for (int j = 0; j <= kFadeInFrames; ++j) {
      // Ends at (200, 200, 255) when j = 30. Frames are drawn over each other without restoring
      // the picture, as the text keeps its place.
      DrawPageFrame(page, Scaled(j * 6.6666665, j * 6.6666665, j * 8.5), plat::Rgb(255, 0, 0),
                    static_cast<double>(j) / kFadeInFrames);
      if (Skipped()) return;
      Present();
    }
    const double holdStart = plat::Timer();
    while (plat::SecondsSince(holdStart) < kHoldSeconds) {
      // Short slices let a skip be noticed within about a hundredth of a second instead of after
      // the full hold.
      plat::WaitPumping(kHoldSliceSeconds);
      if (Skipped()) return;
    }
    for (int j = kFadeOutFrames; j >= 0; --j) {
      // Starts from the colours the fade-in ended with and goes down to black, which stays on the
      // canvas until the next RestoreDimmed().
      DrawPageFrame(page, Scaled(j * 4.4444447, j * 4.4444447, j * 5.6666665), Scaled(j * 5.6666665, 0, 0), 1.0);
      if (Skipped()) return;
      Present();
    }
    if (Skipped()) return;
    Present();
  }
  for (int i = kDimSteps; i >= 0; i -= kDimStep) {
    if (Skipped()) return;
    RestoreDimmed(255 - i);
    Present();
  }
}

TitleWindow& Title() {
  static TitleWindow window;
  return window;
}

}  // namespace game
