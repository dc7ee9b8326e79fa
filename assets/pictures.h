// The game's pictures, embedded in the executable and decoded once.
//
// Picture(name) returns the picture with the control name of the window that
// holds it. Sprites keep their shape on pure white and their masks as pure
// white on pure black: draw the mask with OR, then the picture with AND.
//
//   BtHikei1 .. BtHikei10  battle backgrounds, 417 x 449: grass, trees, sand,
//                          desert, forest, desert south-east, the well, face
//                          woods, magma, the king's palace
//   Kyara, KyaraK          hero and mask, 160 x 120: x = 40 * (facing - 1)
//                          (1 down, 2 left, 3 right, 4 up); row y 0 normal,
//                          y 40 hurt; row y 80 unused
//   Maho9Pic               ice crystal 320 x 160: picture left, mask right
//   TekiBit, TekiBitK      enemies and mask, 200 x 200: kind k at
//                          (40 * ((k - 1) % 5), 40 * ((k - 1) / 5)), k 1..24
//   BossPic                240 x 80: boss b at (40 b, 0), its mask at (40 b, 40)
//   PTamaPic               20 x 20: hero shot (0, 0) 10 x 10, mask (0, 10)
//   TTamaPic               20 x 60: enemy shots at (0, 10 r), r 0 magenta,
//                          1 fire, 2 water, 3 eye, 5 grey; one mask at (10, 0)
//   ItemPic                80 x 40: chest (0, 0), mask (40, 0)
//   Syogai, SyogaiK        obstacles and mask, 120 x 40: 1 rock, 2 tree, 3 cactus
//   BashiPic               40 x 20: hit spark (0, 0), mask (20, 0)
//   MainF.Hikei            world tiles 0-8 (also "SkyF.Hikei"): grass, water,
//                          mountain, tree, sand, desert, town, cave, desert town
//   World                  minimap 200 x 150, a pixel per world cell (also
//                          "MainF.World", "SkyF.World")
//   MatiF.Hikei0           First Town: 0 road, 1 house wall, 2 tree, 3 doorway,
//                          4 sign, 5 plaza stone, 6 ledge, 7 well, 8 pond, 9 grass
//   MatiF.Hikei1           desert town: 0 sand, 1 adobe wall, 2 paving, 3 doorway,
//                          4 passage hatch, 5 oasis bank, 6 palm, 7 paving,
//                          8 oasis water, 9 garden
//   MatiF.Hikei2           palace ground floor: 0 dais step, 1 floor, 2 king's
//                          carpet, 3 wall, 4 a person on white, 5 pillar, 6 red
//                          carpet, 7 altar, 8 stairs up, 9 tiled floor, 10 the
//                          person's mask
//   MatiF.Hikei3           palace upper floor: 0 rock, 1 floor, 2 wall, 3 chest,
//                          4 locked door, 5 stairs down, 6 the crystal, 7 carpet,
//                          8 floor, 9 tiled floor, 10 unused floor
//   MatiF.Hikei4           Far East Town: 0 road, 1 grass, 2 tree hedge, 3 fence,
//                          4 house, 5 doorway, 6 slot machine, 7 flowers, 8 road,
//                          9 wooden deck, 10 unused grass
//   DangF.Hikei0           forest: 0 path, 1 trees, 2 chest, 3 the will-o'-wisp
//   DangF.Hikei1           desert south-east: 0 sand, 1 stone floor, 2 wall,
//                          3 rubble, 4 chest, 5 passage, 6 water spirit, 7 Crysta
//   DangF.Hikei2           the well: 0 rock, 1 floor, 2 brick wall, 3 chest,
//                          4 switch / tablet, 5 stairs down, 6 ladder up, 7 trap
//                          floor, 8 sealed gate, 9 the guardian
//   DangF.Hikei5           face woods: 0 thicket, 1 path, 2 chest, 3 tablet,
//                          4 raised ground, 5-8 the lizard rising, 9 risen
//   DangF.Hikei6           magma (also "DangF.Hikei7"): 0 rock, 1 floor, 2 lava,
//                          3 chest, 4 layer switch, 5 the cursed diamond
//   Title                  title picture, 523 x 313
#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace assets {

// The named picture; an empty image (width and height 0) for an unknown name.
const plat::Image& Picture(std::string_view name);

// The same picture, to share (as a surface's picture). Kept: it stays
// decoded for the whole run, like Picture's; WhileShared: it is dropped once
// no one holds it (for the big pictures of which one is shown at a time).
enum class Keep { Always, WhileShared };
std::shared_ptr<const plat::Image> SharedPicture(std::string_view name, Keep keep = Keep::Always);

// The shared picture, fetched (and decoded) only when called: for a picture
// box's design picture, which its window asks for when it loads.
inline auto PictureWhenLoaded(const char* name) {
  return [name] { return SharedPicture(name); };
}

// Starts decoding the named pictures, one after another, on a thread of its
// own; whoever asks for one of them first gets it from there (waiting for it
// if it is not done yet). Pictures already decoded or under way, and unknown
// names, are left out. For the pictures a start-up is sure to show: each is
// held until it is asked for.
void DecodeAhead(std::initializer_list<std::string_view> names);

// Every stored picture name (aliases left out), for tools and tests.
std::vector<std::string_view> PictureNames();

}  // namespace assets
