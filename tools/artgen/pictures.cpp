// Every picture of the game, drawn from the code in this folder alone.
#include "pictures.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "font.h"
#include "sprites.h"
#include "tiles.h"

using namespace art;

namespace {

std::vector<art::Picture>* g_out = nullptr;

void Write(const std::string& name, const Canvas& c) {
  png_io::Pixels p;
  p.width = c.w;
  p.height = c.h;
  p.data.resize(c.px.size());
  for (size_t i = 0; i < c.px.size(); ++i) p.data[i] = c.px[i] == kClear ? kWhite : c.px[i];
  g_out->push_back({name, std::move(p)});
}

// Puts a sprite into a picture (shape on white) and its mask (white on black).
void Put(Canvas& pic, int px, int py, Canvas& mask, int mx, int my, const Canvas& s) {
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.Filled(x, y)) {
        pic.Set(px + x, py + y, s.Get(x, y));
        mask.Set(mx + x, my + y, kWhite);
      }
}

// A drawing grown to fill its cell, as the battle's contact test takes the
// whole cell for the creature: its larger side spans the cell, the other
// is stretched by at most a fifth more to come nearer; centred.
Canvas FillCell(const Canvas& s) {
  int x0 = s.w, y0 = s.h, x1 = -1, y1 = -1;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.Filled(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) return s;
  const double bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  const double even = std::min(s.w / bw, s.h / bh);
  const double sx = std::min(s.w / bw, even * 1.2), sy = std::min(s.h / bh, even * 1.2);
  const int ow = static_cast<int>(std::lround(bw * sx)), oh = static_cast<int>(std::lround(bh * sy));
  const int ox = (s.w - ow) / 2, oy = (s.h - oh) / 2;
  Canvas out(s.w, s.h);
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      const int from = x0 + std::min(static_cast<int>((x + 0.5) / sx), static_cast<int>(bw) - 1);
      const int fromY = y0 + std::min(static_cast<int>((y + 0.5) / sy), static_cast<int>(bh) - 1);
      out.Set(ox + x, oy + y, s.Get(from, fromY));
    }
  return out;
}

// --- Battle backgrounds -------------------------------------------------

// Relative luminance of a colour (sRGB), 0 black to 1 white.
double Luminance(Color c) {
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(R(c)) + 0.7152 * lin(G(c)) + 0.0722 * lin(B(c));
}

// The battle's message strip greys the ground (AND 200) and tints it blue
// (OR 0, 0, 150) under white text. The lowest rows of a background fall into
// shade, just as deep as each pixel needs for that text to read at 3:1 (with
// a little to spare); the shade fades in above the strip's tallest size.
void ShadeUnderMessageStrip(Canvas& c) {
  constexpr int kBand = 64, kFade = 16;
  auto reads = [](Color p) {
    const Color strip = Rgb(R(p) & 200, G(p) & 200, (B(p) & 200) | 150);
    return 1.05 / (Luminance(strip) + 0.05) >= 3.2;
  };
  for (int y = c.h - kBand - kFade; y < c.h; ++y) {
    const double fade = y >= c.h - kBand ? 0.7 : 1 - 0.3 * (y - (c.h - kBand - kFade)) / kFade;
    for (int x = 0; x < c.w; ++x) {
      const Color p = c.Get(x, y);
      double f = fade;
      while (y >= c.h - kBand && f > 0.1 && !reads(Shade(p, f))) f -= 0.02;
      c.Set(x, y, Shade(p, f));
    }
  }
}

