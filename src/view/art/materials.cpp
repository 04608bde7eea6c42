// Ivory is warm and soft, ebony is near black with a tighter, brighter highlight so its shape
// still reads on a dark square.
#include "view/art/materials.h"

#include <memory>

namespace view::art {

platform::MaterialHandle whiteMaterial() {
  static const platform::MaterialHandle m = [] {
    auto mat = std::make_shared<platform::Material>();
    mat->name = "ivory";
    mat->baseColor = platform::Color::rgba8(236, 226, 204);
    mat->specular = 0.25f;
    mat->shininess = 24;
    return mat;
  }();
  return m;
}

platform::MaterialHandle blackMaterial() {
  static const platform::MaterialHandle m = [] {
    auto mat = std::make_shared<platform::Material>();
    mat->name = "ebony";
    mat->baseColor = platform::Color::rgba8(58, 48, 44);
    mat->specular = 0.45f;
    mat->shininess = 48;
    return mat;
  }();
  return m;
}

}  // namespace view::art
