// The field scene views: a 10 by 10 window of 40-pixel tiles around the hero
// on the visible view `Main` (400 by 400), drawn through the back surface
// `MainS` (480 by 480, keeps its pixels between drawings), for the world, the
// towns and the dungeons. The windows own the keys and the maps; they fill a
// ViewContext and call the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/image.h"
#include "platform/surface.h"

namespace game {

inline constexpr int kTile = 40;          // tile side in pixels
inline constexpr int kViewCells = 10;     // the resting view is 10 by 10 cells
inline constexpr int kBackCells = 12;     // a step frame fills 12 by 12 cells
inline constexpr int kHeroX = 200, kHeroY = 200;

enum class ViewKind { World, Town, Dungeon };

// The tile code of a cell, or -1 when the cell lies outside the map
// (index below 0 or at or beyond width * height) or the text lacks it
// (a short map text, or a character that is no digit).
int CellCode(const std::string& map, long cell, int width, int height);

// A masked sprite: the mask (white shape on black) with OR, then the picture
// (shape on white) with AND, both taken from (sx, sy) of their sheets.
void DrawMaskedSprite(plat::Surface& dst, int x, int y, int w, int h, const plat::Image& mask, int mx, int my,
                      const plat::Image& picture, int px, int py);

// The hero on `Main` at (200, 200), walking row, column facing - 1. A facing
// outside 1..4 (0 before a window's first arrow key) shows the hero facing
// down.
void DrawHeroSprite(plat::Surface& main, int facing, const plat::Image& kyara, const plat::Image& kyaraK);

// Everything one drawing of a view needs.
struct ViewContext {
  ViewKind kind = ViewKind::World;
  const std::string* map = nullptr;
  int width = 0;    // row stride W
  int height = 0;   // rows H
  long pos = 0;     // the hero's cell
  int facing = 1;
  const plat::Image* strip = nullptr;   // the TileStrip
  const plat::Image* kyara = nullptr;   // hero sheet and its mask
  const plat::Image* kyaraK = nullptr;
  plat::Surface* main = nullptr;
  plat::Surface* mainS = nullptr;
  // Town: the palace ground floor draws its guards (code 4) in three passes.
  bool palaceGuards = false;
  // Town: the hero is not drawn in the resting view.
  bool heroHidden = false;
  // Town and dungeon screen effects (kind 1): while recordEffect, the resting
  // view writes into effectTarget[0] and [1] the view column and row of each
  // drawn cell whose code is effectCode (the last one wins); while
  // effectDrawsView the view is composed in MainS only (the effect shows it).
  bool recordEffect = false;
  bool effectDrawsView = false;
  int effectCode = -1;
  int32_t* effectTarget = nullptr;
};

// The resting view: 100 tiles into MainS, MainS to Main, the hero sprite.
// (The town and dungeon windows then call their DrawKouka.)
void DrawRestingView(const ViewContext& v);

// One frame (1 or 2) of a step, after the position has moved: frame 1 fills
// MainS with 12 by 12 tiles around the new cell; both frames copy 400 by 400
// pixels from the source corner of StepSourceCorner and draw the hero.
void DrawStepFrame(const ViewContext& v, int frame);

// The source corner in MainS of a step frame, by the facing of the step.
struct Corner {
  int x = 0, y = 0;
  bool operator==(const Corner&) const = default;
};
Corner StepSourceCorner(int facing, int frame);

// Test and driver probe: called after each step frame has been drawn on
// Main, with the frame number (empty: none).
void SetStepFrameProbe(std::function<void(int frame)> probe);

// The step as every field window's arrow keys run it once the target cell
// is allowed: Moving set, the position moved (and the world's crosshair
// cleared) by move, frames 1 and 2 at once, one pump of pending events,
// Moving cleared.
void RunViewStep(int16_t& moving, const std::function<void()>& move, const std::function<void(int frame)>& frame);

// The world map's minimap overlay of a step: a blue crosshair on `world` at
// the hero's column and row, the plate `worldS` filled light grey, both laid
// over the lower left of `main` (plate with OR, minimap with AND).
void DrawMinimapOverlay(plat::Surface& main, plat::Surface& world, plat::Surface& worldS, long worldPos,
                        int worldWidth);

// The minimap laid on `dst` with its top-left corner at (x, y): the blue
// crosshair drawn on `world` at the hero's column and row, the plate
// `worldS` filled with `plate` and ORed on, then the minimap ANDed over it.
void LayMinimap(plat::Surface& dst, int x, int y, plat::Surface& world, plat::Surface& worldS, long worldPos,
                int worldWidth, plat::Color plate);

}  // namespace game
