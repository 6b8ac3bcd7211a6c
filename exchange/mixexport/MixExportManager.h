#pragma once

#include "exchange/mixexport/IRenderingCallback.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

class MixDocument;
class ScopedProgressHandlerWithCancel;
namespace vexolin::exchange
{
class OggWriter;
}

// Renders a whole mix into a stereo Ogg Vorbis file on its thread "MixExport", one export at a time,
// with a cancellable progress tab. The file is encoded into a private temporary folder and copied
// over the target only when the render was not cancelled. Registers itself in VantrelleHolder for
// its lifetime; start on the message thread.
class MixExportManager : public juce::Thread, public IRenderingCallback
{
public:
    MixExportManager();
    ~MixExportManager() override;

    // Takes the mix in every case. False when an export runs already, or when the temporary file or
    // the encoder cannot be made. start and end are not used: the whole mix is always rendered.
    bool startExport(int start, int end, MixDocument* mix, const juce::File& target);
    bool isExporting() const { return isThreadRunning(); }
    // The file the running or last export encodes into.
    juce::File getTemporaryFile() const { return temporaryFile; }

    juce::String getTrackAnalysis(juce::int64 trackId) override;
    void renderStarted(juce::int64) override {}
    bool renderingProgress(double fraction, int elapsedMs, juce::int64 remainingMs) override;
    void renderFinished(juce::int64, juce::int64) override {}

protected:
    void run() override;
    // Puts the finished file in place; a test replaces it to make the copy fail.
    virtual bool copyToTarget(const juce::File& source, const juce::File& target);

private:
    bool prepareTemporaryFile();
    bool wasCancelled() const;
    bool putFileInPlace();

    std::unique_ptr<MixDocument> mix;
    std::unique_ptr<vexolin::exchange::OggWriter> writer;
    std::unique_ptr<ScopedProgressHandlerWithCancel> progress;
    juce::File target;
    juce::File temporaryFolder;
    juce::File temporaryFile;
};
