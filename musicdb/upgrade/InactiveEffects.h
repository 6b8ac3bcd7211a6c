#pragma once

namespace vexolin::audioengine
{
class AudioProcessContainer;
}

// Takes out of every automated tool of every clip of a mix the delay and reverb effects that are
// switched off, keeping every other process in its order. Older versions stored such effects
// although they never played.
void removeInactiveEffects(vexolin::audioengine::AudioProcessContainer& clips);
