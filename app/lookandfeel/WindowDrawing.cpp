// VantrelleLookAndFeel: windows, layout resizer bars and table headers.
#include "app/VantrelleLookAndFeel.h"
#include "app/lookandfeel/ResourceImages.h"

namespace
{
// left is a text justification; the other two are tested against the column flags JUCE passes in
// and must match TableHeaderComponent's values.
constexpr int left = 1, sortedForwards = 0x20, sortedBackwards = 0x40;
// Justification value 20 (top and bottom bits): centred across, and the text sits at the top.
constexpr int titleJustification = 20;
constexpr int windowButtonHeight = 20;

// The caller takes ownership. The size taken from the normal image is provisional:
// positionDocumentWindowButtons sets the bounds later, and the images scale in proportion. The
// hover image also serves as the pressed one, and the default, transparent colours add no tint.
juce::Button* windowButton(const juce::String& name, const juce::String& normal, const juce::String& over)
{
    auto* button = new juce::ImageButton(name);
    const auto overImage = getResourceImage(over);
    button->setImages(true, true, true, getResourceImage(normal), 1.0f, {}, overImage, 1.0f, {}, overImage, 1.0f, {});
    return button;
}
} // namespace

void VantrelleLookAndFeel::drawCornerResizer(juce::Graphics&, int, int, bool, bool)
{
}

// Paints two frames and no fill: the outer edge and a faint line one pixel outside the content
// area. With a border of 4 on all sides of a 200 by 100 window, that line is the rectangle at (3,
// 3), 194 by 94.
void VantrelleLookAndFeel::fillResizableWindowBackground(juce::Graphics& g, int w, int h,
                                                         const juce::BorderSize<int>& border, juce::ResizableWindow&)
{
    g.setColour(juce::Colour(0xff0d0d0d));
    g.drawRect(0, 0, w, h, 1);
    g.setColour(juce::Colour(0x19000000));
    g.drawRect(border.getLeft() - 1, border.getTop() - 1, w - border.getLeftAndRight() + 2,
               h - border.getTopAndBottom() + 2, 1);
}

void VantrelleLookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                      int, int, const juce::Image*, bool)
{
    // Windows of any other name get no title text from this method.
    if (window.getName() != "Vantrelle")
        return;
    g.setFont(juce::Font(13.0f, juce::Font::plain));
    g.setColour(juce::Colour(0xffababab).darker(0.2f));
    drawTextGdi(g, window.getName(), 10.0f, 0.0f, static_cast<float>(w), static_cast<float>(h), titleJustification,
                true);
}

juce::Button* VantrelleLookAndFeel::createDocumentWindowButton(int buttonType)
{
    switch (buttonType)
    {
        case juce::DocumentWindow::minimiseButton:
            return windowButton("minimize", "window_button_min.png", "win_button_min_mouseover.png");
        case juce::DocumentWindow::maximiseButton:
            return windowButton("maximize", "window_button_max.png", "win_button_max_mouseover.png");
        case juce::DocumentWindow::closeButton:
            return windowButton("close", "window_button_cl.png", "win_button_cl_mouseover.png");
        default: return nullptr;
    }
}

void VantrelleLookAndFeel::positionDocumentWindowButtons(juce::DocumentWindow&, int x, int y, int w, int h,
                                                         juce::Button* minimise, juce::Button* maximise,
                                                         juce::Button* close, bool)
{
    // With x 0, w 300 and h 24, d is 21 and close lands at 269, maximise at 248 and minimise at
    // 227. A null button leaves its place empty; the others don't move up.
    const int d = h - h / 8;
    const int c = x + w - d - 10;
    const std::pair<juce::Button*, int> places[] = {{minimise, c - 42}, {maximise, c - 21}, {close, c}};
    for (const auto& [button, buttonX] : places)
        if (button != nullptr)
            button->setBounds(buttonX, y, d, windowButtonHeight);
}

