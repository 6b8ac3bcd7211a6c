/*
 * Keeps a track's descriptive texts and an id in byte-text form and converts them in the
 * accessors, so callers deal in ordinary strings.
 */
#include "mixmodel/clip/ClipIdentity.h"

#include "foundation/serialization/ByteText.h"

using archiving::fromByteText;
using archiving::toByteText;

juce::String FuzzyID::getArtist() const { return fromByteText(artist); }
juce::String FuzzyID::getAlbum() const { return fromByteText(album); }
juce::String FuzzyID::getTitle() const { return fromByteText(title); }
juce::String FuzzyID::getGenre() const { return fromByteText(genre); }
void FuzzyID::setArtist(const juce::String& text) { artist = toByteText(text); }
void FuzzyID::setAlbum(const juce::String& text) { album = toByteText(text); }
void FuzzyID::setTitle(const juce::String& text) { title = toByteText(text); }
void FuzzyID::setGenre(const juce::String& text) { genre = toByteText(text); }

void FuzzyID::decodeStoredTexts()
{
    // The loop goes over pointers, so the assignment changes the fields themselves and not copies
    // of them.
    for (std::wstring* text : {&artist, &album, &title, &genre})
        *text = fromByteText(*text).toWideCharPointer();
}

// Both keys exist from the start, with empty ids.
GlobalContext::GlobalContext() : otherIds{{L"musicDnsId", L""}, {L"graceNoteId", L""}}
{
}

juce::String GlobalContext::getZembraId() const
{
    return fromByteText(zembraId);
}

void GlobalContext::setZembraId(const juce::String& id)
{
    zembraId = toByteText(id);
}
