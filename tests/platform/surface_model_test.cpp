#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/pixel_helpers.h"
#include "platform/surface.h"

using plat::Color;
using plat::Image;
using plat::Surface;
using plat_test::FromRows;
using plat_test::ToRows;

namespace {

constexpr Color kGreen = 0x00FF00, kPic = 0x0000FF, kInk = 0xFF0000, kBlack = 0;
const std::map<Color, char> kLetters = {{kGreen, 'g'}, {kPic, 'p'}, {kInk, 'x'}, {kBlack, '#'}, {0xFFFFFF, '.'}};

// A 4x2 surface on green with a 2x2 picture in its left half.
Surface Field(bool backing) {
  Surface s(4, 2, kGreen);
  s.SetAutoRedraw(backing);
  s.SetPicture(Image(2, 2, kPic));
  return s;
}

TEST(SurfaceModel, PictureLiesOnTheBackColour) {
  Surface s = Field(false);
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"ppgg", "ppgg"}));
  s.SetPicture(Image(9, 9, kInk));  // larger than the surface: clipped
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"xxxx", "xxxx"}));
  s.ClearPicture();
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"gggg", "gggg"}));
  EXPECT_TRUE(s.Picture().Empty());
}

TEST(SurfaceModel, WithoutBackingDrawingIsDirectAndRefreshOrClsShowsThePersistentLayer) {
  for (bool useCls : {false, true}) {
    Surface s = Field(false);
    s.FilledBox(0, 0, 3, 0, kInk);
    EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"xxxx", "ppgg"}));
    s.currentX = 7;
    s.currentY = 9;
    if (useCls) s.Cls(); else s.Refresh();
    EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"ppgg", "ppgg"})) << useCls;
    EXPECT_EQ(s.currentX, useCls ? 0 : 7);
    EXPECT_EQ(s.currentY, useCls ? 0 : 9);
  }
}

TEST(SurfaceModel, WithBackingDrawingPersistsUntilCls) {
  Surface s = Field(true);
  s.FilledBox(3, 0, 3, 1, kInk);
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"ppgx", "ppgx"}));
  s.Refresh();  // nothing to restore: the drawing is part of the persistent image
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"ppgx", "ppgx"}));
  EXPECT_EQ(&s.Target(), &s.Screen());
  s.Cls();
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"ppgg", "ppgg"}));
}

TEST(SurfaceModel, SnapshotMakesTheDrawingThePicture) {
  Surface s(4, 2, kGreen);
  s.SetAutoRedraw(true);
  s.FilledBox(0, 0, 1, 1, kInk);
  s.SnapshotToPicture();
  s.FilledBox(2, 0, 3, 1, kBlack);
  s.Cls();
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"xxgg", "xxgg"}));
  EXPECT_EQ(s.Picture().width, 4);
}

TEST(SurfaceModel, SetBackColourClearsEverythingButKeepsThePicture) {
  Surface plain(2, 1, kBlack);
  plain.FilledBox(0, 0, 1, 0, kInk);
  plain.SetBackColor(0x111111);
  EXPECT_EQ(plain.Pixel(0, 0), 0x111111u);
  EXPECT_EQ(plain.Pixel(1, 0), 0x111111u);
  EXPECT_EQ(plain.BackColor(), 0x111111u);
  for (bool backing : {false, true}) {
    Surface s = Field(backing);
    s.FilledBox(0, 0, 3, 1, kInk);
    s.SetBackColor(kBlack);
    EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"pp##", "pp##"})) << backing;
    s.FilledBox(0, 0, 3, 1, kInk);
    s.Cls();
    s.Refresh();
    EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"pp##", "pp##"})) << backing;
  }
}

// The obstacle placement: backing switched on for a few drawings, then off.
// What was drawn meanwhile belongs to the persistent layer; later direct
// drawing does not.
TEST(SurfaceModel, DrawingsMadeWhileBackingWasOnSurviveRefresh) {
  Surface s = Field(false);
  s.FilledBox(0, 0, 3, 1, kBlack);  // a frame on screen
  s.SetAutoRedraw(true);
  s.FilledBox(3, 1, 3, 1, kInk);    // an obstacle
  s.Refresh();
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"ppgg", "ppgx"}));
  s.SetAutoRedraw(false);
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"ppgg", "ppgx"}));  // what was shown stays
  s.FilledBox(0, 0, 0, 0, kBlack);  // direct drawing
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"#pgg", "ppgx"}));
  s.Refresh();
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"ppgg", "ppgx"}));
  s.SetPicture(Image(2, 2, kPic));  // the next battle's picture replaces it all
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"ppgg", "ppgg"}));
}

