#pragma once

#include "musicdb/records/TrackMd.h"
#include "plugins/common/ITag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tl
{
// ASCII case-insensitive order of tag keys.
struct TagKeyLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

// Text keys (Vorbis comment fields, APE item keys) to frame ids such as "TIT2".
using TagNameMap = std::map<std::string, std::string, TagKeyLess>;

// The tag sink of the track import: while a container plug-in opens a file, it writes the tags
// the plug-in reports into the record being filled. Used by the one thread importing the file.
//
// @code
//   auto names = TagInserter::createTagNameMap();
//   TagInserter inserter(record, *names);
//   host.openContainer(reader, &handle, &inserter, true); // record now holds the file's tags
// @endcode
class TagInserter : public quellor::ITag
{
public:
    TagInserter(TrackMd& record, const TagNameMap& names) : record(&record), names(&names) {}

    // The key is the name's first nameLength bytes (it need not end with a zero there); an
    // unknown key is ignored, a known one goes on to setTag with its frame id.
    void setTagByName(const char* name, int nameLength, int encoding, const void* data, int dataLength) override;
    // Decodes the text and stores it in the column the frame id selects; blank texts, encoding 0
    // and ids without a column change nothing.
    void setTag(std::uint32_t id, int encoding, const void* data, int dataLength) override;

    // The 27 keys the importers understand.
    static std::unique_ptr<TagNameMap> createTagNameMap();

private:
    TrackMd* record;
    const TagNameMap* names;
};
} // namespace tl