Canvas Background(int n) {
  Canvas c(417, 449);
  auto field = [&](auto f) {
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) c.Set(x, y, f(x, y));
  };
  auto scatter = [&](int count, int seed, auto draw) {
    for (int i = 0; i < count; ++i) {
      int x = static_cast<int>(Noise(i, 1, seed) * 417), y = static_cast<int>(Noise(i, 2, seed) * 449);
      draw(x, y, Noise(i, 3, seed));
    }
  };
  switch (n) {
    case 1:  // grass plain
      field([](int x, int y) {
        double s = Smooth(x, y, 32, 416, 201);
        Color base = Mix(Rgb(120, 190, 90), Rgb(90, 165, 70), s);
        return Shade(base, 0.94 + 0.1 * Noise(x, y, 202));
      });
      scatter(140, 203, [&](int x, int y, double r) {
        c.Rect(x, y, 1, 3, Rgb(60, 130, 50));
        c.Rect(x + 2, y + 1, 1, 2, Rgb(60, 130, 50));
        if (r < 0.15) c.Rect(x + 1, y - 1, 2, 2, r < 0.07 ? Rgb(255, 240, 120) : Rgb(250, 250, 255));
      });
      break;
    case 2:  // among the trees: grass under leaf shadow
      field([](int x, int y) {
        double s = Smooth(x, y, 24, 408, 211);
        Color base = Mix(Rgb(90, 160, 70), Rgb(50, 105, 55), s > 0.55 ? 1.0 : s * 0.8);
        return Shade(base, 0.94 + 0.1 * Noise(x, y, 212));
      });
      scatter(40, 213, [&](int x, int y, double) { c.Ellipse(x, y, 6, 3, Rgb(160, 210, 110)); });
      break;
    case 3:  // sand beach with the sea at the top
      field([](int x, int y) {
        double shore = 40 + 10 * std::sin(x / 30.0);
        if (y < shore) return Mix(Rgb(60, 120, 210), Rgb(110, 170, 230), y / shore);
        if (y < shore + 5) return Rgb(250, 250, 245);
        return Shade(Rgb(236, 216, 150), 0.95 + 0.08 * Noise(x, y, 221));
      });
      scatter(30, 222, [&](int x, int y, double r) {
        if (y > 70) c.Ellipse(x, y, 2 + r * 2, 1.5, Rgb(250, 235, 220));
      });
      break;
    case 4:  // desert dunes
      field([](int x, int y) {
        double d = std::sin(x / 45.0 + y / 25.0 + 2 * std::sin(x / 90.0)) * 0.5 + 0.5;
        return Shade(Mix(Rgb(225, 165, 85), Rgb(245, 200, 120), d), 0.96 + 0.06 * Noise(x, y, 231));
      });
      break;
    case 5:  // forest floor
      field([](int x, int y) {
        double s = Smooth(x, y, 20, 400, 241);
        return Shade(Mix(Rgb(140, 115, 70), Rgb(95, 120, 60), s), 0.9 + 0.15 * Noise(x, y, 242));
      });
      scatter(60, 243, [&](int x, int y, double r) {
        c.Ellipse(x, y, 3, 2, r < 0.5 ? Rgb(190, 120, 50) : Rgb(170, 150, 60));
      });
      break;
    case 6:  // sandstone cave
      field([](int x, int y) {
        double s = Smooth(x, y, 30, 420, 251);
        return Shade(Mix(Rgb(215, 180, 120), Rgb(180, 140, 95), s), 0.93 + 0.1 * Noise(x, y, 252));
      });
      scatter(25, 253, [&](int x, int y, double r) { c.Ball(x, y, 3 + r * 5, 2 + r * 3, Rgb(160, 125, 85), false); });
      break;
    case 7:  // the well: wet flagstones
      field([](int x, int y) {
        int lx = x % 40, ly = (y + (x / 40 % 2) * 20) % 40;
        Color base = Shade(Rgb(110, 118, 135), 0.9 + 0.2 * Noise(x / 40, (y + (x / 40 % 2) * 20) / 40, 261));
        if (lx == 0 || ly == 0) return Shade(base, 0.6);
        return Shade(base, 0.95 + 0.08 * Noise(x, y, 262));
      });
      scatter(15, 263, [&](int x, int y, double r) { c.Ellipse(x, y, 8 + r * 8, 3 + r * 2, Rgb(90, 110, 150)); });
      break;
    case 8:  // face woods: dark moss
      field([](int x, int y) {
        double s = Smooth(x, y, 16, 416, 271);
        return Shade(Mix(Rgb(70, 110, 60), Rgb(40, 80, 50), s), 0.9 + 0.15 * Noise(x, y, 272));
      });
      scatter(50, 273, [&](int x, int y, double) { c.Ellipse(x, y, 2, 2, Rgb(200, 220, 120)); });
      break;
    case 9:  // magma cave: dark rock with glowing cracks
      field([](int x, int y) {
        double s = Smooth(x, y, 24, 408, 281);
        if (std::abs(s - 0.5) < 0.015) return Rgb(255, 120, 30);
        if (std::abs(s - 0.5) < 0.03) return Rgb(160, 50, 30);
        return Shade(Mix(Rgb(80, 50, 45), Rgb(50, 30, 30), s), 0.9 + 0.15 * Noise(x, y, 282));
      });
      break;
    default:  // the king's palace: checkered marble with a red carpet
      field([](int x, int y) {
        if (x > 168 && x < 248) return (x < 174 || x > 242) ? Rgb(230, 190, 70) : Shade(Rgb(170, 30, 45), 0.95 + 0.08 * Noise(x, y, 291));
        bool dark = ((x / 32) + (y / 32)) % 2;
        return Shade(dark ? Rgb(120, 110, 140) : Rgb(210, 205, 225), 0.97 + 0.05 * Noise(x, y, 292));
      });
      break;
  }
  return c;
}

// --- Title ---------------------------------------------------------------

