/*
 * Draws a cell in two steps: the text and its colour come from describeTrackCell, then the status
 * column gets its mark on top. The caller must keep the record readable during the call.
 */
#include "libraryviews/tracks/TrackCellPainter.h"

#include "app/VantrelleLookAndFeel.h"
#include "app/lookandfeel/ResourceImages.h"
#include "foundation/files/ResourceFiles.h"
#include "libraryviews/tracks/TrackCellText.h"
#include "libraryviews/tracks/TrackViewColumns.h"

namespace
{
const juce::Colour tableTextColour(0xffababab); // the colour CustomTableListComponent::paintCell sets

void drawStatusMark(juce::Graphics& g, bool playing, bool current)
{
    // Playing is tested first, because the playing track can be the current one too. Without
    // either state, or when pause.png can't be loaded, the image stays invalid and nothing is
    // drawn.
    juce::Image mark;
    if (playing)
        mark = getArrowImage(1);
    else if (current)
        mark = juce::ImageCache::getFromFile(juce::File(getResourceFile("pause.png")));
    if (mark.isValid())
        g.drawImageAt(mark, 4, 4);
}

} // namespace

void drawTableCellText(juce::Graphics& g, const juce::String& text, juce::Colour colour, int justification, int width,
                       int height)
{
    // Restores the clip region on return, so the status mark drawn afterwards is not cut by it.
    juce::Graphics::ScopedSaveState state(g);
    // With a height of 18 the clip covers y 1 to 16, leaving rows 0 and 17 alone.
    g.reduceClipRegion(0, 1, width, height - 2);
    g.setColour(colour);
    // Another default look and feel lacks drawTextGdi, so plain JUCE text drawing takes over with
    // the same box.
    if (auto* look = dynamic_cast<VantrelleLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()))
        look->drawTextGdi(g, text, 0.0f, 0.0f, float(width), float(height - 1), justification, false);
    else
        g.drawText(text, 0, 0, width, height - 1, juce::Justification(justification), false);
}

void paintTrackCell(juce::Graphics& g, const std::shared_ptr<tl::TrackMd>& record, juce::int64 cuePosition,
                    const TrackFilter& filter, bool hot, bool playing, bool current, int columnId, int width,
                    int height, int number)
{
    if (!record)
        return;
    // Holds only the address of the filter, so it must not outlive this call.
    const TrackCellState state{cuePosition, &filter, hot, playing, number};
    const auto cell = describeTrackCell(*record, state, columnId, tableTextColour);
    drawTableCellText(g, cell.text, cell.colour, cell.justification, width, height);
    if (columnId == statusColumnId)
        drawStatusMark(g, playing, current);
}
