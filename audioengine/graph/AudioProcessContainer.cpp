/*
 * Manages an owned, rank-ordered list of child processes. An insertion or removal edits the list
 * under the lock and then calls processAttachmentChanged, which does nothing here; a subclass can
 * override it, for instance with reparentAndAnnounce, to set the parent link and report the
 * change. The lock is recursive, so such an override may call back into the container on the same
 * thread.
 */
#include "audioengine/graph/AudioProcessContainer.h"

#include "audioengine/graph/AudioProcess.h"
#include "audioengine/graph/ProcessTypeRegistry.h"
#include "audioengine/graph/TimedGarbageCollector.h"

#include <algorithm>

namespace vexolin::audioengine
{
AudioProcessContainer::~AudioProcessContainer()
{
    for (AudioProcess* child : children)
        delete child;
}

bool AudioProcessContainer::holds(const AudioProcess* p) const
{
    return std::find(children.begin(), children.end(), p) != children.end();
}

void AudioProcessContainer::sortByRank()
{
    const ProcessTypeRegistry registry;
    std::stable_sort(children.begin(), children.end(), [&](AudioProcess* a, AudioProcess* b) {
        return registry.rankOf(a->getName()) < registry.rankOf(b->getName());
    });
}

void AudioProcessContainer::insertProcess(AudioProcess* p)
{
    attachSorted(p, true);
}

void AudioProcessContainer::addProcess(AudioProcess* p)
{
    attachSorted(p, false);
}

void AudioProcessContainer::attachSorted(AudioProcess* p, bool atFront)
{
    const std::lock_guard guard(lock);
    if (holds(p))
        return;
    // With children of ranks 1, 3 and 3, a new one of rank 3 ends up before both 3s when put at
    // the front and after them when put at the back, because the sort is stable.
    if (atFront)
        children.push_front(p);
    else
        children.push_back(p);
    sortByRank();
    processAttachmentChanged(p, false);
}

void AudioProcessContainer::sortChildren(const std::function<bool(AudioProcess*, AudioProcess*)>& before)
{
    const std::lock_guard guard(lock);
    std::stable_sort(children.begin(), children.end(), before);
}

bool AudioProcessContainer::removeProcess(AudioProcess* p, bool deleteLater)
{
    const std::lock_guard guard(lock);
    const auto found = std::find(children.begin(), children.end(), p);
    if (found == children.end())
        return false;
    children.erase(found);
    // The child is already out of the list but still alive here; only afterwards may it go to the
    // collector.
    processAttachmentChanged(p, true);
    if (deleteLater)
        TimedGarbageCollector::getInstance()->add(p);
    return true;
}

void AudioProcessContainer::clearProcesses(bool deleteThem)
{
    const std::lock_guard guard(lock);
    if (deleteThem)
    {
        for (AudioProcess* child : children)
        {
            // The notification comes before the deletion because it receives the child's pointer.
            processAttachmentChanged(child, true);
            delete child;
        }
    }
    children.clear();
}

void AudioProcessContainer::insertProcessBefore(AudioProcess* p, AudioProcess* before)
{
    const std::lock_guard guard(lock);
    const auto found = std::find(children.begin(), children.end(), before);
    if (found == children.end())
    {
        // addProcess takes the lock again, which works only because it is recursive.
        addProcess(p);
        return;
    }
    children.insert(found, p);
    processAttachmentChanged(p, false);
}

void AudioProcessContainer::processAttachmentChanged(AudioProcess*, bool) {}

bool AudioProcessContainer::getProcess(int index, AudioProcess** out)
{
    const std::lock_guard guard(lock);
    if (out == nullptr || index < 0 || index >= static_cast<int>(children.size()))
        return false;
    *out = children[static_cast<std::size_t>(index)];
    return true;
}

int AudioProcessContainer::getProcessCount()
{
    const std::lock_guard guard(lock);
    return static_cast<int>(children.size());
}

void AudioProcessContainer::setParentOfProcesses(AudioProcess* parent)
{
    for (AudioProcess* child : children)
        child->setParent(parent);
}

void AudioProcessContainer::reparentAndAnnounce(AudioProcess* owner, AudioProcess* p, bool detached)
{
    // The link is set first, so whoever hears the announcement finds the new parent in place.
    p->setParent(detached ? nullptr : owner);
    owner->structureChanged();
}

bool AudioProcessContainer::prepareChildren(int blockSize, bool realtime)
{
    const std::lock_guard guard(lock);
    bool allPrepared = true;
    // prepare stands to the left of &&, so an earlier failure does not short-circuit the call and
    // skip the child.
    for (AudioProcess* child : children)
        allPrepared = child->prepare(blockSize, realtime) && allPrepared;
    return allPrepared;
}

void AudioProcessContainer::resetChildren()
{
    const std::lock_guard guard(lock);
    for (AudioProcess* child : children)
        child->reset();
}
} // namespace vexolin::audioengine
