/*
 * Keeps the free blocks in a queue behind a semaphore: blocks leave at the front and come back at
 * the back, so the one that has been free longest is reused first. The in-use count changes under
 * the same lock. Reference counts are not looked at here, so a block may come back only when
 * nothing refers to it any more.
 */
#include "audioengine/streaming/CaterpillarBlockManager.h"

#include <algorithm>
#include <cstdio>

namespace vexolin::audioengine
{
namespace
{
constexpr int growthStep = 8;
}

// The pool's semaphore holds one count while nobody is inside: waiting enters, posting leaves.
class CaterpillarBlockManager::Lock
{
public:
    explicit Lock(osal::Semaphore& semaphore) : semaphore(semaphore) { semaphore.wait(); }
    ~Lock() { semaphore.post(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    osal::Semaphore& semaphore;
};

CaterpillarBlockManager& CaterpillarBlockManager::getInstance(unsigned initialCount)
{
    static CaterpillarBlockManager pool(initialCount);
    return pool;
}

CaterpillarBlockManager::CaterpillarBlockManager(unsigned initialCount)
    : lock(0), fixedSize(static_cast<std::int32_t>(initialCount))
{
    // Runs while the semaphore is still 0; the post below lets the first caller in. A count of 3
    // still makes 8 blocks, and that pool never grows.
    addBlocks(std::max(static_cast<int>(initialCount), growthStep));
    lock.post();
}

CaterpillarBlockManager::~CaterpillarBlockManager()
{
    for (CaterpillarBlock* block : freeList)
        delete block;
}

// Callers must hold the lock, except the constructor, which has not opened it yet.
void CaterpillarBlockManager::addBlocks(int count)
{
    for (int i = 0; i < count; ++i)
        freeList.push_back(new CaterpillarBlock());
}

CaterpillarBlock* CaterpillarBlockManager::getFreeBlock(StreamingClip*, int)
{
    Lock locked(lock);
    if (freeList.empty())
    {
        if (fixedSize != 0)
        {
            std::fputs("CaterpillarBlockManager::getFreeBlock() FREE LIST EXHAUSTED!!!\n", stdout);
            std::fputs("CaterpillarBlockManager::getFreeBlock() DIAL 911!!!\n", stdout);
            return nullptr;
        }
        addBlocks(growthStep);
    }
    CaterpillarBlock* block = freeList.front();
    freeList.pop_front();
    ++inUseCount;
    return block;
}

void CaterpillarBlockManager::returnBlock(StreamingClip*, CaterpillarBlock* block)
{
    if (block == nullptr)
        return;
    Lock locked(lock);
    freeList.push_back(block);
    --inUseCount;
}

// Takes the lock anew for each entry, so other threads can get in between two blocks.
void CaterpillarBlockManager::returnBlocks(StreamingClip* owner, std::vector<CaterpillarBlock*>& blocks)
{
    for (CaterpillarBlock*& block : blocks)
    {
        returnBlock(owner, block);
        block = nullptr;
    }
}

int CaterpillarBlockManager::getFreeCount()
{
    Lock locked(lock);
    return static_cast<int>(freeList.size());
}

int CaterpillarBlockManager::getInUseCount()
{
    Lock locked(lock);
    return inUseCount;
}
} // namespace vexolin::audioengine
