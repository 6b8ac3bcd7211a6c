#pragma once

namespace vosk
{
// The windows of one granule's blocks: the long one (by block type) and the short one.
struct ImdctWindows
{
    const float* longBlock;
    const float* shortBlock;
};

// The inverse MDCT of subbands 0 to subbands - 1 (18 lines each): long blocks of 36 windowed samples below
// firstShort, three overlapped short transforms of 6 lines (window w's lines at w + 3k) from it on. The first
// half of each block is added to carried into out; the second half is carried to the next granule.
void imdctSubbands(const float* lines, int subbands, int firstShort, const ImdctWindows& windows, float* carried,
                   float* out);
} // namespace vosk