TEST(SurfaceModel, ResizeKeepsWhatFitsAndFillsTheRestWithTheBackColour) {
  for (bool backing : {false, true}) {
    Surface s(2, 2, kGreen);
    s.SetAutoRedraw(backing);
    s.FilledBox(0, 0, 1, 1, kInk);
    s.Resize(3, 1);
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.Height(), 1);
    EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"xxg"})) << backing;
    s.FilledBox(0, 0, 99, 99, kBlack);  // the new size clips
    EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"###"}));
  }
  Surface s(4, 4, kGreen);
  s.Resize(0, -3);
  s.FilledBox(0, 0, 5, 5, kInk);
  s.Cls();
  EXPECT_EQ(s.Width(), 0);
  EXPECT_EQ(s.Pixel(0, 0), 0u);
}

TEST(SurfaceModel, PixelOutsideIsZeroAndAttributesStay) {
  Surface s(2, 2, 0xFFFFFF);
  EXPECT_EQ(s.Pixel(-1, 0), 0u);
  EXPECT_EQ(s.Pixel(2, 1), 0u);
  s.drawMode = plat::MixMode::Merge;
  s.fillStyle = plat::FillStyle::Solid;
  s.fillColor = kInk;
  s.drawWidth = 5;
  s.Cls();
  s.Refresh();
  s.SetPicture(Image(1, 1, kPic));
  s.SetBackColor(kBlack);
  EXPECT_EQ(s.drawMode, plat::MixMode::Merge);
  EXPECT_EQ(s.fillStyle, plat::FillStyle::Solid);
  EXPECT_EQ(s.fillColor, kInk);
  EXPECT_EQ(s.drawWidth, 5);
}

// An owner told before the next use: every call that reads or changes the
// pixels (or the picture, the back colour, the size, the backing) calls it
// once, first, so what it puts in the surface is what that call finds; a
// look at the size, the text metrics, the change count or the marks does
// not; a copy of the surface, or a surface assigned over it, is told nothing.
TEST(SurfaceModel, AnOwnerIsToldOnceBeforeTheNextUse) {
  struct Use {
    std::string name;
    std::function<void(Surface&)> call;
  };
  Surface other(4, 2, kBlack);
  const Use uses[] = {
      {"Target", [](Surface& s) { (void)static_cast<const Surface&>(s).Target(); }},
      {"Pixel", [](Surface& s) { (void)s.Pixel(0, 0); }},
      {"a copy from it", [&](Surface& s) { other.BitBlt(0, 0, 4, 2, s, 0, 0, plat::Rop::SrcCopy); }},
      {"a copy of its tiles", [&](Surface& s) { other.CopyFromWhere(s, plat::DamageGrid(4, 2)); }},
      {"an exchange", [&](Surface& s) { other.ExchangeTargets(s, plat::DamageGrid(4, 2)); }},
      {"FilledBox", [](Surface& s) { s.FilledBox(0, 0, 1, 1, kBlack); }},
      {"Print", [](Surface& s) { s.Print("a"); }},
      {"Cls", [](Surface& s) { s.Cls(); }},
      {"ClsWhere", [](Surface& s) { s.ClsWhere(plat::DamageGrid(4, 2)); }},
      {"Refresh", [](Surface& s) { s.Refresh(); }},
      {"SetPicture", [](Surface& s) { s.SetPicture(Image(1, 1, kInk)); }},
      {"SetBackColor", [](Surface& s) { s.SetBackColor(kBlack); }},
      {"SetAutoRedraw", [](Surface& s) { s.SetAutoRedraw(!s.AutoRedraw()); }},
      {"Resize", [](Surface& s) { s.Resize(3, 3); }},
      {"MarkDamaged", [](Surface& s) { s.MarkDamaged(0, 0, 1, 1); }},
  };
  for (const Use& use : uses) {
    SCOPED_TRACE(use.name);
    Surface s = Field(true);
    int told = 0;
    Color found = 0;
    // What the owner puts back is there before the use.
    s.CallBeforeNextUse([&] {
      ++told;
      s.FilledBox(3, 1, 3, 1, kInk);
      found = s.Pixel(3, 1);
    });
    (void)s.Width(), (void)s.Damage(), (void)s.Generation(), (void)s.TextWidth("a"), (void)s.Picture();
    EXPECT_EQ(told, 0);
    use.call(s);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(found, kInk);
    use.call(s);
    EXPECT_EQ(told, 1);
  }
  // Dropped uncalled: by the owner, by a copy, by a surface put in its place.
  int told = 0;
  Surface s = Field(true);
  s.CallBeforeNextUse([&] { ++told; });
  s.ForgetBeforeNextUse();
  s.Cls();
  s.CallBeforeNextUse([&] { ++told; });
  Surface copy = s;
  copy.Cls();
  EXPECT_EQ(told, 0);
  s = Field(true);
  s.Cls();
  EXPECT_EQ(told, 0);
}

}  // namespace
