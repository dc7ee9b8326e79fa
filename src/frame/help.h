// The help: F1 in any window and the bar's help button show the help file
// next to the program in a help window of the desktop (scrollable with the
// wheel and the keys, closed with its button or Esc). A missing file shows a
// message in the window instead.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "frame/help_text.h"
#include "platform/forms.h"

namespace game {

// The help file's name in the program folder.
inline constexpr const char* kHelpFileName = "Lorvanik.txt";

// The part of a line that fits in `width` pixels in the surface's font:
// whole characters from its start.  Only this part is drawn.
std::string FittingPart(const plat::Surface& s, const std::string& line, int width);

// The help file path, recorded at start-up (step 4).
void SetHelpFile(const std::string& path);
const std::string& HelpFile();

// The page of the help window: the wheel scrolls it.
class HelpPage : public plat::PictureBox {
 public:
  using plat::PictureBox::PictureBox;
  void Wheel(int delta) override;
};

class HelpWindow : public plat::Form {
 public:
  HelpWindow();
  HelpPage Page;           // the text, drawn from the current top line
  plat::Button PageUp;     // "▲": a page back
  plat::Button PageDown;   // "▼": a page on
  plat::Button Close;      // "閉じる"
  // Opened from the bar's button, the window takes the keys once the click
  // is over (the bar hands the activation back when its click ends).
  plat::TimerControl TakeKeys;
  void OnLoad() override;
  void OnKeyDown(int keyCode, int shift) override;
  // Reads the recorded help file again and shows it from the top.
  void Open();
  void ScrollBy(int lines);
  // Hides the window; the game's topmost window gets the keys again.
  void CloseHelp();
  int TopLine() const { return top_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  int VisibleLines() const;
  const std::vector<std::string>& Lines() const { return lines_; }
  bool FileMissing() const { return missing_; }
 protected:
  void Reset() override;
 private:
  void Draw();
  std::vector<std::string> lines_;
  int top_ = 0;
  bool missing_ = false;
};

HelpWindow& Help();

// The help hook: opens the help window with the recorded file.
void ShowHelp();

}  // namespace game
