// The title window `Title`: the title picture with the opening music. Three
// seconds after it is first shown it runs the staff roll once; the key s (or
// S) leaves it at any moment, to the world map's load question when a save
// exists, otherwise to the prologue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms.h"

namespace game {

// One page of the staff roll: its lines (empty lines are part of the layout)
// and the canvas font size set for it (0: the size stays as it was).
struct StaffPage {
  std::vector<std::string> lines;
  double points = 0;
};

// The ten pages, page 1 first.
const std::vector<StaffPage>& StaffPages();

inline constexpr const char* kTitleCaption = "Opening  [s}キーでスキップ";

// Title — the title window: the title picture and the staff roll.
class TitleWindow : public plat::Form {
 public:
  TitleWindow();

  // Staff — the staff roll: dims the title, fades the ten pages in and out over
  // it and brightens it again. Returns at once at any test after s or S.
  void Staff();

  void OnLoad() override;
  void OnActivate() override;
  void OnKeyPress(int ch) override;

  // Picture1 — the shown title picture.
  plat::PictureBox Picture1;
  // Picture2 — the hidden canvas with a backing image.
  plat::PictureBox Picture2;

  // StaffShown — flag: the first activation has happened.
  int16_t StaffShown = 0;
  // SkipRequested — flag: s or S was pressed.
  int16_t SkipRequested = 0;

 protected:
  void Reset() override;

 private:
  bool Skipped() const { return SkipRequested != 0; }
  void Present();             // canvas onto Picture1, then one pump
  void RestoreDimmed(int grey);
  void DrawPageFrame(const StaffPage& page, plat::Color text, plat::Color bar, double barFraction);
};

// Title — the title window; the one object, made on first use.
TitleWindow& Title();

}  // namespace game
