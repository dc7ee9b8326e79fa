// The include rule between the game's folders, on the real source tree and
// on small planted trees that must be caught.
#include "include_rule.h"

#include <gtest/gtest.h>

#include <fstream>

#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(IncludeRule, TheSourceTreeKeepsIt) {
  const fs::path src = fs::path(PARVELIN_SOURCE_DIR) / "src";
  // A wrong or empty root would yield no violations and pass unnoticed, so a folder known to hold
  // sources is required first.
  ASSERT_TRUE(fs::is_directory(src / "battle"));
  // Joined into one string so that a failure prints each offending include at once.
  std::string all;
  for (const std::string& v : layout::IncludeRuleViolations(src)) all += v + "\n";
  EXPECT_EQ(all, "");
}

class PlantedTree : public program_test::ProgramTest {
 protected:
  // Creates missing parent folders and replaces a file of the same name. The temporary stream
  // closes at the end of its statement, so the text is on disk before Violations() reads it.
  void Plant(const std::string& file, const std::string& text) {
    const fs::path p = program.Folder() / "src" / file;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  std::vector<std::string> Violations() { return layout::IncludeRuleViolations(program.Folder() / "src"); }
};

TEST_F(PlantedTree, EveryUpwardIncludeIsCaught) {
  struct Case {
    const char* file;
    const char* include;
  };
  const Case cases[] = {
      {"frame/title.cpp", "field/main_f.h"},        // a lower folder showing an upper window
      {"battle/battle_end.cpp", "field/main_f.h"},
      {"state/scenes.cpp", "frame/help.h"},
      {"platform/forms.cpp", "state/game_state.h"},
      {"battle/damage.cpp", "magic/magic_table.h"},  // battle includes no magic header
      {"battle/damage.cpp", "magic/item_table.h"},
      {"battle/x.h", "magic/item_f.h"},
      {"state/magic_table.h", "battle/battle_f.h"},  // the tables include only state/ and platform/
      {"state/item_table.h", "frame/music_player.h"},
      {"state/item_table.cpp", "magic/item_f.h"},
      {"field/town/mati_f.cpp", "app/register_game.h"},
      {"magic/spell.cpp", "tools/drive/game_dump.h"},
      {"frame/a.cpp", "../field/main_f.h"},
      {"field/town/mati_f.cpp", "../../battle/x.h"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty tree; a file left by the previous case would add its own
    // entry to the list.
    fs::remove_all(program.Folder() / "src");
    // An allowed include, state (rank 1) to platform (rank 0), which must stay out of the result.
    Plant("state/ok.h", "#include \"platform/forms.h\"\n");
    // The blanks around # and the trailing comment check that QuotedInclude copes with loose
    // spacing; the <vector> line gives it no quoted target.
    Plant(c.file, std::string("// planted\n#include <vector>\n  #  include \"") + c.include + "\"  // here\n");
    EXPECT_EQ(Violations(), std::vector<std::string>{std::string(c.file) + ": " + c.include}) << c.file;
  }
}

TEST_F(PlantedTree, DownwardIncludesPass) {
  // Only the first path component sets the rank, so field/town/ counts as field (5). assets/ has
  // no rank, and "mati_f.h" has no slash; both pass.
  Plant("field/town/mati_f.cpp",
        "#include \"field/town/mati_f.h\"\n#include \"magic/item_f.h\"\n#include \"battle/battle_f.h\"\n"
        "#include \"frame/help.h\"\n#include \"state/ids.h\"\n#include \"platform/forms.h\"\n"
        "#include \"assets/pictures.h\"\n#include \"mati_f.h\"\n");
  Plant("battle/damage.cpp", "#include \"state/magic_table.h\"\n#include \"state/item_table.h\"\n#include \"frame/music_player.h\"\n");
  Plant("state/item_table.h", "#include \"state/ids.h\"\n#include \"platform/vb.h\"\n");
  Plant("state/magic_table.h", "#include \"state/scenes.h\"\n#include \"magic_table.h\"\n");
  Plant("app/register_game.cpp", "#include \"field/main_f.h\"\n#include \"magic/item_f.h\"\n");
  Plant("main.cpp", "#include \"app/register_game.h\"\n");
  // From a .cpp this would be caught, field (5) being above frame (2); the extension filter skips
  // it.
  Plant("frame/notes.txt", "#include \"field/main_f.h\"\n");  // not a source file
  EXPECT_EQ(Violations(), std::vector<std::string>{});
}

}  // namespace
