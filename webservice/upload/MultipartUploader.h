#pragma once

#include <curl/curl.h>

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>

class IPublishStackLog;
class ProgressPoolInterface;

// Sends one "multipart/form-data" POST: text fields, then up to two files streamed from disk (never
// held whole in memory), and answers the reply text. One publication owns one uploader and calls it
// from its thread, one request after the other:
//     MultipartUploader uploader(stackLog);
//     uploader.setProgressTab(pool, tabId);                       // message thread, before the thread starts
//     reply = uploader.startUpload(address, fields, track, "track", beats, "beatsVector");
//     uploader.abort();                                           // message thread: pause, cancel, deletion
// An aborted transfer answers an empty reply. libcurl must have been set up by web::HttpLibraryScope.
class MultipartUploader
{
public:
    // Field name to value, sent in ascending order of name (character codes).
    using Fields = std::map<juce::String, juce::String>;

    explicit MultipartUploader(IPublishStackLog& stackLog);
    ~MultipartUploader();

    // The tab that file uploads report their progress to; a null pool reports nowhere.
    void setProgressTab(ProgressPoolInterface* pool, int tabId);

    // Sends the fields and each file that is not the null file, first then second, each a part
    // named name1 or name2 with the file's name. Throws CouldNotUploadFileErrorException for a file
    // that cannot be read and for any failure of the transfer but an abort.
    juce::String startUpload(const juce::String& address, const Fields& fields, const juce::File& file1,
                             const juce::String& name1, const juce::File& file2 = {}, const juce::String& name2 = {});

    // The upload's share done, 0 to 1, to the tab, keeping its text.
    void setProgress(double fraction);

    // Ends the running transfer within one callback of the library, and every later one at its
    // start; any thread, never undone.
    void abort() { aborted = true; }

    // The library's callbacks: the bytes of a streamed file part, and the transfer's progress
    // (called about once a second even while nothing moves, so a stalled peer is left in time).
    static size_t readHook(char* buffer, size_t size, size_t count, void* context);
    static int progressHook(void* context, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                            curl_off_t uploaded);

private:
    // What a file part's callbacks get: the uploader and that file's stream.
    struct FilePart
    {
        MultipartUploader* uploader;
        juce::FileInputStream* stream;
    };

    void openFiles(const std::array<juce::File, 2>& files);
    void addFilePart(curl_mime* form, int index, const juce::String& name);
    juce::String finishTransfer(CURLcode result, const std::string& received);
    juce::int64 totalFileLength() const;

    IPublishStackLog& stackLog;
    ProgressPoolInterface* progressPool = nullptr;
    int progressTab = 0;
    std::atomic<bool> aborted{false};
    std::array<juce::File, 2> files;
    std::array<std::unique_ptr<juce::FileInputStream>, 2> streams;
    std::array<FilePart, 2> parts{};
};
