// Legal-move generation and perft.
#pragma once

#include <cstdint>

#include "engine/library/position.h"

namespace chess {

// Fills `list` with every legal move of the side to move. A king is never captured: a move that
// would take one is left out (it only arises in positions set up by hand).
void generateLegal(const Position& pos, MoveList& list);

// The same moves before the king-safety test (castling through attack is already left out):
// for checking one move without testing all of them.
void generatePseudoLegal(const Position& pos, MoveList& list);

// Would the mover's kings be safe after this pseudo-legal move?
bool leavesKingSafe(const Position& pos, Move m);

// How many legal moves the side to move has.
uint64_t countLegal(const Position& pos);

// Counts the leaf nodes of the legal move tree to `depth`.
uint64_t perft(Position& pos, int depth);

}  // namespace chess
