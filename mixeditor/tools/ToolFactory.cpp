/*
 * Turns tool events into the blocks shown on a channel layout and makes the events for new tools.
 * One table of kinds serves both directions: creation looks a kind up by block type, prepares its
 * event and hands it to the builder, which finds the kind again from the event's type code.
 * Effects sit inside an AutomatedAudioProcess wrapper, while reverse, loop and ignore tools are
 * bare processes. Filter and FX blocks also receive a wrapper for each alternative effect, so a
 * block can switch between them.
 */
#include "mixeditor/tools/ToolFactory.h"

#include "audioengine/archive/EffectArchive.h" // undo steps archive the effects through their wrappers
#include "audioengine/effects/CrushAudioProcess.h"
#include "audioengine/effects/DelayAudioProcess.h"
#include "audioengine/effects/EqAudioProcess.h"
#include "audioengine/effects/FilterAudioProcess.h"
#include "audioengine/effects/FxAudioProcess.h"
#include "audioengine/effects/PeqAudioProcess.h"
#include "audioengine/effects/TransAudioProcess.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/TypeCode.h"
#include "mixeditor/tools/EqToolComponent.h"
#include "mixeditor/tools/FilterToolComponent.h"
#include "mixeditor/tools/FxToolComponent.h"
#include "mixeditor/tools/IgnoreToolComponent.h"
#include "mixeditor/tools/LoopToolComponent.h"
#include "mixeditor/tools/ReversalToolComponent.h"
#include "mixeditor/tools/SessionIdStack.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/tools/IgnoreAudioProcess.h"
#include "mixmodel/tools/LoopAudioProcess.h"
#include "mixmodel/tools/ReversalAudioProcess.h"

#include <functional>
#include <memory>

namespace ae = vexolin::audioengine;

