// The headless driver running scripts against the demo windows in-process.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/demo.h"
#include "platform/headless/driver.h"
#include "platform/png/png_io.h"
#include "program_fixture.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Each test runs scripts in a fresh program with its own folder for dumps and pictures. After Run
// returns, a test checks the result code, driver.message, the files written and the state of
// TheDemo().
class DriverScript : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.SetUp();
    dir = program_.Folder();
  }
  void TearDown() override { program_.TearDown(); }
  // Parses the whole script before any of it runs. The result is 0 when the script or the program
  // comes to its end and 2 when a line fails; driver.message tells which.
  int Run(const std::string& script) {
    std::istringstream in(script);
    std::string error;
    EXPECT_TRUE(driver.Parse(in, error)) << error;
    return driver.Run(StartDemo);
  }
  nlohmann::json Read(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
  }
  // Returns a reference into the dump, so the dump must outlive it.
  static const nlohmann::json& Window(const nlohmann::json& dump, const std::string& name) {
    for (const auto& w : dump["windows"])
      if (w["name"] == name) return w;
    // An exception fails the test with the window's name, and no caller has to check for a missing
    // window.
    throw std::runtime_error("no window " + name);
  }
  program_test::FreshProgram program_;
  fs::path dir;
  Driver driver;
};

TEST_F(DriverScript, RunsInputAnswersBoxesAndWritesDumpsAndPictures) {
  // Two ways to answer a box are covered: the first is open when "key N" is pressed, the second
  // gets its reply from the "answer yes" line. The wait before the last dump leaves time for the
  // quit question to be handled.
  const std::string s =
      "time 23:59:58\n"
      "until active DemoScene within 2\n"
      "key Left\n"
      "wait 0.5   # half a second of virtual time\n"
      "click DemoList.IList 20 5\n"
      "click DemoList.Ask\n"
      "until msgbox within 1\n"
      "png " + (dir / "box.png").string() + "\n"
      "key N\n"
      "until nomsgbox\n"
      "dump " + (dir / "a.json").string() + "\n"
      "click DemoBar.Command1\n"
      "answer yes\n"
      "wait 1\n"
      "dump " + (dir / "end.json").string() + "\n";
  EXPECT_EQ(Run(s), 0) << driver.message;
  // The yes to the quit question ended the program, not the end of the script. The last dump was
  // written all the same, as it is read below.
  EXPECT_EQ(driver.message, "program ended");
  const auto a = Read(dir / "a.json");
  EXPECT_TRUE(Window(a, "DemoList")["active"].get<bool>());
  EXPECT_FALSE(Window(a, "DemoScene")["active"].get<bool>());
  EXPECT_EQ(Window(a, "DemoBar")["top"], 528);
  // The dump keeps a record of boxes, not just the open ones: this one had closed before the dump
  // was taken, and it is listed again, followed by the quit question, in end.json.
  ASSERT_EQ(a["msgboxes"].size(), 1u);
  EXPECT_EQ(a["msgboxes"][0]["text"], "セーブしますか？");
  EXPECT_EQ(a["msgboxes"][0]["answer"], "no");
  EXPECT_EQ(a["msgboxes"][0]["title"], "Parvelin");
  // At least the half second of the script's "wait 0.5" has passed on the virtual clock.
  EXPECT_GE(a["time_ms"].get<double>(), 500.0);
  EXPECT_EQ(TheDemo().scene.keys >= 1, true);
  // The caption shows that the answer "no" got back to the demo's own code and not only into the
  // dump.
  EXPECT_EQ(TheDemo().list.status.caption, "いいえ");
  // The quit question was answered by the script's answer.
  const auto end = Read(dir / "end.json");
  ASSERT_EQ(end["msgboxes"].size(), 2u);
  EXPECT_EQ(end["msgboxes"][1]["text"], "終了してよろしいですか？");
  EXPECT_EQ(end["msgboxes"][1]["icon"], "question");
  EXPECT_EQ(end["msgboxes"][1]["answer"], "yes");
  // The screenshot is the 800x600 desktop with the scene's green field.
  png_io::Pixels px;
  ASSERT_TRUE(png_io::ReadFile((dir / "box.png").string(), px));
  EXPECT_EQ(px.width, 800);
  EXPECT_EQ(px.height, 600);
  const Form& scene = TheDemo().scene;
  // Pixels are stored row by row, 800 to a row, so the index is y * 800 + x in desktop
  // coordinates. The client offsets move the point 400,400 of the scene to its place on the
  // desktop.
  EXPECT_EQ(px.data[static_cast<size_t>(scene.ClientTop() + 400) * 800 + scene.ClientLeft() + 400], Rgb(0, 128, 0));
}

