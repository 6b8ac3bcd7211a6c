#pragma once

// out[i] = gain / 2^(bits - 1) * in[i] for bits from 1 to 32. Converts the last sample first, so in
// and out may be the same buffer (left-justified 32-bit decoder output converted in place).
void convertInt32ToFloat(const int* in, float* out, int count, unsigned bits, float gain);
