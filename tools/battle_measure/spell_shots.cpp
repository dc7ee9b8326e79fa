// The spell animations as a player sees them, on the headless backend: each
// aimed or confirmed spell cast from a stock slot in a battle on the world
// map's grass, with pictures of the desktop at five moments of its
// animation, and the length of each cast in virtual time.
// Usage: spell-shots OUTPUT_FOLDER [SPELL_ID...]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_phases.h"
#include "state/hero_stats.h"
#include "battle_scene.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/headless.h"
#include "platform/vb.h"

namespace {

constexpr int kFire2 = 4;  // aimed along the hero's column, not at a point

plat::headless::AudioLog& Audio() {
  static plat::headless::AudioLog log;
  return log;
}

void Hero() {
  game::HeroStats& s = game::Stats();
  s.SetValue(game::Stat::HpM, 900);
  s.SetValue(game::Stat::Hp, 900);
  s.SetValue(game::Stat::MpM, 999);
  s.SetValue(game::Stat::Mp, 999);
  s.SetValue(game::Stat::Lv, 20);
}


// Casts the spell like a player: E, a mouse move over the field (the aimed
// point, or the confirming hatch), the click. Returns the click's length.
double Cast(plat::HeadlessBackend& b, int id, const std::function<void()>& beforeClick) {
  game::Stats().MSt[0].Set("spell", std::to_string(id));
  game::BattleKeyPress('e');
  plat::Pump();
  game::BattleMainMouseMove(id == kFire2 ? 150 : 330, 220);
  plat::Pump();
  beforeClick();
  const double start = b.NowMs();
  game::BattleMainClick();
  return b.NowMs() - start;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : ".";
  std::vector<int> spells;
  for (int i = 2; i < argc; ++i) spells.push_back(std::atoi(argv[i]));
  if (spells.empty()) spells = {0, 4, 13, 1, 9, 14, 5, 3, 10, 15, 20};
  plat::HeadlessBackend backend;
  plat::SetBackend(&backend);
  plat::InstallAudioBackend(&Audio());
  try {
    Hero();
    battle_measure::StartBattle('0', -1, 3);
    plat::Pump();  // the activation
    // One script for the whole run (the backend keeps the time it asked
    // for): while a cast is being pictured it saves the desktop at five
    // moments, otherwise it looks again every 5 ms.
    int id = 0, shot = 5;
    double start = 0, length = 0;
    auto due = [&] { return start + length * (0.1 + 0.2 * shot); };
    backend.scriptStep = [&](double now) {
      if (shot < 5 && now >= due()) {
        char name[256];
        std::snprintf(name, sizeof name, "%s/spell%02d_%d.png", out.c_str(), id, shot);
        plat::SaveDesktopPng(name);
        ++shot;
      }
      return shot < 5 ? due() : now + 5;
    };
    for (int spell : spells) {
      id = spell;
      // A first cast for the length, then the same cast again (the same
      // random numbers) with the pictures.
      battle_measure::SpellTargets();
      plat::Randomize(7);
      const int presents = backend.presents;
      length = Cast(backend, id, [] {});
      const int shown = backend.presents - presents;
      battle_measure::SpellTargets();
      plat::Randomize(7);
      Cast(backend, id, [&] {
        start = backend.NowMs();
        shot = 0;
      });
      shot = 5;
      std::printf("spell %2d: %.3f s, %d pictures presented\n", id, length / 1000, shown);
    }
  } catch (const plat::ProgramEnd&) {
    std::fprintf(stderr, "the program ended during the casts\n");
    return 1;
  }
  return 0;
}
