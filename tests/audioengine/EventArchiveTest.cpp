/*
 * Writes one event to XML through a pointer to its base class and reads it back the same way. The
 * archive must store the concrete class along with the fields, or the reader could not recreate
 * the event.
 */
#include "audioengine/archive/EventArchive.h"
#include "foundation/serialization/Archives.h"

#include <boost/serialization/nvp.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace vexolin::audioengine;

TEST(EventArchive, EventsThroughBasePointersKeepTheirKindAndFields)
{
    auto* crush = new CrushParamChangeEvent;
    crush->m_timeStamp = 512;
    crush->m_used = true;
    crush->m_channelId = 1;
    crush->m_parameterType = 2;
    crush->m_value = 0.75;
    crush->m_effectId = 3;
    const std::unique_ptr<Event> written(crush);
    // The static type has to be the base: that is what makes Boost record the class name.
    Event* base = written.get();

    std::stringstream xml;
    {
        auto writer = archiving::openNarrowXmlWriter(xml, 0);
        writer << boost::serialization::make_nvp("event", base);
    }
    EXPECT_NE(xml.str().find("class_name=\"CrushParamChangeEvent\""), std::string::npos) << xml.str();
    EXPECT_NE(xml.str().find("<m_effectId>3</m_effectId>"), std::string::npos) << xml.str();

    Event* read = nullptr;
    {
        auto reader = archiving::openNarrowXmlReader(xml, 0);
        reader >> boost::serialization::make_nvp("event", read);
    }
    // Loading through a pointer allocates a new event. It is owned from here on, before the ASSERT
    // below, which leaves the test early on failure.
    const std::unique_ptr<Event> owned(read);
    auto* copy = dynamic_cast<CrushParamChangeEvent*>(read);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_timeStamp, 512);
    EXPECT_TRUE(copy->m_used);
    // The test never assigns this code; it belongs to the event kind.
    EXPECT_EQ(copy->m_id, typeCode("crsh"));
    EXPECT_EQ(copy->m_channelId, 1);
    EXPECT_EQ(copy->m_parameterType, 2);
    EXPECT_EQ(copy->m_value, 0.75);
    EXPECT_EQ(copy->m_effectId, 3);
}
