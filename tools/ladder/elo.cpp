#include "elo.h"

#include <algorithm>
#include <cmath>

namespace ladder {

double eloOfScore(double score) { return -400.0 * std::log10(1.0 / score - 1.0); }

EloEstimate estimateElo(int wins, int draws, int losses) {
  EloEstimate e;
  int n = wins + draws + losses;
  if (n == 0) return e;
  e.score = (wins + 0.5 * draws) / n;
  // The spread of one game's result around the mean, from the observed wins, draws and losses.
  double variance = (wins * std::pow(1 - e.score, 2) + draws * std::pow(0.5 - e.score, 2) +
                     losses * std::pow(e.score, 2)) / n;
  double margin = 1.96 * std::sqrt(variance / n);
  // A clean sweep has no finite Elo: half a point is moved so the figure stays a bound.
  double edge = 0.5 / n;
  auto clamp = [edge](double s) { return std::clamp(s, edge, 1 - edge); };
  e.elo = eloOfScore(clamp(e.score));
  e.low = eloOfScore(clamp(e.score - margin));
  e.high = eloOfScore(clamp(e.score + margin));
  return e;
}

}  // namespace ladder
