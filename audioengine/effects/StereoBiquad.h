#pragma once

namespace vexolin::audioengine
{
// One coefficient set of a second-order section, shared by the sections that use it:
// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + a1 y[n-1] + a2 y[n-2], so a1 and a2 are the negated,
// normalised feedback terms. Frequencies are taken at the engine sample rate of construction.
struct BiquadCoefficients
{
    BiquadCoefficients();

    void setLowPass(double frequency, double quality);
    void setHighPass(double frequency, double quality);
    void setPeaking(double frequency, double quality, double gainDb);
    // Shelves with the slope parameter `quality` (1 in this program).
    void setLowShelf(double frequency, double quality, double gainDb);
    void setHighShelf(double frequency, double quality, double gainDb);

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    // 2 pi / engine sample rate.
    double omegaFactor;
};

// A second-order section over two channels with its own histories. The tiny offset that keeps
// the feedback out of denormals changes sign after every block, so it never accumulates.
class StereoBiquad
{
public:
    explicit StereoBiquad(const BiquadCoefficients* coefficients = nullptr);

    // In place allowed; a section without coefficients leaves the output alone.
    void processBlock(const float* inL, const float* inR, float* outL, float* outR, int n);
    void clearHistory();

private:
    struct History
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    void processChannel(History& h, const float* in, float* out, int n) const;

    const BiquadCoefficients* coefficients;
    History left;
    History right;
    float denormalOffset = 1e-20f;
};
} // namespace vexolin::audioengine
