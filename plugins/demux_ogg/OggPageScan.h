#pragma once

#include "plugins/demux_ogg/OggInstance.h"

namespace quellor
{
// Parses the page at the reader's position into the index; false when the page is not accepted
// (no page there, truncated, out of sequence, or its granule goes backwards).
bool parseOggPage(OggInstance& ogg);

// The scan open makes: pages until one is not accepted or some stream has 10 pages.
void scanOpeningPages(OggInstance& ogg);

// Resumes the scan at scanPosition for up to maxPages pages; true when the index is complete
// (a page was not accepted before maxPages were).
bool scanMorePages(OggInstance& ogg, int maxPages);
} // namespace quellor
