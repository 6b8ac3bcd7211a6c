#include "foundation/conversion/Int32ToFloat.h"

#include <cmath>

namespace
{
constexpr int chunkSamples = 8;
}

void convertInt32ToFloat(const int* in, float* out, int count, unsigned bits, float gain)
{
    const float scale = std::ldexp(gain, 1 - static_cast<int>(bits));
    // Each chunk is read whole before it is written, so the compiler may use vector instructions even
    // though in and out can be the same buffer; every sample is the same product as one at a time.
    int i = 0;
    for (; i + chunkSamples <= count; i += chunkSamples)
    {
        float chunk[chunkSamples];
        for (int k = 0; k < chunkSamples; ++k)
            chunk[k] = scale * static_cast<float>(in[i + k]);
        for (int k = 0; k < chunkSamples; ++k)
            out[i + k] = chunk[k];
    }
    for (; i < count; ++i)
        out[i] = scale * static_cast<float>(in[i]);
}
