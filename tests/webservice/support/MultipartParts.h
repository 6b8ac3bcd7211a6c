#pragma once

#include "tests/support/LoopbackHttpServer.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// One part of a "multipart/form-data" body as python's email package reads it.
struct FormPart
{
    std::string name, filename; // filename empty for a text field
    std::string md5;            // of the part's bytes, lower-case hexadecimal
    size_t length = 0;
    std::string text;           // a text field's value
};

// The parts of a request's body, in order; empty when the body is not multipart. With savedPart,
// the bytes of the part of that name are written to saveTo.
std::vector<FormPart> multipartParts(const LoopbackHttpServer::Request& request, const std::string& savedPart = {},
                                     const juce::File& saveTo = {});

// The MD5 digest that md5sum prints for a file.
std::string md5sumOf(const juce::File& file);

// A file of length bytes that repeat no pattern, made from seed.
juce::File makeNoiseFile(const juce::File& file, size_t length, int seed);
