// Item7Anime — the blue sword's finish on the dying water spirit: a blue
// diamond shrinks to the middle of the field, then green boxes grow from it.
// It draws on the spell animation frame and pauses and resumes the battle
// itself; the spirit's defeat that follows is the damage routine's.
#include "battle/battle_f.h"
#include "battle/magic_calls.h"
#include "magic/spell_frame.h"
#include "platform/surface.h"
#include "state/game_state.h"

namespace game {
namespace {

using plat::MixMode;

// A filled box of half sizes `steps` twentieths of the field round its centre.
void CentredBox(plat::Surface& s, int steps, plat::Color c) {
  const double w = spell::W(), h = spell::H();
  spell::Fill(s, w / 2 - steps * w / 20, h / 2 - steps * h / 20, w / 2 + steps * w / 20, h / 2 + steps * h / 20, c);
}

// The frame drawn into Hikei shown on the field: copied, Hikei cleared,
// events pumped.
void ShowFrame() {
  spell::CopyFrame();
  spell::ClearHikei();
  spell::Pump();
}

}  // namespace

void Item7Anime() {
  plat::Surface& hikei = spell::Hikei();
  const double w = spell::W(), h = spell::H();

  G.MagicPending = kTrue;
  G.MagicAnimating = kTrue;
  BattlePause();
  spell::Main().Refresh();
  spell::Compose();
  hikei.fillStyle = plat::FillStyle::Solid;

  // Inside the diamond the field keeps only its blue.
  for (int i = 30; i >= 0; --i) {
    spell::Compose();
    spell::Mode(hikei, MixMode::Mask);
    hikei.fillColor = plat::Rgb(0, 0, 255);
    spell::SetPolyPoint(0, w / 2, h / 2 - i * h / 60);
    spell::SetPolyPoint(1, w / 2 - i * w / 60, h / 2);
    spell::SetPolyPoint(2, w / 2, h / 2 + i * h / 60);
    spell::SetPolyPoint(3, w / 2 + i * w / 60, h / 2);
    spell::PolyPointsPolygon(hikei, 4);
    spell::Mode(hikei, MixMode::Copy);
    ShowFrame();
  }
  spell::Pump();
  spell::NoFill(hikei);
  spell::Wait(1);
  spell::Pump();

  // A light green tint grows from the centre, a deeper one follows from
  // j = 10 and a bright green box from j = 20.
  for (int j = 0; j <= 31; ++j) {
    spell::Compose();
    spell::Mode(hikei, MixMode::Mask);
    CentredBox(hikei, j, plat::Rgb(200, 255, 200));
    if (j >= 10) CentredBox(hikei, j - 10, plat::Rgb(125, 255, 125));
    if (j >= 20) {
      spell::Mode(hikei, MixMode::Merge);
      CentredBox(hikei, j - 20, plat::Rgb(55, 255, 55));
    }
    spell::Mode(hikei, MixMode::Copy);
    ShowFrame();
    spell::Wait(0.01);
  }
  spell::Pump();
  spell::Compose();
  spell::Wait(1);

  G.MagicPending = 0;
  G.MagicAnimating = 0;
  BattleResume();
}

}  // namespace game
