/*
 * Carries calls from job threads over to the message thread and keeps the row of tabs there. The
 * interface methods touch no tab: each posts a message, and handleMessage turns it into work on
 * the tabs map, which has no lock. An id is handed out before its tab exists, and a message for an
 * id without a tab has no effect. Adding, removing or choosing a tab ends in resized, because the
 * widths depend on which tab is current.
 */
#include "app/progress/ProgressPoolComponent.h"

#include "app/progress/ProgressMessages.h"

#include <atomic>

namespace
{
std::atomic<int> nextTabId{1};
constexpr int tabGap = 5;
const juce::RelativeTime removalDelay = juce::RelativeTime::seconds(2.0);
} // namespace

ProgressPoolComponent::~ProgressPoolComponent()
{
    for (auto& [id, tab] : tabs)
        tab->removeMouseListener(this);
}

int ProgressPoolComponent::addProgressTab()
{
    // The atomic increment gives callers on different threads different ids, and the map's order
    // by id sets the tabs' order from left to right.
    const int id = nextTabId++;
    postMessage(new AddProgressTabMessage(id));
    return id;
}

void ProgressPoolComponent::updateProgressTab(int id, double value, ProgressTextProvider provider)
{
    postMessage(new UpdateProgressBarMessage(id, value, std::move(provider)));
}

void ProgressPoolComponent::setCancelCallback(int id, boost::function<void()> callback)
{
    postMessage(new SetCancelCallbackMessage(id, std::move(callback)));
}

void ProgressPoolComponent::removeProgressTab(int id)
{
    postMessage(new RemoveProgressBarMessage(id, juce::Time::getCurrentTime()));
}

void ProgressPoolComponent::handleMessage(const juce::Message& message)
{
    if (const auto* add = dynamic_cast<const AddProgressTabMessage*>(&message))
        addTab(add->id);
    else if (const auto* update = dynamic_cast<const UpdateProgressBarMessage*>(&message))
    {
        auto* tab = getTab(update->id);
        if (tab == nullptr)
            return;
        // The provider itself is kept, not its text, so that refreshTexts can ask it again; it
        // runs once for this test and again inside setTextProvider.
        if (update->provider && update->provider().isNotEmpty())
            tab->setTextProvider(update->provider);
        if (update->value >= 0.0)
            tab->setProgress(update->value);
    }
    else if (const auto* cancel = dynamic_cast<const SetCancelCallbackMessage*>(&message))
    {
        if (auto* tab = getTab(cancel->id))
            tab->setCancelCallback(cancel->callback);
    }
    else if (const auto* remove = dynamic_cast<const RemoveProgressBarMessage*>(&message))
    {
        // Counted from the request, not from this call: a request 5 ms old has 1995 ms left and
        // waits 1996, and the repeated message carries the old time so that the 2 seconds do not
        // start over.
        const auto due = remove->requestTime + removalDelay;
        const auto now = juce::Time::getCurrentTime();
        if (due <= now)
            return removeTab(remove->id);
        // Asked again once due: the finished job's tab stays readable for 2 seconds.
        const int id = remove->id;
        const auto requested = remove->requestTime;
        juce::Timer::callAfterDelay(static_cast<int>((due - now).inMilliseconds()) + 1,
                                    [self = juce::Component::SafePointer<ProgressPoolComponent>(this), id, requested] {
                                        if (self != nullptr)
                                            self->postMessage(new RemoveProgressBarMessage(id, requested));
                                    });
    }
}

void ProgressPoolComponent::addTab(int id)
{
    for (auto& [otherId, other] : tabs)
        other->setCurrent(false);
    auto tab = std::make_unique<ProgressTab>();
    addAndMakeVisible(*tab);
    tab->addMouseListener(this, true);
    tabs[id] = std::move(tab);
    resized();
}

void ProgressPoolComponent::removeTab(int id)
{
    const auto found = tabs.find(id);
    if (found == tabs.end())
        return;
    // Read before the erase, which destroys the tab. The lowest id left takes over: with tabs 3, 4
    // and 5, removing the current 5 makes 3 current.
    const bool wasCurrent = found->second->isCurrent();
    found->second->removeMouseListener(this);
    tabs.erase(found);
    if (wasCurrent && !tabs.empty())
        tabs.begin()->second->setCurrent(true);
    resized();
}

ProgressTab* ProgressPoolComponent::getTab(int id) const
{
    const auto found = tabs.find(id);
    return found != tabs.end() ? found->second.get() : nullptr;
}

void ProgressPoolComponent::refreshTexts()
{
    for (auto& [id, tab] : tabs)
        tab->refreshTexts();
}

void ProgressPoolComponent::resized()
{
    // With the second of three tabs current, they start at 0, 155 and 500: 150 + 5, then 340 + 5
    // more.
    int x = 0;
    for (auto& [id, tab] : tabs)
    {
        const int width = tab->isCurrent() ? ProgressTab::currentWidth : ProgressTab::narrowWidth;
        tab->setBounds(x, 0, width, getHeight());
        x += width + tabGap;
    }
}

void ProgressPoolComponent::mouseDown(const juce::MouseEvent& e)
{
    // The strip listens to the tabs' children as well, so the clicked component may be a bar or a
    // button, and the walk up its parents finds the tab.
    for (auto* component = e.eventComponent; component != nullptr && component != this;
         component = component->getParentComponent())
        if (auto* tab = dynamic_cast<ProgressTab*>(component))
            return makeCurrent(tab);
}

void ProgressPoolComponent::makeCurrent(ProgressTab* clicked)
{
    for (auto& [id, tab] : tabs)
        tab->setCurrent(tab.get() == clicked);
    resized();
}
