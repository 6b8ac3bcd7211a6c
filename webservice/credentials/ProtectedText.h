#pragma once

#include <juce_core/juce_core.h>

// Secrets kept in the settings file (the password) are stored encrypted, never in the clear: AES-256
// in GCM mode with a random key of this user's, made on first need in a file only the user may read
// (mode 0600) in the per-user data folder. The stored form is base64 text.
namespace web
{
// The stored form of text; empty text, or a key that cannot be made, gives an empty stored form.
juce::String protectText(const juce::String& text);

// The text back, or empty when it cannot be decrypted: key file gone or changed, text damaged.
juce::String unprotectText(const juce::String& stored);

// The key's file: "WebServiceKey" in the per-user data folder.
juce::File protectionKeyFile();
} // namespace web
