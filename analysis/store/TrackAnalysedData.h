#pragma once

#include "foundation/serialization/ClassSchema.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include <juce_core/juce_core.h>

#include <string>

// What the analysis learns about a track beyond its database columns, kept per
// audio file as the XML text of its analysis-result file. The text is ASCII and
// ends after the "TrackAnalysedData" element: the archive's own root element is
// left unclosed.
class TrackAnalysedData
{
public:
    float getNormalizeFactor() const { return normalizeFactor; }
    int getBeatStartOffset() const { return beatStartOffset; }
    const std::string& getRealBeatLocations() const { return realBeatLocations; }

    void setNormalizeFactor(float factor);
    void setBeatStartOffset(int offset);
    void setRealBeatLocations(const std::string& locations);

    // Set by every setter; cleared by a successful load and by a save.
    bool isModified() const { return modified; }

    // False, leaving this object as it was, when the text is no whole archive
    // of this item.
    bool loadFromXml(const juce::String& text);
    // Empty on success, else "Document is corrupt" with text holding what was
    // written before the failure. Clears modified either way.
    juce::String saveToXml(juce::String& text);

    template <class Archive> void serialize(Archive& archive, unsigned int /*version*/)
    {
        archive& BOOST_SERIALIZATION_NVP(normalizeFactor);
        archive& BOOST_SERIALIZATION_NVP(beatStartOffset);
        archive& BOOST_SERIALIZATION_NVP(realBeatLocations);
    }

private:
    float normalizeFactor = 1.0f;
    int beatStartOffset = 0;
    std::string realBeatLocations;
    bool modified = false;
};

BOOST_CLASS_VERSION(TrackAnalysedData, archiving::schema::trackAnalysedData.version)
