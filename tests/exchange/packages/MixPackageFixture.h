/*
 * Sets up what mix package tests share: a library database, mocked views registered with
 * VantrelleHolder, and helpers that build test data. The data flows from soxTrack, which makes an
 * audio file, through addTrack, which stores it and returns its id, to mixOf, which turns ids into
 * a document. moveToAnotherLibrary replaces the database midway, so ids obtained before it do not
 * refer to tracks of the new one. The destructor undoes the registrations and deletes the
 * repositories, so the next test starts anew.
 */
#pragma once

#include "exchange/import/OneTrackImporter.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/exchange/support/StoredMix.h"
#include "tests/mixmodel/support/FakeVantrelleComponent.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/IdleSequencer.h"
#include "tests/support/LibraryViewMocks.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ToolRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The computer library of the test's HOME behind stand-ins for the views a package import reaches:
// the track view imports the files it is given through the one-track import, the mix view accepts a
// new mix, and the sequencer keeps the document it gets.
class MixPackageFixture : public testing::Test
{
protected:
    testing::NiceMock<MockComputerLibraryHolderComponent> holder;
    testing::NiceMock<MockLibraryComponent> library;
    testing::NiceMock<MockTrackAnalyzerQueue> queue;
    testing::NiceMock<MockMixListComponent> mixList;
    FakeVantrelleComponent main;
    DocumentHoldingMixSequencer sequencer;
    RecordingMessageBoxes boxes;
    // Empty until moveToAnotherLibrary() fills it. Declared last, it is destroyed first among the
    // members, but still after the destructor's body has deleted the repositories.
    std::optional<ScopedEnvironmentVariable> secondDataHome;

    MixPackageFixture()
    {
        using testing::Return;
        ON_CALL(holder, getLibraryComponent).WillByDefault(Return(&library));
        ON_CALL(holder, getTrackLibraryComponent).WillByDefault(Return(&library.tracks));
        ON_CALL(library.tracks, getTrackAnalyzerQueue).WillByDefault(Return(&queue));
        // Runs the imports one after another on the calling thread, so they have finished when the
        // call returns. The importer works through its construction and destruction; no method is
        // called on it.
        ON_CALL(library.tracks, importFilesAndWait).WillByDefault([](const juce::StringArray& paths, bool) {
            for (const auto& path : paths)
                OneTrackImporter importer(path);
        });
        ON_CALL(library.mixes, createNewMix).WillByDefault(Return(true));
        main.mixList = &mixList;
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(&holder);
        VantrelleHolder::getInstance()->setMixSequencerComponent(&sequencer);
    }
    // The mocks are members and outlive this body, so the holder's pointers are cleared while
    // their targets still exist. Otherwise the singleton would carry dangling pointers into the
    // next test.
    ~MixPackageFixture() override
    {
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(nullptr);
        VantrelleHolder::getInstance()->setMixSequencerComponent(nullptr);
        RepositoryHolder::deleteInstance();
    }

    static juce::File homeFile(const juce::String& name)
    {
        return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
    }
    static std::string pathOf(const juce::File& file) { return file.getFullPathName().toStdString(); }

    // A stereo file made by sox in HOME/music: a 2 s tone of the given pitch.
    static juce::File soxTrack(const juce::String& name, int pitch)
    {
        const juce::File file = homeFile("music").getChildFile(name);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE(runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", pathOf(file), "synth", "2", "sine",
                                           std::to_string(pitch), "vol", "0.3"}));
        return file;
    }

    // Asks the holder on each call. A reference kept across moveToAnotherLibrary() would point at
    // a deleted repository.
    static MusicRepository& computerLibrary() { return *RepositoryHolder::getComputerRepository(); }

    static juce::int64 addTrack(const juce::File& file)
    {
        tl::TrackMd track;
        track.title = file.getFileNameWithoutExtension();
        track.location = file.getFullPathName();
        ScopedTransaction transaction(computerLibrary());
        const auto id = computerLibrary().insertTrack(transaction, track);
        transaction.commit();
        return id;
    }

    // A document named name holding one clip per track id, in that order, 2 s apart.
    static std::unique_ptr<MixDocument> mixOf(const std::vector<juce::int64>& trackIds, const juce::String& name)
    {
        // Makes the calling thread JUCE's message thread before the document and its clips are
        // built on it.
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        auto document = std::make_unique<MixDocument>("origin");
        document->setDocumentName(name);
        double start = 0;
        for (const auto id : trackIds)
        {
            // Not deleted here: the clip is handed to the document's tracks by addProcess() below.
            auto* clip = new AudioClip("Clip");
            clip->getLocalContext().setLibraryId(id);
            // 88200 samples are 2 s at 44100 Hz, the length of soxTrack's files. Three ids thus
            // give clips at 0, 88200 and 176400, each starting where the one before it ends.
            clip->setStoredLength(88200);
            clip->setStart(start, false, false, false);
            start += 88200;
            document->getTracks().addProcess(clip);
        }
        return document;
    }

    // From here on the computer library is a new one in another data folder.
    void moveToAnotherLibrary()
    {
        // The old instance goes before the variable changes, so the next request for the
        // repository creates one that finds its folder through the new XDG_DATA_HOME.
        RepositoryHolder::deleteInstance();
        secondDataHome.emplace("XDG_DATA_HOME", pathOf(homeFile("second/.local/share")));
    }

    static std::string query(const std::string& sql)
    {
        // The sqlite3 tool reads the database from outside the repository, so pending writes have
        // to be flushed first for it to see them.
        computerLibrary().flush();
        return sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(), sql);
    }
};
