#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

class ProgressInterface;

// One firmware package download: the package address read in 32768-byte blocks into the package file
// under a modal progress dialog with Cancel. Cancel, cancel() (the device went) and a failing read all
// stop it at the next block. Only https addresses, or http ones to this computer, are ever opened.
class DownloadProgressDialog
{
public:
    DownloadProgressDialog(const juce::URL& address, std::unique_ptr<juce::OutputStream> package);

    // Opens the address and runs the dialog until the download ended or was cancelled. Throws
    // ConnectionErrorException when the address is refused or cannot be read.
    void run();
    // Any thread.
    void cancel() { cancelled = true; }
    bool wasCancelled() const { return cancelled; }

    // The dialog's parts: the stream opening, and the job on the dialog's worker thread.
    void open();
    void download(ProgressInterface& progress);

private:
    std::atomic<bool> cancelled{false};
    std::unique_ptr<juce::InputStream> input;
    std::unique_ptr<juce::OutputStream> output;
    juce::URL address;
    double totalLength = 0;
};
