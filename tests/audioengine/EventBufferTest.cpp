/*
 * Checks how a block's events are collected, filtered by kind and handed to a visitor. A buffer
 * holds pointers in the order of adding, and a filtered buffer points to the same events. Dispatch
 * then picks the visitor method that fits the event's form and passes its fields on.
 */
#include "audioengine/events/EventBuffer.h"
#include "audioengine/events/ParamChangeEvents.h"

#include <gtest/gtest.h>

using namespace vexolin::audioengine;

TEST(EventBuffer, FilteredViewKeepsOnlyTheGivenKindInOrder)
{
    CrushParamChangeEvent first;
    FilterParamChangeEvent filter;
    CrushParamChangeEvent second;
    EventBuffer block;
    block.blockStartTime = 4096;
    block.add(&first);
    block.add(&filter);
    block.add(&second);

    // Keeps first and second and leaves out the filter event between them. The block's start time
    // is taken over as well.
    const EventBuffer crush(block, typeCode("crsh"));

    ASSERT_EQ(crush.count, 2);
    EXPECT_EQ(crush.events[0], &first);
    EXPECT_EQ(crush.events[1], &second);
    EXPECT_EQ(crush.blockStartTime, 4096);
}

TEST(EventBuffer, FullBufferRefusesMoreEvents)
{
    ReverbParamChangeEvent event;
    EventBuffer block;
    // Adding the same event again is allowed, so one is enough to fill the buffer. The add after
    // that returns false and leaves the count as it was.
    for (int i = 0; i < EventBuffer::capacity; ++i)
        ASSERT_TRUE(block.add(&event));
    EXPECT_FALSE(block.add(&event));
    EXPECT_EQ(block.count, EventBuffer::capacity);
}

TEST(ParamChangeEvents, KindsCarryTheirCodeAndText)
{
    CrushParamChangeEvent crush;
    crush.m_value = 0.5;
    EXPECT_EQ(crush.m_id, typeCode("crsh"));
    // The id is the four-letter code printed as a decimal number, with the first letter in the
    // highest byte.
    EXPECT_EQ(crush.toString(), "<event id='1668445032' type='TODO' value='0.5'/>");
    EXPECT_EQ(DelayParamChangeEvent().toString(), "");
    EXPECT_EQ(DelayParamChangeEvent().m_id, typeCode("echo"));
    EXPECT_EQ(ParamChangeEvent().m_id, typeCode("xeq3"));
    EXPECT_FALSE(crush.isUsed());
}

namespace
{
// Keeps what the two handlers receive apart, so a test can tell which one was called. The -1
// defaults stand for a handler that has not run.
struct RecordingVisitor : EventVisitor
{
    void handleParameter(std::int32_t*, std::int64_t* timeStamp, std::int32_t* type, float* value) override
    {
        plain = {*timeStamp, *type, *value};
    }
    void handleParameterChange(std::int32_t*, std::int64_t* timeStamp, std::int32_t* effectId,
                               std::int32_t* type, float* value, void* extra) override
    {
        change = {*timeStamp, *type, *value};
        effect = *effectId;
        extraSeen = extra;
    }
    struct Seen
    {
        std::int64_t timeStamp = -1;
        std::int32_t type = -1;
        float value = -1;
    } plain, change;
    std::int32_t effect = -1;
    // Starts as a non-null pointer, so finding null later proves that the handler was called with
    // null.
    void* extraSeen = this;
};
} // namespace

TEST(ParamChangeEvents, DispatchCallsTheHandlerOfTheEventForm)
{
    RecordingVisitor visitor;
    FilterParamChangeEvent filter;
    filter.m_timeStamp = 7;
    filter.m_parameterType = 2;
    filter.m_value = 0.25;
    filter.m_effectId = 9;
    // An event with an effect id reaches handleParameterChange(), and its value arrives as a
    // float.
    filter.dispatch(&visitor);
    EXPECT_EQ(visitor.change.timeStamp, 7);
    EXPECT_EQ(visitor.change.type, 2);
    EXPECT_FLOAT_EQ(visitor.change.value, 0.25f);
    EXPECT_EQ(visitor.effect, 9);
    EXPECT_EQ(visitor.extraSeen, nullptr);

    ParamChangeEvent band;
    band.m_parameterType = 1;
    band.m_value = -6.0;
    // The plain form has no effect id to pass and goes to handleParameter() instead.
    band.dispatch(&visitor);
    EXPECT_EQ(visitor.plain.type, 1);
    EXPECT_FLOAT_EQ(visitor.plain.value, -6.0f);
}
