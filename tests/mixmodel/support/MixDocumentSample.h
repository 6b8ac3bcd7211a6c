#pragma once

#include "foundation/serialization/Archives.h"
#include "mixmodel/archive/MixDocumentArchiveIdentity.h"
#include "mixmodel/document/MixDocument.h"

#include <boost/serialization/nvp.hpp>

#include <sstream>
#include <string>

// The mixes the document tests store and load. A stand-in clip is a positioned process of the
// clips' lane: the reversal tool, placed like a clip.
inline PositionedEvent& addStandInClip(MixDocument& document, double start, double end)
{
    auto* clip = new ReversalAudioProcess();
    clip->setEnd(end);
    clip->setStart(start, false, true, false);
    document.getTracks().addProcess(clip);
    return *clip;
}

inline TransitionAudioProcess& addTransition(MixDocument& document, double start, double end)
{
    auto* transition = new TransitionAudioProcess();
    transition->setEnd(end);
    transition->setStart(start, false, true, false);
    transition->prepare(64, false);
    transition->getFadeEnvelope(true)->addPoint(start + (end - start) / 3, 0.25);
    transition->setCrossfadeType(2);
    document.getTransitions().addProcess(transition);
    return *transition;
}

// Three clips, the earliest at 0, with two transitions where they overlap.
inline void fillSampleMix(MixDocument& document, const juce::String& name)
{
    document.setDocumentName(name);
    addStandInClip(document, 0, 441000);
    addStandInClip(document, 400000, 900000);
    addStandInClip(document, 850000, 1300000);
    addTransition(document, 400000, 441000);
    addTransition(document, 850000, 900000);
}

// The document's narrow XML archive, the form its files and blobs hold.
inline std::string narrowXmlOf(const MixDocument& document)
{
    std::stringstream out;
    {
        auto archive = archiving::openNarrowXmlWriter(out, archiving::noArchiveFlags);
        archive << boost::serialization::make_nvp("MixDocument", document);
    }
    return out.str();
}

inline double visibleStartOf(vexolin::audioengine::AudioProcessContainer& lane, int index)
{
    vexolin::audioengine::AudioProcess* process = nullptr;
    lane.getProcess(index, &process);
    return dynamic_cast<PositionedEvent&>(*process).getVisibleStart();
}
