#pragma once

#include <array>

namespace vosk
{
// The 512 coefficients D[i] of the synthesis window (ISO/IEC 11172-3, table B.3).
extern const std::array<float, 512> synthesisWindow;
} // namespace vosk
