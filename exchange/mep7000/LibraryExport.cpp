/*
 * Writes the three library files as one transaction: existing files are renamed to backups, new
 * ones are written and checked, and then the backups are deleted or, on an exception, put back.
 * LibraryFiles keeps the per-file record that the rollback relies on, while writeLibrary holds the
 * streams. The track list comes before the browse lists because the ids it returns define the
 * track indices that the lists are sorted from.
 */
#include "exchange/mep7000/LibraryExport.h"

#include "exchange/mep7000/BrowseLists.h"
#include "exchange/mep7000/PatchableFileStream.h"
#include "exchange/mep7000/TrackList.h"
#include "foundation/logging/Logger.h"
#include "foundation/osal/HiddenAttribute.h"

#include <array>
#include <memory>
#include <stdexcept>

namespace mep7000
{
// The order must match FileIndex, since LibraryFiles uses that enum's values as positions here.
const char* const libraryFileNames[3] = {"PDTL.DB", "PDDB.DB", "PDBL.DB"};

namespace
{
constexpr int streamBufferSize = 16384;
enum FileIndex
{
    trackListFile = 0,
    headerFile = 1,
    browseListsFile = 2,
};

// The backup sits in the same folder, so moving a file aside is a rename, e.g. PDTL.DB to
// .PDTL.DB.
juce::File backupOf(const juce::File& file)
{
    return file.getSiblingFile("." + file.getFileName());
}

void createFolders(const juce::File& deviceRoot)
{
    const auto pioneer = deviceRoot.getChildFile("PIONEER");
    if (!getLibraryFolder(deviceRoot).createDirectory())
        throw std::runtime_error("MEP-7000 library folder not created");
    // Failing to hide the folder is only logged, while failing to create it ends the export.
    if (!osal::setHiddenAttribute(pioneer))
        logWarning("Could not hide " + pioneer.getFullPathName());
}

// The library files, each moved aside to its backup when it exists; which ones were moved and which
// were opened is kept, so that a failure puts back exactly those backups and deletes the new files
// that had none.
class LibraryFiles
{
public:
    explicit LibraryFiles(const juce::File& folder)
    {
        for (size_t i = 0; i < files.size(); ++i)
            files[i] = folder.getChildFile(libraryFileNames[i]);
    }

    void moveAside()
    {
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].existsAsFile())
            {
                backupOf(files[i]).deleteFile();
                if (!files[i].moveFileTo(backupOf(files[i])))
                    throw std::runtime_error("MEP-7000 library file not moved aside");
                // Set only after the move has worked: a file that could not be moved is still in
                // its place, and restore must leave it alone.
                backedUp[i] = true;
            }
    }

    std::unique_ptr<PatchableFileStream> open(FileIndex index)
    {
        // Set before the stream exists, because opening may create the file and then fail, and
        // restore has to delete such a leftover.
        opened[size_t(index)] = true;
        auto stream = std::make_unique<PatchableFileStream>(files[size_t(index)], streamBufferSize);
        if (!stream->openedOk() || !stream->getStatus().wasOk())
            throw std::runtime_error("MEP-7000 library file not opened");
        return stream;
    }

    void restore()
    {
        for (size_t i = 0; i < files.size(); ++i)
        {
            bool restored = true;
            if (backedUp[i])
                restored = backupOf(files[i]).moveFileTo(files[i]);
            else if (opened[i])
                restored = files[i].deleteFile();
            if (!restored)
                logError("Could not restore " + files[i].getFullPathName());
        }
    }

    void deleteBackups()
    {
        for (const auto& file : files)
            backupOf(file).deleteFile();
    }

private:
    std::array<juce::File, 3> files;
    std::array<bool, 3> backedUp{};
    std::array<bool, 3> opened{};
};

void flushAndCheck(PatchableFileStream& stream)
{
    stream.flush();
    if (!stream.getStatus().wasOk())
        throw std::runtime_error("MEP-7000 library file not written");
}

void writeLibrary(MusicRepository& repository, LibraryFiles& files, const juce::String& locale)
{
    // Being local, the streams are closed by unwinding before exportDeviceLibrary calls restore,
    // which moves and deletes these same files.
    const auto trackList = files.open(trackListFile);
    const auto header = files.open(headerFile);
    const auto browseLists = files.open(browseListsFile);

    AtomWriter pddb("pddb", *header, nullptr);
    const auto exported = writeTrackList(repository, *trackList, pddb);
    writeAtomHeaderSize(*header, pddb);
    writeBrowseLists(TrackOrders(repository, exported, locale), *browseLists, pddb);
    pddb.commit();
    // Buffered bytes may fail to reach the file only now, so success is decided after the flush,
    // while the backups still exist.
    for (auto* stream : {trackList.get(), header.get(), browseLists.get()})
        flushAndCheck(*stream);
}
} // namespace

juce::File getLibraryFolder(const juce::File& deviceRoot)
{
    return deviceRoot.getChildFile("PIONEER").getChildFile("LIBRARY");
}

void writeAtomHeaderSize(juce::OutputStream&, AtomWriter& pddb)
{
    pddb.writeInt32(2);
    pddb.writeInt32(0);
    pddb.writeInt32(1);
    pddb.writeInt32(0);
    pddb.writeInt16(3);
    pddb.writeInt16(0);
    pddb.endHeader();
}

void exportDeviceLibrary(MusicRepository& repository, const juce::File& deviceRoot, const juce::String& locale)
{
    // Runs outside the try block: if it throws, no library file has been touched and there is
    // nothing to restore.
    createFolders(deviceRoot);
    LibraryFiles files(getLibraryFolder(deviceRoot));
    try
    {
        files.moveAside();
        writeLibrary(repository, files, locale);
        files.deleteBackups();
    }
    catch (...)
    {
        files.restore();
        throw;
    }
}
} // namespace mep7000
