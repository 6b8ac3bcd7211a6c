// Tool blocks in a real mix layout: the component builder and the tool factory, effect alternatives
// and their switching with undo, the overlap rules, mute, the delay's beat sync and the session ids
// that rebuilt effect blocks give their alternatives.
#include "audioengine/effects/CrushAudioProcess.h"
#include "audioengine/effects/DelayAudioProcess.h"
#include "audioengine/effects/FxAudioProcess.h"
#include "audioengine/effects/TransAudioProcess.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/tools/EqToolComponent.h"
#include "mixeditor/tools/FilterToolComponent.h"
#include "mixeditor/tools/FxToolComponent.h"
#include "mixeditor/tools/ToolFactory.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/audioengine/playback/PlaybackFixtures.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixmodel/support/MixDocumentSample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace tool_block
{
namespace ae = vexolin::audioengine;

// A wrapper "ToolProcess" holding the processes, placed at [start, start + length) of the clip.
AutomatedAudioProcess* wrap(std::vector<ae::AudioProcess*> processes, double start, double length)
{
    // Owned by nobody until install adds it to a clip; a test that keeps it out of a clip must
    // delete it.
    auto* wrapper = new AutomatedAudioProcess("ToolProcess");
    for (ae::AudioProcess* process : processes)
    {
        wrapper->addProcess(process);
        wrapper->setProcessActive(process, true);
    }
    wrapper->setLength(length);
    wrapper->setStart(start, false, false, false);
    wrapper->prepare(64, true);
    return wrapper;
}

// Echo, roll and delay are one class told apart by name and mode, so the caller has to pass a pair
// that belongs together.
ae::DelayAudioProcess* makeDelay(const char* name, void (ae::DelayAudioProcess::*setMode)())
{
    auto* delay = new ae::DelayAudioProcess(name);
    (delay->*setMode)();
    return delay;
}

std::vector<std::string> alternativeNames(AlternativeEffectToolComponent& block)
{
    std::vector<std::string> names;
    for (AutomatedAudioProcess* alternative : block.getAlternatives())
    {
        ae::AudioProcess* wrapped = nullptr;
        // The wrappers are all built as containers, so the telling name is that of the first
        // process inside.
        alternative->getProcess(0, &wrapped);
        names.emplace_back(wrapped->getName());
    }
    return names;
}

// Copies the points out as position and value, so they can be compared after the envelope's block
// has been moved or switched.
std::vector<std::pair<double, double>> pointsOf(Envelope& envelope)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < envelope.getNumPoints(); ++i)
    {
        double position = 0.0;
        double value = 0.0;
        envelope.getPoint(i, position, value);
        points.emplace_back(position, value);
    }
    return points;
}

// One clip of 441000 samples in a mix view; the tools given go into the clip before the view shows it.
class ToolBlocks : public ::testing::Test
{
protected:
    ToolBlocks()
    {
        // Leaves exactly 1000 pixels for the timeline beside the volume strip.
        sequencer->setSize(1000 + SequencerComponent::volumeStripWidth, 300);
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(sequencer.get()); // undo steps find the layout through it
    }
    ~ToolBlocks() override
    {
        // Run here because the message system and the audio manager, both members, still exist.
        runDeferredDeletions(); // the tools that edits took out of the clip
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(nullptr);
    }

    void install(const std::vector<AutomatedAudioProcess*>& tools)
    {
        // A second call replaces the mix, so pointers into the earlier one must not be used after
        // it.
        auto mix = std::make_unique<MixDocument>("");
        clip = &addClip(*mix, 0, 441000, 1);
        for (AutomatedAudioProcess* tool : tools)
            clip->addProcess(tool);
        sequencer->setDocument(std::move(mix));
        // Leaves the history empty, so what a test can undo is its own doing.
        JuceUndoManager::getInstance()->clearUndoHistory();
    }

    template <class Block = ToolComponent>
    static Block& blockOf(PositionedEvent* event)
    {
        // The block is found through the event it is attached to. Since a reference is returned, a
        // missing or different block throws, which fails the test with a message.
        auto* block = dynamic_cast<Block*>(event->getAttachedComponent());
        if (block == nullptr)
            throw std::runtime_error("the event has no block of the kind");
        return *block;
    }

    ChannelLayoutComponent& layout() { return layoutOf(*sequencer); }

