#pragma once

#include "foundation/signals/Connection.h"

#include <boost/any.hpp>
#include <boost/function.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace lite::signals
{
namespace detail
{
template <typename F>
class Signal_Base;

// An ordered list of callbacks. Emitting calls the live ones in connection order. No locks: a signal
// is connected, disconnected and emitted by one thread at a time, chosen by its owner.
template <typename... Args>
class Signal_Base<void(Args...)>
{
public:
    using Function = boost::function<void(Args...)>;

    // Names one connection; its type differs per signature, so no token is taken for another's.
    struct Connection_Token
    {
        Signal_Base* signal;
        std::int32_t id;
    };

    // Ids are never reused, even after a disconnect.
    Connection connect(Function callback)
    {
        const std::int32_t id = nextId++;
        slots.push_back({id, hold(std::move(callback))});
        return Connection(&disconnectThrough, &replaceThrough, boost::any(Connection_Token{this, id}));
    }

    // Callbacks connected during the emission are reached by it; disconnected ones are not. An
    // exception from a callback ends the emission and reaches the caller.
    void emit(Args... args)
    {
        for (std::size_t position = 0; position < slots.size();)
        {
            if (slots[position].function == nullptr)
            {
                slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(position));
                continue;
            }
            // The callback may disconnect itself or connect more (moving the list): keep it alive.
            const auto callback = slots[position].function;
            (*callback)(args...);
            ++position;
        }
    }

    // Both do nothing for a null token or one of another signal. The slot record itself stays
    // listed until the next emission.
    void disconnect(const Connection_Token* token)
    {
        if (Slot* slot = find(token))
            slot->function = nullptr;
    }

    void setSlotFunction(const Connection_Token* token, Function callback)
    {
        if (Slot* slot = find(token))
            slot->function = hold(std::move(callback));
    }

private:
    struct Slot
    {
        std::int32_t id;
        std::shared_ptr<const Function> function; // null once disconnected
    };

    static std::shared_ptr<const Function> hold(Function callback)
    {
        return callback.empty() ? nullptr : std::make_shared<const Function>(std::move(callback));
    }

    Slot* find(const Connection_Token* token)
    {
        if (token == nullptr || token->signal != this)
            return nullptr;
        for (auto& slot : slots)
            if (slot.id == token->id)
                return &slot;
        return nullptr;
    }

    static const Connection_Token* liveToken(const boost::any& token)
    {
        const auto* held = boost::any_cast<Connection_Token>(&token);
        return held != nullptr && held->signal != nullptr ? held : nullptr;
    }

    static void disconnectThrough(const boost::any& token)
    {
        if (const auto* held = liveToken(token))
            held->signal->disconnect(held);
    }

    static void replaceThrough(const boost::any& token, const boost::any& callback)
    {
        const auto* held = liveToken(token);
        const auto* function = boost::any_cast<Function>(&callback);
        if (held != nullptr && function != nullptr)
            held->signal->setSlotFunction(held, *function);
    }

    std::int32_t nextId = 0;
    std::vector<Slot> slots;
};
} // namespace detail

template <typename F>
class Signal : public detail::Signal_Base<F>
{
};
} // namespace lite::signals
