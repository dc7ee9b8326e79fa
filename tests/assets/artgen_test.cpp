// The PNGs kept in assets/pictures are exactly what the generator draws,
// and the executable embeds those same pictures.
#ifdef PARVELIN_HAVE_ARTGEN
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/pictures.h"
#include "pictures.h"

namespace {

TEST(ArtGenerator, KeptAndEmbeddedPicturesMatchTheDrawing) {
  std::set<std::string> drawn;
  for (const art::Picture& p : art::DrawAll()) {
    drawn.insert(p.name);
    png_io::Pixels kept;
    ASSERT_TRUE(png_io::ReadFile(std::string(PARVELIN_SOURCE_DIR) + "/assets/pictures/" + p.name + ".png", kept))
        << p.name << " is drawn but not kept";
    EXPECT_EQ(kept.width, p.pixels.width) << p.name;
    EXPECT_EQ(kept.height, p.pixels.height) << p.name;
    EXPECT_TRUE(kept.data == p.pixels.data) << p.name << " differs from its drawing: run parvelin_artgen_run";
    if (p.name == "World") continue;  // the maps build may supply the real minimap
    const plat::Image& embedded = assets::Picture(p.name);
    EXPECT_TRUE(embedded.pixels == p.pixels.data) << p.name << " embedded differs";
  }
  for (std::string_view name : assets::PictureNames())
    EXPECT_TRUE(drawn.count(std::string(name))) << name << " is embedded but not drawn";
}

}  // namespace
#endif
