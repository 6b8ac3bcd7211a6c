#pragma once

// out[i] = gain / 2^(bits - 1) * in[i] for bits from 1 to 32. in and out are either the same buffer
// (left-justified 32-bit decoder output converted in place) or do not overlap.
void convertInt32ToFloat(const int* in, float* out, int count, unsigned bits, float gain);
