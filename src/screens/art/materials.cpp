// Ivory is warm and soft, with little shine, so that its flat tops do not burn white. Ebony is a
// cool charcoal, apart in hue from the walnut squares, with a brighter highlight so that its
// shape still reads on a dark square.
#include "screens/art/materials.h"

#include <memory>

namespace screens::art {

namespace {

platform::MaterialHandle makeMaterial(const char* name, platform::Color color, float specular, float shininess) {
  auto mat = std::make_shared<platform::Material>();
  mat->name = name;
  mat->baseColor = color;
  mat->specular = specular;
  mat->shininess = shininess;
  return mat;
}

}  // namespace

platform::MaterialHandle whiteMaterial() {
  static const platform::MaterialHandle m = makeMaterial("ivory", platform::Color::rgba8(236, 226, 204), 0.1f, 24);
  return m;
}

platform::MaterialHandle blackMaterial() {
  static const platform::MaterialHandle m = makeMaterial("ebony", platform::Color::rgba8(66, 62, 66), 0.5f, 36);
  return m;
}

}  // namespace screens::art
