#pragma once

// The 8-bit code page of every file a machine reads (job and side files) and of the serializer's names:
// Windows-1252. Exactly one byte per character, so column widths survive the conversion.

#include <string>
#include <string_view>

// Wide text to Windows-1252; a character the code page lacks becomes '?'. A kept byte (below) is written as
// that byte where the code page defines it, else as '?'.
std::string ToSystemCodePage(std::wstring_view text);
// One character of it.
char ToSystemCodePage(wchar_t ch);

// Windows-1252 to wide text. The five bytes the code page leaves undefined map to the same code points.
std::wstring FromSystemCodePage(std::string_view text);

// A byte of a text that is no part of well-formed UTF-8 (a Latin-1 "\xE4" that another tool wrote into a
// rules database), kept in wide text as U+DC80 + byte less 0x80: a lone low surrogate, which no
// well-formed text holds, so the byte is told from every character and written back as it was.
constexpr wchar_t KeptByte(unsigned char byte) { return static_cast<wchar_t>(0xDC00 + byte); }
constexpr bool IsKeptByte(wchar_t ch) { return ch >= 0xDC80 && ch <= 0xDCFF; }
constexpr unsigned char KeptByteValue(wchar_t ch) { return static_cast<unsigned char>(ch - 0xDC00); }

// UTF-8 to and from wide text, for JSON, XML and the terminal. Invalid UTF-8 (a stray or cut sequence, an
// overlong or surrogate one, a code point beyond Unicode) becomes U+FFFD, a byte at a time. ToUtf8 writes a
// kept byte as that byte and any other character outside Unicode as U+FFFD.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);
// The same, appended to out (for readers that gather many texts in one buffer).
void AppendFromUtf8(std::string_view text, std::wstring& out);
// UTF-8 to wide text keeping every byte that is no UTF-8 as a kept byte, so that ToUtf8 gives back the
// bytes read: for texts a database holds, which are written back or carried in a backup.
std::wstring FromUtf8KeepingBytes(std::string_view text);
void AppendFromUtf8KeepingBytes(std::string_view text, std::wstring& out);
