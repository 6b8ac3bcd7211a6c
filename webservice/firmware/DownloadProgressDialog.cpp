/*
 * Copies the package from the network to the output stream in two stages. run first opens the
 * address on the caller's thread, so a refused address throws before a dialog appears, and then
 * lets the dialog's worker call download, which relies on the input that open made. The two sides
 * share the atomic cancelled flag, which ends the loop and tells the caller afterwards how it
 * went.
 */
#include "webservice/firmware/DownloadProgressDialog.h"

#include "foundation/dialogs/ProgressDialogHolderNative.h"
#include "foundation/errors/ConnectionErrorException.h"
#include "webservice/requests/WebRequest.h"

namespace
{
constexpr int blockSize = 32768;
constexpr double assumedPackageSize = 31457280.0; // when the server names no length
} // namespace

DownloadProgressDialog::DownloadProgressDialog(const juce::URL& address, std::unique_ptr<juce::OutputStream> package)
    : output(std::move(package)), address(address)
{
}

void DownloadProgressDialog::open()
{
    // The firmware is code the device runs: it comes only over a checked https connection (or from
    // this computer), and no redirect may lead it elsewhere.
    int statusCode = 0;
    if (web::isSecureOrLoopbackAddress(address.toString(false)))
        input = address.createInputStream(
            juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress).withNumRedirectsToFollow(0).withStatusCode(&statusCode));
    // A refused address leaves input null and so ends here like a failed connection. A redirect is
    // not followed, and its 3xx status is rejected too.
    if (input == nullptr || statusCode < 200 || statusCode > 299)
    {
        input.reset();
        throw ConnectionErrorException(__FILE__, __LINE__).format("%s", "Creating firmware download stream failed");
    }
    totalLength = static_cast<double>(input->getTotalLength());
}

void DownloadProgressDialog::run()
{
    open();
    ProgressJobSignals job;
    job.run.connect([this](ProgressInterface* progress) { download(*progress); });
    job.cancelled.connect([this](ProgressInterface* progress) {
        cancelled = true;
        progress->setText(juce::translate("download_cancel"));
    });
    ProgressDialogHolderNative dialog(job, juce::translate("download_firmware_dialog"));
    dialog.runModal();
}

void DownloadProgressDialog::download(ProgressInterface& progress)
{
    progress.setText(juce::translate("download_firmware_dialog"));
    std::vector<char> buffer(blockSize);
    double total = totalLength;
    // JUCE gives -1 for an unknown length, so it is asked for once more and then assumed. The
    // total only scales the progress bar: with the assumed size, one full block moves it by 32768
    // / 31457280, about 0.1 %.
    if (total <= blockSize)
        total = static_cast<double>(input->getTotalLength());
    if (total <= blockSize)
        total = assumedPackageSize;
    double downloaded = 0;
    while (!cancelled)
    {
        // Turned into the cancelled flag because wasCancelled is what the caller looks at.
        if (juce::Thread::currentThreadShouldExit()) // the dialog's Cancel
        {
            cancelled = true;
            break;
        }
        const int read = input->read(buffer.data(), blockSize);
        if (read <= 0)
            break;
        if (!output->write(buffer.data(), static_cast<size_t>(read)))
            throw ConnectionErrorException(__FILE__, __LINE__).format("%s", "Could not write the firmware package");
        downloaded += read;
        progress.setProgress(downloaded / total);
    }
    output->flush();
}