Canvas Title() {
  Canvas c(523, 313);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      double t = y / 313.0;
      Color sky = t < 0.6 ? Mix(Rgb(30, 40, 120), Rgb(240, 150, 110), t / 0.6) : Rgb(240, 150, 110);
      c.Set(x, y, sky);
    }
  for (int i = 0; i < 60; ++i) {  // stars in the upper sky
    int x = static_cast<int>(Noise(i, 0, 301) * 523), y = static_cast<int>(Noise(i, 1, 301) * 110);
    c.Set(x, y, Rgb(255, 255, 220));
  }
  c.Ellipse(470, 150, 20, 20, Rgb(255, 245, 200));
  // Far mountains, then near hills.
  for (int x = 0; x < 523; ++x) {
    int top = static_cast<int>(190 - 40 * Smooth(x, 0, 60, 540, 302) - 15 * std::sin(x / 23.0));
    for (int y = top; y < 313; ++y) c.Set(x, y, Mix(Rgb(90, 80, 140), Rgb(60, 60, 110), (y - top) / 100.0));
    int hill = static_cast<int>(250 - 20 * Smooth(x, 0, 80, 560, 303));
    for (int y = hill; y < 313; ++y) c.Set(x, y, Shade(Rgb(50, 110, 70), 0.9 + 0.15 * Noise(x, y, 304)));
  }
  // A palace on the hill.
  c.Rect(360, 196, 80, 56, Rgb(230, 225, 240));
  for (int x = 360; x < 440; x += 10) c.Rect(x, 190, 6, 6, Rgb(230, 225, 240));
  c.Rect(390, 166, 20, 30, Rgb(240, 235, 250));
  c.Poly({{386, 168}, {400, 140}, {414, 168}}, Rgb(90, 60, 150));
  c.Rect(395, 230, 10, 22, Rgb(60, 50, 80));
  for (int x : {370, 420}) c.Rect(x, 210, 6, 10, Rgb(250, 220, 120));
  // The shining drop.
  for (int i = 0; i < 7; ++i)  // its trail of light
    c.Ellipse(150 - i * 11, 176 - i * 9, 3.5 - i * 0.4, 3.5 - i * 0.4, Mix(Rgb(255, 255, 220), Rgb(240, 150, 110), i / 7.0));
  Canvas drop(523, 313);
  drop.Poly({{150, 170}, {130, 214}, {170, 214}}, Rgb(90, 160, 250));
  drop.Ball(150, 218, 21, 20, Rgb(90, 160, 250));
  drop.Ellipse(141, 208, 4, 6, kWhite);
  drop.Outline(Rgb(20, 40, 110));
  c.Blit(drop, 0, 0);
  // The title lettering: outlined, with a drop shadow.
  const char* title = "Parvelin";
  int scale = 9, tw = artfont::Width(title, scale) - scale, x0 = (523 - tw) / 2, y0 = 38;
  Canvas letters(523, 313);
  artfont::Draw(title, x0, y0, scale, [&](int x, int y) {
    double t = (y - y0) / (7.0 * scale);
    letters.Set(x, y, Mix(Rgb(255, 230, 90), Rgb(255, 128, 0), t));
  });
  Canvas shadow(523, 313);
  for (int y = 0; y < 313; ++y)
    for (int x = 0; x < 523; ++x)
      if (letters.Filled(x, y)) shadow.Set(x + 5, y + 5, Rgb(20, 10, 40));
  c.Blit(shadow, 0, 0);
  letters.Outline(Rgb(90, 30, 0));
  letters.Outline(Rgb(255, 250, 230));
  c.Blit(letters, 0, 0);
  // The staff roll dims the title by an AND with grey 75 (bits 64, 8, 2
  // and 1 stay). Each channel keeps bit 64 exactly when it is at least 64,
  // so light stays lighter than dark: values from 128 to 191, which lack it,
  // are dithered between 127 and 192; the three low bits kept follow the
  // value, so the dimmed shades run the same way.
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  static const int kLowCode[8] = {0, 1, 2, 3, 8, 9, 10, 11};
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      auto channel = [&](int v) {
        if (v >= 128 && v < 192) v = (v - 127) / 65.0 > (kBayer[y % 4][x % 4] + 0.5) / 16 ? 192 : 127;
        // Dark values dim to 0..11, middle ones to 64..67, light ones to 72..75.
        if (v < 64) return (v & ~11) | kLowCode[v / 8];
        if (v < 192) return (v & ~11) | kLowCode[(v - 64) / 16];
        return (v & ~11) | kLowCode[4 + (v - 192) / 16];
      };
      const Color p = c.Get(x, y);
      c.Set(x, y, Rgb(channel(R(p)), channel(G(p)), channel(B(p))));
    }
  return c;
}

