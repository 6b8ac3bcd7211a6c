/*
 * Gives both insert hooks empty defaults, so an importer overrides only what it needs.
 */
#include "musicdb/import/IImport.h"

namespace tl
{
void IImport::beforeInsert(TrackMd&, int) {}

void IImport::afterInsert(MusicRepository&, ScopedTransaction&, int, juce::int64) {}
} // namespace tl
