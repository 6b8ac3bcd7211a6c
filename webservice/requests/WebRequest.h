#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// How every request of the web-service client is made: an address from the start-up data with form
// fields in a fixed order, sent synchronously on the calling thread; the reply is read whole as text
// and parsed as an XML document.
namespace web
{
using FormFields = std::vector<std::pair<juce::String, juce::String>>;

// The address with its fields, in order; toString(true) shows them as a query.
juce::URL withFields(const juce::String& address, const FormFields& fields);

// The reply to a POST of the fields as a form body, or to a GET with them in the query; nothing when
// no reply could be fetched (no connection, or a status other than 2xx).
std::optional<juce::String> post(const juce::URL& request);
std::optional<juce::String> get(const juce::URL& request);

// The root element of a reply, or null when the text is not an XML document.
std::unique_ptr<juce::XmlElement> parseReply(const juce::String& text);

// The service's booleans: true when the attribute's first non-blank character is 1, T, t, Y or y;
// an absent attribute reads as false.
bool readBooleanAttribute(const juce::XmlElement& element, const juce::String& name);

// Whether credentials may go to the address: https (its certificate is checked), or http to a
// loopback address (127.0.0.0/8 or [::1]), which never leaves the computer.
bool isSecureOrLoopbackAddress(const juce::String& address);
} // namespace web
