// The tile colours of the palette stand out from the board behind them, and the
// colours of neighbouring values stay apart for players with colour blindness.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/palette.h"

namespace {

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

constexpr int kTiles = 13;
// Values take the colours tile0..tile11 in turn, so tile11's next is tile0.
constexpr int kCycle = 12;
constexpr double kMinContrast = 3.0;
// CIE76 distance that still tells two colours apart at a glance.
constexpr double kMinDistance = 25.0;

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb LinearRgb(engine::Color colour) {
  return {Linear(colour.r), Linear(colour.g), Linear(colour.b)};
}

double Luminance(const Rgb& c) {
  return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

double Contrast(const Rgb& a, const Rgb& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The full-strength simulations of the three kinds of colour blindness, on
// linear RGB (Machado, Oliveira and Fernandes 2009).
struct Vision {
  const char* name;
  Matrix matrix;
};
constexpr Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protan",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deutan",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritan",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

Rgb Seen(const Rgb& c, const Matrix& m) {
  Rgb out{};
  for (int i = 0; i < 3; ++i) {
    out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
  }
  return out;
}

Rgb Lab(const Rgb& c) {
  const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
  const double y = Luminance(c);
  const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
  const auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(const Rgb& a, const Rgb& b) {
  const Rgb la = Lab(a);
  const Rgb lb = Lab(b);
  return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

Rgb Tile(int k) {
  return LinearRgb(engine::PaletteColor("tile" + std::to_string(k)));
}

TEST(TileColours, EveryTileStandsOutFromTheBoard) {
  const Rgb board = LinearRgb(engine::PaletteColor("boardBack"));
  for (int k = 0; k < kTiles; ++k) {
    EXPECT_GE(Contrast(Tile(k), board), kMinContrast) << "tile" << k;
  }
}

TEST(TileColours, NeighbouringValuesStayApartInEveryVision) {
  for (const Vision& vision : kVisions) {
    for (int k = 0; k < kCycle; ++k) {
      const int next = (k + 1) % kCycle;
      EXPECT_GE(Distance(Seen(Tile(k), vision.matrix), Seen(Tile(next), vision.matrix)),
                kMinDistance)
          << vision.name << ": tile" << k << " and tile" << next;
    }
  }
}

}  // namespace
