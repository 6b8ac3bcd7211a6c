/*
 * Builds a multipart POST with libcurl, runs it on the calling thread and turns the outcome into a
 * reply text, an empty text or an exception. startUpload() checks the files, opens their streams,
 * adds the parts and starts the transfer; libcurl then calls the static hooks, which find their
 * way back to the uploader through the context pointers given to them. The streams and their
 * contexts are members, so they stay in place while libcurl uses them. The atomic abort flag links
 * the hooks to other threads, and finishTransfer() sorts out the result.
 */
#include "webservice/upload/MultipartUploader.h"

#include "foundation/dialogs/ProgressPoolInterface.h"
#include "foundation/logging/Logger.h"
#include "webservice/errors/WebServiceExceptions.h"
#include "webservice/upload/IPublishStackLog.h"

#include <algorithm>
#include <cstring>

namespace
{
struct EasyHandleDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct FormDeleter
{
    void operator()(curl_mime* form) const { curl_mime_free(form); }
};

// Returns the full number of bytes offered, because libcurl treats any other count as a write
// error and ends the transfer.
size_t collectReply(char* data, size_t size, size_t count, void* received)
{
    static_cast<std::string*>(received)->append(data, size * count);
    return size * count;
}

// Lets the library rewind a file part, should it have to send the body again.
int seekFilePart(void* context, curl_off_t offset, int origin)
{
    if (origin != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    auto* stream = static_cast<juce::FileInputStream*>(context);
    return stream->setPosition(offset) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

// The reply up to its first zero byte. The service answers UTF-8 XML; bytes that are no valid UTF-8
// are taken one character per byte rather than lost.
juce::String replyText(const std::string& received)
{
    // strlen() stops at the first zero byte, so a reply of "ok", a zero byte and "tail" gives
    // length 2.
    const size_t length = std::min(received.size(), std::strlen(received.c_str()));
    if (juce::CharPointer_UTF8::isValidString(received.data(), static_cast<int>(length)))
        return juce::String::fromUTF8(received.data(), static_cast<int>(length));
    juce::String text;
    // Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes character 233
    // rather than a negative value.
    for (size_t index = 0; index < length; ++index)
        text += juce::String::charToString(static_cast<juce::juce_wchar>(static_cast<unsigned char>(received[index])));
    return text;
}
} // namespace

// Only a reference to the log is kept, so the log must outlive the uploader.
MultipartUploader::MultipartUploader(IPublishStackLog& log) : stackLog(log)
{
}

MultipartUploader::~MultipartUploader() = default;

// The hooks read these plain members during a transfer without a lock, so they must not change
// while one runs. The pool is not owned and must stay alive as long as uploads report to it.
void MultipartUploader::setProgressTab(ProgressPoolInterface* pool, int tabId)
{
    progressPool = pool;
    progressTab = tabId;
}

juce::String MultipartUploader::startUpload(const juce::String& address, const Fields& fields, const juce::File& file1,
                                            const juce::String& name1, const juce::File& file2,
                                            const juce::String& name2)
{
    // Kept as a member because addFilePart() later takes the file name from it.
    files = {file1, file2};
    for (const auto& file : files)
    {
        // A null file means an unused slot, not an error; either slot may be empty, and with both
        // empty only the fields are sent.
        if (file == juce::File())
            continue;
        stackLog.appendToStackLog("Entering startUpload");
        if (!file.existsAsFile())
        {
            logError("Upload error cant load file:" + file.getFullPathName());
            stackLog.appendToStackLog("Could not find file: " + file.getFullPathName());
            throw CouldNotUploadFileErrorException(__FILE__, __LINE__).format("Upload error cant load file");
        }
    }

    stackLog.appendToStackLog("Init curl");
    const std::unique_ptr<CURL, EasyHandleDeleter> handle(curl_easy_init());
    // The form is created only when the handle exists. Both owners release their objects on every
    // way out of this method, including the exceptions thrown below and in openFiles().
    const std::unique_ptr<curl_mime, FormDeleter> form(handle ? curl_mime_init(handle.get()) : nullptr);
    if (!handle || !form)
    {
        stackLog.appendToStackLog("Could not create curl instance");
        logError("Upload error: Cannot create libcurl instance");
        throw CouldNotUploadFileErrorException(__FILE__, __LINE__).format("Fail in startUpload");
    }
    openFiles(files);

    for (const auto& [name, value] : fields)
    {
        // libcurl copies the name and the data of a part, so the pointers into these strings need
        // to last only for the calls.
        curl_mimepart* part = curl_mime_addpart(form.get());
        curl_mime_name(part, name.toRawUTF8());
        curl_mime_data(part, value.toRawUTF8(), CURL_ZERO_TERMINATED);
    }
    // An open stream, not the file argument, decides whether a part is added; openFiles() has
    // already emptied the unused slots.
    if (streams[0] != nullptr)
    {
        stackLog.appendToStackLog("Setting up curl for Win32");
        addFilePart(form.get(), 0, name1);
    }
    if (streams[1] != nullptr)
    {
        stackLog.appendToStackLog("Setting up curl for Win32 for 2nd file");
        addFilePart(form.get(), 1, name2);
    }

    stackLog.appendToStackLog("Setting up general curl settings");
    // Must live until curl_easy_perform() returns, since collectReply() appends to it through a
    // raw pointer.
    std::string received;
    CURL* transfer = handle.get();
    curl_easy_setopt(transfer, CURLOPT_URL, address.toRawUTF8());
    curl_easy_setopt(transfer, CURLOPT_MIMEPOST, form.get());
    // Keeps libcurl from using signals for its timeouts, which matters because the transfer runs
    // on a publication thread.
    curl_easy_setopt(transfer, CURLOPT_NOSIGNAL, 1L);
    // Always, also without files: the progress hook is what ends a stalled transfer on abort.
    curl_easy_setopt(transfer, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(transfer, CURLOPT_XFERINFOFUNCTION, &MultipartUploader::progressHook);
    curl_easy_setopt(transfer, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, &collectReply);
    curl_easy_setopt(transfer, CURLOPT_WRITEDATA, &received);
    return finishTransfer(curl_easy_perform(transfer), received);
}

// Opens a stream on each given file, in place of those of an earlier request. A file that exists but
// cannot be read fails like a missing one: its part could not be sent at its announced length.
void MultipartUploader::openFiles(const std::array<juce::File, 2>& toSend)
{
    for (size_t index = 0; index < toSend.size(); ++index)
    {
        // Clearing the slot first keeps an earlier request's file from being sent again when this
        // request leaves the slot empty.
        streams[index].reset();
        if (toSend[index] == juce::File())
            continue;
        streams[index] = std::make_unique<juce::FileInputStream>(toSend[index]);
        if (streams[index]->failedToOpen())
        {
            streams[index].reset();
            logError("Upload error cant load file:" + toSend[index].getFullPathName());
            stackLog.appendToStackLog("Could not find file: " + toSend[index].getFullPathName());
            throw CouldNotUploadFileErrorException(__FILE__, __LINE__).format("Upload error cant load file");
        }
        // libcurl gets the address of this element, so the uploader must not move while a transfer
        // runs.
        parts[index] = {this, streams[index].get()};
    }
}

void MultipartUploader::addFilePart(curl_mime* form, int index, const juce::String& name)
{
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, name.toRawUTF8());
    // The length announced here is the stream's full size. No release function is passed, because
    // the stream still belongs to the uploader.
    curl_mime_data_cb(part, streams[index]->getTotalLength(), &MultipartUploader::readHook, &seekFilePart, nullptr,
                      &parts[index]);
    // Sends only the last part of the path: a file "mixes/a.mp3" is announced as "a.mp3".
    curl_mime_filename(part, files[index].getFileName().toRawUTF8());
}

// The reply is logged before the result is examined, so whatever arrived ahead of a failure is
// also recorded. CURLE_OK speaks only for the transfer: an HTTP error status such as 404 still
// returns its body as the reply, and the caller must judge the text.
juce::String MultipartUploader::finishTransfer(CURLcode result, const std::string& received)
{
    const juce::String reply = replyText(received);
    logDebug("Result from server:" + reply);
    stackLog.appendToStackLog("Result from server: " + reply);
    if (result == CURLE_OK)
    {
        stackLog.appendToStackLog("Curl OK");
        return reply;
    }
    const juce::String failure = curl_easy_strerror(result);
    // Both hooks end up here when they see the abort flag. This branch flushes the stack log
    // itself, while the failure branch below throws and leaves the flushing to others.
    if (result == CURLE_ABORTED_BY_CALLBACK)
    {
        stackLog.appendToStackLog("Curl READFUNC_ABORT");
        logError(failure);
        stackLog.flushStackLog();
        return {};
    }
    stackLog.appendToStackLog(failure);
    logError(failure);
    throw CouldNotUploadFileErrorException(__FILE__, __LINE__).format("%s", failure.toRawUTF8());
}

void MultipartUploader::setProgress(double fraction)
{
    if (progressPool != nullptr)
        progressPool->updateProgressTabTextKey(progressTab, fraction, {});
}

// Counts only the open streams of the current request: files of 3000 and 1000 bytes give 4000, and
// no open file gives 0.
juce::int64 MultipartUploader::totalFileLength() const
{
    juce::int64 total = 0;
    for (const auto& stream : streams)
        if (stream != nullptr)
            total += stream->getTotalLength();
    return total;
}

size_t MultipartUploader::readHook(char* buffer, size_t size, size_t count, void* context)
{
    auto& part = *static_cast<FilePart*>(context);
    if (part.uploader->aborted)
        return CURL_READFUNC_ABORT;
    // The stream reads an int count, so a larger request is cut to the int maximum; libcurl
    // accepts fewer bytes than it asked for.
    const auto wanted = static_cast<int>(std::min<size_t>(size * count, std::numeric_limits<int>::max()));
    const int read = part.stream->read(buffer, wanted);
    if (read <= 0 && part.stream->isExhausted())
        part.uploader->setProgress(1.0);
    // A negative result becomes 0, since converting it to size_t directly would give a huge count.
    // Zero tells libcurl that the data has ended.
    return static_cast<size_t>(std::max(read, 0));
}

int MultipartUploader::progressHook(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto& uploader = *static_cast<MultipartUploader*>(context);
    // Any value other than zero makes libcurl stop with CURLE_ABORTED_BY_CALLBACK.
    if (uploader.aborted)
        return 1;
    // Only file uploads report; the fields and headers count in uploaded but not in the files'
    // total, hence the bound. Files without bytes are done from the start: the library never asks
    // the read hook for them.
    if (uploader.streams[0] == nullptr && uploader.streams[1] == nullptr)
        return 0;
    const juce::int64 total = uploader.totalFileLength();
    // With 1000 bytes of files, 400 uploaded gives 0.4, and 1010, headers included, is held at
    // 1.0. A total of 0 reports 1.0 without dividing.
    uploader.setProgress(total > 0 ? std::min(1.0, static_cast<double>(uploaded) / static_cast<double>(total)) : 1.0);
    return 0;
}
