#pragma once

#include "app/progress/ProgressTab.h"
#include "foundation/dialogs/ProgressPoolInterface.h"

#include <map>
#include <memory>

// The progress strip: one ProgressTab per background job, side by side in the order the jobs began.
// The newest tab is the current (wide) one until the user clicks another or it goes. Jobs on any
// thread drive it through ProgressPoolInterface; tab ids come from one process-wide counter.
class ProgressPoolComponent : public juce::Component, public ProgressPoolInterface, private juce::MessageListener
{
public:
    ProgressPoolComponent() = default;
    ~ProgressPoolComponent() override;

    int addProgressTab() override;
    void updateProgressTab(int id, double value, ProgressTextProvider provider) override;
    void setCancelCallback(int id, boost::function<void()> callback) override;
    void removeProgressTab(int id) override;

    // Message thread: every tab shows its provider's text again (after a language change).
    void refreshTexts();
    // Message thread: the tab of that id, or null.
    ProgressTab* getTab(int id) const;

    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;

private:
    void handleMessage(const juce::Message& message) override;
    void addTab(int id);
    void removeTab(int id);
    void makeCurrent(ProgressTab* tab);

    std::map<int, std::unique_ptr<ProgressTab>> tabs;
};
