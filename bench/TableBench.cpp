// The paint time of a library table view showing 60 rows of 10 text cells (system-style text, its
// font cache warm) beside JUCE's plain TableListBox with LookAndFeel_V2 drawing the same cells with
// Graphics::drawText, in turns. One round paints each whole view 20 times into an image.
//     build/bin/table_bench [pairs]
#include "AlternatedPairs.h"
#include "BenchFolder.h"
#include "app/VantrelleLookAndFeel.h"
#include "app/tables/CustomTableListComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
constexpr int rowCount = 60, columnCount = 10, columnWidth = 80, headerHeight = 19, rowHeight = 17;
constexpr int paintsPerRound = 20;
constexpr int left = 1, verticallyCentred = 0x20;
const juce::Rectangle<int> viewBounds(0, 0, columnCount * columnWidth, headerHeight + rowCount * rowHeight);

juce::String cellText(int row, int column)
{
    return "Track " + juce::String(row) + " field " + juce::String(column);
}

void addColumns(juce::TableHeaderComponent& header)
{
    for (int column = 1; column <= columnCount; ++column)
        header.addColumn("Column " + juce::String(column), column, columnWidth);
}

class TextTable : public CustomTableListComponent
{
public:
    explicit TextTable(VantrelleLookAndFeel& look) : CustomTableListComponent("Bench"), look(look)
    {
        setLookAndFeel(&look);
        createColumns();
    }
    ~TextTable() override { setLookAndFeel(nullptr); }

    int getNumRows() override { return rowCount; }
    void createColumns() override { addColumns(getTableListBox().getHeader()); }
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool selected) override
    {
        CustomTableListComponent::paintCell(g, row, column, width, height, selected);
        look.drawTextGdi(g, cellText(row, column), 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height),
                         left | verticallyCentred, true);
    }

private:
    VantrelleLookAndFeel& look;
};

// JUCE's demo table drawing: alternate row fills and drawText in an 11-pixel font.
class PlainModel : public juce::TableListBoxModel
{
public:
    int getNumRows() override { return rowCount; }
    void paintRowBackground(juce::Graphics& g, int row, int, int, bool) override
    {
        g.fillAll(juce::Colour(row % 2 == 1 ? 0xff222222 : 0xff262626));
    }
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool) override
    {
        g.setColour(juce::Colour(0xffababab));
        g.setFont(11.0f);
        g.drawText(cellText(row, column), 4, 0, width - 4, height, juce::Justification::centredLeft, true);
    }
};

void paintRepeatedly(juce::Component& view, juce::Image& image)
{
    for (int i = 0; i < paintsPerRound; ++i)
    {
        juce::Graphics g(image);
        view.paintEntireComponent(g, true);
    }
}
} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 10;
    // The table saves its column layout when it goes: into a settings file of the run's own.
    setenv("XDG_DATA_HOME", makeBenchFolder("table-bench").getFullPathName().toRawUTF8(), 1);
    juce::ScopedJuceInitialiser_GUI gui;

    VantrelleLookAndFeel look;
    TextTable table(look);
    table.setBounds(viewBounds);
    table.setVisible(true);

    juce::LookAndFeel_V2 classic;
    PlainModel model;
    juce::TableListBox plain("plain", &model);
    plain.setLookAndFeel(&classic);
    addColumns(plain.getHeader());
    plain.setHeaderHeight(headerHeight);
    plain.setRowHeight(rowHeight);
    plain.setBounds(viewBounds);
    plain.setVisible(true);

    juce::Image image(juce::Image::ARGB, viewBounds.getWidth(), viewBounds.getHeight(), true,
                      juce::SoftwareImageType());
    alternated_pairs::printHeader("JUCE TableListBox, LookAndFeel_V2, Graphics::drawText");
    alternated_pairs::compare("table_60x10_paint_x20", pairs, [&] { paintRepeatedly(table, image); },
                              [&] { paintRepeatedly(plain, image); });
    plain.setLookAndFeel(nullptr);
    return 0;
}
