#pragma once

#include <atomic>

namespace vexolin::audioengine
{
// The on/off switch of an effect that sits in series on a clip ("Active" in its archive form). The
// editor switches it on the message thread; the effect reads it once per block.
class SerialAudioInterface
{
public:
    virtual void setActive(bool shouldBeActive) { active = shouldBeActive; }
    virtual bool isActive() const { return active; }
    virtual ~SerialAudioInterface() = default;

protected:
    std::atomic<bool> active{true};
};
} // namespace vexolin::audioengine
