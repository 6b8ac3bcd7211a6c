#pragma once

#include <cstdint>

namespace vexolin::audioengine
{
// What Event::dispatch serves. The handlers take pointers so that a visitor may rewrite the event.
class EventVisitor
{
public:
    virtual ~EventVisitor() = default;
    virtual void handleParameter(std::int32_t* channel, std::int64_t* timeStamp,
                                 std::int32_t* parameterType, float* value) = 0;
    virtual void handleParameterChange(std::int32_t* channel, std::int64_t* timeStamp,
                                       std::int32_t* effectId, std::int32_t* parameterType,
                                       float* value, void* extra) = 0;
};
} // namespace vexolin::audioengine