    juce::ScopedJuceInitialiser_GUI gui;
    playback_test::StandInDevice::State deviceState;
    // The device is built on deviceState, so the state is declared first and outlives the manager;
    // the sequencer comes after both and is destroyed before them.
    ae::AudioManager manager{std::make_unique<playback_test::StandInDevice>(deviceState)};
    std::unique_ptr<StreamSequencer> sequencer = makeMixLayoutSequencer(manager);
    // Belongs to the document in the sequencer, and is set anew by each install.
    AudioClip* clip = nullptr;
};

TEST_F(ToolBlocks, BuilderCompletesAlternativesWithTheEventAtItsKindsPlace)
{
    auto* echo = wrap({makeDelay("Echo", &ae::DelayAudioProcess::setModeEcho)}, 1000, 20000);
    auto* crush = wrap({new ae::CrushAudioProcess("Crush")}, 50000, 20000);
    auto* combined = wrap({new ae::FxAudioProcess("Reverb"), makeDelay("Echo", &ae::DelayAudioProcess::setModeEcho),
                           makeDelay("Roll", &ae::DelayAudioProcess::setModeRoll)},
                          100000, 20000);
    // The names are read before install, because building the block takes the extra processes out
    // of this wrapper.
    std::vector<std::string> combinedNames;
    ae::AudioProcess* held = nullptr;
    for (int i = 0; combined->getProcess(i, &held); ++i)
        combinedNames.emplace_back(held->getName());
    // The first name stays and the rest turn round: A, B, C becomes A, C, B.
    std::reverse(combinedNames.begin() + 1, combinedNames.end());
    install({echo, crush, combined});

    auto& fx = blockOf<FxToolComponent>(echo);
    // A wrapper with one process gets the missing kinds added in a fixed order, and the given echo
    // takes place 1 among the five.
    EXPECT_EQ(alternativeNames(fx), (std::vector<std::string>{"Reverb", "Echo", "Roll", "Trans", "Delay"}));
    EXPECT_EQ(fx.getAlternativeIndex(), 1);
    auto& filter = blockOf<FilterToolComponent>(crush);
    EXPECT_EQ(alternativeNames(filter), (std::vector<std::string>{"Filter", "Wah", "Crush"}));
    EXPECT_EQ(filter.getAlternativeIndex(), 2);

    // The wrapper keeps its first process; the others follow in the order they were taken from its end.
    auto& split = blockOf<FxToolComponent>(combined);
    // A wrapper with several processes is split into just those: three alternatives here, not
    // filled up to five.
    EXPECT_EQ(alternativeNames(split), combinedNames);
    EXPECT_EQ(split.getAlternativeIndex(), 0);
    EXPECT_EQ(combined->getProcessCount(), 1);
    // The wrapper itself stays the first alternative, so the event in the clip is still the one
    // the block shows.
    EXPECT_EQ(split.getAlternatives().front(), combined);
}

TEST_F(ToolBlocks, BuilderAndFactoryRefuseUnknownKindsAndUnmuteTools)
{
    // Kept out of the clip, to be handed to the builder directly below.
    auto* eq = wrap({}, 0, 1000);
    eq->setBypassed(true);
    auto* muted = wrap({new ae::CrushAudioProcess("Crush")}, 1000, 1000);
    muted->setBypassed(true);
    install({muted});
    // Nothing here calls the block; showing the mix is enough to lift the bypass.
    EXPECT_FALSE(muted->isBypassed());

    EXPECT_EQ(buildToolComponent(&layout(), eq), nullptr); // an empty wrapper has no kind
    // The builder refused it, so it still belongs to the test.
    delete eq;
    // A transition is an item of the timeline but not a tool, and 0 is no tool type either.
    EXPECT_EQ(createToolComponent(&layout(), IPositionedComponent::transitionItem), nullptr);
    EXPECT_EQ(createToolComponent(&layout(), 0), nullptr);

    for (int type : {IPositionedComponent::fxItem, IPositionedComponent::filterItem, IPositionedComponent::eqItem,
                     IPositionedComponent::reverseItem, IPositionedComponent::loopItem, IPositionedComponent::ignoreItem})
    {
        std::unique_ptr<ToolComponent> block(createToolComponent(&layout(), type));
        ASSERT_NE(block, nullptr) << type;
        EXPECT_EQ(block->getType(), type);
        // The factory's block comes with an event that is in no clip, so the test takes ownership
        // of it before letting the block go.
        std::unique_ptr<PositionedEvent> event(block->getPositionedEvent());
        block.reset(); // the block never owns its event
    }
}

