#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace boost::serialization
{
class access;
}

namespace vexolin::audioengine
{
class AudioProcess;

// The child list of a process that holds other processes. Children are owned and kept sorted by
// the rank of their names (ProcessTypeRegistry) on every insertion but insertProcessBefore.
// Every operation that reads or changes the list holds the recursive lock, so a structural change
// on the message thread waits for the block being processed on the audio thread.
class AudioProcessContainer
{
public:
    AudioProcessContainer() = default;
    // Deletes the remaining children in order, without attachment notifications.
    virtual ~AudioProcessContainer();

    AudioProcessContainer(const AudioProcessContainer&) = delete;
    AudioProcessContainer& operator=(const AudioProcessContainer&) = delete;

    // Both ignore a process that is already a child.
    virtual void insertProcess(AudioProcess* p);
    virtual void addProcess(AudioProcess* p);
    // False when `p` is not a child. With deleteLater the timed garbage collector deletes `p`
    // later on the message thread; without it the caller owns `p` again.
    virtual bool removeProcess(AudioProcess* p, bool deleteLater);
    // Without deleteThem the children are forgotten, neither notified nor deleted.
    virtual void clearProcesses(bool deleteThem);
    // Inserts before `before` without re-sorting; appends (and sorts) when `before` is no child.
    virtual void insertProcessBefore(AudioProcess* p, AudioProcess* before);
    virtual void processAttachmentChanged(AudioProcess* p, bool detached);

    // Re-orders the children stably by `before`, under the lock; the next insertion sorts by rank again.
    void sortChildren(const std::function<bool(AudioProcess*, AudioProcess*)>& before);

    // False, writing nothing, for a null `out` or an index out of range.
    bool getProcess(int index, AudioProcess** out);
    int getProcessCount();
    // The lock every operation on the child list takes, for a caller that walks the list as one step.
    std::recursive_mutex& getLock() { return lock; }
    // For trees just loaded from an archive; takes no lock.
    void setParentOfProcesses(AudioProcess* parent);

protected:
    // The attachment rule of the chain and the mixer: the child's parent becomes `owner` (null
    // when detached) and the owner announces the structure change up to the engine.
    static void reparentAndAnnounce(AudioProcess* owner, AudioProcess* p, bool detached);
    // Prepares every child even after one fails; true when all succeeded (or there is none).
    bool prepareChildren(int blockSize, bool realtime);
    void resetChildren();

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    std::deque<AudioProcess*> children;
    std::recursive_mutex lock;

private:
    bool holds(const AudioProcess* p) const;
    // Front or back, then sorted stably by rank, so `atFront` decides only among equal ranks.
    void attachSorted(AudioProcess* p, bool atFront);
    void sortByRank();
};
} // namespace vexolin::audioengine
