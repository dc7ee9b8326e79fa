/*
 * Flies over a world map of plain '0' cells and checks moves, landing, the drawn view and the
 * click that tells the cell. Fly puts the position into the shared state G, shows the flight scene
 * and pumps; keys then travel through the headless backend's queue to the form, and the tests read
 * G or the form's pixels. SkyF, G, the scene table and the message log outlive a single test, so
 * set-up and tear-down reset the state and scenes, and a test clears the log it counts.
 */
#include "field/sky_f.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/fixture.h"
#include "field/world_map.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "state/game_state.h"
#include "state/scenes.h"

namespace game {
namespace {

class SkyFlight : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    G = GameState{};
    G.WorldMap = std::string(kWorldWidth * kWorldHeight, '0');
    RegisterScene(Scene::WorldMap, world_);
    RegisterScene(Scene::Flight, SkyF());
    // Answers message boxes with Ok at once, so the click test doesn't wait for a user.
    plat::SetMsgResponder([](const plat::MsgRecord&, plat::MsgAnswer& a) {
      a = plat::MsgAnswer::Ok;
      return true;
    });
  }
  void TearDown() override {
    ResetScenes();
    G = GameState{};
    Headless::TearDown();
  }
  void Fly(long pos) {
    // The last cell, 29999, still fits in the 16-bit position.
    G.WorldPos = static_cast<int16_t>(pos);
    ShowScene(Scene::Flight);
    plat::Pump();
  }
  void Key(int code) {
    backend->Inject(KeyDown(code));
    plat::InputEvent up = KeyDown(code);
    up.kind = plat::InputKind::KeyUp;
    backend->Inject(up);
    plat::Pump();
  }
  static plat::Color ViewAt(int x, int y) { return SkyF().Main.surface.Pixel(x, y); }
  std::vector<std::string> log_;
  plat_test::LogForm world_{"MainF", log_, 400, 400};
};

TEST_F(SkyFlight, MovesStopAtTheirBoundsAndAlwaysTurn) {
  struct Case { long from; int key; long to; int facing; };
  // A move counts only if it ends within 1400 to 29199, rows 7 to 145: up from 1600 gives 1400, up
  // from 1599 would give 1399 and is refused. Columns have no bound of their own, so left from
  // 4600 runs on to 4599, the end of the row above.
  const std::vector<Case> cases = {
      {1599, plat::key::Up, 1599, 4},      {1600, plat::key::Up, 1400, 4},
      {1401, plat::key::Left, 1400, 2},    {1400, plat::key::Left, 1400, 2},
      {29198, plat::key::Right, 29199, 3}, {29199, plat::key::Right, 29199, 3},
      {28999, plat::key::Down, 29199, 1},  {29000, plat::key::Down, 29000, 1},
      {4600, plat::key::Left, 4599, 2},    {4799, plat::key::Right, 4800, 3}};
  for (const Case& c : cases) {
    Fly(c.from);
    G.WorldFacing = 0;
    Key(c.key);
    EXPECT_EQ(G.WorldPos, c.to) << c.from << " key " << c.key;
    EXPECT_EQ(G.FlightFacing, c.facing) << c.from;
    EXPECT_EQ(G.WorldFacing, c.facing) << c.from;
  }
  // Any other key keeps the position and facing and still draws.
  Fly(5000);
  // The two facings differ on purpose: the key must copy the flight's facing to the world's even
  // though nothing moves.
  G.FlightFacing = 2;
  G.WorldFacing = 0;
  Key('X');
  EXPECT_EQ(G.WorldPos, 5000);
  EXPECT_EQ(G.WorldFacing, 2);
}

TEST_F(SkyFlight, EnterLandsOnlyOnGrassTreesSandAndDesert) {
  for (char code = '0'; code <= '8'; ++code) {
    G.WorldMap[6000] = code;
    Fly(6000);
    ASSERT_TRUE(SkyF().Visible());
    Key(plat::key::Right);  // facing 3
    Key(plat::key::Left);   // back on 6000, facing 2
    Key(plat::key::Enter);
    const bool lands = code == '0' || code == '3' || code == '4' || code == '5';
    EXPECT_EQ(SkyF().Visible(), !lands) << code;
    EXPECT_EQ(world_.Visible(), lands) << code;
    if (lands) {
      EXPECT_EQ(G.WorldFacing, 2) << code;
    }
    // On a code that refuses the landing the flight is still open; hiding both forms gives the
    // next code the same start.
    SkyF().Hide();
    world_.Hide();
  }
}

