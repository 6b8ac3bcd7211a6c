#pragma once

#include "exchange/mixexport/IRenderingCallback.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

class MixDocument;

// Renders the whole mix through the offline renderer into the writer, in blocks of 16384 stereo
// samples as left-justified 32-bit integers, at volume (decibels), on the calling thread. The mix
// belongs to the render from the call on. Progress goes to the callback after each block, with a
// remaining-time estimate made at most once per second of clock (milliseconds); true when the render
// reached the end without the callback stopping it.
bool renderMixOffline(MixDocument* mix, juce::AudioFormatWriter& writer, double volume, IRenderingCallback& callback,
                      const std::function<juce::int64()>& clock = &juce::Time::currentTimeMillis);
