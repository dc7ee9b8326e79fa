#include "state/hero_stats.h"

#include <cctype>
#include <climits>

#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"
#include "state/level_table.h"

namespace game {
namespace {

int Index(Stat s) { return static_cast<int>(s); }

// The design captions: the values of a new game.
constexpr const char* kNewGame[kStatCount] = {"30", "30", "0", "0", "0", "37", "1", "1", "0"};

}  // namespace

long ReadNumber(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  long value = 0;
  for (; i < n && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const int digit = text[i] - '0';
    if (value > (LONG_MAX - digit) / 10) {
      value = LONG_MAX;
      break;
    }
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

HeroStats::HeroStats() {
  for (int i = 0; i < kStatCount; ++i) text_[i] = kNewGame[i];
}

const std::string& HeroStats::Text(Stat s) const { return text_[Index(s)]; }

long HeroStats::Value(Stat s) const { return ReadNumber(text_[Index(s)]); }

void HeroStats::SetText(Stat s, const std::string& text) {
  std::string& slot = text_[Index(s)];
  if (slot == text) return;
  slot = text;
  RunRule(s);
}

void HeroStats::SetValue(Stat s, long value) { SetText(s, std::to_string(value)); }

void HeroStats::RunRule(Stat s) {
  switch (s) {
    case Stat::HpM:
      if (Value(Stat::Hp) > Value(Stat::HpM)) SetValue(Stat::Hp, Value(Stat::HpM));
      break;
    case Stat::Hp:
      HpRule();
      break;
    case Stat::Mp:
    case Stat::MpM:
      MpRule();
      break;
    case Stat::Sc:
      ScRule();
      break;
    case Stat::ScM:
    case Stat::Lv:
    case Stat::Kou:
    case Stat::Bou:
      break;
  }
}

void HeroStats::HpRule() {
  if (Value(Stat::Hp) > Value(Stat::HpM)) SetValue(Stat::Hp, Value(Stat::HpM));
  // The game-over sequence writes Hp := 0 itself; that write must not start
  // a second sequence, so the state is entered once and never left.
  if (Value(Stat::Hp) <= 0 && !inGameOver_) {
    inGameOver_ = true;
    // The rule never fails outward: a failing step is skipped.
    try {
      if (gameOverHook_) gameOverHook_();
    } catch (const plat::VbError&) {
    }
  }
}

void HeroStats::MpRule() {
  if (Value(Stat::Mp) > Value(Stat::MpM)) SetValue(Stat::Mp, Value(Stat::MpM));
}

void HeroStats::ScRule() {
  // One level per pass; the experience is compared with the threshold of the
  // level held at that moment, never with ScM (which only shows it).
  for (;;) {
    if (IsSet(G.LoadingGame)) return;
    const long level = Value(Stat::Lv);
    if (level < 1 || level >= kMaxLevel) return;
    if (Value(Stat::Sc) < LevelThreshold(static_cast<int>(level))) return;
    const int newLevel = static_cast<int>(level) + 1;
    SetValue(Stat::Lv, newLevel);
    SetValue(Stat::ScM, NextScM(newLevel));
    if (newLevel == 3) G.MaxShots = 2;
    if (levelUpHook_) levelUpHook_(newLevel);
  }
}

void HeroStats::AddLevelGains(const LevelGains& gains) {
  Add(Stat::HpM, gains.hp);
  Add(Stat::MpM, gains.mp);
  Add(Stat::Hp, gains.hp);
  Add(Stat::Mp, gains.mp);
  Add(Stat::Kou, gains.attack);
  Add(Stat::Bou, gains.defence);
}

HeroStats& Stats() {
  static HeroStats store;
  return store;
}

}  // namespace game
