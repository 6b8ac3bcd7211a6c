/*
 * Gives the tool classes one shared template that archives their two base-class parts, with the
 * same statements for saving and loading, so both directions keep the same order.
 */
#pragma once

#include "mixmodel/tools/PositionToolProcess.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

// The two leading elements of every tool's stored form.
template <class Archive, class Tool>
void PositionToolProcess::serializeBases(Archive& archive, Tool& tool)
{
    using boost::serialization::base_object;
    using boost::serialization::make_nvp;
    archive& make_nvp("AudioProcess", base_object<vexolin::audioengine::AudioProcess>(tool));
    archive& make_nvp("PositionedEvent", base_object<PositionedEvent>(tool));
}
