#pragma once

#include "exchange/helpers/MixTracks.h"
#include "libraryviews/panels/MixComponent.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/audioengine/playback/PlaybackFixtures.h"
#include "tests/libraryviews/support/MixViewFixture.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/ToolRunner.h"

#include <functional>
#include <memory>
#include <string>

// The computer mix view with the program's mix panel, "Mix" as the start of generated names, and
// library tracks whose audio files exist, so that opened mixes miss nothing.
class MixFlowFixture : public MixViewFixture
{
protected:
    MixFlowFixture()
    {
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings("\"mix_name_start\" = \"Mix\"", false));
        panel->setVisible(true);
        view->setMixComponent(panel.get());
        JuceUndoManager::getInstance()->setChanged(false);
    }
    ~MixFlowFixture() override
    {
        view->setMixComponent(nullptr);
        panel.reset();
        runDeferredDeletions();
        JuceUndoManager::getInstance()->setChanged(false);
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }

    // A library track whose file is a one-second tone made by sox, so that its clip loads.
    juce::int64 addTrackWithFile(const juce::String& name)
    {
        const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name + ".wav");
        EXPECT_TRUE(runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16",
                                           file.getFullPathName().toStdString(), "synth", "1", "sine", "440"}));
        tl::TrackMd track;
        track.title = name;
        track.location = file.getFullPathName();
        ScopedTransaction transaction(library);
        const auto trackId = library.insertTrack(transaction, track);
        transaction.commit();
        return trackId;
    }

    // Changes the stored record as the library's own users do.
    void changeRecord(juce::int64 mixId, const std::function<void(tl::MixMd&)>& change)
    {
        const MusicRepository::WriteLock lock(library);
        auto record = library.getMix(lock, mixId);
        change(record);
        ScopedTransaction transaction(library);
        library.updateMix(lock, transaction, mixId, record);
        transaction.commit();
    }

    MixDocument& editor() { return *panel->getMixSequencer().getMixDocument(); }

    // One clip per track, a second each, in the order given, pointing at the track's file.
    void addClipsToEditor(const std::vector<juce::int64>& trackIds)
    {
        double start = 0.0;
        for (const auto trackId : trackIds)
        {
            const MusicRepository::ReadLock lock(library);
            auto& clip = addClip(editor(), start, start + 44100.0, trackId, "global-" + juce::String(trackId));
            clip.setFilePath(library.getTrack(lock, trackId, false)->location);
            start += 44100.0;
        }
    }

    // A new mix in the editor holding clips of the tracks.
    juce::int64 newMixWithClips(const std::vector<juce::int64>& trackIds)
    {
        EXPECT_TRUE(view->createNewMix());
        addClipsToEditor(trackIds);
        return view->getCurrentMixId();
    }

    static std::string id(juce::int64 value) { return std::to_string(value); }
    static std::string names() { return tool("SELECT group_concat(name, '|') FROM (SELECT name FROM mixes ORDER BY mix_id);"); }
    // The mix's row: the columns asked, '|' between them.
    static std::string mixRow(juce::int64 mixId, const std::string& columns)
    {
        return tool("SELECT " + columns + " FROM mixes WHERE mix_id = " + id(mixId) + ";");
    }
    // The mix's mixtracks rows in stored order: "track_id:track_index:cue_point" each.
    static std::string mixTrackRows(juce::int64 mixId)
    {
        return tool("SELECT group_concat(track_id || ':' || track_index || ':' || cue_point, ' ') FROM (SELECT * FROM "
                    "mixtracks WHERE mix_id = " + id(mixId) + " ORDER BY rowid);");
    }
    // What a failed save must leave alone: the record, the document blob and the rows.
    static std::string storedState(juce::int64 mixId)
    {
        return mixRow(mixId, "name || '|' || play_time_secs || '|' || ifnull(preview_markers, '') || '|' || "
                             "mix_image || '|' || hex(structured_ct)") + " / " + mixTrackRows(mixId);
    }
    std::vector<juce::String> boxTitles() const
    {
        std::vector<juce::String> titles;
        for (const auto& box : boxes.shown)
            titles.push_back(box.title);
        return titles;
    }

    playback_test::StandInDevice::State deviceState;
    vexolin::audioengine::AudioManager manager{std::make_unique<playback_test::StandInDevice>(deviceState)};
    std::unique_ptr<MixComponent> panel = std::make_unique<MixComponent>(nullptr, &manager);
};
