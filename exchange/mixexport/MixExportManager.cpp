/*
 * Renders a mix to a private temporary Ogg file on a background thread and copies it to the target
 * once it is complete. startExport prepares the mix, target, writer and progress before the thread
 * starts; from then on run uses them, and it releases the writer and progress at its end. The
 * renderer calls back through renderingProgress, whose result carries a cancel back to it. run
 * asks wasCancelled again afterwards to tell a stopped render from a finished one.
 */
#include "exchange/mixexport/MixExportManager.h"

#include "audioengine/graph/EngineGlobals.h"
#include "exchange/helpers/StructuredContent.h"
#include "exchange/mixexport/OggVorbisAudioFormat.h"
#include "exchange/mixexport/OggWriter.h"
#include "exchange/mixexport/RenderMixOffline.h"
#include "foundation/dialogs/ScopedProgressHandler.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "foundation/osal/LowestThreadPriority.h"
#include "foundation/osal/PrivateTemporaryFolder.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
constexpr int stopTimeoutMs = 1000;
constexpr int streamBufferBytes = 32768;
constexpr double renderVolumeDb = -6.0;
} // namespace

MixExportManager::MixExportManager() : juce::Thread("MixExport")
{
    VantrelleHolder::getInstance()->setMixExportManager(this);
}

MixExportManager::~MixExportManager()
{
    // The thread has to stop first, since it uses this object's members and callbacks.
    stopThread(stopTimeoutMs);
    if (auto* holder = VantrelleHolder::getInstanceWithoutCreating())
        holder->setMixExportManager(nullptr);
    // Only an empty folder goes: a failed copy leaves its temporary file for the user.
    if (temporaryFolder != juce::File())
        temporaryFolder.deleteFile();
}

bool MixExportManager::startExport(int, int, MixDocument* mixToExport, const juce::File& targetFile)
{
    // Takes ownership at once, so a call refused while a render is running deletes the mix it was
    // given.
    std::unique_ptr<MixDocument> given(mixToExport);
    if (isThreadRunning())
        return false;
    mix = std::move(given);
    target = targetFile;
    auto* pool = VantrelleHolder::getInstance()->getProgressPoolComponent();
    if (pool == nullptr || !prepareTemporaryFile())
        return false;
    auto stream = std::make_unique<juce::FileOutputStream>(temporaryFile, streamBufferBytes);
    if (!stream->openedOk())
        return false;
    writer = vexolin::exchange::OggVorbisAudioFormat().createWriterFor(
        stream.get(), vexolin::audioengine::getEngineSampleRate(), 2, 16, 192000, juce::StringPairArray());
    if (writer == nullptr)
    {
        // The stream still belongs to this method here and has to be closed before its file is
        // deleted.
        stream.reset();
        temporaryFile.deleteFile();
        return false;
    }
    stream.release(); // the writer's now
    // Must exist before the thread runs, as renderingProgress uses it without a null check.
    progress = std::make_unique<ScopedProgressHandlerWithCancel>(*pool);
    startThread(juce::Thread::Priority::low);
    return true;
}

bool MixExportManager::prepareTemporaryFile()
{
    if (!temporaryFolder.isDirectory())
        temporaryFolder = osal::createPrivateTemporaryFolder("vantrelle-export-");
    if (temporaryFolder == juce::File())
        return false;
    // A file left from an earlier export is not overwritten: if temp1render.ogg exists,
    // temp2render.ogg is taken.
    for (int number = 1;; ++number)
    {
        temporaryFile = temporaryFolder.getChildFile("temp" + juce::String(number) + "render.ogg");
        if (!temporaryFile.exists())
            return true;
    }
}

void MixExportManager::run()
{
    osal::lowerCurrentThreadToLowestPriority();
    try
    {
        renderMixOffline(mix.release(), *writer, renderVolumeDb, *this);
        writer.reset(); // finishes the stream and closes the file
        // A cancel skips the copy, so the target is untouched and the partial file is deleted; a
        // failed copy keeps the finished render.
        if (wasCancelled() || putFileInPlace())
            temporaryFile.deleteFile();
        else
            logWarning("MixExport: could not put " + temporaryFile.getFullPathName() + " in place of " +
                       target.getFullPathName());
    }
    catch (const std::exception& error)
    {
        logWarning(juce::String("MixExport: ") + error.what());
    }
    // After an exception the writer is still open here; after a normal run this does nothing.
    writer.reset();
    progress.reset();
}

bool MixExportManager::putFileInPlace()
{
    if (target.existsAsFile() && !target.deleteFile())
        return false;
    return copyToTarget(temporaryFile, target);
}

bool MixExportManager::copyToTarget(const juce::File& source, const juce::File& destination)
{
    return source.copyFileTo(destination);
}

// True when the thread was told to stop, as the destructor does, or when the progress handler
// reports a cancel.
bool MixExportManager::wasCancelled() const
{
    return threadShouldExit() || (progress != nullptr && progress->isCancelled());
}

juce::String MixExportManager::getTrackAnalysis(juce::int64 trackId)
{
    auto* repository = MusicRepository::getCurrent();
    return repository != nullptr ? getStructuredContentFile(*repository, trackId) : juce::String();
}

bool MixExportManager::renderingProgress(double fraction, int, juce::int64)
{
    progress->updateWithTextKey(fraction, "exporting_mix");
    return !wasCancelled();
}
