#pragma once

namespace quellor
{
// One layer of containers opened inside containers on the calling thread. A crafted file can nest
// without end, which would overflow the stack, so each kind of nesting counts its open layers per
// thread and refuses those past its limit. Kind is any tag type that keeps the counters apart.
template <class Kind, int maximumLayers>
class NestingLayer
{
public:
    NestingLayer() { ++openLayers; }
    ~NestingLayer() { --openLayers; }
    NestingLayer(const NestingLayer&) = delete;
    NestingLayer& operator=(const NestingLayer&) = delete;

    bool tooDeep() const { return openLayers > maximumLayers; }

private:
    static inline thread_local int openLayers = 0;
};
} // namespace quellor
