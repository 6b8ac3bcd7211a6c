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

// Turns intensity stereo on in every MPEG-1 stereo or joint-stereo frame without a CRC (the header's
// channel mode and mode extension; layer III lays both modes out alike), keeping middle/side where it
// was on. The right channel's scale factors then read as intensity positions. Returns how many frames
// it changed.
int setIntensityStereoMpeg1(std::vector<Frame>& frames);

// Turns intensity stereo on in the MPEG-2 and 2.5 joint-stereo frames without a CRC whose right
// channel's scale factors can take the same bits under an intensity compression value: that value
// replaces the channel's own, and intensity positions that mpg123 and the standard judge differently
// are moved to legal ones in the main data. Returns how many frames it changed.
int setIntensityStereoMpeg2(std::vector<Frame>& frames);

// The frames one after another, as a file.
std::vector<uint8_t> joinFrames(const std::vector<Frame>& frames);
} // namespace mpegtest
