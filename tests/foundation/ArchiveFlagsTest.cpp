/*
 * Writes a probe object through each archive kind and reads it back, to show that the program's
 * own flag bits reach serialize in both directions. The probe notes the flags while it is being
 * serialized, and the tests compare its written and read copies. The flag values themselves are
 * pinned at the end.
 */
#include "tests/support/ArchiveKinds.h"

#include "foundation/serialization/ArchiveFlags.h"

#include <boost/serialization/nvp.hpp>
#include <gtest/gtest.h>

using namespace archiving;

namespace
{
// Records the flags its serialize sees, writing and reading alike.
struct FlagProbe
{
    unsigned int flagsSeen = 0;
    bool reducedSeen = false;
    int value = 0;

    template <class Archive>
    void serialize(Archive& archive, unsigned int)
    {
        flagsSeen = archive.get_flags();
        reducedSeen = hasArchiveFlag(archive, reducedArchive);
        archive & boost::serialization::make_nvp("value", value);
    }
};

template <class Kind>
class ArchiveFlagsTest : public ::testing::Test
{
protected:
    // The 7 differs from the reading probe's initial 0, so it can only arrive through the archive.
    FlagProbe written{0, false, 7};
    FlagProbe read;

    void roundTrip(unsigned int flags)
    {
        // The inner scope destroys the writer before reading starts, since XML archives write
        // their closing tag on destruction.
        typename Kind::Stream stream;
        {
            auto writer = Kind::openWriter(stream, flags);
            writer << boost::serialization::make_nvp("probe", written);
        }
        auto reader = Kind::openReader(stream, flags);
        reader >> boost::serialization::make_nvp("probe", read);
    }
};

using ArchiveKinds = ::testing::Types<NarrowXmlKind, WideXmlKind, BinaryKind>;
TYPED_TEST_SUITE(ArchiveFlagsTest, ArchiveKinds);
} // namespace

TYPED_TEST(ArchiveFlagsTest, ProgramFlagsReachSerializeWhenWritingAndReading)
{
    // 0x780 is the four flags together. 0 comes last, when the probes still hold the flags of the
    // round before.
    for (const unsigned int flags : {0x80u, 0x100u, 0x200u, 0x400u, 0x780u, 0u})
    {
        this->roundTrip(flags);
        EXPECT_EQ(this->written.flagsSeen, flags);
        EXPECT_EQ(this->read.flagsSeen, flags);
        EXPECT_EQ(this->written.reducedSeen, (flags & 0x200u) != 0);
        EXPECT_EQ(this->read.reducedSeen, (flags & 0x200u) != 0);
        EXPECT_EQ(this->read.value, 7);
    }
}

TEST(ArchiveFlags, ValuesAreThoseStoredFormsDependOn)
{
    EXPECT_EQ(importedArchive, 0x80u);
    EXPECT_EQ(withoutProcessingChain, 0x100u);
    EXPECT_EQ(reducedArchive, 0x200u);
    EXPECT_EQ(structuredEnvelopes, 0x400u);
}
