/*
 * Answers HTTP requests on a loopback socket from one background thread, with blocking reads and
 * writes inside the accept handler. Each accepted connection goes through serve(): the head is
 * parsed, the body is read to its Content-Length, the request is recorded, and the script's reply
 * is written before the socket is shut down. Only then is the next accept queued, so connections
 * are handled strictly in turn. The script, the body settings and the recorded requests are shared
 * with the test's thread and are touched only under the mutex.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <chrono>
#include <istream>
#include <sstream>

namespace asio = boost::asio;
using asio::ip::tcp;

namespace
{
std::string lowerCase(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    // A text of nothing but blanks has no first character to find and gives an empty string, which
    // is how readHead recognises the "\r" line that ends the head.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

LoopbackHttpServer::Request readHead(std::istream& head)
{
    LoopbackHttpServer::Request request;
    std::string target, line;
    head >> request.method >> target;
    // Takes the rest of the request line, the HTTP version, so that the loop below starts at the
    // first header.
    std::getline(head, line);
    const auto question = target.find('?');
    // "/a?b=1" splits into path "/a" and query "b=1"; without a question mark the whole target is
    // the path.
    request.path = target.substr(0, question);
    request.query = question == std::string::npos ? std::string() : target.substr(question + 1);
    while (std::getline(head, line) && trimmed(line).size() > 0)
    {
        const auto colon = line.find(':');
        if (colon != std::string::npos)
            request.headers[lowerCase(trimmed(line.substr(0, colon)))] = trimmed(line.substr(colon + 1));
    }
    return request;
}

std::string reasonOf(int status)
{
    return status == 200 ? "OK" : status == 307 ? "Temporary Redirect" : status == 500 ? "Internal Server Error" : "Status";
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer()
    : acceptor(context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0))
{
    listeningPort = acceptor.local_endpoint().port();
    // The first accept is queued before the thread starts: run() returns at once when the context
    // has no work.
    acceptNext();
    thread = std::thread([this] { context.run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stop();
}

void LoopbackHttpServer::stop()
{
    // Makes a second call harmless, as when the destructor follows an explicit stop().
    if (!thread.joinable())
        return;
    context.stop();
    // The join waits for a handler that is still running, and the acceptor is closed only
    // afterwards, so the two threads never use it together.
    thread.join();
    boost::system::error_code ignored;
    acceptor.close(ignored);
}

void LoopbackHttpServer::readBody(tcp::socket& socket, Request& request, size_t alreadyRead)
{
    size_t chunkBytes;
    int pauseMs;
    bool keep;
    {
        // The settings are copied once per body, so readBodies() takes effect from the next body
        // on and the lock is not held during slow reads.
        const std::lock_guard guard(mutex);
        chunkBytes = bodyChunkBytes;
        pauseMs = bodyPauseMs;
        keep = keepBodies;
    }
    const size_t length = request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
    // Bytes that came in with the head count towards the length. With a length of 10, 3 bytes
    // already read and chunks of 4, the loop reads 4 and then 3.
    request.bodyLength = alreadyRead;
    if (!keep)
        request.body.clear();
    std::string chunk(chunkBytes, '\0');
    while (request.bodyLength < length)
    {
        const size_t read = asio::read(socket, asio::buffer(chunk.data(), std::min(chunkBytes, length - request.bodyLength)));
        request.bodyLength += read;
        if (keep)
            request.body.append(chunk, 0, read);
        if (pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
}

void LoopbackHttpServer::readBodies(size_t chunkBytes, int pauseMs, bool keep)
{
    const std::lock_guard guard(mutex);
    // A chunk of 0 bytes would never advance the loop in readBody, hence at least 1.
    bodyChunkBytes = std::max<size_t>(chunkBytes, 1);
    bodyPauseMs = pauseMs;
    keepBodies = keep;
}

void LoopbackHttpServer::answer(Script newScript)
{
    const std::lock_guard guard(mutex);
    script = std::move(newScript);
}

std::string LoopbackHttpServer::address(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(listeningPort) + path;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    const std::lock_guard guard(mutex);
    return recorded;
}

void LoopbackHttpServer::acceptNext()
{
    acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
        if (error)
            return;
        try
        {
            serve(socket);
        }
        catch (const std::exception&)
        {
            // A client that went away mid-request: the next one is served all the same.
        }
        acceptNext();
    });
}

// The head up to its blank line, then a body of Content-Length bytes; "Expect: 100-continue" is
// answered first, as curl waits for it before sending larger bodies.
void LoopbackHttpServer::serve(tcp::socket& socket)
{
    asio::streambuf buffer;
    const size_t headSize = asio::read_until(socket, buffer, "\r\n\r\n");
    // read_until may take in more than the head; whatever follows headSize is the start of the
    // body.
    std::string received(asio::buffers_begin(buffer.data()), asio::buffers_end(buffer.data()));
    buffer.consume(buffer.size());
    std::istringstream head(received.substr(0, headSize));
    Request request = readHead(head);
    request.body = received.substr(headSize);
    if (lowerCase(request.headers["expect"]) == "100-continue")
        asio::write(socket, asio::buffer(std::string("HTTP/1.1 100 Continue\r\n\r\n")));
    readBody(socket, request, request.body.size());
    Script current;
    {
        const std::lock_guard guard(mutex);
        recorded.push_back(request);
        // The script is copied and then called without the lock, so it may itself call requests()
        // or answer(). The request is recorded by then, before its reply is sent.
        current = script;
    }
    const Reply reply = current ? current(request) : Reply{};
    const std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status)
                               + (reply.location.empty() ? "" : "\r\nLocation: " + reply.location)
                               + "\r\nContent-Type: text/xml; charset=utf-8"
                               + (reply.sendsLength ? "\r\nContent-Length: " + std::to_string(reply.body.size()) : "")
                               + "\r\nConnection: close\r\n\r\n" + reply.body;
    asio::write(socket, asio::buffer(answer));
    boost::system::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
}
