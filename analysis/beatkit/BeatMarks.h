#pragma once

#include <cstdint>
#include <vector>

// One mark of the kit's mark lists: an onset (position and strength) or a beat (position, strength,
// local tempo in BPM and confidence). Positions are sample indices in the audio as fed to the kit.
struct MarkRecord
{
    std::int32_t position = 0;
    float value = 0.0f;
    float tempo = 0.0f;
    float weight = 0.0f;
};

// A growable list of marks: the beat marks of the tracker, and the base of the onset marks.
// Operations that can fail return a kitresult code; look-ups outside the list return -1.
class CBeatMarks
{
public:
    virtual ~CBeatMarks() = default;

    virtual void clear();
    // Moves the last n records to the front and drops the others.
    virtual void keepLast(int n);
    // Reserves room for capacity records; only the first call reserves (later ones: notReady).
    virtual int reserve(int capacity);
    virtual MarkRecord* getRecords(int* capacity);
    virtual int getCount() const;
    virtual float getValue(int index) const;
    virtual std::int32_t getLastPosition() const;
    virtual void removeLast();
    virtual void append(std::int32_t position, float value, float tempo, float weight);
    virtual void append(std::int32_t position, float value);
    virtual std::int32_t getPosition(int index) const;
    virtual int setValue(int index, float value);
    // Only the onset marks filter by strength; the beat marks ignore a threshold.
    virtual void setThreshold(float threshold);
    virtual void replaceAll(const MarkRecord* records, int n);

    // Position of record index + 1 minus that of record index; -1 when either is missing.
    std::int32_t distanceToNext(int index) const;
    // Index of the record nearest to position, walking from startIndex onward while the distance
    // does not grow (so equal distances give the later record). -1 when startIndex is the last
    // record or beyond; a walk that reaches the last record gives it only when position lies
    // before it, else -1.
    int findNearest(std::int32_t position, int startIndex) const;
    // Inserts before index (0 .. count); later records move up. invalidArgument outside that range.
    int insert(int index, const MarkRecord& record);

    // The record itself, for the kit's own use; index must be below the unfiltered count.
    const MarkRecord& record(int index) const { return records[static_cast<std::size_t>(index)]; }
    int recordCount() const { return static_cast<int>(records.size()); }

private:
    std::vector<MarkRecord> records;
    bool reserved = false;
};
