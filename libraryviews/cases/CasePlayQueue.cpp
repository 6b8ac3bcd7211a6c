/*
 * Holds the rows of a case twice, in table order and in play order, with the current entry stored
 * apart from both. rebuild installs new rows and, by the shuffle flag and the case id, copies,
 * merges or shuffles them; it leaves the queued id alone, so the caller sets that afterwards.
 * Since the current entry may be missing from the orders, stepping searches for it every time.
 */
#include "libraryviews/cases/CasePlayQueue.h"

#include <algorithm>
#include <random>

namespace
{
CasePlayQueue::RandomSource systemRandomSource()
{
    // The lambda is mutable because each call advances the generator it holds.
    return [generator = std::minstd_rand(std::random_device{}())]() mutable { return int(generator() & 0x7fff); };
}

bool contains(const std::vector<CaseTrackEntry>& entries, const CaseTrackEntry& entry)
{
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}
} // namespace

CasePlayQueue::CasePlayQueue(RandomSource source) : random(source ? std::move(source) : systemRandomSource())
{
}

bool CasePlayQueue::rebuild(std::vector<CaseTrackEntry> rows, juce::int64 caseId, bool force)
{
    // With no case open (the queued one was deleted) there is nothing to walk, and the player keeps
    // the track it has.
    if (!force && (caseId != queuedCaseId || caseId == -1))
        return false;
    listOrder = std::move(rows);
    // Tested against the rows just installed. A track id of -1 means that no track is current, so
    // nothing can have left.
    const bool currentLeft = !force && !contains(listOrder, currentEntry) && currentEntry.trackId != -1;
    if (!shuffle)
        playOrder = listOrder;
    else if (caseId == queuedCaseId)
        mergeIntoPlayOrder();
    else
    {
        playOrder = listOrder;
        shuffleFrom(playOrder.begin());
    }
    return currentLeft;
}

// Entries the list gained are appended in track-id order and the order from the current entry on is
// shuffled again; when it gained none, the entries it lost leave the order as it is.
void CasePlayQueue::mergeIntoPlayOrder()
{
    if (playOrder.size() < listOrder.size())
    {
        // std::set_difference needs sorted input, so copies are sorted and the play order keeps
        // its sequence: C A B with a list of A B C D gains D at its end.
        auto listed = listOrder;
        auto ordered = playOrder;
        std::sort(listed.begin(), listed.end());
        std::sort(ordered.begin(), ordered.end());
        std::set_difference(listed.begin(), listed.end(), ordered.begin(), ordered.end(),
                            std::back_inserter(playOrder));
        const auto current = std::find(playOrder.begin(), playOrder.end(), currentEntry);
        // Entries before the current one keep their places; if it is not found, the whole order is
        // shuffled.
        shuffleFrom(current == playOrder.end() ? playOrder.begin() : current);
        return;
    }
    std::erase_if(playOrder, [this](const CaseTrackEntry& entry) { return !contains(listOrder, entry); });
}

void CasePlayQueue::setShuffle(bool on)
{
    shuffle = on;
    if (!on)
        playOrder = listOrder;
    else if (!playOrder.empty())
        shuffleFrom(playOrder.begin());
}

void CasePlayQueue::clear()
{
    // The current entry is kept, but following no longer finds it and returns an empty one.
    listOrder.clear();
    playOrder.clear();
    queuedCaseId = -1;
}

void CasePlayQueue::remapEntries(const std::map<juce::int64, juce::int64>& oldToNewOid)
{
    const auto remap = [&oldToNewOid](CaseTrackEntry& entry) {
        if (const auto found = oldToNewOid.find(entry.oid); found != oldToNewOid.end())
            entry.oid = found->second;
    };
    std::for_each(listOrder.begin(), listOrder.end(), remap);
    std::for_each(playOrder.begin(), playOrder.end(), remap);
    // The current entry is looked up by comparison with the lists, so it is remapped together with
    // them.
    remap(currentEntry);
}

bool CasePlayQueue::containsCurrent() const
{
    return contains(playOrder, currentEntry);
}

CaseTrackEntry CasePlayQueue::following(int step) const
{
    const auto found = std::find(playOrder.begin(), playOrder.end(), currentEntry);
    if (found == playOrder.end())
        return {};
    const auto count = juce::int64(playOrder.size());
    // Adding count keeps the sum from going negative: index 0, step -1 and 5 entries give (0 - 1 +
    // 5) % 5 = 4.
    const auto index = (juce::int64(found - playOrder.begin()) + step % count + count) % count;
    return playOrder[size_t(index)];
}

void CasePlayQueue::shuffleFrom(std::vector<CaseTrackEntry>::iterator first)
{
    const auto count = std::uint64_t(playOrder.end() - first);
    for (std::uint64_t i = 1; i < count; ++i)
        std::swap(first[std::ptrdiff_t(i)], first[std::ptrdiff_t(randomBelow(i + 1))]);
}

std::uint64_t CasePlayQueue::randomBelow(std::uint64_t limit)
{
    std::uint64_t value = 0;
    // Each pass adds 15 bits until the range covers limit: 32768 takes one draw, 40000 takes two.
    for (std::uint64_t range = 1; range < limit; range <<= 15)
        value = (value << 15) | std::uint64_t(random() & 0x7fff);
    return value % limit;
}