// A stand-in minimap of the same size when the map's own is not built.
Canvas Minimap() {
  Canvas c(200, 150);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      double d = std::hypot((x - 100) / 90.0, (y - 75) / 65.0) + 0.35 * Smooth(x, y, 25, 200, 311);
      int code = d > 1.05 ? 1 : d > 0.98 ? 4 : d < 0.45 ? 2 : (Smooth(x, y, 10, 200, 312) > 0.6 ? 3 : 0);
      if (x > 120 && y > 85 && code == 0) code = 5;
      c.Set(x, y, WorldMapColor(code));
    }
  return c;
}

}  // namespace

std::vector<art::Picture> art::DrawAll() {
  std::vector<art::Picture> out;
  g_out = &out;

  for (int n = 1; n <= 10; ++n) {
    Canvas bg = Background(n);
    ShadeUnderMessageStrip(bg);
    Write("BtHikei" + std::to_string(n), bg);
  }

  {  // hero: facings across, normal and hurt rows; the third row is unused
    Canvas pic(160, 120, kWhite), mask(160, 120, kBlack);
    for (int f = 1; f <= 4; ++f)
      for (int hurt = 0; hurt < 2; ++hurt) Put(pic, 40 * (f - 1), 40 * hurt, mask, 40 * (f - 1), 40 * hurt, Hero(f, hurt));
    Write("Kyara", pic);
    Write("KyaraK", mask);
  }
  {  // ice crystal, mask beside
    Canvas pic(320, 160, kWhite), mask(320, 160, kBlack);
    Canvas both(320, 160, kWhite);
    Put(pic, 0, 0, mask, 160, 0, IceCrystal());
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 320; ++x) both.Set(x, y, x < 160 ? pic.Get(x, y) : mask.Get(x, y));
    Write("Maho9Pic", both);
  }
  {  // enemies 1-24
    Canvas pic(200, 200, kWhite), mask(200, 200, kBlack);
    for (int k = 1; k <= 24; ++k) {
      int x = 40 * ((k - 1) % 5), y = 40 * ((k - 1) / 5);
      Put(pic, x, y, mask, x, y, FillCell(Enemy(k)));
    }
    Write("TekiBit", pic);
    Write("TekiBitK", mask);
  }
  {  // bosses, masks in the row below
    Canvas pic(240, 80, kWhite);
    for (int b = 0; b < 6; ++b) {
      pic.Rect(40 * b, 40, 40, 40, kBlack);
      Put(pic, 40 * b, 0, pic, 40 * b, 40, Boss(b));
    }
    Write("BossPic", pic);
  }
  {  // the hero's shot, mask below
    Canvas pic(20, 20, kWhite);
    pic.Rect(0, 10, 10, 10, kBlack);
    Put(pic, 0, 0, pic, 0, 10, HeroShot());
    Write("PTamaPic", pic);
  }
  {  // enemy shots in column 0, one shared mask at (10, 0)
    Canvas pic(20, 60, kWhite);
    for (int row : {0, 1, 2, 3, 5}) {
      Canvas s = EnemyShot(row);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
          if (s.Filled(x, y)) pic.Set(x, 10 * row + y, s.Get(x, y));
    }
    pic.Rect(10, 0, 10, 10, kBlack);
    Canvas shape = ShotShape();
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        if (shape.Filled(x, y)) pic.Set(10 + x, y, kWhite);
    Write("TTamaPic", pic);
  }
  {  // drop chest, mask beside
    Canvas pic(80, 40, kWhite);
    pic.Rect(40, 0, 40, 40, kBlack);
    Put(pic, 0, 0, pic, 40, 0, Chest());
    Write("ItemPic", pic);
  }
  {  // obstacles
    Canvas pic(120, 40, kWhite), mask(120, 40, kBlack);
    for (int k = 1; k <= 3; ++k) Put(pic, 40 * (k - 1), 0, mask, 40 * (k - 1), 0, Obstacle(k));
    Write("Syogai", pic);
    Write("SyogaiK", mask);
  }
  {  // hit spark, mask beside
    Canvas pic(40, 20, kWhite);
    pic.Rect(20, 0, 20, 20, kBlack);
    Put(pic, 0, 0, pic, 20, 0, Spark());
    Write("BashiPic", pic);
  }

  Write("MainF.Hikei", WorldStrip());
  for (int t = 0; t < 5; ++t) Write("MatiF.Hikei" + std::to_string(t), TownStrip(t));
  for (int d : {0, 1, 2, 5, 6}) Write("DangF.Hikei" + std::to_string(d), DungeonStrip(d));
  Write("World", Minimap());
  Write("Title", Title());
  g_out = nullptr;
  return out;
}