namespace
{
using ProcessMaker = std::function<ae::AudioProcess*()>;

constexpr std::uint32_t wrapperCode = ae::typeCode("xaut");
// Reverb, echo and roll in one wrapper, as older mixes stored an FX tool.
constexpr std::uint32_t combinedFxCode = ae::typeCode("xfx_") ^ ae::typeCode("xech") ^ ae::typeCode("xrol");

// Echo, roll and delay share one class and differ by mode, so the mode is set here, before the
// process is wrapped.
ae::AudioProcess* makeDelay(const char* name, void (ae::DelayAudioProcess::*setMode)())
{
    auto* delay = new ae::DelayAudioProcess(name);
    (delay->*setMode)();
    return delay;
}

// One effect kind that a filter or FX block can switch to, in list order.
struct Alternative
{
    std::uint32_t code;
    ProcessMaker make;
};

// The order is significant: an effect's place here becomes its index in the block. A roll event,
// for example, ends up at index 2.
const std::vector<Alternative>& fxAlternatives()
{
    static const std::vector<Alternative> list{
        {ae::typeCode("xfx_"), [] { return new ae::FxAudioProcess("Reverb"); }},
        {ae::typeCode("xech"), [] { return makeDelay("Echo", &ae::DelayAudioProcess::setModeEcho); }},
        {ae::typeCode("xrol"), [] { return makeDelay("Roll", &ae::DelayAudioProcess::setModeRoll); }},
        {ae::typeCode("xtrs"), [] { return new ae::TransAudioProcess("Trans"); }},
        {ae::typeCode("xdly"), [] { return makeDelay("Delay", &ae::DelayAudioProcess::setModeDelay); }},
    };
    return list;
}

const std::vector<Alternative>& filterAlternatives()
{
    static const std::vector<Alternative> list{
        {ae::typeCode("xfil"), [] { return new ae::FilterAudioProcess("Filter"); }},
        {ae::typeCode("xpeq"), [] { return new ae::PeqAudioProcess("Wah"); }},
        {ae::typeCode("xcrs"), [] { return new ae::CrushAudioProcess("Crush"); }},
    };
    return list;
}

// One tool kind: the block type, the code its event is recognised by, and the event the factory makes.
struct ToolKind
{
    int type;
    std::vector<std::uint32_t> codes;
    // True when the event is an AutomatedAudioProcess around the process. The maker still returns
    // the bare process, and createToolComponent adds the wrapper.
    bool wrapped;
    ProcessMaker make;
};

// The codes are those of the bare processes, because toolCode removes the wrapper's share before
// the lookup. Every code of the fx and filter kinds must also be in the matching list of
// alternatives, or completeAlternatives finds no place for the event.
const std::vector<ToolKind>& toolKinds()
{
    static const std::vector<ToolKind> kinds{
        {IPositionedComponent::fxItem, {ae::typeCode("xfx_"), ae::typeCode("xech"), ae::typeCode("xrol"), ae::typeCode("xtrs"), ae::typeCode("xdly")},
         true, [] { return new ae::FxAudioProcess("Reverb"); }},
        {IPositionedComponent::filterItem, {ae::typeCode("xfil"), ae::typeCode("xpeq"), ae::typeCode("xcrs")}, true,
         [] { return new ae::FilterAudioProcess("FILTER"); }},
        {IPositionedComponent::eqItem, {ae::typeCode("xeq3")}, true,
         [] { return new ae::EqAudioProcess("EQ", -100.0f, 6.0f); }},
        {IPositionedComponent::reverseItem, {ae::typeCode("xrev")}, false,
         [] { return new ReversalAudioProcess("REVERSE"); }},
        {IPositionedComponent::loopItem, {ae::typeCode("xlop")}, false,
         [] { return new LoopAudioProcess("LOOP"); }},
        {IPositionedComponent::ignoreItem, {ae::typeCode("xign")}, false,
         [] { return new IgnoreAudioProcess("IGNORE"); }},
    };
    return kinds;
}

// Returns the first match, or null. The pointer stays valid because the table is static.
const ToolKind* findKind(const std::function<bool(const ToolKind&)>& matches)
{
    for (const ToolKind& kind : toolKinds())
        if (matches(kind))
            return &kind;
    return nullptr;
}

bool prepareForEngine(ae::AudioProcess& process)
{
    return process.prepare(ae::getEngineBlockSize(), true);
}

// A new wrapper "ToolProcess" around the process, which plays.
AutomatedAudioProcess* wrapProcess(ae::AudioProcess* process)
{
    auto* wrapper = new AutomatedAudioProcess("ToolProcess");
    wrapper->addProcess(process);
    wrapper->setProcessActive(process, true);
    prepareForEngine(*wrapper);
    return wrapper;
}

// The code that identifies the tool: the wrapped processes' codes for a wrapper, the process's own else.
std::uint32_t toolCode(ae::AudioProcess& process)
{
    const std::uint32_t code = process.getTypeCode();
    // Codes combine by XOR, so applying the wrapper's code again cancels it: a wrapped reverb,
    // xaut ^ xfx_, gives xfx_. The order of the wrapped processes does not matter.
    return dynamic_cast<AutomatedAudioProcess*>(&process) != nullptr ? code ^ wrapperCode : code;
}

// Completes the block's list with a new wrapper for every other kind, the event at its kind's
// place, and gives a block rebuilt for the same event the ids its alternatives had.
void completeAlternatives(AlternativeEffectToolComponent& block, AutomatedAudioProcess& event,
                          const std::vector<Alternative>& list, std::uint32_t eventCode)
{
    // For a roll event the loop appends reverb, echo, trans and delay behind it. Taking the event
    // from the front and inserting it at 2 gives reverb, echo, roll, trans, delay.
    int eventIndex = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].code == eventCode)
            eventIndex = static_cast<int>(i);
        else
            block.appendAlternative(wrapProcess(list[i].make()));
    }
    // The constructor put the event first; it moves to its kind's place.
    auto alternatives = block.getAlternatives();
    // Only the list entry goes; the event itself lives on and is put back on the next line.
    alternatives.erase(alternatives.begin());
    alternatives.insert(alternatives.begin() + eventIndex, &event);
    // The ids are matched by position, so they are handed out only after the event is in its final
    // place. With no ids returned, the wrappers keep the ones they have.
    const std::vector<juce::String> ids =
        SessionIdStack::getInstance().take(event.getSessionEventId(), alternatives.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        alternatives[i]->setSessionEventId(ids[i]);
    // The reordering was done on a copy, so it is stored back before the index that refers to it
    // is set.
    block.setAlternatives(std::move(alternatives));
    block.setCurrentIndex(eventIndex);
}

// Call this last, when the list and the current index are final. The current envelope is selected
// again after the rebuild.
void finishAlternatives(AlternativeEffectToolComponent& block)
{
    block.rebuildEnvelopes();
    block.selectEnvelope(block.getCurrentEnvelope());
    block.updateTitle();
}

