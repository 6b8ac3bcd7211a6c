#include "app/native/AlertWindowMessageBoxes.h"

#include <juce_gui_basics/juce_gui_basics.h>

AlertWindowMessageBoxes::AlertWindowMessageBoxes()
{
    install(this);
}

AlertWindowMessageBoxes::~AlertWindowMessageBoxes()
{
    install(nullptr);
}

void AlertWindowMessageBoxes::showNativeMessageBox(MessageBoxIcon, const juce::String& title,
                                                   const juce::String& message, const juce::String& buttonText)
{
    // The program's boxes carry no icon, whatever their kind.
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::NoIcon, title, message,
                                      buttonText.isNotEmpty() ? buttonText : TRANS("ok"));
}
