/*
 * Sets up libcurl's global state on construction and releases it on destruction, but only if the
 * setup succeeded.
 */
#include "webservice/upload/HttpLibraryScope.h"

#include "foundation/logging/Logger.h"

#include <curl/curl.h>

namespace web
{
HttpLibraryScope::HttpLibraryScope() : ready(curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK)
{
    if (!ready)
        logError("Cannot initialise libcurl");
}

HttpLibraryScope::~HttpLibraryScope()
{
    if (ready)
        curl_global_cleanup();
}
} // namespace web
