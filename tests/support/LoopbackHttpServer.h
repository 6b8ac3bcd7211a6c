#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for the web-service tests: it listens on a free port from
// construction to stop() or destruction, records every request it gets and answers each from the
// script the test gives (200 with an empty body until then). One connection at a time, closed after
// its answer. Nothing but the loopback address is ever bound or contacted.
//     LoopbackHttpServer server;
//     server.answerWith("<r result=\"true\"/>");
//     ... request server.address("/signin") ...
//     EXPECT_EQ(server.requests().at(0).method, "POST");
class LoopbackHttpServer
{
public:
    struct Request
    {
        std::string method, path, query, body;
        std::map<std::string, std::string> headers; // names in lower case
        size_t bodyLength = 0;                      // also when the body is not kept
    };
    struct Reply
    {
        int status = 200;
        std::string body;
        std::string location; // sent as "Location" when not empty
        bool sendsLength = true; // without "Content-Length" the body ends where the connection closes
    };
    using Script = std::function<Reply(const Request&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();

    void answer(Script script);
    void answerWith(const std::string& body) { answer([body](const Request&) { return Reply{200, body}; }); }
    // How later bodies are read: chunkBytes at a time with pauseMs after each (a slow peer), and
    // kept in Request::body or, for bodies too large to hold, only counted. At first: at once, kept.
    void readBodies(size_t chunkBytes, int pauseMs, bool keep);
    // Stops listening: later connections are refused.
    void stop();

    int port() const { return listeningPort; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string address(const std::string& path) const;
    std::vector<Request> requests() const;

private:
    void acceptNext();
    void serve(boost::asio::ip::tcp::socket& socket);
    void readBody(boost::asio::ip::tcp::socket& socket, Request& request, size_t alreadyRead);

    boost::asio::io_context context;
    boost::asio::ip::tcp::acceptor acceptor;
    int listeningPort = 0;
    mutable std::mutex mutex;
    Script script;
    size_t bodyChunkBytes = 1 << 20;
    int bodyPauseMs = 0;
    bool keepBodies = true;
    std::vector<Request> recorded;
    std::thread thread;
};
