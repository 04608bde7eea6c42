// Piece codes and kinds as the board model numbers them: code 0 is an empty square, white codes
// are odd (2 * kind - 1), black codes even (2 * kind); kinds run pawn, bishop, knight, rook,
// queen, king from 1.
#pragma once

namespace screens::art {

enum class PieceKind { pawn = 1, bishop = 2, knight = 3, rook = 4, queen = 5, king = 6 };

inline constexpr int kPieceCodes = 13;
inline constexpr int kPieceKinds = 6;

inline constexpr int pieceCode(PieceKind kind, bool white) { return 2 * static_cast<int>(kind) - (white ? 1 : 0); }
inline constexpr PieceKind kindOfCode(int code) { return static_cast<PieceKind>((code + 1) / 2); }
inline constexpr bool isWhiteCode(int code) { return code % 2 == 1; }

// The captured-piece counters' icons, in their order on screen: white pawn, bishop, knight, rook,
// queen, then black queen, rook, knight, bishop, pawn.
inline constexpr int kCapturedIconCodes[10] = {1, 3, 5, 7, 9, 10, 8, 6, 4, 2};
// The pictures of a promotion panel: knight, bishop, rook, queen (white codes; black is one more).
inline constexpr int kPromotionCodes[4] = {5, 3, 7, 9};

inline constexpr const char* kindName(PieceKind kind) {
  constexpr const char* names[] = {"pawn", "bishop", "knight", "rook", "queen", "king"};
  return names[static_cast<int>(kind) - 1];
}

}  // namespace screens::art