TEST_F(ToolBlocks, TitleShowsTheReverbTimeAsSizeAndMenuOffersPushToBackOnlyWhenOverlapped)
{
    auto* reverb = wrap({new ae::FxAudioProcess("Reverb")}, 0, 20000);
    auto* apart = wrap({new ae::CrushAudioProcess("Crush")}, 100000, 20000);
    install({reverb, apart});
    auto& fx = blockOf<FxToolComponent>(reverb);
    Envelope* time = nullptr;
    // The envelope is found by its stored name, Time, which the title replaces with Size for a
    // reverb.
    for (Envelope* envelope : wrappedEnvelopes(reverb))
        if (juce::String name; envelope->getName(name) == "Time")
            time = envelope;
    ASSERT_NE(time, nullptr);
    fx.selectEnvelope(time);
    fx.updateTitle();
    EXPECT_EQ(fx.getTitleText(), juce::translate("Reverb") + " - " + juce::translate("Size"));

    // Fills a new menu on every call, since the enabled state is settled while filling. A missing
    // item throws, so that it cannot pass for a disabled one.
    const auto pushToBackEnabled = [](ToolComponent& block) {
        juce::PopupMenu menu;
        block.fillPopupMenu(menu);
        for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
            if (item.getItem().itemID == ToolComponent::pushToBackItem)
                return item.getItem().isEnabled;
        throw std::runtime_error("no push-to-back item");
    };
    EXPECT_FALSE(pushToBackEnabled(fx));
    // The filter block now covers 10000 to 30000 and so overlaps the reverb's 0 to 20000.
    apart->setStart(10000, false, false, false);
    EXPECT_TRUE(pushToBackEnabled(fx));
}

TEST_F(ToolBlocks, SwitchingKeepsEveryAlternativesAutomationAndIsOneUndoStep)
{
    auto* reverb = wrap({new ae::FxAudioProcess("Reverb")}, 5000, 20000);
    install({reverb});
    auto& fx = blockOf<FxToolComponent>(reverb);
    Envelope* shown = fx.getCurrentEnvelope();
    ASSERT_NE(shown, nullptr);
    shown->addPoint(7000, 0.3);
    shown->addPoint(9000, 0.8);
    // Read before the block is moved, so the comparison at the end also shows that moving it
    // leaves these positions alone.
    const auto before = pointsOf(*shown);

    // A moved block's new alternative takes its place.
    reverb->setStart(8000, false, false, false);
    // Fetched before the switch, to show that the switch puts this very event into the clip and
    // does not make another.
    AutomatedAudioProcess* echo = fx.getAlternative(1);
    // Menu ids of alternatives are their index plus one: 2 picks the echo at index 1, and 1 goes
    // back to the reverb.
    fx.handlePopupMenuResult(2);
    EXPECT_EQ(fx.getPositionedEvent(), echo);
    EXPECT_DOUBLE_EQ(echo->getStart(), 8000);
    EXPECT_DOUBLE_EQ(echo->getVisibleLength(), 20000);
    // The new alternative replaces the old one in the clip; were it merely added, there would be
    // two.
    EXPECT_EQ(clip->getProcessCount(), 1);
    ae::AudioProcess* inClip = nullptr;
    clip->getProcess(0, &inClip);
    EXPECT_EQ(inClip, echo);

    fx.handlePopupMenuResult(1);
    EXPECT_EQ(fx.getPositionedEvent(), reverb);
    EXPECT_EQ(pointsOf(*wrappedEnvelopes(reverb).front()), before);

    auto& undo = *JuceUndoManager::getInstance();
    // One undo takes back the second switch alone, so the echo is in the clip again and not the
    // reverb's first state.
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(blockOf<FxToolComponent>(echo).getPositionedEvent(), echo);
    clip->getProcess(0, &inClip);
    EXPECT_EQ(inClip, echo);
}

