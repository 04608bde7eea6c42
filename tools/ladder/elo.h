// Score, Elo difference and its 95% interval from a match's wins, draws and losses.
#pragma once

namespace ladder {

struct EloEstimate {
  double score = 0.5;  // share of the points, 0..1
  double elo = 0, low = 0, high = 0;
};

EloEstimate estimateElo(int wins, int draws, int losses);
double eloOfScore(double score);

}  // namespace ladder
