#pragma once

#include <vector>

// How strongly an autocorrelation r (lags 0 .. length, r[length] = 0) repeats at lag: the mean of
// v(k) = max(r[k-1], r[k], r[k+1]) over the fractions lag / c, lag / (c - 1), .., lag / 2 and the
// multiples lag, 2 lag, .., m lag, with c = ceil(0.04 lag) and m = (length - 1) / lag. The lags
// visited are appended to *visited in ascending order when visited is given.
float periodicityScore(const std::vector<float>& r, int lag, std::vector<int>* visited = nullptr);
