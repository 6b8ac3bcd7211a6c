/*
 * Checks that documents stored with an older class version can still be read, and that damaged
 * ones throw Boost's archive exception. A second struct without the newer field writes the old
 * form, which is read back as the current struct in each archive kind; readStoredText does the
 * same from XML text with chosen version numbers. The last test checks the table of class names
 * and versions that stored documents depend on.
 */
#include "tests/support/ArchiveKinds.h"

#include "foundation/serialization/ClassSchema.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Version 1 added "DeviceInfo"; a version-0 form has only "Start".
struct VersionedDocument
{
    int start = 0;
    // Still "unset" after reading means that the stored form had no such element.
    std::string deviceInfo = "unset";

    template <class Archive>
    void serialize(Archive& archive, unsigned int version)
    {
        archive & boost::serialization::make_nvp("Start", start);
        // When writing, version is the class's current one, so mixDocument.version must be at
        // least 1 for the round trip to store the device info.
        if (version >= 1)
            archive & boost::serialization::make_nvp("DeviceInfo", deviceInfo);
    }
};

// The same class as an older program wrote it.
struct VersionZeroDocument
{
    // No BOOST_CLASS_VERSION is given for this struct, so Boost stores it as version 0.
    int start = 0;

    template <class Archive>
    void serialize(Archive& archive, unsigned int)
    {
        archive & boost::serialization::make_nvp("Start", start);
    }
};
} // namespace

// Written through the schema's constant to show that the constants work inside boost's macro.
BOOST_CLASS_VERSION(VersionedDocument, archiving::schema::mixDocument.version)

namespace
{
template <class Kind>
class ArchiveVersionTest : public ::testing::Test
{
protected:
    template <class Written>
    VersionedDocument writeThenReadAsCurrent(Written written)
    {
        typename Kind::Stream stream;
        {
            // The writer's scope ends before the reader opens, so the archive is complete by then.
            auto writer = Kind::openWriter(stream, 0);
            writer << boost::serialization::make_nvp("doc", written);
        }
        VersionedDocument read;
        auto reader = Kind::openReader(stream, 0);
        // The element name "doc" must match the one written above, since XML archives check names
        // on reading.
        reader >> boost::serialization::make_nvp("doc", read);
        return read;
    }
};

using ArchiveKinds = ::testing::Types<NarrowXmlKind, WideXmlKind, BinaryKind>;
TYPED_TEST_SUITE(ArchiveVersionTest, ArchiveKinds);

// A stored narrow XML text holding one document.
VersionedDocument readStoredText(const std::string& libraryVersion, const std::string& classVersion,
                                 const std::string& content)
{
    // libraryVersion goes into the archive's own header, classVersion into the doc element; the
    // latter is what serialize receives as its version.
    std::stringstream stored("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                             "<!DOCTYPE boost_serialization>\n"
                             "<boost_serialization signature=\"serialization::archive\" version=\"" +
                             libraryVersion + "\">\n<doc class_id=\"0\" tracking_level=\"0\" version=\"" +
                             classVersion + "\">\n" + content + "\n</doc>\n</boost_serialization>\n");
    VersionedDocument read;
    auto reader = archiving::openNarrowXmlReader(stored, 0);
    reader >> boost::serialization::make_nvp("doc", read);
    return read;
}
} // namespace

TYPED_TEST(ArchiveVersionTest, CurrentVersionReadsItsVersionZeroForm)
{
    const auto read = this->writeThenReadAsCurrent(VersionZeroDocument{42});
    EXPECT_EQ(read.start, 42);
    EXPECT_EQ(read.deviceInfo, "unset");
}

TYPED_TEST(ArchiveVersionTest, CurrentVersionRoundTrips)
{
    const auto read = this->writeThenReadAsCurrent(VersionedDocument{7, "device"});
    EXPECT_EQ(read.start, 7);
    EXPECT_EQ(read.deviceInfo, "device");
}

// Archive library version 4 is the oldest form in use.
TEST(ArchiveVersion, StoredVersionZeroTextOfArchiveLibraryVersion4IsRead)
{
    const auto read = readStoredText("4", "0", "<Start>42</Start>");
    EXPECT_EQ(read.start, 42);
    EXPECT_EQ(read.deviceInfo, "unset");
}

TEST(ArchiveVersion, WrongElementNameThrowsTheArchiveException)
{
    // Reading expects "Start" as the first element and meets "Begin".
    EXPECT_THROW(readStoredText("18", "1", "<Begin>42</Begin>"), boost::archive::archive_exception);
}

TEST(ArchiveVersion, DamagedHeaderThrowsTheArchiveExceptionOnOpening)
{
    // The signature is wrong, so the failure comes from opening the reader, before an object is
    // asked for.
    std::stringstream stored("<?xml version=\"1.0\"?>\n<boost_serialization signature=\"other\" version=\"18\">");
    EXPECT_THROW(archiving::openNarrowXmlReader(stored, 0), boost::archive::archive_exception);
}

TEST(ClassSchema, ExportKeysAreUniqueAndVersionsFitBoost)
{
    std::set<std::string> keys;
    for (const auto& entry : archiving::schema::allClasses)
    {
        // Entries without an export key take no part in the uniqueness check, but their version is
        // still checked.
        if (entry.exportKey != nullptr)
        {
            // insert reports false in second for a key that is already in the set.
            EXPECT_TRUE(keys.insert(entry.exportKey).second) << entry.exportKey;
        }
        // Boost accepts class versions below 256 only.
        EXPECT_LT(entry.version, 256u);
    }
    EXPECT_EQ(keys.size(), 28u);
    // Stored documents carry this name and version, so changing either affects what can be read
    // back.
    EXPECT_STREQ(archiving::schema::audioClip.exportKey, "Track");
    EXPECT_EQ(archiving::schema::audioClip.version, 2u);
}
