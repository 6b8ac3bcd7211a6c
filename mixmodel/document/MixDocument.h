#pragma once

#include "audioengine/graph/AudioProcessContainer.h"

#include <juce_core/juce_core.h>

#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>

class DbBlob;

namespace boost::serialization
{
class access;
}

// One mix: its clips and the transitions between them, in two containers that own them, and its
// name, genre, artist and origin text, kept in their stored form (StoredText.h). The document is
// stored as a compressed, scrambled narrow XML archive (files and database blobs), exchanged as
// wide XML text and copied through a binary archive. Every persistence operation returns an error
// text, empty on success; a failed load leaves the document partly filled.
//
// The document is used by one thread at a time. Its own operations take only the containers' locks;
// the document lock is for callers that read its process lists or change its clips as one step.
//
// Saving into the database, under the repository's write lock and a transaction:
// @code
//     const int size = document.measureBlobSize();
//     auto blob = repository.createMixContentBlob(writeLock, transaction, mixId, size);
//     const juce::String error = document.saveToBlob(*blob);
// @endcode
class MixDocument
{
public:
    // An empty, new mix; deviceInfo is the origin text (makeOriginString), empty for a document that
    // is about to be loaded.
    explicit MixDocument(const juce::String& deviceInfo);
    virtual ~MixDocument();

    MixDocument(const MixDocument&) = delete;
    MixDocument& operator=(const MixDocument&) = delete;

    // Wide XML text into a UTF-8 file, without and with the structured-elements flag. The file is
    // written beside path and renamed over it once complete, so a failed save keeps the old file.
    virtual juce::String saveAsXmlFile(const juce::String& path);
    virtual juce::String saveAsStructuredXmlFile(const juce::String& path);
    // DocumentName as stored: one character per UTF-8 byte.
    virtual juce::String getStoredName();
    virtual juce::String getEmptyText();
    virtual void doNothing(void* unused);

    // True until the document is first saved to or loaded from the database, or turned into text or
    // loaded from text.
    bool isNew() const { return newDocument; }
    bool isEmpty();
    juce::String getDocumentName() const;
    juce::String getGenre() const;
    juce::String getArtist() const;
    void setDocumentName(const juce::String& name);
    // Replaces name, genre and artist by their decoded texts, for code that expects plain wide text.
    void decodeStoredTexts();
    // The latest visible end over the clips in whole seconds at the engine rate; 0 without clips.
    int getLengthInSeconds();
    // Prepares every clip, then every transition, even after one fails; true when all succeeded.
    bool prepareProcesses(int blockSize, bool realtime);
    // Moves the whole mix so that its earliest clip starts at 0, keeping every distance.
    void fixUpAfterLoad();

    // Compressed, scrambled narrow XML in a file; loading ends with fixUpAfterLoad.
    juce::String saveToFile(const juce::String& path);
    juce::String loadFromFile(const juce::String& path);
    // The byte size of the blob form; 0 when the document cannot be written.
    int measureBlobSize();
    // The blob must have exactly the measured size; loading ends with fixUpAfterLoad.
    juce::String saveToBlob(DbBlob& blob);
    juce::String loadFromBlob(DbBlob& blob);
    // Copies the blob's narrow XML text to out; on a failure out keeps what was copied before it.
    void decodeBlobToStream(DbBlob& blob, std::ostream& out);

    // Wide XML text: reduced leaves out what the publication check must not see, structured writes
    // envelopes as element trees.
    juce::String writeXmlText(std::wostream& out, bool reduced, bool structured);
    juce::String toXmlText(juce::String& text, bool reduced, bool structured);
    // Loading ends with fixUpAfterLoad; imported marks the archive as read from imported text.
    juce::String readXmlText(std::wistream& in, bool imported);
    juce::String loadFromXmlString(const juce::String& text, bool imported);
    juce::String loadFromXmlFile(const juce::String& path, bool imported);
    // Loads text written on another computer after pointing every clip at the library track with
    // the clip's global id (TrackRemapping.h).
    juce::String importRemappingTracks(const juce::String& text, bool imported);

    // A deep copy with the same texts, origin and processes; it is new and not moved.
    std::unique_ptr<MixDocument> clone();

    vexolin::audioengine::AudioProcessContainer& getTracks() { return tracks; }
    vexolin::audioengine::AudioProcessContainer& getTransitions() { return transitions; }
    std::recursive_mutex& getLock() { return lock; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    juce::String saveXmlTextFile(const juce::String& path, bool structured);

    vexolin::audioengine::AudioProcessContainer tracks;
    vexolin::audioengine::AudioProcessContainer transitions;
    std::wstring DeviceInfo;
    std::wstring DocumentName;
    std::wstring Genre;
    std::wstring Artist;
    bool newDocument = true;
    std::recursive_mutex lock;
};
