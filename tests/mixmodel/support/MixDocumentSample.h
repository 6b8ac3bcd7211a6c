#pragma once

#include "foundation/serialization/Archives.h"
#include "mixmodel/archive/MixDocumentArchiveIdentity.h"
#include "mixmodel/document/MixDocument.h"

#include <boost/serialization/nvp.hpp>

#include <sstream>
#include <string>

#include <juce_events/juce_events.h>

// The mixes the document tests store and load.

// A clip over start ... end, pointing at a library track by id and global id.
inline AudioClip& addClip(MixDocument& document, double start, double end, std::int64_t libraryId = 1,
                          const juce::String& globalId = "global-1")
{
    // Clips announce their changes synchronously, on the message thread: the test's own.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    auto* clip = new AudioClip();
    clip->setStoredLength(end - start);
    clip->setStart(start, false, false, false);
    clip->getLocalContext().setLibraryId(libraryId);
    clip->getGlobalContext().setZembraId(globalId);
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

// Three clips, the earliest at 0, the second with a reversed stretch, a volume curve and a title
// outside ASCII, and two transitions where they overlap.
inline void fillSampleMix(MixDocument& document, const juce::String& name)
{
    document.setDocumentName(name);
    addClip(document, 0, 441000, 11, "global-11");
    AudioClip& furnished = addClip(document, 400000, 900000, 12, "global-12");
    addClip(document, 850000, 1300000, 13, "global-13");
    auto* reversal = new ReversalAudioProcess();
    reversal->setEnd(20000);
    reversal->setStart(10000, false, true, false);
    furnished.addProcess(reversal);
    furnished.getEnvelope(2)->addPoint(250000, 0.5);
    furnished.getGlobalContext().getFuzzyId().setTitle(juce::String::fromUTF8("Café Noir – ♫ Süd"));
    addTransition(document, 400000, 441000);
    addTransition(document, 850000, 900000);
}

// A chain of a loop and its re-loop, as the document's last track. The re-loop listed after its
// loop stores its parent as a reference; listed first, it stores the loop whole in its "Parent" and
// the chain's list refers to that.
inline void addLoopChain(MixDocument& document, bool reLoopFirst = false)
{
    auto* chain = new vexolin::audioengine::StreamedAudioProcess("Chain");
    auto* outer = new LoopAudioProcess();
    auto* inner = new LoopAudioProcess();
    inner->setParent(outer);
    chain->addProcess(reLoopFirst ? inner : outer);
    chain->addProcess(reLoopFirst ? outer : inner);
    document.getTracks().addProcess(chain);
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