TEST_F(SkyFlight, TheFarthestBandWrapsToTheMapsEndAndFillsTheStrip) {
  // From 1400, band 10 looks seven rows up, at row 0, and reaches 15 cells to each side. It begins
  // at cell -15, which wraps to 29985, and its 16th tile is cell 0.
  for (long cell = 29985; cell < 30000; ++cell) G.WorldMap[cell] = '2';  // the map's last 15 cells
  G.WorldMap[0] = '1';
  Fly(1400);
  // The strip buffer still holds band 10, hazed with RGB(140, 140, 70).
  const plat::Surface& strip = SkyF().MainSS.surface;
  const plat::Image& tiles = SkyF().Hikei.surface.Target();
  ASSERT_EQ(strip.Width(), 1240);
  auto hazed = [&](int code, int x, int y) { return tiles.At(40 * code + x, y) | plat::Rgb(140, 140, 70); };
  for (int c = 0; c < 15; ++c) EXPECT_EQ(strip.Pixel(40 * c + 13, 21), hazed(2, 13, 21)) << c;
  EXPECT_EQ(strip.Pixel(40 * 15 + 13, 21), hazed(1, 13, 21));
  EXPECT_EQ(strip.Pixel(1239, 39), hazed(0, 39, 39));  // the 31st tile ends at 1240
}

TEST_F(SkyFlight, TheViewHasSkyMinimapCrosshairAndShadow) {
  Fly(1400 + 50);  // column 50, row 7
  const plat::Color cyan = plat::Rgb(0, 255, 255), blue = plat::Rgb(0, 0, 255);
  EXPECT_EQ(ViewAt(300, 100), cyan);
  // The ground fills rows 257 to 399, 143 pixels, the sum of the band heights.
  EXPECT_EQ(ViewAt(300, 256), cyan);
  EXPECT_NE(ViewAt(300, 257), cyan);  // band 10, one pixel high
  EXPECT_EQ(ViewAt(50, 100), blue);
  EXPECT_EQ(ViewAt(120, 7), blue);
  EXPECT_EQ(ViewAt(120, 30), SkyF().World.surface.Pixel(120, 30) & plat::Rgb(220, 255, 255));
  EXPECT_EQ(ViewAt(250, 160), cyan);  // beside the minimap
  // On tiles of one colour the shadow darkens the middle of band 3 (rows
  // 296 to 313) under its haze, RGB(42, 42, 21).
  const plat::Color ground = plat::Rgb(200, 180, 100), haze = plat::Rgb(42, 42, 21);
  SkyF().Hikei.surface.SetPicture(plat::Image(9 * 40, 40, ground));
  SkyF().DrawMap();
  EXPECT_EQ(ViewAt(20, 305), ground | haze);
  // The shadow's AND comes before the haze's OR. RGB(200, 180, 100) becomes (128, 148, 4) and then
  // (170, 190, 21); in the other order red would end at 130.
  EXPECT_EQ(ViewAt(200, 305), (ground & plat::Rgb(150, 150, 150)) | haze);
  EXPECT_EQ(ViewAt(200, 295), ground | plat::Rgb(56, 56, 28));  // band 4, no shadow
}

TEST_F(SkyFlight, AClickShowsTheWorldCell) {
  Fly(12345);
  plat::ClearMsgLog();
  SkyF().Main.onClick();
  ASSERT_EQ(plat::MsgLog().size(), 1u);
  EXPECT_EQ(plat::MsgLog()[0].text, "12345");
}

TEST_F(SkyFlight, BandsCoverTheirRowsAndHeights) {
  int total = 0;
  for (int r = 0; r < kFlightBands; ++r) {
    const FlightBand b = FlightBandOf(r);
    EXPECT_EQ(b.rowOffset, 3 - r);
    EXPECT_EQ(b.cells, 2 * r + 11);
    total += b.height;
  }
  EXPECT_EQ(total, 143);
  EXPECT_EQ(FlightBandOf(0).height, 35);
  EXPECT_EQ(FlightBandOf(3).height, 18);
}

}  // namespace
}  // namespace game
