// The click on the field runs the pending spell's animation by its id.
#include "magic/spell_animations.h"

#include "battle/magic_calls.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game {

// The two ice spells take the target point from G as it stands at this call; the other animations
// are called without arguments. An id with no case, such as an immediate spell's, runs nothing and
// leaves the pending state and the battle untouched here.
void RunSpellAnimation(int spellId) {
  switch (spellId) {
    case Spell::Fire1: MahoAnime_01(); break;
    case Spell::Ice1: MahoAnime_02(G.MagicTargetX, G.MagicTargetY); break;
    case Spell::Thunder1: MahoAnime_03(); break;
    case Spell::Fire2: MahoAnime_04(); break;
    case Spell::Sonic: MahoAnime_05(); break;
    case Spell::Ice2: MahoAnime_09(G.MagicTargetX, G.MagicTargetY); break;
    case Spell::Thunder2: MahoAnime_10(); break;
    case Spell::Fire3: MahoAnime_13(); break;
    case Spell::Ice3: MahoAnime_14(); break;
    case Spell::Thunder3: MahoAnime_15(); break;
    case Spell::Ultimate: MahoAnime_20(); break;
    default: break;
  }
}

}  // namespace game
