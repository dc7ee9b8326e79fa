/*
 * Draws the tile views and the minimap. A view is composed tile by tile in MainS, copied to Main
 * as one block, and the hero is drawn on top last, so he never gets into MainS. Resting views fill
 * 10 by 10 cells from MainS's corner; steps fill 12 by 12 and slide the copied block across them,
 * which makes the movement. CellCode turns map text into tile codes, and its -1 marks a cell with
 * nothing to draw.
 */
#include "field/scene_view.h"

#include "platform/events.h"

namespace game {

namespace {

constexpr plat::Color kBlank = plat::Rgb(0, 0, 0);
constexpr int kGuardMaskTile = 10;
constexpr int kGuardCode = 4;
constexpr long kGuardOnCarpetCell = 340;

// The whole tile must lie on the strip: code 4 needs a width of at least 200 pixels.
bool StripHasTile(const plat::Image& strip, int code) {
  return code >= 0 && kTile * (code + 1) <= strip.width && strip.height >= kTile;
}

void CopyTile(plat::Surface& dst, int x, int y, const plat::Image& strip, int code, plat::Rop rop) {
  dst.BitBlt(x, y, kTile, kTile, strip, kTile * code, 0, rop);
}

// The draw mode is set to Copy so that the cell turns black whatever mode was in use, then put
// back. The box corners are inclusive, hence the - 1.
void BlankCell(plat::Surface& dst, int x, int y) {
  plat::MixMode keep = dst.drawMode;
  dst.drawMode = plat::MixMode::Copy;
  dst.FilledBox(x, y, x + kTile - 1, y + kTile - 1, kBlank);
  dst.drawMode = keep;
}

// One cell into MainS; false when there was nothing to draw.
bool DrawCell(const ViewContext& v, int x, int y, long cell, int code) {
  if (code < 0 || !StripHasTile(*v.strip, code)) return false;
  // A guard is laid over a floor tile: the mask turns his shape white with OR, then the picture
  // fills it with AND. The floor is tile 2 on the carpet cell and tile 1 elsewhere. A strip
  // without the mask tile gets the plain copy below.
  if (v.palaceGuards && code == kGuardCode && StripHasTile(*v.strip, kGuardMaskTile)) {
    CopyTile(*v.mainS, x, y, *v.strip, cell == kGuardOnCarpetCell ? 2 : 1, plat::Rop::SrcCopy);
    CopyTile(*v.mainS, x, y, *v.strip, kGuardMaskTile, plat::Rop::SrcPaint);
    CopyTile(*v.mainS, x, y, *v.strip, kGuardCode, plat::Rop::SrcAnd);
  } else {
    CopyTile(*v.mainS, x, y, *v.strip, code, plat::Rop::SrcCopy);
  }
  return true;
}

long Cells(const ViewContext& v) { return static_cast<long>(v.width) * v.height; }

std::function<void(int)>& StepProbe() {
  static std::function<void(int)> probe;
  return probe;
}

}  // namespace

int CellCode(const std::string& map, long cell, int width, int height) {
  if (width <= 0 || height <= 0) return -1;
  // The range is checked before the cast to size_t, as a negative cell would turn into a huge
  // index.
  if (cell < 0 || cell >= static_cast<long>(width) * height) return -1;
  if (cell >= static_cast<long>(map.size())) return -1;
  char c = map[static_cast<size_t>(cell)];
  if (c < '0' || c > '9') return -1;
  return c - '0';
}

// The order is fixed: OR whitens the shape, then AND puts the picture's pixels there, while the
// picture's white surround leaves the background as it was.
void DrawMaskedSprite(plat::Surface& dst, int x, int y, int w, int h, const plat::Image& mask, int mx, int my,
                      const plat::Image& picture, int px, int py) {
  dst.BitBlt(x, y, w, h, mask, mx, my, plat::Rop::SrcPaint);
  dst.BitBlt(x, y, w, h, picture, px, py, plat::Rop::SrcAnd);
}

void DrawHeroSprite(plat::Surface& main, int facing, const plat::Image& kyara, const plat::Image& kyaraK) {
  int column = (facing >= 1 && facing <= 4) ? facing - 1 : 0;
  DrawMaskedSprite(main, kHeroX, kHeroY, kTile, kTile, kyaraK, kTile * column, 0, kyara, kTile * column, 0);
}

void DrawRestingView(const ViewContext& v) {
  const long w = v.width;
  // Puts the hero's cell at column 5, row 5, which is pixel (200, 200). With w = 20 and pos = 210,
  // first is 105, and 105 + 5 * 20 + 5 = 210.
  const long first = v.pos - 5 * w - 5;
  const long cells = Cells(v);
  for (int i = 0; i < kViewCells; ++i) {
    for (int j = 0; j < kViewCells; ++j) {
      long cell = first + i * w + j;
      // The dungeon shows the cells above and below its map as the cells
      // one short of a full wrap.
      if (v.kind == ViewKind::Dungeon && cells > 0) {
        // With 400 cells, -1 becomes 398 and 400 becomes 1.
        if (cell < 0) cell += cells - 1;
        else if (cell >= cells) cell -= cells - 1;
      }
      int code = CellCode(*v.map, cell, v.width, v.height);
      if (!DrawCell(v, kTile * j, kTile * i, cell, code)) {
        BlankCell(*v.mainS, kTile * j, kTile * i);
        continue;
      }
      // Blanked cells never get here, so the effect can only target a tile that was drawn.
      if (v.recordEffect && v.effectTarget && code == v.effectCode) {
        v.effectTarget[0] = j;
        v.effectTarget[1] = i;
      }
    }
  }
  if (v.effectDrawsView) return;
  v.main->BitBlt(0, 0, kTile * kViewCells, kTile * kViewCells, *v.mainS, 0, 0, plat::Rop::SrcCopy);
  // heroHidden counts in towns only; step frames draw the hero regardless.
  if (!(v.kind == ViewKind::Town && v.heroHidden)) DrawHeroSprite(*v.main, v.facing, *v.kyara, *v.kyaraK);
}

// The new cell lies at (240, 240) in MainS, so corner (40, 40) puts it under the hero. Facing
// down, frame 1 copies from (40, 20), half a tile short, and frame 2 from (40, 40); all four
// directions end there.
Corner StepSourceCorner(int facing, int frame) {
  switch (facing) {
    case 1: return {40, 20 * frame};
    case 2: return {80 - 20 * frame, 40};
    case 3: return {20 * frame, 40};
    case 4: return {40, 80 - 20 * frame};
    default: return {40, 40};
  }
}

void DrawStepFrame(const ViewContext& v, int frame) {
  // Frame 2 reuses the tiles laid here, so frame 1 must be drawn first, with nothing else writing
  // to MainS in between.
  if (frame == 1) {
    const long w = v.width;
    // One cell more on each side than the resting view, which leaves room for the sliding corner.
    const long first = v.pos - 6 * w - 6;
    const long cells = Cells(v);
    for (int i = 0; i < kBackCells; ++i) {
      for (int j = 0; j < kBackCells; ++j) {
        long cell = first + i * w + j;
        if (v.kind == ViewKind::Dungeon && cell < 0 && cells > 0) cell += cells - 1;
        // Cells outside the map or lacking from the text keep what MainS held.
        DrawCell(v, kTile * j, kTile * i, cell, CellCode(*v.map, cell, v.width, v.height));
      }
    }
  }
  Corner c = StepSourceCorner(v.facing, frame);
  v.main->BitBlt(0, 0, kTile * kViewCells, kTile * kViewCells, *v.mainS, c.x, c.y, plat::Rop::SrcCopy);
  DrawHeroSprite(*v.main, v.facing, *v.kyara, *v.kyaraK);
  if (StepProbe()) StepProbe()(frame);
}

void SetStepFrameProbe(std::function<void(int frame)> probe) { StepProbe() = std::move(probe); }

void RunViewStep(int16_t& moving, const std::function<void()>& move, const std::function<void(int frame)>& frame) {
  moving = -1;
  move();
  frame(1);
  frame(2);
  // Moving is still set during the pump, so a handler it runs sees the step as in progress.
  plat::Pump();
  moving = 0;
}

void DrawMinimapOverlay(plat::Surface& main, plat::Surface& world, plat::Surface& worldS, long worldPos,
                        int worldWidth) {
  LayMinimap(main, 0, main.Height() - world.Height(), world, worldS, worldPos, worldWidth,
             plat::Rgb(180, 180, 180));
}

void LayMinimap(plat::Surface& dst, int x, int y, plat::Surface& world, plat::Surface& worldS, long worldPos,
                int worldWidth, plat::Color plate) {
  const plat::Color blue = plat::Rgb(0, 0, 255);
  // With a width of 200, cell 1405 is column 5, row 7.
  const long col = worldPos % worldWidth, row = worldPos / worldWidth;
  // The lines are drawn into world itself, so the caller must clear the old crosshair before each
  // call.
  world.Line(col, 0, col, world.Height(), blue);
  world.Line(0, row, world.Width(), row, blue);
  worldS.FilledBox(0, 0, worldS.Width() - 1, worldS.Height() - 1, plate);
  // OR lifts each colour channel to at least the plate's value, so the map ANDed on next shows
  // against a light ground.
  dst.BitBlt(x, y, worldS.Width(), worldS.Height(), worldS, 0, 0, plat::Rop::SrcPaint);
  dst.BitBlt(x, y, world.Width(), world.Height(), world, 0, 0, plat::Rop::SrcAnd);
}

}  // namespace game
