#pragma once

// A fourth-order low-pass (two cascaded RBJ second-order sections sharing one coefficient set)
// stepped once per engine block: it smooths a control value, not audio. Each section adds an
// offset of 1e-20 of alternating sign so that its state never decays into denormals.
class BlockSmoother
{
public:
    // Cut-off in Hz at the block rate (engine sample rate / block size).
    void design(double cutoff, double quality, double sampleRate, int blockSize);
    // Feeds x through both sections and returns the second one's output.
    double step(double x);

private:
    struct Section
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        double offset = 1e-20;
    };

    double stepSection(Section& section, double x) const;

    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    Section first;
    Section second;
};
