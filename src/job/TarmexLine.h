#pragma once

// CTarmexLine: a line of the job file or the side file, or a piece of one, as it is written. The program's
// own frame (literals, the numbers it formats, the text table) and the texts from outside (names,
// articles, descriptions from the project, the host data, the rules, a backup, a job file read back) stay
// apart until they meet here: an outside text enters only through Text, which writes each control
// character as "?" (a line break would start a false line the machine reads, 0x1A ends the file for it),
// NUL included, since the text is taken by its length. A CString converts to no line, so every caller
// says which of the two it hands over. The outside texts that are written with "?" (a control character,
// or a letter the code page lacks) travel with the line, so that the writer tells the job summary exactly
// the texts the files hold so. A value: copy it freely.

#include "afx/String.h"

#include <cstddef>
#include <type_traits>
#include <vector>

class CTarmexLine
{
public:
    CTarmexLine() = default;
    // A literal of the program is frame.
    template <std::size_t N>
    CTarmexLine(const wchar_t (&szFrame)[N]) : m_strWritten(szFrame)
    {
    }

    // The program's own words: a number it formatted, a text of the text table. Never a text that came
    // from outside.
    static CTarmexLine Frame(const CString& strFrame);
    // A text from outside, every control character of it (by its length, NUL included) a "?".
    static CTarmexLine Text(const CString& strOutside);
    // The format (frame) filled with the arguments: lines (their written texts, for %s) and numbers. A
    // CString is refused at compile time: it enters as Text or Frame.
    template <class... Args>
    static CTarmexLine Format(const CTarmexLine& format, const Args&... args)
    {
        static_assert(((std::is_arithmetic_v<Args> || std::is_enum_v<Args> || std::is_same_v<Args, CTarmexLine>) && ...),
                      "a text enters a line of the job file as CTarmexLine::Text or CTarmexLine::Frame");
        CTarmexLine line;
        line.m_vctQuestioned = format.m_vctQuestioned;
        (line.TakeQuestioned(args), ...);
        line.m_strWritten.Format(format.m_strWritten.GetString(), Written(args)...);
        return line;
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
    // The outside texts of the line, as given, that are written with "?" in some place, in the order
    // they joined it.
    const std::vector<CString>& GetTextsWithQuestionMarks() const { return m_vctQuestioned; }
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
    void TakeQuestioned(const CTarmexLine& line);
    template <class T>
        requires(!std::is_same_v<T, CTarmexLine>)
    void TakeQuestioned(const T&)
    {
    }

    CString m_strWritten;                // frame and escaped texts
    std::vector<CString> m_vctQuestioned; // outside texts written with "?", as given; mostly empty
};
