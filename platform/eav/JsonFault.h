#pragma once

// Finding where a JSON text goes wrong, for the messages of every JSON input the system reads (the
// project file, the host master data, the settings): the JSON path and the line and column of the
// first fault, and what the fault is. A text is walked without building a document, so a file nested
// a million levels deep or holding 1e400 is described, never a crash or a bare library message.

#include "afx/String.h"

#include <optional>
#include <string>
#include <string_view>

struct SJsonFault
{
    enum class EKind
    {
        Syntax,      // not JSON
        NotUtf8,     // a byte sequence that is no UTF-8
        NumberRange, // a number beyond double, or a whole number beyond 64 bits
        TooDeep,     // objects and lists nested deeper than the limit
        Utf16,       // UTF-16 text, as some editors save "Unicode"
        JobFile,     // a job file (".pbz"), closed by its end mark, given where JSON is read
        KeyTwice,    // an object that gives one key twice (FindKeyGivenTwice)
        JobFileCut,  // a job file cut short: its second line a bar's head line, its end mark missing
        JobFileTextAfterEndMark, // a job file whose end mark is followed by text (a note typed after it, a second file)
        AfterDocument, // text that is no JSON after a whole document (a second document, a tail left by a rewrite)
    };
    EKind eKind = EKind::Syntax;
    std::string strPath; // JSON pointer of the value being read, "/" for the document
    long lLine = 1;       // 0 where the fault has no one place (too deep, a whole number too large)
    long lColumn = 1;
    std::string strToken; // the number's text for NumberRange; the start of the text after the end mark for
                          // JobFileTextAfterEndMark, whose lLine and lColumn are the mark's and nAfterMark the bytes after
                          // it; the second spelling for KeyTwice of two spellings
    size_t nAfterMark = 0;
    size_t nMaxDepth = 0; // the limit, for TooDeep
    // KeyTwice of two spellings (FindKeyGivenTwice): the first spelling and its place; empty where both are alike.
    std::string strFirstKey;
    long lFirstLine = 0;
    long lFirstColumn = 0;

    // "<file>: <path>: <cause> (line L, column C)"; a syntax fault keeps its long-standing form
    // "<file>: line L, column C: not valid JSON".
    CString Describe(const CString& strFile) const;
};

// The first fault of the text, or nothing when it is JSON that nests no deeper than nMaxDepth. Text
// in UTF-16 (a byte-order mark, or a zero byte among the first two) is told as such, not as the
// syntax fault its first byte would be; a text closed by a job file's end mark (the byte 0x1A with nothing but
// line ends, blanks, NULs and more 0x1A after it) as a job file, and one whose second line is a bar's head line as a
// job file cut short where it holds no 0x1A, or as one with text after its end mark where text follows its first 0x1A;
// other text that is no JSON after a whole document as AfterDocument, at the place of its first byte.
std::optional<SJsonFault> FindJsonFault(std::string_view strText, size_t nMaxDepth);

// How FindKeyGivenTwice compares two keys of one object.
enum class EKeyCase
{
    eExact,   // keys that differ in case only are two keys
    eIgnored, // keys that differ in case only are one key, as the settings read them
};

// The first key that an object of the text gives twice, spelt alike once its escapes are read ("A" and "\u0041"),
// and with eIgnored also where the two spellings differ in case only: its path (the object's, then the key as
// spelt the second time) and the line and column of its second spelling, and where the two spellings differ, the
// first spelling and its place; nothing where every object gives each key once. A JSON reader keeps one of the two
// values and drops the other without a word (a reader that ignores case takes whichever it meets first), so a file
// that holds such an object is refused, never read with half of it. REQUIRES: the text is JSON (FindJsonFault
// found nothing).
std::optional<SJsonFault> FindKeyGivenTwice(std::string_view strText, EKeyCase eCase = EKeyCase::eExact);

// A JSON pointer token: "~" and "/" escaped.
std::string JsonPointerToken(std::string_view strKey);
