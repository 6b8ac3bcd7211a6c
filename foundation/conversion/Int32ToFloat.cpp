#include "foundation/conversion/Int32ToFloat.h"

#include <cmath>

void convertInt32ToFloat(const int* in, float* out, int count, unsigned bits, float gain)
{
    const float scale = std::ldexp(gain, 1 - static_cast<int>(bits));
    for (int i = count - 1; i >= 0; --i)
        out[i] = scale * static_cast<float>(in[i]);
}
