#pragma once

// CStdioFile: a text file in the system code page (Windows-1252), as the machines read them.
// In text mode (the default) WriteString turns each "\n" into carriage return and line feed, and
// ReadString accepts CR LF or LF and treats the byte 0x1A as the end of the file. With typeBinary
// nothing is translated (lines still end at "\n"; a CR before it is kept).
// Writing is atomic as in CFile: the target changes only on a successful Close.

#include "afx/File.h"

#include <cstdint>
#include <string>
#include <string_view>

class CStdioFile : public CFile
{
    DECLARE_RUNTIME_CLASS(CStdioFile)
public:
    CStdioFile() = default;

    bool Open(const CString& strPath, unsigned nOpenFlags, CFileException* pError = nullptr) override;

    // Writes the text converted to Windows-1252 (a character it lacks becomes "?").
    // Throws CFileException* on a write fault.
    void WriteString(const wchar_t* pszText);
    void WriteString(const CString& strText) { WriteText(strText.Str()); }

    // Reads the next line without its line end into strLine. Returns false (and an empty strLine)
    // when no line is left. A last line without a line end is returned as a line. A line longer than
    // the maximum line length is read to its end, but strLine gets only its first characters (the
    // maximum, and perhaps one or two more); GetLineLength tells its whole length.
    bool ReadString(CString& strLine);

    // Bounds what ReadString holds of one line (in characters, without the line end); unbounded by
    // default. A reader whose lines have a known size sets it, so that a file of one endless line
    // cannot take all memory.
    void SetMaxLineLength(std::size_t nMaxChars) { m_nMaxLineLength = nMaxChars; }
    // The whole length of the line ReadString read last, without its line end.
    std::uint64_t GetLineLength() const { return m_nLineLength; }
    // The bytes of the file the last ReadString took, its line end included (0 where it found no line): a
    // reader counts where it stands by them instead of asking the system a line.
    std::uint64_t GetLineBytesRead() const { return m_nLineBytesRead; }

    bool IsTextMode() const { return (OpenFlags() & typeBinary) == 0; }

private:
    void WriteText(std::wstring_view text);

    bool m_bEndSeen = false; // 0x1A was met in text mode
    std::size_t m_nMaxLineLength = SIZE_MAX;
    std::uint64_t m_nLineLength = 0;
    std::uint64_t m_nLineBytesRead = 0;
    std::string m_strBytes;  // WriteText's buffer, kept between calls
};
