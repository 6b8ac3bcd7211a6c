// The stored form of an automated process and of its items' points, and how the older form loads.
#include "foundation/parameter/ParameterBase.h"
#include "foundation/serialization/ArchiveFlags.h"
#include "foundation/serialization/ArchiveInstantiation.h"
#include "mixmodel/archive/AutomationArchiveIdentity.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <cstdlib>

using boost::serialization::base_object;
using boost::serialization::make_nvp;

namespace
{
// One point of the structured form: position and display value.
struct automation_node_lite
{
    std::int32_t pos = 0;
    float val = 0.0f;

    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& make_nvp("pos", pos);
        archive& make_nvp("val", val);
    }
};

// One point of the oldest form: the value is a normalised double in node version 0 and a display
// text later.
struct automation_node
{
    // The position, which load cuts to a whole number.
    double first = 0.0;
    double second = 0.0;
    std::string text;

    template <class Archive>
    void serialize(Archive& archive, unsigned version)
    {
        // Both versions use the element name "second", so the node version alone decides whether a
        // number or a text is read. Text stays empty for version 0, and load relies on that.
        archive& make_nvp("first", first);
        if (version == 0)
            archive& make_nvp("second", second);
        else
            archive& make_nvp("second", text);
    }
};
} // namespace

BOOST_CLASS_VERSION(automation_node, 1)

template <class Archive>
void AutomatedAudioProcess::AutomationItem::save(Archive& archive, unsigned) const
{
    // Normalised points are written as display values when the parameter is known to convert them;
    // otherwise the value goes out unchanged.
    const auto shown = [this](float value) {
        return parameter != nullptr && normalised ? static_cast<float>(displayValue(value)) : value;
    };
    // Both forms use the name "Envelope" and nothing stored here tells them apart, so reader and
    // writer must agree on this flag.
    if (archiving::hasArchiveFlag(archive, archiving::structuredEnvelopes))
    {
        std::vector<automation_node_lite> nodes;
        for (const StoredPoint& p : points)
            nodes.push_back({p.position, shown(p.value)});
        archive << make_nvp("Envelope", nodes);
        return;
    }
    std::vector<StoredPoint> stored;
    for (const StoredPoint& p : points)
        stored.push_back({p.position, shown(p.value)});
    const std::string text = pointsToBlockText(stored);
    archive << make_nvp("Envelope", text);
}

template <class Archive>
void AutomatedAudioProcess::AutomationItem::load(Archive& archive, unsigned version)
{
    // Resets whatever a reused item held. The cursor belongs to the old points, and the later
    // forms hold display values, so normalised starts false.
    points.clear();
    cursor = 0;
    normalised = false;
    if (version == 0)
    {
        std::vector<automation_node> nodes;
        archive >> make_nvp("Envelope", nodes);
        for (const automation_node& node : nodes)
        {
            // An empty text marks a version 0 node, and one such node marks the whole item as
            // normalised. Otherwise strtod reads the leading number and ignores what follows:
            // "-6.5 dB" gives -6.5, and a text without a number gives 0.
            normalised = normalised || node.text.empty();
            const double value = node.text.empty() ? node.second : std::strtod(node.text.c_str(), nullptr);
            points.push_back({static_cast<std::int32_t>(node.first), static_cast<float>(value)});
        }
    }
    else if (archiving::hasArchiveFlag(archive, archiving::structuredEnvelopes))
    {
        std::vector<automation_node_lite> nodes;
        archive >> make_nvp("Envelope", nodes);
        for (const automation_node_lite& node : nodes)
            points.push_back({node.pos, node.val});
    }
    else
    {
        std::string text;
        archive >> make_nvp("Envelope", text);
        points = pointsFromBlockText(text);
    }
}

template <class Archive>
void AutomatedAudioProcess::AutomationItem::serialize(Archive& archive, unsigned version)
{
    // Calls save for a writing archive and load for a reading one, with the class version passed
    // on.
    boost::serialization::split_member(archive, *this, version);
}

template <class Archive>
void AutomatedAudioProcess::save(Archive& archive, unsigned) const
{
    // Bases go through base_object, which also registers the relation Boost needs to load this
    // class through a base pointer. Load repeats the same three elements in this order.
    archive << make_nvp("StreamedAudioProcess", base_object<vexolin::audioengine::StreamedAudioProcess>(*this));
    archive << make_nvp("PositionedEvent", base_object<PositionedEvent>(*this));
    archive << make_nvp("AutomationMap", automationMap);
}

template <class Archive>
void AutomatedAudioProcess::load(Archive& archive, unsigned)
{
    archive >> make_nvp("StreamedAudioProcess", base_object<vexolin::audioengine::StreamedAudioProcess>(*this));
    archive >> make_nvp("PositionedEvent", base_object<PositionedEvent>(*this));
    archive >> make_nvp("AutomationMap", automationMap);
    // Needs the processes and the automation map, so it runs after all elements are read.
    afterLoad();
}

template <class Archive>
void AutomatedAudioProcess::serialize(Archive& archive, unsigned version)
{
    boost::serialization::split_member(archive, *this, version);
}

// Makes the templates above available to other source files for each archive kind.
#define VANTRELLE_INSTANTIATE_AUTOMATION(Archive) template void AutomatedAudioProcess::serialize(Archive&, unsigned);
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_AUTOMATION)

BOOST_CLASS_EXPORT_IMPLEMENT(AutomatedAudioProcess)
