// The animations of the aimed and confirmed spells, each in its own file of
// this folder on the shared frame (spell_frame.h). Each takes the battle
// field over, draws its effect frame by frame, runs its damage pass and
// resumes the battle. They run inside the click on the field that cast them.
#pragma once

#include <cstdint>

namespace game {

// MahoAnime_01 — Fire 1: a red glow at the hero, a fireball along his facing;
// each further enemy near its path takes less.
void MahoAnime_01();
// MahoAnime_04 — Fire 2: ten explosions along the hero's column or row with
// flame streaks; every enemy in the 120-pixel band takes 250 + V.
void MahoAnime_04();
// MahoAnime_13 — Fire 3: a shrinking giant fireball with shock rings, a
// flash, twenty explosions; every live enemy takes 650 + 250 r + V.
void MahoAnime_13();
// MahoAnime_02 — Ice 1: glows in the corners, four snowballs fly to the aimed
// point (MokuX, MokuY); enemies in the 160-pixel square take 60 + V.
void MahoAnime_02(int16_t MokuX, int16_t MokuY);
// MahoAnime_09 — Ice 2: a darkened field, growing circles, a huge crystal
// shrinking onto the aimed point, shaking ripples; enemies in the 320-pixel
// square take 280 + V.
void MahoAnime_09(int16_t MokuX, int16_t MokuY);
// MahoAnime_14 — Ice 3: blue rings at the centre, then 160 to 209 icicles
// counted on the message strip; every live enemy takes five times the count.
void MahoAnime_14();
// MahoAnime_05 — Sonic: an air blade sweeps the middle of the field, two
// slashes on every enemy; hardest on the blade's band.
void MahoAnime_05();
// Sonic's damage on an enemy whose top edge is at ey, with the variation v,
// on a field fieldH pixels high: 1200 + v when its box reaches the blade's
// band (the rows H / 2 - 60 to H / 2 + 60), falling off above and below.
double SonicDamage(double ey, double v, double fieldH);
// MahoAnime_03 — Thunder 1: the field darkens, a bolt, a flash, a fade.
void MahoAnime_03();
// MahoAnime_10 — Thunder 2: a 13-second storm whose strikes are counted.
void MahoAnime_10();
// MahoAnime_15 — Thunder 3: swinging light beams and thirty rising bolts.
void MahoAnime_15();
// MahoAnime_20 — Ultimate: a turning star, wedges of light, a white disc;
// 26000 to 32000 to every live enemy.
void MahoAnime_20();

}  // namespace game