// An older combined wrapper keeps its first process; every further one gets a wrapper of its own.
ToolComponent* buildCombinedFx(ChannelLayoutComponent* layout, AutomatedAudioProcess& event)
{
    std::vector<AutomatedAudioProcess*> split;
    ae::AudioProcess* last = nullptr;
    // Works from the back until one process is left. With reverb, echo and roll stored in that
    // order, the event keeps reverb and the block lists reverb, roll, echo.
    while (event.getProcessCount() > 1 && event.getProcess(event.getProcessCount() - 1, &last))
    {
        // The process leaves the old wrapper before it enters a new one, and must survive the
        // removal because it is wrapped next.
        event.removeProcess(last, false);
        split.push_back(wrapProcess(last));
    }
    auto* block = new FxToolComponent(layout, &event);
    for (AutomatedAudioProcess* alternative : split)
        block->appendAlternative(alternative);
    block->setCurrentIndex(0);
    finishAlternatives(*block);
    return block;
}

template <class Block>
ToolComponent* buildWithAlternatives(ChannelLayoutComponent* layout, AutomatedAudioProcess& event,
                                     const std::vector<Alternative>& list, std::uint32_t code)
{
    auto* block = new Block(layout, &event);
    completeAlternatives(*block, event, list, code);
    finishAlternatives(*block);
    return block;
}
} // namespace

ToolComponent* buildToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event)
{
    // Gives null for a null event and for one that is not an audio process, such as a plain
    // marker.
    auto* process = dynamic_cast<ae::AudioProcess*>(event);
    if (process == nullptr)
        return nullptr;
    process->setBypassed(false);
    const std::uint32_t code = toolCode(*process);
    auto* wrapper = dynamic_cast<AutomatedAudioProcess*>(event);
    // This test has to precede the table lookup, since no kind lists the combined code.
    if (wrapper != nullptr && code == combinedFxCode)
        return buildCombinedFx(layout, *wrapper);
    // Comparing the wrapping as well as the code is what makes the dereference of the wrapper
    // below valid: a bare reverb process matches no kind.
    const ToolKind* kind = findKind([&](const ToolKind& candidate) {
        return candidate.wrapped == (wrapper != nullptr)
               && std::find(candidate.codes.begin(), candidate.codes.end(), code) != candidate.codes.end();
    });
    if (kind == nullptr)
        return nullptr;
    switch (kind->type)
    {
    case IPositionedComponent::fxItem:
        return buildWithAlternatives<FxToolComponent>(layout, *wrapper, fxAlternatives(), code);
    case IPositionedComponent::filterItem:
        return buildWithAlternatives<FilterToolComponent>(layout, *wrapper, filterAlternatives(), code);
    case IPositionedComponent::eqItem:
        return new EqToolComponent(layout, event);
    case IPositionedComponent::reverseItem:
        return new ReversalToolComponent(layout, event);
    case IPositionedComponent::loopItem:
        return new LoopToolComponent(layout, event);
    // Only the ignore kind is left here. A kind added to the table needs its own case, or it would
    // get an ignore block.
    default:
        return new IgnoreToolComponent(layout, event);
    }
}

ToolComponent* createToolComponent(ChannelLayoutComponent* layout, int type)
{
    const ToolKind* kind = findKind([type](const ToolKind& candidate) { return candidate.type == type; });
    // Owns the new event until a block exists for it, so each early return deletes it.
    std::unique_ptr<ae::AudioProcess> event;
    if (kind != nullptr && !kind->wrapped)
        event.reset(kind->make());
    else if (kind != nullptr)
        event.reset(wrapProcess(kind->make()));
    else
        event = std::make_unique<AutomatedAudioProcess>("ToolProcess");
    if (!prepareForEngine(*event))
        return nullptr;
    // A kind without a block (an empty wrapper) leaves nothing behind either.
    ToolComponent* block = buildToolComponent(layout, dynamic_cast<PositionedEvent*>(event.get()));
    if (block != nullptr)
        event.release(); // the caller hands it to the clip
    return block;
}

// Compares for equality, so a value that combines several tool bits is not a tool type.
bool isToolType(int type)
{
    return findKind([type](const ToolKind& candidate) { return candidate.type == type; }) != nullptr;
}
