/*
 * Checks that convertInt32ToFloat multiplies each sample by gain / 2^(bits - 1), both into a
 * separate buffer and over its own input. Short runs use values with exact results, and a longer
 * run is compared with a product computed sample by sample.
 */
#include "foundation/conversion/Int32ToFloat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

TEST(Int32ToFloat, ScalesByGainOverTwoToTheBitsLessOne)
{
    // With 32 bits, 1 << 30 gives 2^30 / 2^31 = 0.5. The last value is for the 16-bit call: 16384
    // * 2 / 32768 = 1. All results are exact in float, so plain equality is enough.
    const int in[] = {1 << 30, -(1 << 30), INT32_MIN, 0, 1 << 14};
    float out[5];
    convertInt32ToFloat(in, out, 5, 32, 1.0f);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[1], -0.5f);
    EXPECT_EQ(out[2], -1.0f);
    EXPECT_EQ(out[3], 0.0f);
    convertInt32ToFloat(in + 4, out, 1, 16, 2.0f);
    EXPECT_EQ(out[0], 1.0f);
}

TEST(Int32ToFloat, ConvertsInPlace)
{
    std::vector<std::int32_t> buffer = {1 << 30, 1 << 29, -(1 << 28), 3 << 29};
    auto* samples = reinterpret_cast<float*>(buffer.data());
    convertInt32ToFloat(buffer.data(), samples, 4, 32, 1.0f);
    const float expected[] = {0.5f, 0.25f, -0.125f, 0.75f};
    for (int i = 0; i < 4; ++i)
    {
        float value;
        std::memcpy(&value, &buffer[i], sizeof value);
        EXPECT_EQ(value, expected[i]) << "sample " << i;
    }
}

TEST(Int32ToFloat, LongRunsInPlaceOrNotMatchTheSampleBySampleProduct)
{
    std::vector<std::int32_t> samples(37); // whole chunks and a tail
    // The product wraps in unsigned arithmetic, where that is defined, and yields both positive
    // and negative samples.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int32_t(0x9E3779B9u * std::uint32_t(i + 1));
    const float scale = 3.0f / float(1u << 23);
    std::vector<float> apart(samples.size());
    convertInt32ToFloat(samples.data(), apart.data(), int(samples.size()), 24, 3.0f);
    // The in-place run overwrites its input, so it works on a copy and samples stays intact for
    // the expected values.
    std::vector<std::int32_t> inPlace = samples;
    convertInt32ToFloat(inPlace.data(), reinterpret_cast<float*>(inPlace.data()), int(inPlace.size()), 24, 3.0f);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        float converted;
        std::memcpy(&converted, &inPlace[i], sizeof converted);
        EXPECT_EQ(apart[i], scale * float(samples[i])) << "sample " << i;
        EXPECT_EQ(converted, apart[i]) << "sample " << i;
    }
}
