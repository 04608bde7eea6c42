// Ivory is warm and soft, ebony is near black with a tighter, brighter highlight so its shape
// still reads on a dark square.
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
  static const platform::MaterialHandle m = makeMaterial("ivory", platform::Color::rgba8(236, 226, 204), 0.25f, 24);
  return m;
}

platform::MaterialHandle blackMaterial() {
  static const platform::MaterialHandle m = makeMaterial("ebony", platform::Color::rgba8(58, 48, 44), 0.45f, 48);
  return m;
}

}  // namespace screens::art
