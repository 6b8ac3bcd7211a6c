#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <string>

namespace boost::serialization
{
class access;
}

// How a clip finds its track again: by its id in the local library, by its global id, or by the
// texts that describe it. The texts are byte texts (archiving::toByteText): getters decode them,
// setters encode.
class LocalContext
{
public:
    virtual ~LocalContext() = default;

    std::int64_t getLibraryId() const { return libraryID; }
    void setLibraryId(std::int64_t id) { libraryID = id; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    // -1 while unset.
    std::int64_t libraryID = -1;
};

class FuzzyID
{
public:
    virtual ~FuzzyID() = default;

    juce::String getArtist() const;
    juce::String getAlbum() const;
    juce::String getTitle() const;
    juce::String getGenre() const;
    void setArtist(const juce::String& text);
    void setAlbum(const juce::String& text);
    void setTitle(const juce::String& text);
    void setGenre(const juce::String& text);
    // Replaces each stored text by its decoded form, for texts that came in decoded.
    void decodeStoredTexts();

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    std::wstring artist;
    std::wstring album;
    std::wstring title;
    std::wstring genre;
};

class GlobalContext
{
public:
    GlobalContext();
    virtual ~GlobalContext() = default;

    juce::String getZembraId() const;
    void setZembraId(const juce::String& id);
    // Ids of the track at other services: "musicDnsId" and "graceNoteId", empty until known.
    std::map<std::wstring, std::wstring>& getOtherIds() { return otherIds; }
    FuzzyID& getFuzzyId() { return fuzzyId; }
    const FuzzyID& getFuzzyId() const { return fuzzyId; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    std::wstring zembraId;
    std::map<std::wstring, std::wstring> otherIds;
    FuzzyID fuzzyId;
};
