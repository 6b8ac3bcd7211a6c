/*
 * Takes a recorded multipart request apart so that tests can compare its parts with what was meant
 * to be sent, and makes the files to send. The parsing is left to Python's email package, run as a
 * separate process that gets the body through a temporary file and returns the parts as JSON. MD5
 * sums stand for the contents, so binary parts need not pass through JSON.
 */
#include "tests/webservice/support/MultipartParts.h"

#include "tests/support/ToolRunner.h"

namespace
{
// Reads the body as a MIME message whose head is the request's Content-Type.
constexpr char partsScript[] = R"(import sys, json, hashlib, email, email.policy
body = open(sys.argv[2], 'rb').read()
message = email.message_from_bytes(b'Content-Type: ' + sys.argv[1].encode() + b'\r\n\r\n' + body,
                                   policy=email.policy.HTTP)
parts = []
if message.is_multipart():
    for part in message.iter_parts():
        data = part.get_payload(decode=True) or b''
        filename = part.get_filename() or ''
        name = part.get_param('name', header='content-disposition') or ''
        if len(sys.argv) > 4 and name == sys.argv[3]:
            open(sys.argv[4], 'wb').write(data)
        parts.append({'name': name, 'filename': filename,
                      'md5': hashlib.md5(data).hexdigest(), 'length': len(data),
                      'text': '' if filename else data.decode('utf-8')})
print(json.dumps(parts))
)";
} // namespace

std::vector<FormPart> multipartParts(const LoopbackHttpServer::Request& request, const std::string& savedPart,
                                     const juce::File& saveTo)
{
    const juce::File body = juce::File::createTempFile(".body");
    body.replaceWithData(request.body.data(), request.body.size());
    // Header names are looked up in lower case. Without a content type the script sees no
    // multipart message and the result is an empty list.
    const auto contentType = request.headers.count("content-type") ? request.headers.at("content-type") : "";
    std::vector<std::string> arguments{"-c", partsScript, contentType, body.getFullPathName().toStdString()};
    // With -c Python puts the first argument after the script at index 1, so the part's name
    // becomes argument 3 and the target file argument 4. The script saves a part only when both
    // are given.
    if (!savedPart.empty())
        arguments.insert(arguments.end(), {savedPart, saveTo.getFullPathName().toStdString()});
    // The tool has to finish before the body file is deleted, because the script reads it.
    const std::string json = runTool("python3", arguments);
    body.deleteFile();
    std::vector<FormPart> parts;
    const juce::var list = juce::JSON::parse(juce::String::fromUTF8(json.c_str()));
    // getArray gives a null pointer for anything but an array, so this relies on the script
    // printing a list, even an empty one.
    for (const auto& part : *list.getArray())
        parts.push_back({part["name"].toString().toStdString(), part["filename"].toString().toStdString(),
                         part["md5"].toString().toStdString(), static_cast<size_t>(static_cast<juce::int64>(part["length"])),
                         part["text"].toString().toStdString()});
    return parts;
}

std::string md5sumOf(const juce::File& file)
{
    // md5sum prints the file name after the sum; the first 32 characters are the hexadecimal
    // digits, in the same form as the md5 of a FormPart.
    return runTool("md5sum", {file.getFullPathName().toStdString()}).substr(0, 32);
}

juce::File makeNoiseFile(const juce::File& file, size_t length, int seed)
{
    juce::MemoryBlock bytes(length);
    // The same seed and length give the same bytes again, so a failing test can be repeated with
    // identical data.
    juce::Random random(seed);
    random.fillBitsRandomly(bytes.getData(), bytes.getSize());
    file.replaceWithData(bytes.getData(), bytes.getSize());
    return file;
}
