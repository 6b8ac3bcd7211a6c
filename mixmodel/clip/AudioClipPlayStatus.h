#pragma once

class AudioClip;

// Told when a clip starts or stops being heard. The clip keeps a pointer to its listener (not owned);
// the view that shows the clip polls the clip's audible flag and calls this on the message thread.
class AudioClipPlayStatus
{
public:
    virtual ~AudioClipPlayStatus() = default;

    virtual void playStatusChanged(AudioClip* clip, bool playing) = 0;
};
