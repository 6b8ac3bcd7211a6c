#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace boost::serialization
{
class access;
}

namespace vexolin::audioengine
{
class AudioProcessBuffer;
class EventBuffer;
class IAudioProcess;
// Owned by the driver of the graph and passed on unchanged to every process of a block; it carries
// nothing that a process reads.
class BlockContext
{
};

// A node of the processing graph: anything that produces or changes audio. Calling order:
// construct, attach to a container, setContext where a clip owns it, prepare, reset, then process
// once per block on the audio thread. prepare may come again at every device start and keeps
// already-built state.
class AudioProcess
{
public:
    explicit AudioProcess(std::string name);
    virtual ~AudioProcess() = default;

    AudioProcess(const AudioProcess&) = delete;
    AudioProcess& operator=(const AudioProcess&) = delete;

    virtual void setContext(IAudioProcess* source);
    // `realtime` is true for the live engine, false for the offline renderer.
    virtual bool prepare(int blockSize, bool realtime) = 0;
    virtual bool needsInput();
    virtual void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                         EventBuffer* events) = 0;
    virtual void reset();
    virtual std::uint32_t getTypeCode() const = 0;
    virtual int getSummedValue();
    // Climbs the parent links to the engine, which announces the change.
    virtual void structureChanged();

    const char* getName() const;
    void setParent(AudioProcess* newParent);
    AudioProcess* getParent() const;
    void setBypassed(bool shouldBypass);
    bool isBypassed() const;

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    // Effect and level processes copy input to output while set; containers ignore their own.
    std::atomic<bool> bypassed{false};
    std::string name;
    AudioProcess* parent = nullptr;
    IAudioProcess* context = nullptr;
    // Free for subclasses that must do something on their first prepare only.
    bool preparedOnce = false;
};
} // namespace vexolin::audioengine
