/*
 * Copies up to the source's terminator or the field's last byte, whichever comes first.
 */
#include "TextCopy.h"

void copyText(char* destination, const char* source, std::size_t size)
{
    std::size_t length = 0;
    while (length + 1 < size && source[length] != '\0')
    {
        destination[length] = source[length];
        ++length;
    }
    destination[length] = '\0';
}
