#pragma once

#include <vector>

// Blackman window 0.42 - 0.5 cos(2 pi n / d) + 0.08 cos(4 pi n / d) over size samples. The
// symmetric form has d = size - 1 (the onset detector's frames); the periodic form d = size (the
// periodicity estimator's frames).
enum class BlackmanForm
{
    symmetric,
    periodic
};

std::vector<float> makeBlackmanWindow(int size, BlackmanForm form);
