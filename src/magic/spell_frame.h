// SpellAnimationFrame — what every spell animation shares: how it takes the
// battle field over, the frame pattern (compose the battle into Hikei without
// the hero, draw the effect over it, copy it to Main, clear Hikei, pump once),
// the drawing vocabulary on the two surfaces, the waits (they sleep and pump
// nothing), the end that clears MagicPending and resumes the battle, and the
// damage pass with its variation, boss lines and miss message.
//
// Each animation lives in its own file beside this one and draws through
// these helpers; every random number comes from the one generator
// (plat::Rnd), so a driven run is reproducible.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image.h"
#include "platform/surface.h"

namespace game::spell {

// Main — the visible field of the battle window.
plat::Surface& Main();
// Hikei — the back buffer of the battle window.
plat::Surface& Hikei();
// The field's width and height, read from Main (417 and 449).
double W();
double H();

// The start of an aimed spell (fire 1 and 2, ice 1 and 2): Main repainted,
// an ordinary frame with the hero shown, then MagicAnimating := -1.
void StartShown();
// The start of a confirmed spell: Main repainted, MagicAnimating := -1, a
// frame composed into Hikei but not shown.
void StartHidden();

// One frame's parts: the battle composed into Hikei without the hero (no copy,
// no clear), Hikei copied over Main (at an offset when asked), Hikei cleared
// back to the background, pending events pumped once (paced to the display).
void Compose();
void CopyFrame(int dx = 0, int dy = 0);
void ClearHikei();
void Pump();
// A wait on the clock that sleeps and pumps nothing: the field keeps its
// last picture. A wait shorter than a picture of the display first presents
// the frame in its own picture slot, so that every frame is seen.
void Wait(double seconds);

// End steps 1 and 2: MagicAnimating and MagicPending := 0, an ordinary frame
// (the hero is back, the effect gone).
void EndFrames();
// The close of every spell after its damage pass: one pump, the miss message
// "はずれた！！" when `miss` is true, then the battle resumed (MagicPending 0,
// the three switches on, the keys free).
void Finish(bool miss);

// The end of the whole-field spells without a miss message: the end frames,
// a pump, then every live enemy takes base + spread × r + V (r drawn before
// V's), a pump after each hit, and the battle resumed.
void EndWithBlows(double base, double spread);

// SpellVariation — V = Lv − Int(Lv / 5 × r), with a fresh r for every value.
double Variation();
// The hero's level (the Lv label).
long Level();
// The enemy in slot k is alive (-1).
bool Alive(int k);
// A hit of the damage pass: DamageAtaeru(k, damage rounded to the nearest
// integer, halves to even).
void Hit(int k, double damage);
// The battle message set from a text kept by the caller, stamped now; the
// message's storage is reused, so a message renewed every frame allocates
// nothing once it has grown to its length.
void SetMessageText(const char* text);
// The thunder and ultimate spells' angles: degrees turned into radians with
// pi taken as 3.14159.
double Cos(double degrees);
double Sin(double degrees);
// The boss line: `EnemyName(k)` followed by `line` as the battle message.
void BossLine(int k, const std::string& line);
// The boss battle against boss `no` is running.
bool BossIs(int no);

// A colour whose components were computed: each rounded to the nearest
// integer, halves to even, and held within 0 to 255.
plat::Color Rgbf(double r, double g, double b);

// Drawing attributes and shapes of the vocabulary.
void Mode(plat::Surface& s, plat::MixMode m);
void SolidFill(plat::Surface& s, plat::Color fill);
void NoFill(plat::Surface& s);
// A disc (or, with the transparent fill style, a ring) outlined in `line`
// and filled with the surface's fill colour, in the current mode.
void Disc(plat::Surface& s, double cx, double cy, double r, plat::Color line, double aspect = 1.0);
// A filled box in the current mode (the fill style plays no part).
void Fill(plat::Surface& s, double x1, double y1, double x2, double y2, plat::Color c);
// The whole surface as a filled box.
void FillAll(plat::Surface& s, plat::Color c);
// A line of `width` pixels in the current mode; the width goes back to 1.
void WideLine(plat::Surface& s, double x1, double y1, double x2, double y2, plat::Color c, double width);
// PolyPoints(i) := (x, y), each rounded to the nearest integer, halves to even.
void SetPolyPoint(int i, double x, double y);
// The polygon of PolyPoints(0) to PolyPoints(count - 1), filled with the
// fill colour and outlined in the surface's foreground colour.
void PolyPointsPolygon(plat::Surface& s, int count);

// The ice crystal picture (Maho9Pic) as a surface to stretch from.
const plat::Surface& IceCrystal();

}  // namespace game::spell