void VantrelleLookAndFeel::drawStretchableLayoutResizerBar(juce::Graphics& g, int w, int h, bool, bool,
                                                           bool dragging)
{
    g.fillAll(dragging ? juce::Colour(40, 40, 40) : juce::Colour(25, 25, 25));
    // Draws in the colour set before the call: the grey pass and the black pass one row lower read
    // as an engraved groove. In a bar 400 wide the marks lie at 46 to 64 and 246 to 264.
    const auto grips = [&](int y) {
        g.drawHorizontalLine(y, static_cast<float>(w / 2 + 46), static_cast<float>(w / 2 + 64));
        g.drawHorizontalLine(y, 46.0f, 64.0f);
    };
    g.setColour(juce::Colour(64, 64, 64));
    g.drawHorizontalLine(0, 0.0f, static_cast<float>(w));
    grips(h / 2 - 1);
    g.setColour(juce::Colours::black);
    g.drawHorizontalLine(h - 1, 0.0f, static_cast<float>(w));
    grips(h / 2);
}

void VantrelleLookAndFeel::drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header)
{
    const int w = header.getWidth(), h = header.getHeight();
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(50, 50, 50), 0.0f, juce::Colour(26, 26, 26),
                                                     static_cast<float>(h)));
    g.fillRect(0, 0, w, h);
    // Goes through the visible columns. The black line at one column's right edge and the grey one
    // at its neighbour's left edge form a bevel: between columns 0 to 99 and 100 onwards they lie
    // at 99 and 100.
    for (int i = header.getNumColumns(true); --i >= 0;)
    {
        const auto column = header.getColumnPosition(i);
        if (column.getWidth() <= 1)
            continue;
        g.setColour(juce::Colours::black);
        g.drawVerticalLine(column.getRight() - 1, 0.0f, static_cast<float>(h));
        g.setColour(juce::Colour(64, 64, 64));
        g.drawVerticalLine(column.getX(), 0.0f, static_cast<float>(h));
    }
    g.setColour(juce::Colour(52, 52, 52));
    g.drawHorizontalLine(h - 1, 0.0f, static_cast<float>(w));
}

void VantrelleLookAndFeel::drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent&,
                                                 const juce::String& name, int id, int width, int height, bool,
                                                 bool, int flags)
{
    auto colour = juce::Colour(0xffababab);
    int textWidth = width - 8;
    if ((flags & (sortedForwards | sortedBackwards)) != 0)
    {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // Wipes what drawTableHeaderBackground painted under a sorted column, which is why the
        // bottom line is drawn again below.
        g.fillAll(juce::Colour(25, 25, 25));
        const float s = h / 2.0f;
        // In a column 100 by 20, x0 is 83.5 and the triangle 10 wide. Sorted forwards, e is 7, so
        // the tip at y 7 is above the base at 13; backwards, e is 13 and it points down. The text
        // gets 79, which from x 4 ends at 83, just short of the triangle.
        const float x0 = (w - 4.0f) - 1.25f * s;
        const float e = (flags & sortedForwards) != 0 ? 0.35f * h : 0.65f * h;
        juce::Path triangle;
        triangle.addTriangle(x0, h - e, x0 + s / 2.0f, e, x0 + s, h - e);
        g.setColour(juce::Colours::white.withAlpha(0.6f));
        g.fillPath(triangle);
        g.setColour(juce::Colour(52, 52, 52));
        g.drawHorizontalLine(height - 1, 0.0f, w);
        colour = juce::Colours::white;
        textWidth = static_cast<int>(x0 - 4.0f);
    }
    // Comes after the sort mark, so the column with id 1 can show its triangle though its name is
    // left out.
    if (id == 1)
        return;
    g.setColour(colour);
    g.setFont(juce::Font(11.0f, juce::Font::bold));
    drawTextGdi(g, name, 4.0f, 1.0f, static_cast<float>(textWidth), static_cast<float>(height), left, false);
}
