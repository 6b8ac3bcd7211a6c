/*
 * Narrows the inherited mark list to a filtered view without removing records. The view stores
 * record indices, so it is valid only for the list it was built from, and clear drops both
 * together.
 */
#include "analysis/beatkit/OnsetMarks.h"

void COnsetMarks::clear()
{
    CBeatMarks::clear();
    filtered.clear();
    filterSet = false;
}

int COnsetMarks::getCount() const
{
    return filterSet ? static_cast<int>(filtered.size()) : recordCount();
}

std::int32_t COnsetMarks::getPosition(int index) const
{
    if (!filterSet)
        return CBeatMarks::getPosition(index);
    if (index < 0 || index >= static_cast<int>(filtered.size()))
        return -1;
    return record(filtered[static_cast<std::size_t>(index)]).position;
}

void COnsetMarks::setThreshold(float threshold)
{
    // Built afresh from all records, so a lower threshold brings marks back; a strength equal to
    // the threshold is left out.
    filtered.clear();
    for (int i = 0; i < recordCount(); ++i)
        if (record(i).value > threshold)
            filtered.push_back(i);
    // Tells a filter that passed nothing, with count 0, from no filter at all.
    filterSet = true;
}
