// The saved match in the storage encoding: AllGameData with its ExtraFeatures and MoveInfo
// records. Decoding refuses what the game could not resume safely: a board code outside the
// piece codes, a move that is not four or five characters of coordinates, a level outside 1..20,
// a negative clock, a timing outside the timing sets, a check square off the board.
#pragma once

#include "core/game_records.h"
#include "storage/record_codec.h"

namespace storage::codec {

template <>
struct Codec<core::MoveInfo> {
  static constexpr const char* kType = "MoveInfo";
  static constexpr int kVersion = 1;
  static Node encode(const core::MoveInfo& m);
  static bool decode(const Node& n, core::MoveInfo& out, Failure& f);
};

template <>
struct Codec<core::ExtraFeatures> {
  static constexpr const char* kType = "ExtraFeatures";
  static constexpr int kVersion = 1;
  static Node encode(const core::ExtraFeatures& e);
  static bool decode(const Node& n, core::ExtraFeatures& out, Failure& f);
};

template <>
struct Codec<core::AllGameData> {
  static constexpr const char* kType = "AllGameData";
  static constexpr int kVersion = 1;
  static Node encode(const core::AllGameData& g);
  static bool decode(const Node& n, core::AllGameData& out, Failure& f);
};

// "e2e4" or "e7e8q": two squares, then at most one letter of "qrbn".
bool isMoveText(const std::string& move);

}  // namespace storage::codec
