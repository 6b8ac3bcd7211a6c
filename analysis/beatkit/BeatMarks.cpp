/*
 * Keeps marks in one growing vector and answers queries on them by index or by position. Reads and
 * changes by index are range-checked first, so a bad index yields -1 or an error code and leaves
 * the list alone. Nothing here sorts: the nearest-mark search relies on callers to append and
 * insert in ascending position.
 */
#include "analysis/beatkit/BeatMarks.h"

#include "analysis/beatkit/KitResult.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
bool inRange(int index, int count)
{
    return index >= 0 && index < count;
}
} // namespace

void CBeatMarks::clear()
{
    records.clear();
}

void CBeatMarks::keepLast(int n)
{
    // The clamp makes a negative n empty the list and a large n keep it whole; 10 records with n =
    // 3 drop the first 7.
    const int dropped = recordCount() - std::clamp(n, 0, recordCount());
    records.erase(records.begin(), records.begin() + dropped);
}

int CBeatMarks::reserve(int capacity)
{
    if (reserved)
        return kitresult::notReady;
    try
    {
        records.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    }
    catch (const std::bad_alloc&)
    {
        return kitresult::creationFailed;
    }
    // Set only after success, so a failed reservation can be tried again.
    reserved = true;
    return kitresult::ok;
}

MarkRecord* CBeatMarks::getRecords(int* capacity)
{
    if (capacity != nullptr)
        *capacity = static_cast<int>(records.capacity());
    // The pointer goes straight into the vector, so growth of the list can invalidate it. Only the
    // first getCount() entries hold marks, even when the capacity is larger.
    return records.data();
}

int CBeatMarks::getCount() const
{
    return recordCount();
}

float CBeatMarks::getValue(int index) const
{
    return inRange(index, recordCount()) ? record(index).value : -1.0f;
}

std::int32_t CBeatMarks::getLastPosition() const
{
    return records.empty() ? -1 : records.back().position;
}

void CBeatMarks::removeLast()
{
    if (!records.empty())
        records.pop_back();
}

void CBeatMarks::append(std::int32_t position, float value, float tempo, float weight)
{
    records.push_back({position, value, tempo, weight});
}

void CBeatMarks::append(std::int32_t position, float value)
{
    append(position, value, 0.0f, 0.0f);
}

std::int32_t CBeatMarks::getPosition(int index) const
{
    return inRange(index, recordCount()) ? record(index).position : -1;
}

int CBeatMarks::setValue(int index, float value)
{
    if (!inRange(index, recordCount()))
        return kitresult::invalidArgument;
    records[static_cast<std::size_t>(index)].value = value;
    return kitresult::ok;
}

void CBeatMarks::setThreshold(float)
{
}

void CBeatMarks::replaceAll(const MarkRecord* replacement, int n)
{
    // A negative n empties the list. The source must not lie inside this list, which assign() does
    // not allow.
    records.assign(replacement, replacement + std::max(n, 0));
}

std::int32_t CBeatMarks::distanceToNext(int index) const
{
    // The upper bound is one lower than usual because record index + 1 is read too; an empty or
    // one-mark list always gives -1.
    if (!inRange(index, recordCount() - 1))
        return -1;
    return record(index + 1).position - record(index).position;
}

int CBeatMarks::findNearest(std::int32_t position, int startIndex) const
{
    const int last = recordCount() - 1;
    int index = std::max(startIndex, 0);
    if (index >= last)
        return -1;
    // Widened to 64 bits, since the difference of two 32-bit positions can overflow.
    const auto distance = [&](int i) { return std::abs(std::int64_t{record(i).position} - position); };
    for (; index < last; ++index)
        if (distance(index + 1) > distance(index))
            return index;
    // With marks at 100, 200 and 400, position 210 stops at index 1, and 300 is a tie that walks
    // on to index 2. Position 450 passes the last mark and gives -1.
    return position < record(last).position ? last : -1;
}

int CBeatMarks::insert(int index, const MarkRecord& inserted)
{
    if (index < 0 || index > recordCount())
        return kitresult::invalidArgument;
    records.insert(records.begin() + index, inserted);
    return kitresult::ok;
}
