#include "foundation/parameter/ParameterBase.h"

#include "foundation/parameter/NormalisedRange.h"

#include <utility>

namespace vexolin::parameter
{
namespace
{
// Clears the flag however the announcement ends: a listener that throws must not leave the
// parameter refusing every later value.
class NotifyingScope
{
public:
    explicit NotifyingScope(bool& flag) : flag(flag) { flag = true; }
    ~NotifyingScope() { flag = false; }

private:
    bool& flag;
};
} // namespace

ParameterBase::ParameterBase(const char* name) : name(name), label(name)
{
}

void ParameterBase::setNormalisedValue(double n, bool force)
{
    n = limitToUnit(n);
    if (notifying || (n == normalisedValue && !force))
        return;
    normalisedValue = n;
    valueChanged();
    const NotifyingScope scope(notifying);
    changed.emit(this);
}

lite::signals::Connection ParameterBase::addListener(boost::function<void(ParameterBase*)> callback)
{
    return changed.connect(std::move(callback));
}
} // namespace vexolin::parameter
