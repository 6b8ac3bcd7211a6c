#pragma once

#include "exchange/itunes/IExternalMusicDBImportCallback.h"

#include <juce_core/juce_core.h>

// Reads the iTunes library file at path from start to end and hands its tracks and playlists to
// import (ITunesTracksHandler.h). A file that cannot be opened calls nothing; malformed XML ends
// the reading quietly with the calls made so far standing. What a callback throws (or the parser's
// own std::exception) reaches the caller after the 512-byte piece in which it happened; no callback
// runs after that piece.
void importITunesLibrary(const juce::File& path, tl::IExternalMusicDBImportCallback& import);
