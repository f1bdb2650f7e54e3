#pragma once

// CPbzJobFileReader: reads the lines of one job file and keeps those that failed the line check, with
// their line numbers, so that the reader tells the user once per file instead of once per line. It is the
// one reader of a job file's lines: whatever reads a job file back reads through it. Of a file read in
// binary mode it takes CR LF or LF as a line end, and a job file is whole or refused: the byte 0x1A ends
// the file only where nothing but an end (line ends, 0x00, more 0x1A, blanks and tabs) follows it, at a line's start as
// within a line (two job files joined, or a comment another program began with the byte, hold lines
// behind it, which a reader that stopped there would drop unsaid), and a file without that end mark may
// have been cut short (a copy broken off, a disk that filled).

#include "afx/String.h"
#include "eav/TVector.h"

#include <cstddef>
#include <cstdint>
#include <utility>

class CStdioFile;

class CPbzJobFileReader
{
public:
    // Bounds the lines file hands out to s_nMaxLineLength characters. REQUIRES: file is open for reading.
    static void BoundLines(CStdioFile& file);

    // Reads the next line of file into strLine and counts it (the first line of the file is number 1).
    // False when no line is left. A line longer than s_nMaxLineLength is no line of a job file (a
    // machine's lines are shorter than a hundred characters): throws CEavException naming the file,
    // the line number, the line's length and its first s_nShownLength characters. Of a file in binary
    // mode a 0x1A ends the file (the text before it in its line the last line) only where nothing but line
    // ends, 0x00 and 0x1A follows it; else nothing is taken, and CEavException names the file, the line,
    // the place of the 0x1A in the line and in the file, and how much follows it. A file of two lines or
    // more that ends without such a 0x1A throws CEavException naming where it ends (after which line, or
    // within which line after how many characters) and its size; one of fewer lines is left to the
    // caller, who tells it as no job file. A later line that begins as line 1, the job line, does (a second job
    // line: two job files joined, the first one's end mark removed), or that holds right behind its own fields (a
    // machining line's, or the angle line's) the job line's first word going on as a job line does (a build number,
    // then the job and item ids after commas: the same paste with the line end before the end mark removed too),
    // throws CEavException naming its place; the texts of comments and head lines are the user's and never judged so.
    // A comment that holds a whole machining line where its own form ends (FindMachiningLineWithin) is counted and
    // kept for GetJoinedMessage. No
    // system call is made a line. REQUIRES: one instance reads every line of a binary file, as it keeps where
    // the end was.
    bool ReadLine(CStdioFile& file, CString& strLine);
    // The lines read so far.
    long GetLinesRead() const { return m_lLinesRead; }

    // Records the line read last as rejected: counted, its text kept only among the first s_nListed, which the
    // message shows, so that a file of rejected lines costs no more memory than one of good lines.
    void Add(const CString& strLine)
    {
        if (m_lRejected++ < s_nListed)
            m_vctLines.emplace_back(m_lLinesRead, strLine);
    }

    bool IsEmpty() const { return m_lRejected == 0; }
    long GetCount() const { return m_lRejected; }

    // The message: text 30673 with the count, then one line per rejected line ("12: "text""), at most
    // s_nListed of them; a longer list ends in "...". A line longer than s_nShownLength characters
    // shows its start and its length.
    CString GetMessage() const;
    // A message of that form for other lines of a job file: strTitle, the count lCount, then the lines
    // (line number and text; the first few of lLines, which is lCount when negative), at most s_nListed of
    // them, and "..." when more lines were left unlisted.
    static CString ListLines(const CString& strTitle, const CTVector<std::pair<long, CString>>& vctLines, long lCount,
                             long lLines = -1);
    // The lines that hold a machining line within a comment (see ReadLine), counted as read.
    long GetJoinedCount() const { return m_lJoined; }
    // Their message: a title that says what the machine makes of them and how to mend them, the count, then one line per
    // such line as GetMessage lists them.
    CString GetJoinedMessage() const;
    // Shows GetMessage as an information box when a line was rejected, and GetJoinedMessage as a warning when a line
    // holds a machining line within a comment.
    void Report() const;

    static constexpr long s_nListed = 10;
    static constexpr std::size_t s_nMaxLineLength = 65536;
    static constexpr int s_nShownLength = 80;

private:
    // Throws, naming the place, when the file holds more than an end after the 0x1A at iEnd of strLine (the
    // line read from nLineStart on, its line end taken off; bLineCut: more of it than strLine holds); reads
    // the file to its end otherwise.
    void RefuseTextAfterEndMark(CStdioFile& file, const CString& strLine, int iEnd, std::uint64_t nLineStart, bool bLineCut);

    // Where the fields of a line of the program's own form end where text follows them: a machining line's, or the
    // angle line's (a comment of the same fields behind its star), as the count of measures bounds them; npos for a
    // line that ends with them, and for any other line, whose texts (a comment's words, a head line's surface and
    // name) are the user's.
    static size_t EndOfOwnFields(const CString& strLine);
    // Where the text of a job line (the first word of line 1 going on as a job line goes on: see ReadLine) begins
    // within strLine, right behind its own fields (EndOfOwnFields), the one place a job line pasted onto the last line
    // of a job file can stand; -1 where it holds none.
    int FindJobLineWithin(const CString& strLine) const;
    // Where a whole machining line runs to the end of the comment strLine, joined onto it where the program's own
    // form of the comment ends: behind the angle line's fields, or right behind the count that closes a working's or a
    // workgroup's comment ("- ( 3 )"); -1 where it holds none. A user's text never stands in either place.
    static int FindMachiningLineWithin(const CString& strLine);

    // Throws, naming where the file ends (nFileLength bytes), when a binary file of two lines or more ended
    // without its end mark.
    void RefuseMissingEndMark(const CStdioFile& file, std::uint64_t nFileLength) const;

    long m_lLinesRead = 0;
    std::uint64_t m_nPosition = 0;       // where the next line begins in the file, counted from the lines read
    bool m_bPositionKnown = false;       // m_nPosition was taken from the file at the first line
    CString m_strJobLineWord;            // the first word of line 1 with its blank: a later line that begins so is
                                         // a second job line
    bool m_bEndSeen = false;             // a binary file's end mark was read: no line follows
    bool m_bLastLineEnded = true;        // the line read last had its line end
    std::uint64_t m_nLastLineLength = 0; // its length without the LF
    CTVector<std::pair<long, CString>> m_vctLines; // line number and text of the first s_nListed rejected lines
    long m_lRejected = 0;                          // the lines rejected
    CTVector<std::pair<long, CString>> m_vctJoined; // the same of the first comments that hold a machining line
    long m_lJoined = 0;                             // the comments that hold a machining line
};
