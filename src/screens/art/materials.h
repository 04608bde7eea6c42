// The two surfaces of the pieces: ivory and ebony, lit, with a little specular.
#pragma once

#include "platform/mesh.h"

namespace screens::art {

// Shared handles: every piece of a colour uses the same material.
platform::MaterialHandle whiteMaterial();
platform::MaterialHandle blackMaterial();

}  // namespace screens::art
