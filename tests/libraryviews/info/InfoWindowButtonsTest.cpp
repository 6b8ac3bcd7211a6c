// The mix and case info windows: the publish button's two states and its rule check, the new
// buttons' texts after a language change, and the painted frame that every info window shares.
#include "libraryviews/cases/ComputerCaseLibraryComponent.h"
#include "libraryviews/info/CaseInfoWindow.h"
#include "libraryviews/info/MixInfoWindow.h"
#include "tests/libraryviews/support/MixViewFixture.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
// The window gets three callbacks in place of a real publication: one counts publishes, one
// answers the rule check from passes, and one counts pauses. A test changes passes or the
// publishing state and then looks at the button or the counters. The counters and the flag are
// declared before the window whose callbacks use them.
class MixInfoButtons : public MixViewFixture
{
protected:
    int publishes = 0, pauses = 0;
    bool passes = true;
    MixInfoWindow window{*view, MixInfoWindow::Publication{[this] { ++publishes; }, [this] { return passes; },
                                                           [this] { ++pauses; }}};

    MixInfoButtons() { window.setSize(170, 300); }
    // The translations are global to the process. Passing null removes those a test has installed.
    ~MixInfoButtons() override { juce::LocalisedStrings::setCurrentMappings(nullptr); }

    // Paints the component into an image and reads one pixel, so these tests need no window on the
    // screen.
    static juce::Colour pixel(juce::Component& component, int x, int y)
    {
        return component.createComponentSnapshot(component.getLocalBounds()).getPixelAt(x, y);
    }
};

TEST_F(MixInfoButtons, ThePauseTextPausesTheRunningPublicationAndThePublishTextPublishes)
{
    auto& publish = window.getPublishButton();
    EXPECT_EQ(publish.getButtonText(), juce::translate("publish_button_text"));
    window.setPublishing(true);
    EXPECT_EQ(publish.getButtonText(), juce::translate("menu_item_title_pause"));
    publish.triggerClick();
    // The triggered click arrives as a message. The wait ends as soon as the counter moves, or
    // after a second if it does not.
    runMessagesUntil([this] { return pauses > 0; }, 1000);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(publishes, 0);

    // The same button now publishes: the publishing state decides which callback a click reaches,
    // and the pause count must stay at 1.
    window.setPublishing(false);
    publish.triggerClick();
    runMessagesUntil([this] { return publishes > 0; }, 1000);
    EXPECT_EQ(publishes, 1);
    EXPECT_EQ(pauses, 1);
}

TEST_F(MixInfoButtons, AMixBreakingARuleDisablesPublishWithAFaintTextUntilItPasses)
{
    auto& publish = window.getPublishButton();
    EXPECT_TRUE(publish.isEnabled()) << "enabled until the first rule check";
    passes = false;
    window.updatePublishButtonState();
    EXPECT_FALSE(publish.isEnabled());
    // The colour is the same grey 808080 in both states. Alpha 33 is 51 of 255, a fifth of full
    // strength, and ff is opaque.
    EXPECT_EQ(publish.findColour(VantTextButton::textColourIdleId).getARGB(), 0x33808080u);
    passes = true;
    window.updatePublishButtonState();
    EXPECT_TRUE(publish.isEnabled());
    EXPECT_EQ(publish.findColour(VantTextButton::textColourIdleId).getARGB(), 0xff808080u);
}

TEST_F(MixInfoButtons, ALanguageChangeRelabelsTheButtonsAndTheTableInPlace)
{
    ComputerCaseLibraryComponent cases(library);
    CaseInfoWindow caseWindow(cases);
    // JUCE takes ownership of the new mappings and deletes them when they are replaced, so there
    // is no delete here. The final false makes the keys case-sensitive.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
        "language: Test\n\"new\" = \"Neu\"\n\"publish_button_text\" = \"Senden\"\n\"menu_item_title_pause\" = \"Halt\"\n"
        "\"mixes_button_text\" = \"Mischungen\"\n\"cases_button_text\" = \"Koffer\"\n",
        false));
    // Set before the language change, so that relabelling has to respect the running state and
    // show "Halt" instead of "Senden". Switching back at the end shows that the other text was
    // renewed too.
    window.setPublishing(true);
    for (InfoWindow* each : std::initializer_list<InfoWindow*>{&window, &caseWindow})
        each->languageChanged();
    EXPECT_EQ(window.getPublishButton().getButtonText(), "Halt");
    EXPECT_EQ(window.getNewButton().getButtonText(), "Neu");
    EXPECT_EQ(caseWindow.getNewButton().getButtonText(), "Neu");
    EXPECT_EQ(window.getTable().getTableListBox().getHeader().getColumnName(3), "Mischungen");
    EXPECT_EQ(caseWindow.getTable().getTableListBox().getHeader().getColumnName(3), "Koffer");
    window.setPublishing(false);
    EXPECT_EQ(window.getPublishButton().getButtonText(), "Senden");
}

TEST_F(MixInfoButtons, TheWindowsAreFilledDarkWithTheirSeparatorFortyPixelsAboveTheBottom)
{
    ComputerCaseLibraryComponent cases(library);
    CaseInfoWindow caseWindow(cases);
    caseWindow.setSize(170, 300);
    for (InfoWindow* each : std::initializer_list<InfoWindow*>{&window, &caseWindow})
    {
        // In a window 300 high the separator lies at y = 260, and y = 265 samples the fill beneath
        // it.
        EXPECT_EQ(pixel(*each, 5, 300 - 35).getARGB(), 0xff181818u);
        EXPECT_EQ(pixel(*each, 5, 300 - 40).getARGB(), juce::Colour(39, 39, 39).getARGB());
        EXPECT_EQ(pixel(*each, 169, 100).getARGB(), 0xff000000u) << "the right edge";
    }
    // The two buttons sit side by side, from 10 to 85 and from 85 to 160, with their tops 30
    // pixels above the bottom.
    EXPECT_EQ(window.getPublishButton().getBounds(), juce::Rectangle<int>(10, 270, 75, 20));
    EXPECT_EQ(window.getNewButton().getBounds(), juce::Rectangle<int>(85, 270, 75, 20));
    EXPECT_EQ(caseWindow.getNewButton().getBounds(), juce::Rectangle<int>(10, 270, 75, 20));
    // The table runs from y = 1 to 260, where the separator begins, and its width of 169 leaves
    // the last column free for the black right edge.
    EXPECT_EQ(window.getTable().getBounds(), juce::Rectangle<int>(0, 1, 169, 259));
}
} // namespace
