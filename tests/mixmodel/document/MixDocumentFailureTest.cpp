/*
 * Makes saving, measuring and loading fail on purpose and checks that the failure comes back as a
 * return value and that files on disk stay as they were. The save tests run the same steps over a
 * table of the file-writing methods. SavedMixFolder first makes a good save and remembers its
 * bytes; a clip that throws while being archived, or a process-wide file size limit, then breaks
 * the second save to the same path.
 */
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/FileBytes.h"

#include <boost/serialization/void_cast.hpp>
#include <boost/serialization/export.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>

#include <sys/resource.h>

namespace
{
// A clip whose archive fails after the document has written part of itself.
class ThrowingClip : public ReversalAudioProcess
{
public:
    template <class Archive>
    void serialize(Archive&, unsigned)
    {
        // Boost needs this base and derived relation to save the clip through a base pointer. It
        // usually comes from serializing the base part, which this clip doesn't do; without it the
        // save would stop with an unregistered cast error instead of the text the tests expect.
        boost::serialization::void_cast_register<ThrowingClip, ReversalAudioProcess>();
        throw std::runtime_error("clip archive failed");
    }
};
} // namespace

// The macro opens Boost namespaces of its own, so it has to stand at global scope; that is why the
// unnamed namespace is closed before it and opened again after it.
BOOST_CLASS_EXPORT_GUID(ThrowingClip, "ThrowingClip")

namespace
{
struct FileWriter
{
    const char* name;
    // Returns the error text, which is empty when the save succeeded.
    std::function<juce::String(MixDocument&, const juce::String&)> save;
};

const std::vector<FileWriter> fileWriters{
    {"saveToFile", [](MixDocument& d, const juce::String& path) { return d.saveToFile(path); }},
    {"saveAsXmlFile", [](MixDocument& d, const juce::String& path) { return d.saveAsXmlFile(path); }},
    {"saveAsStructuredXmlFile",
     [](MixDocument& d, const juce::String& path) { return d.saveAsStructuredXmlFile(path); }},
};

// While it lives, writes past `bytes` into any file of the process fail (with EFBIG, where a full
// disk fails them with ENOSPC).
class FileSizeLimit
{
public:
    // By default SIGXFSZ ends the process when a write passes the limit. It is ignored before the
    // limit is set, so that the write returns an error instead.
    explicit FileSizeLimit(rlim_t bytes) : previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        // Lowers the soft limit and keeps the hard one, because an unprivileged process can't
        // raise a hard limit again and the destructor could then not restore it.
        const rlimit limited{bytes, previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first: with the old signal handler already in place, a write past
        // the limit could still end the process.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    void (*previousHandler)(int);
    rlimit previous{};
};

juce::File freshFolder(const char* name)
{
    const juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
    // Each writer in a loop reuses the same folder name, so files from the round before must go or
    // they would spoil the count in expectUnchanged.
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

// A folder holding one mix saved by `writer`, for a second save that fails.
struct SavedMixFolder
{
    SavedMixFolder(const FileWriter& fileWriter, const char* name)
        : writer(fileWriter), folder(freshFolder(name)), target(folder.getChildFile("mix.vrk"))
    {
        fillSampleMix(document, "Saved before");
        EXPECT_EQ(writer.save(document, target.getFullPathName()), "") << writer.name;
        before = fileBytes(target);
    }

    // The earlier file as it was, and nothing beside it.
    void expectUnchanged() const
    {
        EXPECT_EQ(fileBytes(target), before) << writer.name;
        // The one entry is the target itself; a temporary file left behind would make it two.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1) << writer.name;
    }

    const FileWriter& writer;
    // Members are initialised in this order, and `target` is built from `folder`, so `folder` must
    // stay above it.
    juce::File folder;
    juce::File target;
    MixDocument document{"origin"};
    std::vector<std::uint8_t> before;
};
} // namespace

TEST(MixDocumentFailures, FailedSaveKeepsTheEarlierFileAndLeavesNothingBesideIt)
{
    for (const FileWriter& writer : fileWriters)
    {
        SavedMixFolder saved(writer, "saves");
        // The clip goes in behind those of the sample mix, so the archive has already produced
        // output when it throws.
        saved.document.getTracks().addProcess(new ThrowingClip());
        EXPECT_EQ(writer.save(saved.document, saved.target.getFullPathName()), "clip archive failed") << writer.name;
        saved.expectUnchanged();
    }
}

TEST(MixDocumentFailures, SaveOntoAFullDiskReportsKeepsTheEarlierFileAndLeavesNothingBesideIt)
{
    for (const FileWriter& writer : fileWriters)
    {
        SavedMixFolder saved(writer, "full");
        // The same document is saved again below, so a first file of more than 600 bytes shows
        // that the second can't fit into 512.
        ASSERT_GT(saved.before.size(), 600u) << writer.name;
        juce::String error;
        {
            // The limit holds for the whole process, so it ends with this block, before the checks
            // below report or read anything.
            const FileSizeLimit full(512);
            error = writer.save(saved.document, saved.target.getFullPathName());
        }
        EXPECT_NE(error, "") << writer.name;
        saved.expectUnchanged();
    }
}

TEST(MixDocumentFailures, SaveIntoAMissingFolderReportsAndCreatesNothing)
{
    const juce::File missing = freshFolder("absent").getChildFile("no/such/mix.vrk");
    MixDocument document("origin");
    for (const FileWriter& writer : fileWriters)
        EXPECT_NE(writer.save(document, missing.getFullPathName()), "") << writer.name;
    EXPECT_FALSE(missing.getParentDirectory().exists());
}

TEST(MixDocumentFailures, MeasuringADocumentThatCannotBeWrittenGivesZero)
{
    MixDocument document("origin");
    fillSampleMix(document, "Mix");
    EXPECT_GT(document.measureBlobSize(), 0);
    // Measuring has to run the archive to learn the size, so the clip's exception is raised here
    // too; it must come back as 0 and not escape.
    document.getTracks().addProcess(new ThrowingClip());
    EXPECT_EQ(document.measureBlobSize(), 0);
}

TEST(MixDocumentFailures, LoadingWhatIsNoDocumentReportsAnError)
{
    const juce::File folder = freshFolder("loads");
    const juce::File garbage = folder.getChildFile("garbage.vrk");
    garbage.replaceWithText("this is not a mix");
    MixDocument document("origin");
    EXPECT_NE(document.loadFromFile(garbage.getFullPathName()), "");
    EXPECT_NE(document.loadFromFile(folder.getChildFile("missing.vrk").getFullPathName()), "");
    EXPECT_TRUE(document.loadFromXmlFile(garbage.getFullPathName(), true).startsWith("Document load error ('"));
    // Well-formed XML is not enough: this text lacks the archive's own root element and header.
    EXPECT_TRUE(document.loadFromXmlString("<MixDocument/>", true).startsWith("Document load error ('"));
}
