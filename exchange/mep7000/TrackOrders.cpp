/*
 * Turns each exported track's texts into collation keys once, then sorts track indices by
 * comparing those keys instead of calling the collator again. The constructor fills tracks in
 * export order, because a position there is the index that sorted returns and differ takes. Since
 * both use the same keys, a difference between neighbours in a sorted list marks where one group
 * ends and the next begins.
 */
#include "exchange/mep7000/TrackOrders.h"

#include "exchange/mep7000/TextAtoms.h"
#include "exchange/mep7000/TrackRecords.h"
#include "musicdb/collation/Collator.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace mep7000
{
namespace
{
using CollatorPointer = std::unique_ptr<UCollator, decltype(&closeCollator)>;

// ICU's sort key: two keys compare bytewise as the collator compares their texts.
std::string sortKeyOf(UCollator* collator, const juce::String& text)
{
    const auto utf8 = text.toStdString();
    const auto units = utf8ToUtf16(utf8.data(), utf8.size(), true);
    const auto* source = reinterpret_cast<const UChar*>(units.data());
    // The terminating unit is not part of the text.
    const int length = static_cast<int>(units.size()) - 1;
    std::string key(64, '\0');
    int needed = ucol_getSortKey(collator, source, length, reinterpret_cast<uint8_t*>(key.data()), int(key.size()));
    // ucol_getSortKey returns the size it needs, and a key that did not fit is unusable: one that
    // needs 90 bytes fails the 64-byte try and is built again in 90.
    if (needed > static_cast<int>(key.size()))
    {
        key.resize(static_cast<size_t>(needed));
        needed = ucol_getSortKey(collator, source, length, reinterpret_cast<uint8_t*>(key.data()), int(key.size()));
    }
    // Cuts the key to the bytes ICU produced; a result of 0, its sign of failure, leaves an empty
    // key.
    key.resize(static_cast<size_t>(std::max(needed, 0)));
    return key;
}

int compareKeys(const std::string& a, const std::string& b)
{
    // std::string compares its chars as unsigned bytes, as sort keys require, so bytes from 0x80
    // come after lower ones.
    const int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Numbered tracks ascend (as unsigned numbers) before the unnumbered ones.
int compareTrackNumbers(unsigned a, unsigned b)
{
    if (a == b)
        return 0;
    // 0 means unnumbered and goes last: 3 comes before 0, and 2 before 10.
    if (a == 0 || b == 0)
        return a == 0 ? 1 : -1;
    return a < b ? -1 : 1;
}
} // namespace

juce::String artistWithoutArticle(const juce::String& artist)
{
    // "The Cure" and "Cure" thus get the same artist key, while "the Cure" keeps its article.
    return artist.startsWith("The ") ? artist.substring(4) : artist;
}

TrackOrders::TrackOrders(MusicRepository& repository, const std::vector<juce::int64>& exported,
                         const juce::String& locale)
    : tracks(exported.size())
{
    const CollatorPointer collator(openCollator(locale.toStdString()), &closeCollator);
    if (collator == nullptr)
        throw std::runtime_error("no collator for the MEP-7000 browse lists");
    const MusicRepository::ReadLock lock(repository);
    size_t i = 0;
    forEachTrack(repository, lock, exported, [&](juce::int64 id, const tl::TrackMd* record) {
        // i moves on for each visit, even when the record is null, so tracks stays parallel to
        // exported.
        Track& track = tracks[i++];
        track.id = id;
        track.loaded = record != nullptr;
        const tl::TrackMd empty;
        // A track that did not load gets its keys from an empty record, so differ can still
        // compare it.
        const tl::TrackMd& source = track.loaded ? *record : empty;
        track.trackNumber = static_cast<unsigned>(source.track_number);
        track.keys[albumLevel] = sortKeyOf(collator.get(), source.album);
        track.keys[artistLevel] = sortKeyOf(collator.get(), artistWithoutArticle(source.artist));
        track.keys[genreLevel] = sortKeyOf(collator.get(), source.genre);
        track.title = sortKeyOf(collator.get(), source.title);
    });
}

int TrackOrders::compareAlbums(const Track& a, const Track& b) const
{
    // A nonzero result decides; 0 passes on to the next criterion.
    if (const int albums = compareKeys(a.keys[albumLevel], b.keys[albumLevel]))
        return albums;
    if (const int numbers = compareTrackNumbers(a.trackNumber, b.trackNumber))
        return numbers;
    return compareKeys(a.title, b.title);
}

std::vector<int> TrackOrders::sorted(Category category) const
{
    // Only indices are sorted. The tracks themselves stay put because differ needs the same
    // positions later, and tracks that compare equal keep their export order.
    std::vector<int> order(tracks.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    const auto compare = [this, category](const Track& a, const Track& b) {
        switch (category)
        {
        case titleCategory: return compareKeys(a.title, b.title);
        case albumCategory: return compareAlbums(a, b);
        case artistCategory:
            if (const int artists = compareKeys(a.keys[artistLevel], b.keys[artistLevel]))
                return artists;
            return compareAlbums(a, b);
        case genreCategory:
            if (const int genres = compareKeys(a.keys[genreLevel], b.keys[genreLevel]))
                return genres;
            if (const int artists = compareKeys(a.keys[artistLevel], b.keys[artistLevel]))
                return artists;
            return compareAlbums(a, b);
        }
        return 0;
    };
    // Stable sorting stays within bounds even if a track went missing and the order became inconsistent.
    std::stable_sort(order.begin(), order.end(), [&](int first, int second) {
        const Track& a = tracks[static_cast<size_t>(first)];
        const Track& b = tracks[static_cast<size_t>(second)];
        if (!a.loaded || !b.loaded)
            return a.id < b.id;
        return compare(a, b) < 0;
    });
    return order;
}

bool TrackOrders::differ(int first, int second, GroupLevel level) const
{
    return tracks[static_cast<size_t>(first)].keys[level] != tracks[static_cast<size_t>(second)].keys[level];
}
} // namespace mep7000
