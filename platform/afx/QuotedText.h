#pragma once

// A text from outside (a project, the rules, a backup) as a terminal line quotes it.

#include "afx/String.h"

#include <cstddef>
#include <string>
#include <string_view>

// The text in double quotes, its control characters and bidirectional marks escaped as
// EscapeControlTextKeepingBackslashes does (a NUL included: the text is taken by its length), and cut after
// nMaxChars characters with the count of what was left out ("abc..." (and 99920 more characters)), so that
// neither a command for the terminal nor a text of a megabyte reaches it.
constexpr std::size_t s_nQuotedTextLength = 80;
CString QuotedText(const CString& strText, std::size_t nMaxChars = s_nQuotedTextLength);
// The same without the quotes, for a text a line shows bare (an article in parentheses): escaped and cut
// alike (abc... (and 99920 more characters)).
CString BoundedText(const CString& strText, std::size_t nMaxChars = s_nQuotedTextLength);

// A message as the terminal is given it: each of its lines (split at the line feeds the message put there to
// begin a line of its own) escaped as EscapeControlTextKeepingBackslashes does, so that no control character,
// bidirectional mark or line separator of a text that reached the message unquoted runs on the terminal or
// starts a line of its own. Every point that prints an error, a warning or a note passes its text here, as the
// last barrier; an outside text enters a message through QuotedText all the same, which bounds it and keeps a
// line feed of it from breaking the message's line. Escaping twice changes nothing.
std::string TerminalText(std::string_view strUtf8);
std::string TerminalText(const CString& strText);

// The text in Unicode's composed form (NFC), for comparing a line a user gives back with the lines a list
// printed: a terminal or a tool that gives "ä" as "a" and a combining diaeresis (NFD) gives the same line. A
// text that is no UTF-8 comes back as it is.
std::string ComposedText(std::string_view strUtf8);
