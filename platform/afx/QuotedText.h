#pragma once

// A text from outside (a project, the rules, a backup) as a terminal line quotes it.

#include "afx/String.h"

#include <cstddef>

// The text in double quotes, its control characters and bidirectional marks escaped as
// EscapeControlTextKeepingBackslashes does (a NUL included: the text is taken by its length), and cut after
// nMaxChars characters with the count of what was left out ("abc..." (and 99920 more characters)), so that
// neither a command for the terminal nor a text of a megabyte reaches it.
constexpr std::size_t s_nQuotedTextLength = 80;
CString QuotedText(const CString& strText, std::size_t nMaxChars = s_nQuotedTextLength);
