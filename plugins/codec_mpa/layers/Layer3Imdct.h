#pragma once

namespace vosk
{
// The inverse MDCT of one subband: 18 spectral lines to 36 windowed time samples.
void imdct36(const float* lines, const float* window, float* out);
// Three short-block transforms of 6 lines each (window w's lines at lines[w + 3k]), windowed and
// overlapped into 36 samples as the standard places them.
void imdct12x3(const float* lines, const float* window, float* out);
} // namespace vosk
