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
  platform::scenes::registerBuilder("main", screens::main::buildMain);
  platform::scenes::registerBuilder("settings", screens::settings::buildSettings);
  platform::scenes::registerBuilder("playCpu", screens::pregame::buildPlayCpu);
  platform::scenes::registerBuilder("playFriend", screens::pregame::buildPlayFriend);
  platform::scenes::registerBuilder("history", buildHistory);
  platform::scenes::registerBuilder("scena", screens::game::buildScena);
  // Known before the scene is built, so that a window opening on it opens landscape.
  platform::scenes::registerBuilder("real", screens::game::buildReal, platform::Orientation::landscape);
  platform::scenes::registerBuilder("wireless", screens::wireless::buildWireless);
  platform::scenes::registerBuilder("connection", screens::wireless::buildConnection);
  screens::game::installGameScreenLink();
  screens::game::installGameScreenServices();
  // The game's own dialogs (consent form, rating prompt) look like the menus' cards.
  services::dialog_style::setFaces({screens::art::panelFace(), screens::art::buttonFace()});
}

void preparePictures(platform::Backend& backend) {
  if (backend.headless()) return;
  for (const auto& sprite : screens::art::images3D()) backend.prepareSprite(sprite);
}

void makeFirstPicturesAhead(const std::string& scene) {
  // The menu's title plate, in the language the menu will show, is most of its first frame.
  if (scene == "main") platform::makeAhead(screens::art::titleFor(settings::Lang::language()));
  // The 2D board's wood, its edge and its coordinates are half of that screen's first frame.
  if (scene == "scena") {
    platform::makeAhead(screens::art::boardPicture());
    platform::makeAhead(screens::art::boardBackEdge());
    for (bool whiteView : {true, false}) platform::makeAhead(screens::art::coordinateLabels(whiteView));
  }
  // The pieces' meshes: the relief pictures of both game screens are drawn from them, and the
  // 3D board's models too.
  if (scene == "scena" || scene == "real") {
    std::thread([threeD = scene == "real"] {
      screens::art::pawnModels();
      if (threeD) screens::art::boardModels();
    }).detach();
  }
}

void startEngineAhead(const std::string& scene) {
  if (scene == "scena" || scene == "real") engine::startEngineAhead();
}

}  // namespace scenes
