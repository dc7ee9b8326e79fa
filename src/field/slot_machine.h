// The slot machine of Far East Town: its reels and its prize table, pure
// rules that take their random numbers as parameters.
#pragma once

namespace game {

// The symbol 1 to 4 of one reel from a random number r in [0, 1): the raw
// roll Int(10.99999 r) of 0 to 4 gives 1, 5 to 7 gives 2, 8 or 9 gives 3,
// 10 gives 4.
int SlotSymbol(double r);

// What three reels win.
struct SlotOutcome {
  int item;          // the item id given, -1 for none
  int count;         // how many of it
  const char* line;  // the result line of the page
  bool jackpot = false;  // the secret magic book 2: SlotJackpotGiven is set
};
// Three equal symbols win their prize (444 the book once, then two of
// experience 1500); 44 or 33 side by side at either end win the small
// prizes; anything else loses.
SlotOutcome SlotResult(int s1, int s2, int s3, bool jackpotGiven);

}  // namespace game
