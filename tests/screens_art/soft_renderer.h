// A CPU stand-in for the window's 3D pass: z-buffered, lit as the window's pass lights (the first
// light only: ambient plus diffuse, Blinn specular on the lit side), 3x3 supersampled. It lets the sheet
// tests draw the relief set where there is no display.
#pragma once

#include "platform/offscreen_renderer.h"

namespace screens::art::testing {

class SoftRenderer : public platform::OffscreenRenderer {
 public:
  platform::ImageData render(platform::GameObject& root, const platform::Camera& camera, int width,
                             int height) override;
};

}  // namespace screens::art::testing
