// The hero's statistics: nine decimal texts (hit points, magic points,
// experience, level, attack, defence) with the rules that run inside every
// write that changes a text, and the four stock slots of the keys Q, W, E, R.
//
// The store lives from the first new game or load until the program ends;
// every window reads and writes it through Stats().
#pragma once

#include <functional>
#include <string>

namespace game {

struct LevelGains;

// Hp, HpM, Mp, MpM, Sc, ScM, Lv, Kou, Bou — the nine statistics: hit points
// and magic points with their maxima, the experience and the experience at
// which the level is left, the level, attack (kou) and defence (bou).
enum class Stat { Hp, HpM, Mp, MpM, Sc, ScM, Lv, Kou, Bou };
inline constexpr int kStatCount = 9;

// A stock slot: the caption shown on the status panel and the id as text.
// Empty is caption "なし", tag "N"; emptiness is tested on the tag.
struct StockSlot {
  std::string caption = "なし";
  std::string tag = "N";

  bool Empty() const { return tag == "N"; }
  void Clear() {
    caption = "なし";
    tag = "N";
  }
  void Set(const std::string& newCaption, const std::string& newTag) {
    caption = newCaption;
    tag = newTag;
  }
};

// The number a text spells, read the lenient way: blanks are skipped, an
// optional sign, then the leading digits; anything after them is ignored and
// a text without digits reads as 0. Far too long digit runs saturate.
long ReadNumber(const std::string& text);

// HeroStats — the store of the hero's statistics and stock slots.
class HeroStats {
 public:
  HeroStats();

  // The text of a value and the number it reads as.
  const std::string& Text(Stat s) const;
  long Value(Stat s) const;

  // Writes. When the text changes, the value's rule runs before the call
  // returns (clamps, game over, level-ups); a write of the same text runs
  // nothing.
  void SetText(Stat s, const std::string& text);
  void SetValue(Stat s, long value);
  // Value(s) + delta written back.
  void Add(Stat s, long delta) { SetValue(s, Value(s) + delta); }

  // Started inside the Hp write that takes Hp to 0 or below. Runs once: the
  // game-over state is never left, so later Hp writes (the sequence's own
  // Hp := 0 among them) start nothing. In the game the hook ends the program.
  void SetGameOverHook(std::function<void()> hook) { gameOverHook_ = std::move(hook); }
  bool InGameOver() const { return inGameOver_; }

  // Called once per level gained inside the Sc write (never while
  // G.LoadingGame is -1), after Lv and ScM show the new level and, at level
  // 3, G.MaxShots has become 2; the battle hangs its jingle, gains
  // (AddLevelGains), message, waits and spell learning on it.
  void SetLevelUpHook(std::function<void(int newLevel)> hook) { levelUpHook_ = std::move(hook); }

  // Adds the gains of a level-up: each maximum before its value, so that the
  // gain is not cut by the clamp (HpM, MpM, Hp, Mp, Kou, Bou).
  void AddLevelGains(const LevelGains& gains);

  // ISt — the item stock slots of the keys Q and W.
  StockSlot ISt[2];
  // MSt — the magic stock slots of the keys E and R.
  StockSlot MSt[2];

 private:
  void RunRule(Stat s);
  void HpRule();
  void MpRule();
  void ScRule();

  std::string text_[kStatCount];
  bool inGameOver_ = false;
  std::function<void()> gameOverHook_;
  std::function<void(int)> levelUpHook_;
};

// The one store of the program.
HeroStats& Stats();

}  // namespace game
