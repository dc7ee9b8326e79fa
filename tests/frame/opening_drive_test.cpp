// The title, a staff page, the prologue's end and the world map after it,
// through the headless driver's screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/pictures.h"
#include "field/main_f.h"
#include "frame/prologue.h"
#include "frame/title.h"
#include "platform/files.h"
#include "platform/headless/driver.h"
#include "platform/png/png_io.h"
#include "program_fixture.h"
#include "state/game_state.h"

namespace fs = std::filesystem;

namespace {

class OpeningDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.SetUp();
    dir = program_.Folder();
    program_.CopyGameFile("mainmap.mdt");
  }
  void TearDown() override {
    // The script ends with the world map still loaded, so it is unloaded before the program
    // fixture is torn down.
    game::MainF().Unload();
    program_.TearDown();
  }
  std::string Path(const char* name) const { return (dir / name).string(); }
  // Pixels of a window's client area in a desktop screenshot.
  static int Count(const png_io::Pixels& p, const plat::Form& w, plat::Color c) {
    // The screenshot covers the desktop in rows of p.width pixels, so the client area's top and
    // left are added first: with the client at (10, 20), pixel (3, 2) is at 22 * width + 13. Each
    // match adds 1.
    int n = 0;
    for (int y = 0; y < w.ClientHeight(); ++y)
      for (int x = 0; x < w.ClientWidth(); ++x)
        n += p.data[static_cast<size_t>(w.ClientTop() + y) * p.width + w.ClientLeft() + x] == c;
    return n;
  }
  program_test::FreshProgram program_;
  fs::path dir;
};

TEST_F(OpeningDrive, TitleStaffPagePrologueAndTheWorldMap) {
  // Times add up from the load: the title is taken at 1 s, the staff page at 8 s, and the prologue
  // 45 s after the first key. The second key closes the prologue, which brings up the world map.
  const std::string script =
      "wait 1\n"
      "png " + Path("title.png") + "\n"
      "wait 7\n"
      "png " + Path("staff.png") + "\n"
      "key s\n"
      "wait 45\n"
      "png " + Path("prologue.png") + "\n"
      "key s\n"
      "until visible MainF within 5\n"
      "wait 1\n"
      "dump " + Path("world.json") + "\n";
  plat::Driver driver;
  std::istringstream in(script);
  std::string error;
  // A script that does not parse stops the test here, with the parser's message.
  ASSERT_TRUE(driver.Parse(in, error)) << error;
  EXPECT_EQ(driver.Run([] {
    (void)game::MainF();  // the script's conditions name it before it loads
    game::Title().Load();
  }), 0) << driver.message;

  png_io::Pixels title, staff, prologue;
  ASSERT_TRUE(png_io::ReadFile(Path("title.png"), title));
  ASSERT_TRUE(png_io::ReadFile(Path("staff.png"), staff));
  ASSERT_TRUE(png_io::ReadFile(Path("prologue.png"), prologue));
  // The title is unloaded by now, but its form object still gives the place it had in the
  // screenshot.
  const plat::Form& t = game::Title();
  const plat::Image& picture = assets::Picture("Title");
  int differing = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      differing += title.data[static_cast<size_t>(t.ClientTop() + y) * title.width + t.ClientLeft() + x] != picture.At(x, y);
  // Every pixel of the picture must match, so nothing may be drawn over the title in its first
  // second.
  EXPECT_EQ(differing, 0);
  // A page in its hold: light text and a red bar over the dimmed title.
  EXPECT_GT(Count(staff, t, plat::Rgb(200, 200, 255)), 50);
  EXPECT_GT(Count(staff, t, plat::Rgb(255, 0, 0)), 100);
  // The prologue's end: the orange title and the two captions.
  const plat::Form& s = game::Start();
  EXPECT_GT(Count(prologue, s, plat::Rgb(255, 128, 0)), 100);
  EXPECT_GT(Count(prologue, s, plat::Rgb(255, 128, 255)), 20);
  EXPECT_GT(Count(prologue, s, plat::Rgb(255, 255, 128)), 20);

  std::ifstream dump(Path("world.json"));
  const auto state = nlohmann::json::parse(dump);
  // Each flag starts at the value that fails, so a window absent from the dump fails the test
  // instead of passing unseen.
  bool worldActive = false, titleLoaded = true, startLoaded = true;
  for (const auto& w : state["windows"]) {
    if (w["name"] == "MainF") worldActive = w["active"].get<bool>();
    if (w["name"] == "Title") titleLoaded = w["loaded"].get<bool>();
    if (w["name"] == "Start") startLoaded = w["loaded"].get<bool>();
  }
  EXPECT_TRUE(worldActive);
  EXPECT_FALSE(titleLoaded);
  EXPECT_FALSE(startLoaded);
}

}  // namespace