TEST_F(ToolBlocks, OverlapRulesOfFilterAndFxBlocks)
{
    auto* filter = wrap({new ae::CrushAudioProcess("Crush")}, 0, 20000);
    auto* otherFilter = wrap({new ae::CrushAudioProcess("Crush")}, 100000, 20000);
    auto* fx = wrap({new ae::FxAudioProcess("Reverb")}, 200000, 20000);
    auto* otherFx = wrap({new ae::FxAudioProcess("Reverb")}, 300000, 20000);
    install({filter, otherFilter, fx, otherFx});
    auto& first = blockOf<FilterToolComponent>(filter);
    // Both blocks are at different places in the clip; only the range passed in makes them meet.
    auto& second = blockOf<FilterToolComponent>(otherFilter);
    // The range is the other block's, tested against this block's event.
    EXPECT_TRUE(first.overlapsRange(10000, 30000, &second)); // both crush
    // Index 0 is Filter, a different kind from the first block's Crush. From here the block's
    // event is no longer otherFilter, so later moves must ask the block for it.
    second.switchToAlternative(second.getAlternative(0));
    EXPECT_FALSE(first.overlapsRange(10000, 30000, &second));

    // The kind an overlapping filter block plays is greyed.
    second.getPositionedEvent()->setStart(10000, false, false, false);
    juce::PopupMenu menu;
    first.fillPopupMenu(menu);
    std::map<int, bool> enabled;
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
        enabled[item.getItem().itemID] = item.getItem().isEnabled;
    // Id 1 is Filter, which the overlapping block plays; id 2 is Wah, which nobody uses.
    EXPECT_FALSE(enabled[1]);
    EXPECT_TRUE(enabled[2]);

    auto& fxA = blockOf<FxToolComponent>(fx);
    auto& fxB = blockOf<FxToolComponent>(otherFx);
    struct Case
    {
        int a, b;
        bool collides;
    };
    // The indices follow the builder's order, with Reverb at 0, Echo at 1 and Trans at 3. Trans
    // goes together with the other kinds tested, while two Trans blocks collide, and so do Reverb
    // and Echo.
    for (const Case& c : {Case{0, 0, true}, Case{0, 1, true}, Case{0, 3, false}, Case{3, 1, false}, Case{3, 3, true}})
    {
        fxA.switchToAlternative(fxA.getAlternative(c.a));
        fxB.switchToAlternative(fxB.getAlternative(c.b));
        // The range meets the first block's 200000 to 220000, so the outcome depends on the kinds
        // alone.
        EXPECT_EQ(fxA.overlapsRange(210000, 230000, &fxB), c.collides) << c.a << " " << c.b;
    }
}

TEST_F(ToolBlocks, MuteCoversEveryAlternative)
{
    auto* reverb = wrap({new ae::FxAudioProcess("Reverb")}, 0, 20000);
    install({reverb});
    auto& fx = blockOf<FxToolComponent>(reverb);
    fx.handlePopupMenuResult(ToolComponent::muteItem);
    // The bypass has to reach both the wrapper and the process inside it, for the alternatives not
    // playing as well.
    for (AutomatedAudioProcess* alternative : fx.getAlternatives())
    {
        ae::AudioProcess* wrapped = nullptr;
        alternative->getProcess(0, &wrapped);
        EXPECT_TRUE(alternative->isBypassed());
        EXPECT_TRUE(wrapped->isBypassed());
    }
    // If mute touched the current alternative alone, switching to the echo would make the block
    // audible again.
    fx.handlePopupMenuResult(2);
    EXPECT_TRUE(fx.getAutomatedProcess()->isBypassed());
}

TEST_F(ToolBlocks, DelaySyncToggleIsOneUndoStepAndMovesTheShownTimeEnvelope)
{
    auto* delay = wrap({makeDelay("Delay", &ae::DelayAudioProcess::setModeDelay)}, 0, 20000);
    install({delay});
    auto& fx = blockOf<FxToolComponent>(delay);
    ae::AudioProcess* wrapped = nullptr;
    delay->getProcess(0, &wrapped);
    auto& process = dynamic_cast<ae::DelayAudioProcess&>(*wrapped);
    // The starting state is read and not assumed, so the test works from either setting.
    const bool synced = process.isSyncAgainstBeat();
    // Shows the envelope of the time parameter in use, which is the one the toggle has to
    // exchange.
    fx.selectEnvelope(delay->getAutomationItem(process.getTimeParameter()));

    // The menu leaves out the time parameter not in use.
    juce::PopupMenu menu;
    fx.fillPopupMenu(menu);
    std::set<juce::String> texts;
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
        texts.insert(item.getItem().text);
    juce::String unusedName;
    delay->getAutomationItem(process.getOtherTimeParameter())->getName(unusedName);
    EXPECT_EQ(texts.count(juce::translate(unusedName)), 0u);

    auto& undo = *JuceUndoManager::getInstance();
    fx.handlePopupMenuResult(FxToolComponent::syncToBeatItem);
    EXPECT_NE(process.isSyncAgainstBeat(), synced);
    EXPECT_TRUE(undo.hasChanged());
    // After the toggle getTimeParameter returns the other parameter, so the same expression as
    // above now stands for a different envelope.
    EXPECT_EQ(fx.getCurrentEnvelope(), delay->getAutomationItem(process.getTimeParameter()));
    ASSERT_TRUE(undo.undo());
    ae::AudioProcess* restored = nullptr;
    // Fetched again through the block, so the check does not depend on the undo keeping the same
    // process object.
    fx.getAutomatedProcess()->getProcess(0, &restored);
    EXPECT_EQ(dynamic_cast<ae::DelayAudioProcess&>(*restored).isSyncAgainstBeat(), synced);
    // One undo has emptied the history, so the toggle recorded a single step.
    EXPECT_FALSE(undo.canUndo());
}

