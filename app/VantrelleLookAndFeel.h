#pragma once

#include "app/text/GdiFontCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The program's dark look for every JUCE widget, installed as the default at start-up, and the home
// of its own text. Colour ids outside its scheme and operations it does not override keep JUCE's
// classic (V2) look. Widgets reach the text operations through the default look and feel:
//     auto& look = dynamic_cast<VantrelleLookAndFeel&>(juce::LookAndFeel::getDefaultLookAndFeel());
//     look.drawTextGdi(g, "Artist", 4, 0, 100, 17, juce::Justification::centredLeft, false);
// Message thread only.
class VantrelleLookAndFeel : public juce::LookAndFeel_V2
{
public:
    VantrelleLookAndFeel();

    // Text in the graphics' current font and colour; justification bits 1 left, 2 right (neither:
    // centred), 0x20 vertically centred; indent moves the text 4 pixels inwards. drawTextGdi places
    // the text in whole pixels one pixel below the box and never stacks lines; drawText and
    // getTextWidth go through AGG when the language manager has a font file, else through these.
    void drawTextGdi(juce::Graphics& g, const juce::String& text, float x, float y, float width, float height,
                     int justification, bool indent);
    void drawText(juce::Graphics& g, const juce::String& text, float x, float y, float width, float height,
                  int justification, bool indent);
    int getTextWidthGdi(const juce::String& text, const juce::Font& font);
    int getTextWidth(const juce::String& text, const juce::Font& font);
    int measureTextGdi(const juce::String& text, juce::Graphics& g);

    // Buttons
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& colour, bool over,
                              bool down) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool over, bool down) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                     bool enabled, bool over, bool down) override;
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;
    // The boxes' buttons read in the box's text colour: the classic black text was all but invisible on
    // the look's dark buttons.
    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                         const juce::String& button1, const juce::String& button2,
                                         const juce::String& button3, juce::MessageBoxIconType iconType,
                                         int numButtons, juce::Component* associatedComponent) override;

    // Scroll bars and text editors
    void drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int width, int height, int direction,
                             bool vertical, bool over, bool down) override;
    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool vertical,
                       int thumbStart, int thumbSize, bool over, bool down) override;
    int getMinimumScrollbarThumbSize(juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;

    // Popup menus and the menu bar
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool separator, bool active,
                           bool highlighted, bool ticked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcut, const juce::Drawable* image,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool separator, int standardHeight, int& width,
                                   int& height) override;
    void drawMenuBarBackground(juce::Graphics&, int width, int height, bool overBar,
                               juce::MenuBarComponent&) override;
    int getMenuBarItemWidth(juce::MenuBarComponent&, int index, const juce::String& text) override;
    juce::Font getMenuBarFont(juce::MenuBarComponent&, int index, const juce::String& text) override;
    void drawMenuBarItem(juce::Graphics&, int width, int height, int index, const juce::String& text,
                         bool overItem, bool menuOpen, bool overBar, juce::MenuBarComponent&) override;
    int getDefaultMenuBarHeight() override;

    // Combo boxes and sliders
    void drawComboBox(juce::Graphics&, int width, int height, bool down, int buttonX, int buttonY, int buttonW,
                      int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox(juce::ComboBox&) override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float position, float minPosition,
                          float maxPosition, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float position,
                                    float minPosition, float maxPosition, juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float position,
                               float minPosition, float maxPosition, juce::Slider::SliderStyle,
                               juce::Slider&) override;
    int getSliderThumbRadius(juce::Slider&) override;

    // Windows, layout bars and table headers
    void drawCornerResizer(juce::Graphics&, int w, int h, bool over, bool dragging) override;
    void fillResizableWindowBackground(juce::Graphics&, int w, int h, const juce::BorderSize<int>& border,
                                       juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon, bool titleOnLeft) override;
    juce::Button* createDocumentWindowButton(int buttonType) override;
    void positionDocumentWindowButtons(juce::DocumentWindow&, int x, int y, int w, int h, juce::Button* minimise,
                                       juce::Button* maximise, juce::Button* close, bool onLeft) override;
    void drawStretchableLayoutResizerBar(juce::Graphics&, int w, int h, bool vertical, bool over,
                                         bool dragging) override;
    void drawTableHeaderBackground(juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn(juce::Graphics&, juce::TableHeaderComponent&, const juce::String& name, int id,
                               int width, int height, bool over, bool down, int flags) override;

private:
    void setColourScheme();

    GdiFontCache fontCache;
};

// The shortcut text of a popup menu item as the system writes it ("CTRL + M" gives "Ctrl+M").
juce::String systemShortcutText(juce::String shortcut);
