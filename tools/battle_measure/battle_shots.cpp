// Pictures of two battles as a player sees them, on the headless backend: a
// battle on the world map's grass and one in the well (a dungeon background),
// each a second and a half after its start with a few shots fired.
// Usage: battle-shots OUTPUT_FOLDER
#include <cstdio>
#include <string>

#include "battle_scene.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/headless.h"
#include "platform/vb.h"
#include "state/hero_stats.h"

namespace {

plat::headless::AudioLog& Audio() {
  static plat::headless::AudioLog log;
  return log;
}

void Play(plat::HeadlessBackend& b, double ms, bool shoot) {
  plat::Pump();  // the activation
  const double end = b.NowMs() + ms;
  double nextKey = b.NowMs() + 200;
  while (b.NowMs() < end) {
    if (shoot && b.NowMs() >= nextKey) {
      plat::InputEvent e;
      e.key = plat::key::Enter;
      b.Inject(e);
      e.kind = plat::InputKind::KeyUp;
      b.Inject(e);
      nextKey += 300;
    }
    plat::RunOneIteration();
  }
}

void Hero(int level, long hp, long mp, long kou, long bou) {
  game::HeroStats& s = game::Stats();
  s.SetValue(game::Stat::HpM, hp);
  s.SetValue(game::Stat::Hp, hp);
  s.SetValue(game::Stat::MpM, mp);
  s.SetValue(game::Stat::Mp, mp);
  s.SetValue(game::Stat::Lv, level);
  s.SetValue(game::Stat::Kou, kou);
  s.SetValue(game::Stat::Bou, bou);
  s.ISt[0].Set("キャンディ", "0");
  s.MSt[0].Set("ファイア LV-1", "0");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : ".";
  plat::HeadlessBackend backend;
  plat::SetBackend(&backend);
  // A recording audio stand-in: the sound device opens and nothing sounds.
  plat::InstallAudioBackend(&Audio());
  plat::Randomize(3);
  try {
    Hero(4, 64, 12, 9, 6);
    battle_measure::StartBattle('0', -1, 3);
    Play(backend, 1500, true);
    plat::SaveDesktopPng(out + "/battle_world.png");
    game::BattleF().Hide();
    Hero(12, 260, 60, 40, 30);
    battle_measure::StartBattle('0', 2, 8);
    Play(backend, 1500, true);
    plat::SaveDesktopPng(out + "/battle_well.png");
  } catch (const plat::ProgramEnd&) {
    std::fprintf(stderr, "the hero fell before the picture\n");
    return 1;
  }
  std::printf("%s/battle_world.png %s/battle_well.png\n", out.c_str(), out.c_str());
  return 0;
}
