// Fills the game screen's layout as its controller would at the start of a match, for tests and
// pictures of the layout alone: texts, the 64 cells and the pieces of the start position.
#pragma once

#include <string>
#include <vector>

#include "platform/layout.h"
#include "screens/game/scena_layout.h"
#include "settings/lang.h"

namespace qvtest {

inline const int kStartPosition[8][8] = {  // [riga][col]
    {7, 5, 3, 9, 11, 3, 5, 7}, {1, 1, 1, 1, 1, 1, 1, 1}, {0}, {0}, {0}, {0},
    {2, 2, 2, 2, 2, 2, 2, 2}, {8, 6, 4, 10, 12, 4, 6, 8}};

struct Dressed {
  std::vector<platform::GameObject*> cells;   // in creation order: rank 8 first
  std::vector<platform::GameObject*> pieces;  // by piece id
};

inline std::string cellName(int col, int riga) { return std::to_string(col) + std::to_string(riga); }

inline Dressed dress(const screens::game::ScenaLayout& l, bool threeDim) {
  std::vector<platform::Label*> txs;
  for (auto& t : l.Txs) txs.push_back(t.get());
  settings::Lang::fillLabels(txs);
  l.globalTime->setText("0h 3m 07s");
  l.eventStr->setText(settings::Lang::getString("haiVintoStr"));
  l.causeStr->setText(settings::Lang::getString("neroScaccoStr"));
  l.confermaStr->setText(settings::Lang::getString("confermaNewGameStr"));
  l.dimenText->setText(threeDim ? "2D" : "3D");
  l.dimenButtImg->setSprite(threeDim ? l.buttImg2D : l.buttImg3D);
  l.colorViewText->setText(settings::Lang::getString("blackViewStr"));
  for (auto* g : {&l.whiteTurn2D, &l.blackTurn2D}) (*g)->setActive(!threeDim);
  for (auto* g : {&l.whiteTurn3D, &l.blackTurn3D}) (*g)->setActive(threeDim);
  l.blackMoveImage2D->setColor(platform::Color::white().withAlpha(0));
  l.blackMoveImage3D->setColor(platform::Color::white().withAlpha(0));
  for (auto* t : {&l.timerWhite, &l.timerBlack, &l.timeWhite, &l.timeBlack}) (*t)->gameObject().setActive(false);
  l.pieces->child(0)->rect().setOffsetMin({0, threeDim ? 30.0f : 60.0f});
  const auto icons = threeDim ? l.images3D : l.images2D;
  const int codes[10] = {1, 3, 5, 7, 9, 10, 8, 6, 4, 2};
  for (int i = 0; i < 10; ++i) l.pawnsRects[static_cast<size_t>(i)]->setSprite(icons[static_cast<size_t>(codes[i])]);

  // An opening in the move list, the newest move marked.
  core::MoveListContent moves;
  moves.san = {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5", "Bb3", "d6", "c3", "O-O"};
  moves.markedPly = moves.san.size();
  moves.title = settings::Lang::getString("movesTitleStr");
  if (l.moveList) l.moveList->show(moves);

  Dressed d;
  const float w = l.gridPawns->rect().sizeDelta().x, cell = w / 8;
  for (int riga = 7; riga >= 0; --riga)
    for (int col = 0; col < 8; ++col) {
      auto& c = platform::instantiate(l.frame, l.gridCells.get() ? &l.gridCells->gameObject() : nullptr);
      c.setName(cellName(col, riga));
      d.cells.push_back(&c);
    }
  for (int riga = 7; riga >= 0; --riga)
    for (int col = 0; col < 8; ++col) {
      const int code = kStartPosition[riga][col];
      if (code < 1) continue;
      auto& p = platform::instantiate(l.image, l.gridPawns.get());
      p.rect().setAnchoredPosition({col * cell, riga * cell});
      p.rect().setSizeDelta({cell, threeDim ? 2 * cell : cell});
      p.getComponent<platform::Image>()->setSprite((threeDim ? l.images3D : l.images2D)[static_cast<size_t>(code)]);
      p.setName(std::to_string(d.pieces.size()));
      d.pieces.push_back(&p);
    }
  return d;
}

// Turns the board as the controller does for black's view (or back).
inline void turnBoard(const screens::game::ScenaLayout& l, const Dressed& d, bool toBlack) {
  const float cell = l.gridPawns->rect().sizeDelta().x / 8, s = toBlack ? 1.0f : -1.0f;
  l.board->rect().setRotationZ(toBlack ? 180.0f : 0.0f);
  auto& r = l.gridPawns->rect();
  r.setOffsetMax(r.offsetMax() + platform::Vec2{0, s * cell});
  r.setOffsetMin(r.offsetMin() + platform::Vec2{0, s * cell});
  for (auto* p : d.pieces) p->rect().setHalfTurnAboutHorizontal(toBlack);
  l.wordsWhite->setActive(!toBlack);
  l.wordsBlack->setActive(toBlack);
}

// The two width rules, as the controller applies them when the screen opens.
inline void applyWidthRules(const screens::game::ScenaLayout& l) {
  if (screens::game::screenAspect() > screens::game::kBannerAspect) screens::game::setBannerInLayout(l, false);
  if (screens::game::screenAspect() > screens::game::kCompactAspect) screens::game::applyCompactLayout(l);
}

}  // namespace qvtest
