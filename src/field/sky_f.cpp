/*
 * Draws the flight view and moves the hero over the world map. DrawMap builds each frame from the
 * nearest band upward: DrawBand lays one map row into the strip MainSS and stretches it onto
 * MainS, then come the sky, the minimap, the copy to Main and the hero. Arrow keys change
 * G.WorldPos directly, so a landing needs no position handed over: the world map scene is simply
 * shown.
 */
#include "field/sky_f.h"

#include <string>

#include "assets/pictures.h"
#include "field/scene_view.h"
#include "field/world_map.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/surface.h"
#include "state/game_state.h"
#include "state/scenes.h"

namespace game {
namespace {

constexpr int kView = 400;
// Band 10 has 2 * 10 + 11 = 31 cells.
constexpr int kStripWidth = kTile * 31;  // the widest band
constexpr long kWorldCells = static_cast<long>(kWorldWidth) * kWorldHeight;
// The heights add up to 143, so the ground takes rows 257 to 399 of the view and the sky rows 0 to
// 256.
constexpr int kBandHeights[kFlightBands] = {35, 28, 23, 18, 14, 10, 7, 4, 2, 1, 1};

void HiddenPicture(plat::PictureBox& p, const char* picture) {
  p.visible = false;
  p.designAutoRedraw = true;
  if (picture) p.designPicture = assets::PictureWhenLoaded(picture);
}

// The tiles a landing may end on: grass, trees, sand and desert.
bool MayLand(int code) { return code == 0 || code == 3 || code == 4 || code == 5; }

}  // namespace

// r must be 0 to 10, as it indexes the height table. Band 0 is 3 rows below the hero with 11
// cells, band 3 is his own row with 17, and band 10 is 7 rows above with 31.
FlightBand FlightBandOf(int r) { return {3 - r, 2 * r + 11, kBandHeights[r]}; }

SkyFWindow::SkyFWindow()
    : Form("SkyF", kView, kView, plat::FrameStyle::Sizable, "飛行中"),
      Main(*this, "Main", 0, 0, kView, kView),
      MainS(*this, "MainS", 0, 0, kView, kView),
      MainSS(*this, "MainSS", 0, 0, kTile, kTile),
      Hikei(*this, "Hikei", 0, 0, 9 * kTile, kTile),
      World(*this, "World", 0, 0, kWorldWidth, kWorldHeight),
      WorldS(*this, "WorldS", 0, 0, kWorldWidth, kWorldHeight) {
  keyPreview = true;
  HiddenPicture(MainS, nullptr);
  HiddenPicture(MainSS, nullptr);
  HiddenPicture(Hikei, "SkyF.Hikei");
  HiddenPicture(World, "SkyF.World");
  HiddenPicture(WorldS, nullptr);
  Main.onClick = [] { plat::MsgBox(std::to_string(G.WorldPos)); };
}

void SkyFWindow::Reset() {
  for (plat::PictureBox* p : {&MainS, &MainSS, &Hikei, &World, &WorldS}) p->visible = false;
  Main.surface.font = plat::FontSpec{"ＭＳ Ｐゴシック", 12, true};
}

void SkyFWindow::OnLoad() {
  // The strip is created one tile wide and must be widened before the first DrawBand, which fills
  // up to 1240 pixels of it.
  MainSS.width = kStripWidth;
  MainSS.surface.Resize(kStripWidth, kTile);
  CentreOnScreen();
}

void SkyFWindow::OnActivate() { DrawMap(); }
void SkyFWindow::OnPaint() { DrawMap(); }

// Band r: its map row's cells copied into the strip (the hero's shadow on
// his own cell), the haze merged over them, the strip stretched onto MainS.
void SkyFWindow::DrawBand(int r, int top) {
  plat::Surface& strip = MainSS.surface;
  const plat::Image& tiles = Hikei.surface.Target();
  const FlightBand band = FlightBandOf(r);
  const int half = band.cells / 2;
  strip.Cls();
  for (int c = 0; c < band.cells; ++c) {
    long cell = G.WorldPos + static_cast<long>(band.rowOffset) * kWorldWidth - half + c;
    // In the first flight row the farthest band reaches before the map: from cell 1400, 1400 -
    // 1400 - 15 = -15, which wraps to the map's end.
    if (cell < 0) cell += kWorldCells;
    const int code = CellCode(G.WorldMap, cell, kWorldWidth, kWorldHeight);
    // A cell without a tile keeps the cleared strip's background.
    if (code >= 0) strip.BitBlt(kTile * c, 0, kTile, kTile, tiles, kTile * code, 0, plat::Rop::SrcCopy);
    // The cell count is odd, so c == half is the hero's own cell. The shadow must follow the tile
    // copy, as it darkens the pixels already there.
    if (band.rowOffset == 0 && c == half) {
      strip.drawMode = plat::MixMode::Mask;
      strip.fillStyle = plat::FillStyle::Solid;
      strip.fillColor = plat::Rgb(150, 150, 150);
      strip.Circle(kTile * c + 20, 20, 20, plat::Rgb(150, 150, 150));
      strip.drawMode = plat::MixMode::Copy;
    }
  }
  strip.drawMode = plat::MixMode::Merge;
  // The haze grows with r: black at band 0, which adds nothing, and (140, 140, 70) at band 10.
  strip.FilledBox(0, 0, kTile * band.cells - 1, kTile - 1, plat::Rgb(14 * r, 14 * r, 7 * r));
  strip.drawMode = plat::MixMode::Copy;
  // Fewer pixels per cell in the farther bands give the depth: 11 cells share the 400 pixels in
  // band 0, 31 in band 10.
  MainS.surface.StretchBlt(0, top, kView, band.height, strip, 0, 0, kTile * band.cells, kTile, plat::Rop::SrcCopy);
}

void SkyFWindow::DrawMap() {
  plat::Surface& back = MainS.surface;
  MainSS.surface.Cls();
  back.Cls();
  int acc = 0;
  for (int r = 0; r < kFlightBands; ++r) {
    const int h = kBandHeights[r];
    DrawBand(r, kView - acc - h);
    acc += h;
  }
  back.FilledBox(0, 0, kView - 1, kView - acc - 1, plat::Rgb(0, 255, 255));
  // Removes the last crosshair, which LayMinimap left on World.
  World.surface.Cls();
  LayMinimap(back, 0, 0, World.surface, WorldS.surface, G.WorldPos, kWorldWidth, plat::Rgb(220, 220, 220));
  Main.surface.BitBlt(0, 0, kView, kView, back, 0, 0, plat::Rop::SrcCopy);
  // Before the first arrow key of the first flight the hero faces down, as
  // on the world map.
  const int column = G.FlightFacing >= 1 && G.FlightFacing <= 4 ? G.FlightFacing - 1 : 0;
  // Drawn on Main after the copy, so MainS stays without him; at rows 180 to 219 he is wholly in
  // the sky.
  DrawMaskedSprite(Main.surface, 180, 180, kTile, kTile, assets::Picture("KyaraK"), kTile * column, 0,
                   assets::Picture("Kyara"), kTile * column, 0);
}

void SkyFWindow::OnKeyDown(int keyCode, int) {
  switch (keyCode) {
    case plat::key::Left:
      // The limits work on the cell number alone, so a step left from the start of a row ends in
      // the last column of the row above. At a limit the hero still turns.
      if (G.WorldPos > kFlightFirstCell) G.WorldPos -= 1;
      G.FlightFacing = 2;
      break;
    case plat::key::Up:
      // From cell 1600 the step reaches 1400, the first cell allowed; from 1599 it is refused.
      if (G.WorldPos >= kFlightFirstCell + kWorldWidth) G.WorldPos -= kWorldWidth;
      G.FlightFacing = 4;
      break;
    case plat::key::Right:
      if (G.WorldPos < kFlightLastCell) G.WorldPos += 1;
      G.FlightFacing = 3;
      break;
    case plat::key::Down:
      if (G.WorldPos <= kFlightLastCell - kWorldWidth) G.WorldPos += kWorldWidth;
      G.FlightFacing = 1;
      break;
    default: break;
  }
  // Keeps the world map's facing in step, so the hero lands looking the way he flew.
  G.WorldFacing = G.FlightFacing;
  DrawMap();
}

void SkyFWindow::OnKeyPress(int ch) {
  if (ch != plat::key::Enter) return;
  // A cell without a tile gives -1, which MayLand refuses as well; the flight then goes on.
  if (!MayLand(CellCode(G.WorldMap, G.WorldPos, kWorldWidth, kWorldHeight))) return;
  Hide();
  ShowScene(Scene::WorldMap);
}

SkyFWindow& SkyF() {
  static SkyFWindow window;
  return window;
}

}  // namespace game
