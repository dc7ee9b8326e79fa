// The flight window `SkyF`: once the holy statue is found, Enter on the world
// map flies over it. Each arrow key moves one cell without any tile test and
// draws the perspective view looking north: eleven bands of world tiles
// stretched to the view's width, nearer bands taller, a haze growing with
// distance, the hero's shadow, the sky, the lightened minimap and the hero
// in the sky. Enter lands on grass, trees, sand or desert.
//
// The frame's close box does nothing: the flight is left by landing, so the
// game never ends up without a scene on screen.
#pragma once

#include "platform/forms.h"

namespace game {

// The bounds of the flight: row 7 to the last cell of row 145.
inline constexpr long kFlightFirstCell = 1400;
inline constexpr long kFlightLastCell = 29199;

// One band of the flight view: band 0 is the nearest (the bottom of the
// view), band 10 the farthest.
struct FlightBand {
  int rowOffset;  // map rows below the hero's (negative: above)
  int cells;      // tiles in the band, centred on the hero's column
  int height;     // pixels on the view
};
inline constexpr int kFlightBands = 11;
FlightBand FlightBandOf(int r);

// SkyF — the flight window: the world map seen from the sky.
class SkyFWindow : public plat::Form {
 public:
  SkyFWindow();

  // DrawMap — draws the flight view: the bands into MainS through the strip
  // buffer MainSS, the sky, the minimap, MainS onto Main and the hero. It
  // allocates nothing: every surface is sized once, at the window's load.
  void DrawMap();

  void OnLoad() override;
  void OnActivate() override;
  void OnPaint() override;
  void OnKeyDown(int keyCode, int shift) override;
  void OnKeyPress(int ch) override;

  // Main — the visible view, 400 by 400.
  plat::PictureBox Main;
  // MainS — the hidden back surface, 400 by 400.
  plat::PictureBox MainS;
  // MainSS — the hidden strip buffer, 1240 by 40 once loaded.
  plat::PictureBox MainSS;
  // Hikei — the world TileStrip, tiles 0 to 8.
  plat::PictureBox Hikei;
  // World — the hidden minimap, one pixel per world cell.
  plat::PictureBox World;
  // WorldS — the hidden plate under the minimap.
  plat::PictureBox WorldS;

 protected:
  void Reset() override;

 private:
  void DrawBand(int r, int top);
};

// SkyF — the one flight window, created on first use and never deleted.
SkyFWindow& SkyF();

}  // namespace game
