/*
 * Finds the article that title sorting passes over and the character that indexes a title.
 */
#include "musicdb/collation/TitleText.h"

#include <unicode/uchar.h>

namespace
{
bool isBlank(char16_t unit)
{
    return unit == u'\t' || u_charType(unit) == U_SPACE_SEPARATOR;
}
} // namespace

int titlePrefixLength(const char16_t* text, int length)
{
    // Something must follow the blank, so "The " alone stays whole.
    if (length < 5)
        return 0;
    const bool the = (text[0] == u't' || text[0] == u'T') && (text[1] == u'h' || text[1] == u'H')
                     && (text[2] == u'e' || text[2] == u'E');
    return the && isBlank(text[3]) ? 4 : 0;
}

int firstTitleChar(const char16_t* text, int length)
{
    // For "The wall" the search starts at 4 and returns 87, the code of 'W'.
    for (int i = titlePrefixLength(text, length); i < length; ++i)
        if (u_isalpha(text[i]) || u_isdigit(text[i]))
            return static_cast<int>(u_toupper(text[i]));
    return 0;
}
