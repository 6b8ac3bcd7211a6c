/*
 * Builds requests, sends them and waits for the whole reply on the calling thread. post and get
 * share fetch and differ only in where the fields from withFields travel. A failed request comes
 * back as an empty optional and unreadable XML as null, so callers test both before reading
 * attributes.
 */
#include "webservice/requests/WebRequest.h"

namespace web
{
namespace
{
constexpr int connectionTimeoutMs = 20000;

std::optional<juce::String> fetch(const juce::URL& request, juce::URL::ParameterHandling handling)
{
    int statusCode = 0;
    // libcurl checks the peer's certificate and host name on https: nothing here turns that off. A
    // form body is never sent on to a redirected address, which could be a plain-http one.
    const int redirects = handling == juce::URL::ParameterHandling::inPostData ? 0 : 5;
    auto stream = request.createInputStream(juce::URL::InputStreamOptions(handling)
                                                .withConnectionTimeoutMs(connectionTimeoutMs)
                                                .withNumRedirectsToFollow(redirects)
                                                .withStatusCode(&statusCode));
    // statusCode starts at 0, so a request that never got a status is rejected here too.
    if (stream == nullptr || statusCode < 200 || statusCode > 299)
        return std::nullopt;
    return stream->readEntireStreamAsString();
}

// The host of an absolute address, without user information and port, in lower case.
juce::String hostOf(const juce::String& address)
{
    const juce::String rest = address.fromFirstOccurrenceOf("://", false, false);
    juce::String authority = rest.upToFirstOccurrenceOf("/", false, false)
                                 .upToFirstOccurrenceOf("?", false, false)
                                 .upToFirstOccurrenceOf("#", false, false);
    // User information goes before the port is cut: "u:p@Host:80" becomes "Host:80", then "host".
    // Cutting at the first colon at once would leave "u".
    authority = authority.fromLastOccurrenceOf("@", false, false);
    // A bracketed IPv6 host contains colons itself, so it ends at "]", which is kept to match
    // "[::1]".
    if (authority.startsWithChar('['))
        return authority.upToFirstOccurrenceOf("]", true, false).toLowerCase();
    return authority.upToFirstOccurrenceOf(":", false, false).toLowerCase();
}

// Accepts only written-out addresses, as no name is looked up: "localhost" and "127.1" fail for
// want of four parts.
bool isLoopbackHost(const juce::String& host)
{
    if (host == "[::1]")
        return true;
    juce::StringArray parts;
    parts.addTokens(host, ".", {});
    if (parts.size() != 4 || parts[0] != "127")
        return false;
    for (const auto& part : parts)
        if (part.isEmpty() || part.length() > 3 || !part.containsOnly("0123456789") || part.getIntValue() > 255)
            return false;
    return true;
}
} // namespace

juce::URL withFields(const juce::String& address, const FormFields& fields)
{
    juce::URL request(address);
    for (const auto& [name, value] : fields)
        request = request.withParameter(name, value);
    return request;
}

std::optional<juce::String> post(const juce::URL& request)
{
    return fetch(request, juce::URL::ParameterHandling::inPostData);
}

std::optional<juce::String> get(const juce::URL& request)
{
    return fetch(request, juce::URL::ParameterHandling::inAddress);
}

std::unique_ptr<juce::XmlElement> parseReply(const juce::String& text)
{
    return juce::parseXML(text);
}

bool readBooleanAttribute(const juce::XmlElement& element, const juce::String& name)
{
    // " true" and "yes" read as true, "0" and "no" as false; the empty test guards value[0].
    const juce::String value = element.getStringAttribute(name).trimStart();
    return value.isNotEmpty() && juce::String("1TtYy").containsChar(value[0]);
}

bool isSecureOrLoopbackAddress(const juce::String& address)
{
    const juce::String scheme = address.upToFirstOccurrenceOf("://", false, false).toLowerCase();
    if (!address.contains("://") || hostOf(address).isEmpty())
        return false;
    return scheme == "https" || (scheme == "http" && isLoopbackHost(hostOf(address)));
}
} // namespace web
