#pragma once

// CTarmexLine: a line of the job file or the side file, or a piece of one, as it is written. The program's
// own frame (its literals and the numbers it formats) and the texts from outside (names, articles,
// descriptions from the project, the host data, the rules, a backup, a job file read back, and the host's
// text table, which a user may change) stay apart until they meet here: an outside text enters only
// through Text, TextInField or TableText, which write each control character as "?" (a line break would
// start a false line the machine reads, 0x1A ends the file for it), NUL included, since the text is taken
// by its length. No CString converts to a line, and none enters it as frame: every caller says which outside
// text it hands over. The outside texts that stand in the line otherwise than given travel with it (written
// with "?": a control character, or a letter the code page lacks; or cut to a field's width), each with what
// the line holds of it, so that the writer tells the job summary exactly what the files hold. A value: copy
// it freely.

#include "afx/String.h"

#include <cstddef>
#include <type_traits>
#include <vector>

class CTarmexLine
{
public:
    // An outside text that stands in the line otherwise than given.
    struct SOutsideText
    {
        CString strGiven;   // as given
        CString strWritten; // what the line holds of it (the file's writer still makes "?" of a letter the
                            // code page lacks)
        bool bQuestioned = false;          // a character of it that stands in the line is written as "?"
        const wchar_t* pszField = nullptr; // cut: the field that cut it (a literal: "article"), else null
        int iWidth = 0;                    // cut: the field's width
        // The field compares by its name.
        bool operator==(const SOutsideText& other) const;
    };

    CTarmexLine() = default;
    // A literal of the program is frame.
    template <std::size_t N>
    CTarmexLine(const wchar_t (&szFrame)[N]) : m_strWritten(szFrame)
    {
    }

    // A text from outside, every control character of it (by its length, NUL included) a "?".
    static CTarmexLine Text(const CString& strOutside);
    // A text from outside in a field of iWidth characters: its first iWidth characters, each control
    // character a "?". A longer text is cut there, and the line records the cut with pszField (a literal
    // naming the field: "article") and the width, so that the cut is told, never only made.
    static CTarmexLine TextInField(const CString& strOutside, int iWidth, const wchar_t* pszField);
    // Text number lTextNr of the host's text table (DbiGetText): an outside text like any other.
    static CTarmexLine TableText(long lTextNr);
    // The format (frame) filled with the arguments: lines (their written texts, for %s) and numbers. A
    // CString is refused at compile time: it enters as Text, TextInField or TableText. A field of fixed
    // width takes its outside text through TextInField, which tells the cut; a precision of the format
    // cuts silently.
    template <class... Args>
    static CTarmexLine Format(const CTarmexLine& format, const Args&... args)
    {
        CTarmexLine line;
        line.AppendFormat(format, args...);
        return line;
    }
    // Format, appended to the line.
    template <class... Args>
    CTarmexLine& AppendFormat(const CTarmexLine& format, const Args&... args)
    {
        static_assert(((std::is_arithmetic_v<Args> || std::is_enum_v<Args> || std::is_same_v<Args, CTarmexLine>) && ...),
                      "a text enters a line of the job file as CTarmexLine::Text, TextInField or TableText");
        TakeOutside(format);
        m_strWritten.AppendFormat(format.m_strWritten.GetString(), Written(args)...);
        (TakeOutside(args), ...);
        return *this;
    }

    CTarmexLine& operator+=(const CTarmexLine& other);
    friend CTarmexLine operator+(CTarmexLine a, const CTarmexLine& b)
    {
        a += b;
        return a;
    }

    // The text as the file gets it, without line end. Letters the code page lacks are still there: the
    // file's writer turns each into "?".
    const CString& GetWritten() const { return m_strWritten; }
    bool IsEmpty() const { return m_strWritten.IsEmpty(); }
    // The outside texts of the line that stand in it otherwise than given, in the order they joined it.
    const std::vector<SOutsideText>& GetOutsideTexts() const { return m_vctOutside; }
    // The written text with the characters from iStart on (iLength of them) replaced by the frame's;
    // the outside texts of the line stay counted.
    CTarmexLine Replaced(int iStart, int iLength, const CTarmexLine& frame) const;

    // Whether a character of an outside text takes a "?" in a line: a control character (C0, DEL, C1)
    // or a letter the system code page lacks.
    static bool IsWrittenAsQuestionMark(wchar_t ch);
    static bool IsControl(wchar_t ch) { return ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch <= 0x9F); }
    // The text with every control character "?", by its length.
    static CString WithoutControls(const CString& str);

    // The written texts compare; what was given is no part of the line.
    bool operator==(const CTarmexLine& other) const { return m_strWritten == other.m_strWritten; }

private:
    static const CString& Written(const CTarmexLine& line) { return line.m_strWritten; }
    template <class T>
        requires(!std::is_same_v<T, CTarmexLine>)
    static const T& Written(const T& value)
    {
        return value;
    }
    void TakeOutside(const CTarmexLine& line);
    template <class T>
        requires(!std::is_same_v<T, CTarmexLine>)
    void TakeOutside(const T&)
    {
    }

    CString m_strWritten;                 // frame and escaped texts
    std::vector<SOutsideText> m_vctOutside; // mostly empty
};
