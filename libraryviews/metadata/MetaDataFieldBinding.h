#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <variant>
#include <vector>

// One editable control of a metadata dialog and the record field behind it: the field's bit in the
// column mask that the repository writes with, and the most characters the control keeps.
template <typename Record>
struct MetaDataFieldBinding
{
    int controlId;
    int fieldBit;
    int maxLength;
    std::variant<juce::String Record::*, int Record::*, float Record::*> field;

    std::uint64_t mask() const { return std::uint64_t(1) << fieldBit; }
};

// A dialog class's bindings, sorted by control id once and looked up by bisection.
template <typename Record>
class MetaDataFieldBindings
{
public:
    explicit MetaDataFieldBindings(std::vector<MetaDataFieldBinding<Record>> table) : table(std::move(table))
    {
        std::sort(this->table.begin(), this->table.end(),
                  [](const auto& a, const auto& b) { return a.controlId < b.controlId; });
    }

    // The binding of a control, or null for a control that has none.
    const MetaDataFieldBinding<Record>* find(int controlId) const
    {
        const auto found = std::lower_bound(table.begin(), table.end(), controlId,
                                            [](const auto& binding, int id) { return binding.controlId < id; });
        return found != table.end() && found->controlId == controlId ? &*found : nullptr;
    }

    auto begin() const { return table.begin(); }
    auto end() const { return table.end(); }

private:
    std::vector<MetaDataFieldBinding<Record>> table;
};

namespace metadatatext
{
// Numbers as the dialogs show them: decimal, and a tempo with two decimals or empty for 0 (no tempo).
juce::String showNumber(int value);
juce::String showTempo(float bpm);
// Optional blanks and a sign, then the digits up to the first other character, in the C locale;
// no digits give 0 ("1a" gives 1, "abc" 0).
int parseNumber(const juce::String& text);
// The decimal number at the start of the text, in the C locale; no number, and "nan" or "inf", give 0.
float parseTempo(const juce::String& text);
} // namespace metadatatext

// The text a control shows for the field, and the field read back from a control's text.
template <typename Record>
juce::String fieldText(const Record& record, const MetaDataFieldBinding<Record>& binding)
{
    struct Show
    {
        const Record& record;
        juce::String operator()(juce::String Record::*text) const { return record.*text; }
        juce::String operator()(int Record::*number) const { return metadatatext::showNumber(record.*number); }
        juce::String operator()(float Record::*tempo) const { return metadatatext::showTempo(record.*tempo); }
    };
    return std::visit(Show{record}, binding.field);
}

template <typename Record>
void readFieldText(Record& record, const MetaDataFieldBinding<Record>& binding, const juce::String& text)
{
    struct Read
    {
        Record& record;
        const juce::String& text;
        void operator()(juce::String Record::*field) const { record.*field = text; }
        void operator()(int Record::*number) const { record.*number = metadatatext::parseNumber(text); }
        void operator()(float Record::*tempo) const { record.*tempo = metadatatext::parseTempo(text); }
    };
    std::visit(Read{record, text}, binding.field);
}
