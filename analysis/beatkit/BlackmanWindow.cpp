/*
 * Evaluates the window's cosine sum sample by sample in double precision and stores floats; the
 * symmetric form needs a size of at least 2, or its denominator is 0.
 */
#include "analysis/beatkit/BlackmanWindow.h"

#include <cmath>
#include <numbers>

std::vector<float> makeBlackmanWindow(int size, BlackmanForm form)
{
    const double denominator = form == BlackmanForm::symmetric ? size - 1 : size;
    std::vector<float> window(static_cast<std::size_t>(size));
    for (int n = 0; n < size; ++n)
    {
        const double phase = 2.0 * std::numbers::pi * n / denominator;
        window[static_cast<std::size_t>(n)] = static_cast<float>(0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase));
    }
    return window;
}
