#pragma once

#include "tests/plugins/mpeg/MpegFrameSplitter.h"

#include <vector>

namespace mpegtest
{
// Edits of encoded layer III frames that reach decoder paths no Debian encoder writes. An edit
// flips bits whose meaning changes but whose place in the frame does not, so a reference decoder
// reads the same bits as the decoder under test.

// Sets the mixed-block flag of every granule and channel whose block type is 2 (short blocks) and
// whose scale factors take the same bits either way; returns how many it marked.
int markShortBlocksMixed(std::vector<Frame>& frames);

// The frames one after another, as a file.
std::vector<uint8_t> joinFrames(const std::vector<Frame>& frames);
} // namespace mpegtest
