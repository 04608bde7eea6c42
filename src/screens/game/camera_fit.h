// The 3D screen's camera keeps its direction and comes as near as it can while the whole board,
// its frame and the tallest pieces on the outer ranks stay inside its picture, whatever shape
// the picture has.
#pragma once

#include <vector>

#include "platform/geometry.h"
#include "platform/object.h"

namespace screens::game {

// Where a camera looking along `forward` (with the world's up) stands so that every point shows
// within the picture of vertical field of view `fovYDegrees` and width over height `aspect`,
// less `margin` (a share of each half-extent); the points come out centred across the picture
// and about centred up and down.
platform::Vec3 fittedCameraPosition(const std::vector<platform::Vec3>& points, platform::Vec3 forward, float fovYDegrees,
                                    float aspect, float margin);

// On the camera's object: each frame, the place for its picture as it now is.
class CameraFit : public platform::Component {
 public:
  std::vector<platform::Vec3> points;  // in world space
  platform::Vec3 forward{0, 0, 1};
  float margin = 0.03f;
  void start() override { follow(); }
  void update() override { follow(); }

 private:
  void follow();
};

}  // namespace screens::game
