#pragma once

class VantrelleHolder;

// Applies the command-line option "-c N": the worker thread count becomes at most N, and at least
// one (a value that is not a number counts as 0). "-c" without a value changes nothing.
void applyWorkerThreadOption(const VantrelleHolder& holder);
