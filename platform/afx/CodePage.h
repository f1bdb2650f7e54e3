#pragma once

// The 8-bit code page of every file a machine reads (job and side files) and of the serializer's names:
// Windows-1252. Exactly one byte per character, so column widths survive the conversion.

#include <string>
#include <string_view>

// Wide text to Windows-1252; a character the code page lacks becomes '?'.
std::string ToSystemCodePage(std::wstring_view text);
// One character of it.
char ToSystemCodePage(wchar_t ch);

// Windows-1252 to wide text. The five bytes the code page leaves undefined map to the same code points.
std::wstring FromSystemCodePage(std::string_view text);

// UTF-8 to and from wide text, for JSON, XML and the terminal. Invalid UTF-8 becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);
// The same, appended to out (for readers that gather many texts in one buffer).
void AppendFromUtf8(std::string_view text, std::wstring& out);
