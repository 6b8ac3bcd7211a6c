#pragma once

#include <juce_core/juce_core.h>

namespace textlines
{
// Cuts text at each line feed and calls visit(piece, lineFeedsBefore) for every piece in order;
// the blank characters after a piece (the line feed included) belong to no piece, and
// lineFeedsBefore counts the line feeds among them (0 for the first piece).
template <class Visit>
void forEachPiece(const juce::String& text, Visit visit)
{
    auto p = text.getCharPointer();
    int lineFeeds = 0;
    while (true)
    {
        const auto start = p;
        while (!p.isEmpty() && *p != '\n')
            ++p;
        visit(juce::String(start, p), lineFeeds);
        if (p.isEmpty())
            return;
        lineFeeds = 0;
        while (!p.isEmpty() && p.isWhitespace())
        {
            lineFeeds += *p == '\n' ? 1 : 0;
            ++p;
        }
        if (p.isEmpty())
            return;
    }
}
} // namespace textlines
