#pragma once

// libcurl's process-wide state, made once at program start and released once at exit. The library
// forbids releasing it while any thread transfers, and JUCE's URL requests (version and firmware
// checks) use the same library on other threads: so no uploader, request or dialog touches it, only
// the one object of this class that the application holds for its whole run.
namespace web
{
class HttpLibraryScope
{
public:
    HttpLibraryScope();
    ~HttpLibraryScope();
    HttpLibraryScope(const HttpLibraryScope&) = delete;
    HttpLibraryScope& operator=(const HttpLibraryScope&) = delete;

    // False when the library could not be set up; transfers then fail with the library's own error.
    bool isReady() const { return ready; }

private:
    bool ready;
};
} // namespace web