TEST_F(DriverScript, AConditionNotMetFailsNamingItsLine) {
  EXPECT_EQ(Run("until active DemoScene\nuntil msgbox within 0.5\n"), 2);
  EXPECT_NE(driver.message.find("line 2"), std::string::npos) << driver.message;
}

TEST_F(DriverScript, AWindowNotMadeYetCountsAsUnloaded) {
  // Windows are made on first use, so a script may name one before it exists.
  EXPECT_EQ(Run("until unloaded NotMadeYet within 0.5\nuntil hidden NotMadeYet within 0.5\n"), 0) << driver.message;
  // Waiting for the same name to be visible must time out, which shows that the missing window
  // counts as unloaded and hidden, not as meeting just any condition. A new driver keeps this
  // script and its message apart from the first.
  Driver second;
  std::istringstream in("until visible NotMadeYet within 0.5\n");
  std::string error;
  ASSERT_TRUE(second.Parse(in, error)) << error;
  EXPECT_EQ(second.Run(StartDemo), 2);
  EXPECT_NE(second.message.find("line 1"), std::string::npos) << second.message;
}

TEST_F(DriverScript, BadLinesAreRefused) {
  // An unknown key, an unknown answer, a missing window name, an unknown command and a bad time.
  // All are refused by Parse, so nothing has run yet, and each has a driver to itself so that the
  // line named is 1.
  for (const char* bad : {"key Foo\n", "answer maybe\n", "until active\n", "fly 3\n", "time 25\n"}) {
    Driver d;
    std::istringstream in(bad);
    std::string error;
    EXPECT_FALSE(d.Parse(in, error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

TEST_F(DriverScript, ShiftedLettersAndMouseInControlCoordinates) {
  const std::string s =
      "until active DemoScene within 2\n"
      "key S\n"          // with Shift: Shift down, S, S up, Shift up
      "key ctrl+s\n"
      "wheel DemoList.IList -1\n"
      "dblclick DemoList.IList 20 5\n"
      "wait 0.1\n"
      "end\n";
  EXPECT_EQ(Run(s), 0) << driver.message;
  EXPECT_EQ(driver.message, "script finished");
  EXPECT_EQ(TheDemo().scene.keys, 4);  // Shift, S, Ctrl, S
  // The wheel step moved the top row to 3. The double-click is given in the list's own
  // coordinates, and y = 5 falls in the top visible row, so it selects item 3 and not item 0.
  EXPECT_EQ(TheDemo().list.list.TopIndex(), 3);
  EXPECT_EQ(TheDemo().list.list.ListIndex(), 3);
}

}  // namespace

namespace {

// The "set" line hands its name and the rest of the line to the game's hook
// at the moment it runs, in script order with the other lines; a refusal
// ends the run naming the line.
TEST_F(DriverScript, SetLinesReachTheGameHookInOrder) {
  std::vector<std::string> calls;
  // Only the returned value decides. The error text is set on every call, yet the accepted lines
  // go on and their text is ignored.
  driver.setHook = [&](const std::string& name, const std::string& value, std::string& error) {
    calls.push_back(name + "=" + value);
    error = "refused here";
    return name != "Nope";
  };
  // The hook's text ends up under "game" in the dump as a JSON value. The dump stands after the
  // first "set" line and before the second, so it must hold the number 1.
  driver.dumpHook = [&] { return std::to_string(calls.size()); };
  const std::string s = "until active DemoScene within 2\n"
                        "set StoryFlags(9) -1\n"
                        "dump " + (dir / "a.json").string() + "\n"
                        "set Hp 12 34\n"
                        "set Nope 1\n"
                        "set Never 2\n";
  EXPECT_EQ(Run(s), 2);
  EXPECT_NE(driver.message.find("line 5"), std::string::npos) << driver.message;
  EXPECT_NE(driver.message.find("refused here"), std::string::npos) << driver.message;
  EXPECT_EQ(calls, (std::vector<std::string>{"StoryFlags(9)=-1", "Hp=12 34", "Nope=1"}));
  EXPECT_EQ(Read(dir / "a.json")["game"], 1);
}

TEST_F(DriverScript, ASetLineWithoutAValueIsRefused) {
  std::istringstream in("set WorldPos\n");
  std::string error;
  // The missing value is found while parsing, so no hook is needed here.
  EXPECT_FALSE(driver.Parse(in, error));
  EXPECT_NE(error.find("line 1"), std::string::npos);
}

}  // namespace
