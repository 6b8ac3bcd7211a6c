#pragma once

#include "foundation/signals/Signal.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

// The process-wide holder of the language-changed signal. The preferences dialog emits it with the
// new language after switching; the main component, the lane layout and the sequencer connect to
// it. Created and deleted like VantrelleHolder; the signal is used on the message thread only.
class GlobalParameterHolder : public juce::DeletedAtShutdown
{
public:
    using LanguageChangedSignal = lite::signals::Signal<void(const juce::String&)>;

    ~GlobalParameterHolder() override;

    LanguageChangedSignal& getLanguageChangedSignal() { return languageChanged; }

    JUCE_DECLARE_SINGLETON(GlobalParameterHolder, true)

private:
    GlobalParameterHolder() = default;

    LanguageChangedSignal languageChanged;
};
