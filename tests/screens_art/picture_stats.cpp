// Picture measures for the art tests.
#include "screens_art/picture_stats.h"

namespace screens::art::testing {

// Both measures read the RGBA bytes directly and weigh by alpha: alphaShare divides by the whole
// area, meanLuma by the ink alone, so clear pixels lower the first and leave the second unchanged.
double alphaShare(const platform::ImageData& image) {
  double sum = 0;
  for (size_t i = 3; i < image.rgba.size(); i += 4) sum += image.rgba[i] / 255.0;
  return sum / (static_cast<double>(image.width) * image.height);
}

double meanLuma(const platform::ImageData& image, int x0, int x1) {
  if (x1 < 0) x1 = image.width;
  double sum = 0, weight = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = image.pixel(x, y);
      const double a = p[3] / 255.0;
      sum += a * (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]);
      weight += a;
    }
  // Columns without ink have zero weight, which would otherwise divide zero by zero.
  return weight > 0 ? sum / weight : 0;
}

}  // namespace screens::art::testing
