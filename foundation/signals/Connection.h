#pragma once

#include <boost/any.hpp>
#include <boost/function.hpp>

namespace lite::signals
{
// A listener's handle on one slot of a signal. Copies share the slot. Letting a Connection go keeps
// its callback connected; call disconnect() (or hold a ScopedConnection) to remove it.
class Connection
{
public:
    // Functions of one signature family; each ignores a token of any other signature.
    using DisconnectFunction = void (*)(const boost::any& token);
    using ReplaceFunction = void (*)(const boost::any& token, const boost::any& callback);

    Connection() = default;
    Connection(DisconnectFunction disconnectFunction, ReplaceFunction replaceFunction, boost::any token);

    // Removes the slot from its signal (when still connected to one) and forgets it.
    void disconnect();

    // Installs callback in place of the slot's current one; a callback of another signature than
    // the signal's changes nothing.
    template <typename F>
    void setSlotFunction(boost::function<F> callback)
    {
        if (replaceFunction != nullptr)
            replaceFunction(token, boost::any(std::move(callback)));
    }

private:
    DisconnectFunction disconnectFunction = nullptr;
    ReplaceFunction replaceFunction = nullptr;
    boost::any token;
};
} // namespace lite::signals
