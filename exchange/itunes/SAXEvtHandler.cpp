/*
 * Connects an expat parser to the virtual handler methods: parseChunk feeds expat, whose C
 * callbacks find this object through the user data and forward each event before parseChunk
 * returns.
 */
#include "exchange/itunes/SAXEvtHandler.h"

#include <expat.h>

#include <stdexcept>

// Owns the expat parser. The null check matters when creation fails, since the constructor's
// bad_alloc still destroys this struct.
struct SAXEvtHandler::Parser
{
    XML_Parser expat = nullptr;
    bool failed = false;

    ~Parser()
    {
        if (expat != nullptr)
            XML_ParserFree(expat);
    }
};

namespace
{
SAXEvtHandler& handlerOf(void* userData)
{
    return *static_cast<SAXEvtHandler*>(userData);
}
} // namespace

SAXEvtHandler::SAXEvtHandler() : parser(std::make_unique<Parser>())
{
    parser->expat = XML_ParserCreate(nullptr);
    if (parser->expat == nullptr)
        throw std::bad_alloc();
    XML_SetUserData(parser->expat, this);
    XML_SetElementHandler(
        parser->expat,
        [](void* self, const XML_Char* name, const XML_Char** attributes) { handlerOf(self).startElement(name, attributes); },
        [](void* self, const XML_Char* name) { handlerOf(self).endElement(name); });
    XML_SetCharacterDataHandler(parser->expat, [](void* self, const XML_Char* bytes, int length) {
        handlerOf(self).characters(bytes, length);
    });
}

// Defined here because unique_ptr needs the complete Parser type to delete it.
SAXEvtHandler::~SAXEvtHandler() = default;

bool SAXEvtHandler::parseChunk(const char* bytes, std::size_t length, bool isFinal)
{
    // Failure is permanent: later chunks return false without reaching expat.
    if (parser->failed)
        return false;
    parser->failed = XML_Parse(parser->expat, bytes, static_cast<int>(length), isFinal ? 1 : 0) == XML_STATUS_ERROR;
    return !parser->failed;
}
