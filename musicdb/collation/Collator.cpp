/*
 * Opens, configures and closes ICU collators and compares UTF-16 texts with them. A comparison
 * finds the first letter or digit of each text and decides by its kind when the texts differ in
 * that; otherwise ICU compares them. The collator comes from the caller, who must keep it open
 * meanwhile and close it once.
 */
#include "musicdb/collation/Collator.h"

#include <unicode/ucol.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace
{
bool isLetterOrDigit(UChar unit)
{
    // The test sees one UTF-16 unit at a time, so the halves of a surrogate pair count as neither
    // letter nor digit and are skipped like punctuation.
    return u_isalpha(unit) || u_isdigit(unit);
}

int firstLetterOrDigit(const UChar* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (isLetterOrDigit(text[i]))
            return i;
    return -1;
}

int sign(UCollationResult result)
{
    return result == UCOL_GREATER ? 1 : result == UCOL_LESS ? -1 : 0;
}

void configure(UCollator* collator, const std::string& locale, UErrorCode& status)
{
    // ICU calls do nothing once status holds a failure, so these can follow one another and the
    // caller checks once at the end.
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_CASE_LEVEL, UCOL_OFF, &status);
    if (locale != "ja_JP")
        return;
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_QUATERNARY, &status);
    // Current ICU refuses the old hiragana switch: its Japanese tailoring already sets hiragana
    // apart at the quaternary level, which is what the switch asked for.
    UErrorCode hiraganaStatus = U_ZERO_ERROR;
    ucol_setAttribute(collator, UCOL_HIRAGANA_QUATERNARY_MODE, UCOL_ON, &hiraganaStatus);
    if (U_FAILURE(hiraganaStatus) && hiraganaStatus != U_UNSUPPORTED_ERROR)
        status = hiraganaStatus;
    ucol_setAttribute(collator, UCOL_CASE_LEVEL, UCOL_ON, &status);
}
} // namespace

UCollator* openCollator(const std::string& locale, std::string* failure)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.c_str(), &status);
    if (U_SUCCESS(status))
        configure(collator, locale, status);
    if (U_SUCCESS(status))
        return collator;
    // Reached when opening or configuring failed; ucol_close accepts the null that a failed
    // ucol_open returns.
    ucol_close(collator);
    if (failure != nullptr)
        *failure = u_errorName(status);
    return nullptr;
}

void closeCollator(UCollator* collator)
{
    if (collator != nullptr)
        ucol_close(collator);
}

int compareCollated(UCollator* collator, int length1, const void* text1, int length2, const void* text2)
{
    const auto* units1 = static_cast<const UChar*>(text1);
    const auto* units2 = static_cast<const UChar*>(text2);
    const int count1 = length1 / 2;
    const int count2 = length2 / 2;
    const int start1 = firstLetterOrDigit(units1, count1);
    const int start2 = firstLetterOrDigit(units2, count2);
    if (start1 < 0 && start2 < 0)
        return sign(ucol_strcoll(collator, units1, count1, units2, count2));
    // A text without any letter or digit goes last, even behind texts that start with a digit.
    if (start2 < 0)
        return -1;
    if (start1 < 0)
        return 1;
    const bool digit1 = u_isdigit(units1[start1]);
    const bool digit2 = u_isdigit(units2[start2]);
    if (digit1 != digit2)
        return digit1 ? 1 : -1;
    // Only the start is skipped: "...Abba" has start 3 and compares equal to "Abba", while
    // punctuation further in still reaches ICU.
    return sign(ucol_strcoll(collator, units1 + start1, count1 - start1, units2 + start2, count2 - start2));
}

int compareCollatedTerminated(UCollator* collator, const char16_t* text1, const char16_t* text2)
{
    // Doubled because compareCollated takes bytes and halves them again.
    return compareCollated(collator, u_strlen(text1) * 2, text1, u_strlen(text2) * 2, text2);
}
