#pragma once

#include "mixmodel/archive/AudioClipArchiveIdentity.h"
#include "tests/support/ArchiveKinds.h"
#include "tests/mixmodel/support/BlockTextTool.h"

#include <boost/serialization/nvp.hpp>
#include <juce_events/juce_events.h>

#include <string>
#include <vector>

// The clip's synchronous change messages need a message thread: the test's own.
inline void makeTestThreadTheMessageThread()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

// The clip as the narrow XML archive writes it, under the root element "audioClip".
inline std::string narrowXmlOf(AudioClip& clip, unsigned flags = 0)
{
    std::stringstream stream;
    {
        auto writer = archiving::openNarrowXmlWriter(stream, flags);
        writer << boost::serialization::make_nvp("audioClip", clip);
    }
    return stream.str();
}

inline void readNarrowXml(AudioClip& clip, const std::string& xml, unsigned flags = 0)
{
    std::stringstream stream(xml);
    auto reader = archiving::openNarrowXmlReader(stream, flags);
    reader >> boost::serialization::make_nvp("audioClip", clip);
}

inline bool operator==(const AudioClip::speed_entry& a, const AudioClip::speed_entry& b)
{
    return a.position == b.position && a.speed == b.speed && a.tag == b.tag;
}

// Positions and speeds of a map, without the tags.
inline std::vector<std::pair<int, float>> pointsOf(const AudioClip::SpeedMap& map)
{
    std::vector<std::pair<int, float>> points;
    for (const auto& entry : map)
        points.emplace_back(entry.position, entry.speed);
    return points;
}
