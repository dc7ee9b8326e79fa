/*
 * Fills a box from x 200 to the right edge over the bottom six line heights and prints five lines
 * in it, with a blank line between the values and the keys.
 */
#include "field/idle_panel.h"

#include "state/hero_stats.h"

namespace game {

void DrawIdleStatusPanel(plat::Surface& m, plat::Color text, const std::string& keys, bool sizeFirst) {
  m.drawMode = plat::MixMode::Merge;
  if (sizeFirst) m.font.points = 12;
  // When sizeFirst is false, this measures the font size left by the caller.
  const int th = m.TextHeight("あ");
  const int w = m.Width(), h = m.Height();
  m.FilledBox(200, h - 6 * th - 10, w, h, plat::Rgb(150, 150, 255));
  m.foreColor = text;
  m.font.points = 12;
  m.currentY = h - 6 * th - 5;
  const HeroStats& s = Stats();
  auto line = [&m](const std::string& t) {
    m.currentX = 205;
    m.Print(t);
  };
  line("HP:" + s.Text(Stat::Hp) + "/" + s.Text(Stat::HpM));
  line("MP:" + s.Text(Stat::Mp) + "/" + s.Text(Stat::MpM));
  line("経験値:" + s.Text(Stat::Sc) + "/" + s.Text(Stat::ScM));
  m.currentY += th;
  line("キー操作:");
  line(keys);
}

}  // namespace game
