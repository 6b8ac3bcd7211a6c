// The timeline lookup of the track block that holds a component.
#include "app/timeline/FindParentTrackComponent.h"
#include "mixmodel/editor/ITrackComponent.h"

#include <gtest/gtest.h>

namespace
{
// A track block as the mix editor builds one: a component that is a track item.
class StandInTrackBlock : public juce::Component, public ITrackComponent
{
public:
    AudioClip* getAudioClip() const override { return nullptr; }
    int getType() const override { return trackItem; }
    PositionedEvent* getPositionedEvent() const override { return nullptr; }
    void restoreEventFromStream(std::iostream&, unsigned) override {}
    bool needsLayoutChangedAfterEdit(int) const override { return false; }
    void applySnapshot(PositionedEvent&) override {}
};
} // namespace

TEST(FindParentTrackComponent, AnswersTheNearestTrackBlockAboveAndNoneWithoutOne)
{
    juce::ScopedJuceInitialiser_GUI gui;
    StandInTrackBlock outer, inner;
    juce::Component lane, tool, handle, loose;
    lane.addChildComponent(outer);
    outer.addChildComponent(inner);
    inner.addChildComponent(tool);
    tool.addChildComponent(handle);

    EXPECT_EQ(findParentTrackComponent(handle), static_cast<ITrackComponent*>(&inner));
    EXPECT_EQ(findParentTrackComponent(inner), static_cast<ITrackComponent*>(&outer)) << "itself is not a parent";
    EXPECT_EQ(findParentTrackComponent(outer), nullptr);
    EXPECT_EQ(findParentTrackComponent(loose), nullptr);
}
