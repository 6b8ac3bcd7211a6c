/*
 * Checks the serialization of the parameter base class: its registered key and version, and a
 * write and read through narrow XML, wide XML and binary archives. The typed suite runs one test
 * body for each archive kind, which supplies the stream, writer and reader.
 */
#include "tests/support/ArchiveKinds.h"

#include "foundation/parameter/BoolConverter.h"
#include "foundation/parameter/BoolStringConverter.h"
#include "foundation/parameter/Parameter.h"

#include <boost/serialization/nvp.hpp>
#include <gtest/gtest.h>

#include <string>

using namespace vexolin::parameter;

namespace
{
using SwitchParameter = Parameter<BoolConverter, BoolStringConverter>;

template <class Kind>
class ParameterArchiveTest : public ::testing::Test
{
};

using ArchiveKinds = ::testing::Types<NarrowXmlKind, WideXmlKind, BinaryKind>;
TYPED_TEST_SUITE(ParameterArchiveTest, ArchiveKinds);
} // namespace

TEST(ParameterArchive, ParameterBaseIsRegisteredUnderItsExportKeyAtVersionZero)
{
    EXPECT_STREQ(boost::serialization::guid<ParameterBase>(), "ParameterBase");
    // EXPECT_EQ binds its arguments by reference, so the class constant is copied to a local
    // first.
    const int storedVersion = boost::serialization::version<ParameterBase>::value;
    EXPECT_EQ(storedVersion, 0);
}

// The base element holds nothing: reading it back leaves the reader's value as it was.
TYPED_TEST(ParameterArchiveTest, ParameterBaseElementReadsBackInEveryArchiveKind)
{
    SwitchParameter written("Mute", {}, {"On", "Off"});
    written.setNormalisedValue(1.0, false);
    typename TypeParam::Stream stream;
    {
        // The inner scope destroys the writer before the reader opens, because a Boost XML archive
        // writes its closing tag in its destructor.
        auto writer = TypeParam::openWriter(stream, 0);
        writer << boost::serialization::make_nvp("ParameterBase", static_cast<const ParameterBase&>(written));
    }
    SwitchParameter read("Mute", {}, {"On", "Off"});
    // Differs from the written 1.0, so a value carried by the element would show.
    read.setNormalisedValue(0.0, false);
    auto reader = TypeParam::openReader(stream, 0);
    EXPECT_NO_THROW(reader >> boost::serialization::make_nvp("ParameterBase", static_cast<ParameterBase&>(read)));
    EXPECT_EQ(read.getNormalisedValue(), 0.0);
}
