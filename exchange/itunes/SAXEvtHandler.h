#pragma once

#include <cstddef>
#include <memory>

// A streaming XML reader over libexpat: the document is fed in chunks and each element start, end
// and run of character data reaches the handler as it is read. No encoding is declared to expat, so
// the document's own declaration (else UTF-8) holds. Names and text arrive as UTF-8.
//
// Handlers must not let exceptions pass into expat: they keep what went wrong and hand it over in
// rethrowStoredError, which the feeder calls after every chunk.
class SAXEvtHandler
{
public:
    SAXEvtHandler();
    virtual ~SAXEvtHandler();
    SAXEvtHandler(const SAXEvtHandler&) = delete;
    SAXEvtHandler& operator=(const SAXEvtHandler&) = delete;

    // Parses one chunk; isFinal marks the document's end. False once the document is malformed
    // (this chunk or an earlier one); the chunks after that are not read.
    bool parseChunk(const char* bytes, std::size_t length, bool isFinal);

    virtual void startElement(const char* name, const char** attributes) = 0;
    virtual void endElement(const char* name) = 0;
    virtual void characters(const char* bytes, int length) = 0;
    // Throws what a handler kept; nothing when all went well.
    virtual void rethrowStoredError() = 0;

private:
    struct Parser;
    std::unique_ptr<Parser> parser;
};
