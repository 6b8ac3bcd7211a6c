// A decoder module built only for the host's tests: accepts the fixture containers' "FIXTURE"
// streams and writes left-justified integers of value 2^30 (0.5 of full scale), unit gain.
#include "plugins/common/DecoderPluginBase.h"
#include "plugins/common/ModuleEntry.h"

#include <algorithm>
#include <cstring>

namespace
{
using namespace quellor;

class FixtureDecoder : public DecoderPluginBase
{
public:
    const wchar_t* getDescription() override { return L"fixture decoder"; }

protected:
    std::unique_ptr<DecoderInstance> createInstance(const char* codec, unsigned codecLength) const override
    {
        if (codecLength != 7 || std::memcmp(codec, "FIXTURE", 7) != 0)
            return nullptr;
        return std::make_unique<DecoderInstance>();
    }
    bool acceptFormat(DecoderInstance&) const override { return true; }
    int prerollPackets() const override { return 0; }
    bool resultWithoutFrames() const override { return true; }
    void restart(DecoderInstance&, int) const override {}
    int decodeFrames(DecoderInstance&, SampleSlots out, int count, bool&) const override
    {
        std::fill_n(out.left, count, 1u << 30);
        std::fill_n(out.right, count, 1u << 30);
        return count;
    }
};
} // namespace

QUELLOR_DECODER_MODULE(FixtureDecoder)