std::multiset<juce::String> liveToolIds(const std::vector<AlternativeEffectToolComponent*>& blocks)
{
    // A multiset keeps repeated ids, so an id shared by two events counts as 2; a set would hide
    // it.
    std::multiset<juce::String> ids;
    for (AlternativeEffectToolComponent* block : blocks)
        for (AutomatedAudioProcess* alternative : block->getAlternatives())
            ids.insert(alternative->getSessionEventId());
    return ids;
}

TEST_F(ToolBlocks, ReopeningACopyLeavesNoSessionIdSharedByTwoEvents)
{
    auto* delay = wrap({makeDelay("Delay", &ae::DelayAudioProcess::setModeDelay)}, 100000, 20000);
    install({delay});
    // Kept as text, since the second install replaces the mix this delay belongs to.
    const juce::String delayId = delay->getSessionEventId();

    // The copy carries the same stored ids as the closed mix, with a filter block before the FX block.
    auto* crush = wrap({new ae::CrushAudioProcess("Crush")}, 0, 20000);
    auto* copiedDelay = wrap({makeDelay("Delay", &ae::DelayAudioProcess::setModeDelay)}, 100000, 20000);
    // The delay takes over the stored id while its missing alternatives are still to be built, and
    // the filter block before it has alternatives that need ids too.
    copiedDelay->setSessionEventId(delayId);
    install({crush, copiedDelay});

    // By the builder's rules this gathers three ids from the filter block and five from the FX
    // block.
    const auto ids = liveToolIds({&blockOf<FilterToolComponent>(crush), &blockOf<FxToolComponent>(copiedDelay)});
    for (const juce::String& id : ids)
        EXPECT_EQ(ids.count(id), 1u) << id;
}

TEST_F(ToolBlocks, UndoingTheRemovalOfAnFxBlockGivesItsAlternativesTheirFormerIds)
{
    auto* reverb = wrap({new ae::FxAudioProcess("Reverb")}, 0, 20000);
    install({reverb});
    // Kept in the order of the alternatives, so the last comparison also catches ids that come
    // back swapped.
    std::vector<juce::String> before;
    for (AutomatedAudioProcess* alternative : blockOf<FxToolComponent>(reverb).getAlternatives())
        before.push_back(alternative->getSessionEventId());
    // Copied before the removal, after which neither the block nor its event may be relied on.
    const juce::String eventId = reverb->getSessionEventId();

    PositionedComponent* removed = &blockOf<FxToolComponent>(reverb);
    ASSERT_TRUE(layout().removeComponent(removed, true));
    // Closes the removal's transaction, so the undo below takes back exactly that.
    JuceUndoManager::getInstance()->beginNewTransaction({});
    ASSERT_EQ(clip->getProcessCount(), 0);
    ASSERT_TRUE(JuceUndoManager::getInstance()->canUndo());
    ASSERT_TRUE(JuceUndoManager::getInstance()->undo());

    ae::AudioProcess* restored = nullptr;
    ASSERT_TRUE(clip->getProcess(0, &restored));
    // The block is looked up from the event now in the clip, because the undo builds a new block.
    auto& rebuilt = blockOf<FxToolComponent>(dynamic_cast<PositionedEvent*>(restored));
    std::vector<juce::String> after;
    for (AutomatedAudioProcess* alternative : rebuilt.getAlternatives())
        after.push_back(alternative->getSessionEventId());
    // Checked apart from the list, since this id belongs to the event in the clip, which the
    // rebuilt block must show.
    EXPECT_EQ(rebuilt.getPositionedEvent()->getSessionEventId(), eventId);
    EXPECT_EQ(after, before);
}
} // namespace tool_block
