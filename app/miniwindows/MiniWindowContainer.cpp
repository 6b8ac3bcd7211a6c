/*
 * Turns the state and heights of the windows into items of one stretchable layout and applies them
 * to headers and windows alike. Each layout call rebuilds the items from scratch and ends in
 * resized, which hands the manager the components in the same header, window order that the item
 * numbers follow.
 */
#include "app/miniwindows/MiniWindowContainer.h"

#include <vector>

MiniWindowContainer::MiniWindowContainer()
{
    setColour(accentColourId, juce::Colours::cornflowerblue.withMultipliedSaturation(0.5f));
    setColour(outlineColourId, juce::Colours::black);
    setColour(paleAccentColourId, juce::Colours::cornflowerblue.withMultipliedSaturation(0.2f));
}

MiniWindowContainer::~MiniWindowContainer()
{
    // Each header refers to its window and to the layout items, so the headers go while both still
    // exist.
    headers.clear();
    while (!windows.isEmpty())
        windows.remove(0);
}

void MiniWindowContainer::addWindow(MiniWindow* window)
{
    if (windows.contains(window))
        return;
    windows.add(window);
    window->setContainer(this);
    addAndMakeVisible(window);
}

void MiniWindowContainer::createHeaders()
{
    for (int i = 0; i < windows.size(); ++i)
        addAndMakeVisible(headers.add(new MiniWindowHeader(*this, items, 2 * i, *windows[i], i > 0)));
}

void MiniWindowContainer::layout(bool equal)
{
    items.clearAllItems();
    int total = 0;
    for (auto* window : windows)
        total += window->getHeight();
    // The manager reads negative sizes as shares of the whole: open windows 100 and 300 high get
    // -0.25 and -0.75. The check on total also prevents a division by 0.
    const bool proportional = !equal && total > 0;
    for (int i = 0; i < windows.size(); ++i)
    {
        const auto& window = *windows[i];
        const double share = proportional ? -static_cast<double>(window.getHeight()) / total : -1.0;
        setItemLayouts(i, window, share);
    }
    resized();
}

void MiniWindowContainer::setItemLayouts(int index, const MiniWindow& window, double preferredShare)
{
    const int header = 2 * index, body = header + 1;
    // This case comes first because a closing window already counts as not open, yet still needs
    // room for its shrinking height. Equal minimum, maximum and preferred sizes keep the manager
    // from stretching it.
    if (window.isAnimating())
    {
        const double height = window.getHeight();
        items.setItemLayout(header, headerHeight, headerHeight, headerHeight);
        items.setItemLayout(body, height, height, height);
    }
    else if (window.isOpen())
    {
        items.setItemLayout(header, headerHeight, headerHeight, headerHeight);
        items.setItemLayout(body, window.getMinimumHeight(), -1.0, preferredShare);
    }
    else
    {
        items.setItemLayout(header, 0, 0, 0);
        items.setItemLayout(body, 0, 0, 0);
    }
}

void MiniWindowContainer::languageChanged()
{
    for (auto* window : windows)
        window->getContent().languageChanged();
}

void MiniWindowContainer::resized()
{
    std::vector<juce::Component*> stack;
    for (int i = 0; i < windows.size(); ++i)
    {
        stack.push_back(headers[i]); // null until the headers are made: its place stays empty
        stack.push_back(windows[i]);
    }
    items.layOutComponents(stack.data(), static_cast<int>(stack.size()), 0, 0, getWidth(), getHeight(), true, true);
}
