#include "exchange/mep7000/BrowseLists.h"

namespace mep7000
{
namespace
{
constexpr int trackListType = 1;
constexpr int groupListType = 2;
constexpr int trackEntries = 3;

std::function<void()> browseListsProbe;

// A run of neighbouring tracks that share the keys of a level and every level above it.
struct Group
{
    int firstTrack;
    int firstChild;
    int childCount;
};

// The fixed fields of a "pdba" atom: list type, category of the entries, 0, 255 and the count.
void writeListHeader(AtomWriter& list, int type, int entryCategory, size_t count)
{
    list.writeByte(type);
    list.writeByte(entryCategory);
    list.writeByte(0);
    list.writeByte(255);
    list.writeInt32(static_cast<int>(count));
    list.endHeader();
}

void writeTrackList(AtomWriter& pdbi, const std::vector<int>& sorted)
{
    AtomWriter list("pdba", pdbi.getStream(), &pdbi);
    writeListHeader(list, trackListType, trackEntries, sorted.size());
    for (const int index : sorted)
        list.writeInt32(index);
    list.addPayload(static_cast<juce::int64>(sorted.size()) * 4);
    list.commit();
}

void writeGroupList(AtomWriter& pdbi, int level, const std::vector<Group>& groups)
{
    AtomWriter list("pdba", pdbi.getStream(), &pdbi);
    writeListHeader(list, groupListType, genreLevel - level, groups.size());
    for (size_t own = 0; own < groups.size(); ++own)
    {
        list.writeInt32(groups[own].firstTrack);
        list.writeInt32(groups[own].firstChild);
        list.writeInt32(groups[own].childCount);
        list.writeInt32(static_cast<int>(own));
    }
    list.addPayload(static_cast<juce::int64>(groups.size()) * 16);
    list.commit();
}

// The groups of levels 0 to top over the sorted tracks: a track opens a new group at every level up
// to the highest one whose key differs from the previous track's; the group one level above that
// gains a child.
std::vector<std::vector<Group>> buildGroups(const TrackOrders& orders, const std::vector<int>& sorted, int top)
{
    std::vector<std::vector<Group>> groups(static_cast<size_t>(top + 1));
    for (size_t position = 0; position < sorted.size(); ++position)
    {
        int changed = top; // the first track opens a group at every level
        if (position > 0)
        {
            changed = -1;
            for (int level = top; level >= 0 && changed < 0; --level)
                if (orders.differ(sorted[position - 1], sorted[position], static_cast<GroupLevel>(level)))
                    changed = level;
        }
        for (int level = 0; level <= changed; ++level)
        {
            const int firstChild = level == 0 ? static_cast<int>(position)
                                              : static_cast<int>(groups[size_t(level - 1)].size()) - 1;
            groups[size_t(level)].push_back({sorted[position], firstChild, 1});
        }
        if (changed < top)
            ++groups[size_t(changed + 1)].back().childCount;
    }
    return groups;
}
} // namespace

void writeBrowseIndex(const TrackOrders& orders, AtomWriter& pdbl, Category category)
{
    const int top = static_cast<int>(genreLevel) - static_cast<int>(category); // the category's own group level
    AtomWriter pdbi("pdbi", pdbl.getStream(), &pdbl);
    pdbi.writeInt32(top + 2);
    pdbi.writeInt32(category);
    pdbi.endHeader();
    const auto sorted = orders.sorted(category);
    writeTrackList(pdbi, sorted);
    const auto groups = buildGroups(orders, sorted, top);
    for (int level = top; level >= 0; --level)
        writeGroupList(pdbi, level, groups[size_t(level)]);
    pdbi.commit();
}

void writeBrowseLists(const TrackOrders& orders, juce::OutputStream& stream, AtomWriter& pddb)
{
    AtomWriter pdbl("pdbl", stream, &pddb);
    pdbl.writeInt32(4);
    pdbl.endHeader();
    for (const auto category : {genreCategory, artistCategory, albumCategory})
        writeBrowseIndex(orders, pdbl, category);

    AtomWriter titles("pdbi", stream, &pdbl);
    titles.writeInt32(1);
    titles.writeInt32(titleCategory);
    titles.endHeader();
    writeTrackList(titles, orders.sorted(titleCategory));
    titles.commit();

    if (browseListsProbe)
        browseListsProbe();
    pdbl.commit();
}

void setBrowseListsProbe(std::function<void()> probe)
{
    browseListsProbe = std::move(probe);
}
} // namespace mep7000
