#include "screens/scene_registry.h"

#include <thread>

#include "engine/uci.h"
#include "platform/backend.h"
#include "platform/scene.h"
#include "platform/sprites_ahead.h"
#include "screens/game/game_screen_services.h"
#include "screens/game/game_screen_link.h"
#include "screens/history/history_scene.h"
#include "screens/main/main_scene.h"
#include "screens/game/real_scene.h"
#include "screens/pregame/playing_settings_scene.h"
#include "screens/game/scena_scene.h"
#include "screens/settings/settings_scene.h"
#include "screens/wireless/wireless_scenes.h"
#include "services/dialog_style.h"
#include "settings/lang.h"
#include "screens/art/panel_pictures.h"
#include "screens/art/relief_pieces.h"
#include "screens/art/board_picture.h"
#include "screens/art/piece_meshes.h"
#include "screens/art/title_pictures.h"

namespace scenes {

void registerAll() {
  platform::scenes::registerBuilder("main", buildMain);
  platform::scenes::registerBuilder("settings", buildSettings);
  platform::scenes::registerBuilder("playCpu", buildPlayCpu);
  platform::scenes::registerBuilder("playFriend", buildPlayFriend);
  platform::scenes::registerBuilder("history", buildHistory);
  platform::scenes::registerBuilder("scena", buildScena);
  // Known before the scene is built, so that a window opening on it opens landscape.
  platform::scenes::registerBuilder("real", buildReal, platform::Orientation::landscape);
  platform::scenes::registerBuilder("wireless", buildWireless);
  platform::scenes::registerBuilder("connection", buildConnection);
  installGameScreenLink();
  installGameScreenServices();
  // The game's own dialogs (consent form, rating prompt) look like the menus' cards.
  services::dialog_style::setFaces({view::art::panelFace(), view::art::buttonFace()});
}

void preparePictures(platform::Backend& backend) {
  if (backend.headless()) return;
  for (const auto& sprite : view::art::images3D()) backend.prepareSprite(sprite);
}

void makeFirstPicturesAhead(const std::string& scene) {
  // The menu's title plate, in the language the menu will show, is most of its first frame.
  if (scene == "main") platform::makeAhead(view::art::titleFor(settings::Lang::language()));
  // The 2D board's wood, its edge and its coordinates are half of that screen's first frame.
  if (scene == "scena") {
    platform::makeAhead(view::art::boardPicture());
    platform::makeAhead(view::art::boardBackEdge());
    for (bool whiteView : {true, false}) platform::makeAhead(view::art::coordinateLabels(whiteView));
  }
  // The pieces' meshes: the relief pictures of both game screens are drawn from them, and the
  // 3D board's models too.
  if (scene == "scena" || scene == "real") {
    std::thread([threeD = scene == "real"] {
      view::art::pawnModels();
      if (threeD) view::art::boardModels();
    }).detach();
  }
}

void startEngineAhead(const std::string& scene) {
  if (scene == "scena" || scene == "real") engine::startEngineAhead();
}

}  // namespace scenes
