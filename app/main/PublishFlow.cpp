#include "app/main/PublishFlow.h"

#include "app/main/CommandTargets.h"
#include "exchange/helpers/MixTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/IPositionedComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "musicdb/import/TrackFileRefs.h"
#include "musicdb/records/MixMd.h"
#include "webservice/client/Communication.h"
#include "webservice/publish/LocalPublicationRules.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int laneCount = 2;

void showBox(const char* titleKey, const juce::String& message)
{
    showNativeMessageBox(MessageBoxIcon::none, TRANS(titleKey), message);
}

void showRuleFailure(const juce::String& details)
{
    showBox("rule_title", TRANS("rule_text_prefix") + details);
}

// The clips of the mix sequencer's track items on both lanes, by position.
std::vector<AudioClip*> laneClips()
{
    auto* sequencer = mixSequencer();
    auto* layout = sequencer != nullptr ? sequencer->getChannelLayout() : nullptr;
    std::vector<AudioClip*> clips;
    if (layout == nullptr)
        return clips;
    for (int lane = 0; lane < laneCount; ++lane)
    {
        std::vector<IPositionedComponent*> items;
        layout->collectComponents(lane, IPositionedComponent::trackItem, items);
        for (auto* item : items)
            if (auto* clip = dynamic_cast<AudioClip*>(item->getPositionedEvent()))
                clips.push_back(clip);
    }
    std::stable_sort(clips.begin(), clips.end(), [](AudioClip* a, AudioClip* b) { return a->getStart() < b->getStart(); });
    return clips;
}

// Stores the mix after telling the user it must be saved first.
void askAndSave(IMixLibraryComponent& mixes)
{
    showBox("publish_save_mix", TRANS("publish_save_mix_message"));
    mixes.saveCurrentMix();
}

void nameAfterLibraryRecord(MixDocument& mix, IMixLibraryComponent& mixes)
{
    if (mix.getDocumentName().isEmpty() && mixes.getCurrentMixId() != -1)
        mix.setDocumentName(mixes.getMixRecord(mixes.getCurrentMixId()).name);
}

void giveName(MixDocument& mix, IMixLibraryComponent& mixes)
{
    if (mix.getDocumentName().isNotEmpty())
        return;
    if (mixes.getCurrentMixId() == -1)
        askAndSave(mixes);
    nameAfterLibraryRecord(mix, mixes);
}

// Whether every clip whose track is still in the library has its analysis file.
bool tracksHaveAnalysisFiles(MixDocument& mix)
{
    const auto clips = collectAudioClips(mix);
    return std::none_of(clips.begin(), clips.end(), [](AudioClip* clip) {
        TrackFileRef track;
        return getTrackFileRef(clip->getLocalContext().getLibraryId(), track) &&
               !juce::File(track.cacheFile).existsAsFile();
    });
}

// Names the mix, then stops at the first check it fails, with its box: the server's rules, every track's
// analysis file, the local rules (unless switched off). A mix the library does not hold yet is offered
// for saving; once the library holds it, the web-service client publishes it.
void checkAndPublish(MixDocument& mix, IMixLibraryComponent& mixes, bool localRulesOff)
{
    giveName(mix, mixes);
    auto& client = *Communication::getInstance();
    juce::String serverDetails;
    if (!client.checkPublicationRules(mix, serverDetails))
        return showRuleFailure(serverDetails);
    juce::String localDetails;
    const int failedRules = checkLocalPublicationRules(laneClips(), localDetails);
    if (!tracksHaveAnalysisFiles(mix))
        return showBox("no_str_file_title", TRANS("no_str_file_message"));
    if (failedRules != 0 && !localRulesOff)
        return showRuleFailure(localDetails);
    // Stored means the library holds it: the rule check's text form already marks the document not new.
    if (mixes.getCurrentMixId() == -1)
        askAndSave(mixes);
    if (mixes.getCurrentMixId() == -1)
        return;
    client.publish(mixes.getCurrentMixId(), true);
}

void refreshMenus()
{
    if (auto* main = VantrelleHolder::getVantrelleComponent())
        main->menuItemsChanged();
}
} // namespace

void publishCurrentMix(bool localRulesOff)
{
    auto* sequencer = mixSequencer();
    auto* mix = sequencer != nullptr ? sequencer->getMixDocument() : nullptr;
    auto* mixes = computerMixLibrary();
    if (mix == nullptr || mix->isEmpty())
        showBox("publish_save_mix_no_tracks_title", TRANS("publish_save_mix_no_tracks_message"));
    else if (mixes != nullptr)
        checkAndPublish(*mix, *mixes, localRulesOff);
    refreshMenus();
}

bool mixPassesPublicationRules(bool localRulesOff)
{
    if (localRulesOff)
        return true;
    const auto clips = laneClips();
    juce::String details;
    return !clips.empty() && checkLocalPublicationRules(clips, details) == 0;
}
