#pragma once

#include "foundation/dialogs/NativeDialog.h"

// The program's version and legal notice on IDD_ABOUT_DIALOG: the headline in the centred static text
// 1012, the notice in the read-only editor 1014. OK, Return, Escape and the close box end it.
class AboutDialog : public juce::NativeDialog
{
public:
    enum Control
    {
        okButton = 1,
        headlineText = 1012,
        noticeText = 1014
    };

    AboutDialog(const juce::String& headline, const juce::String& body);

private:
    bool initDialog() override;
    bool commandReceived(int) override { return false; }
    void dialogClosed(int) override {}

    const juce::String headline, body;
};

// The about command: the translation of "current_version" and the program's version above the text
// of the resource file "legalNotice.txt" (empty when it cannot be read), run modally unless the
// about box is already open.
void showAboutBox();
