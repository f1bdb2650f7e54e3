#include "jobfilter/PbzJobFileReader.h"

#include "jobfilter/PbzFilterTools.h"
#include "jobfilter/PbzJobLine.h"

#include "afx/Path.h"
#include "afx/StdioFile.h"
#include "afx/String.h"
#include "eav/EavException.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The start of the angle line, the comment that holds a bar's cut angles in a machining line's fields.
constexpr std::wstring_view s_strAngleLineStart = L"* BS999999";

// A line as a message shows it: whole, or its start and its length when it is long; its control
// characters and bidirectional marks escaped, so that a name it holds can neither run on the terminal nor
// start a line of its own.
CString ShownLine(const CString& strLine, unsigned long long nLength)
{
    if (nLength <= static_cast<unsigned long long>(CPbzJobFileReader::s_nShownLength))
        return L"\"" + EscapeControlTextKeepingBackslashes(strLine) + L"\"";
    return L"\"" + EscapeControlTextKeepingBackslashes(strLine.Left(CPbzJobFileReader::s_nShownLength)) + L"...\" (" +
           CString(std::to_wstring(nLength)) + L" characters)";
}

// The bytes that may stand after a job file's end mark: its line end, the closing 0x00, the 0x1A another
// program fills the last block with, and white space an editor leaves (blanks, tabs): a machine stops at the
// mark and takes none of them for a line.
bool IsAfterEndMark(unsigned char c)
{
    return c == 0x1A || c == '\r' || c == '\n' || c == 0x00 || c == ' ' || c == '\t';
}

// The first word of a job line ("Tarmex" of "Tarmex 1,  4711, 3, ..."): letters only, so that no line of a
// bar (a head line "S...", a machining line "BS...", a comment "* ...") can begin with it; empty where the
// first line begins otherwise.
CString JobLineWord(const CString& strFirstLine)
{
    const int iBlank = strFirstLine.Find(L' ');
    if (iBlank < 2)
        return CString();
    for (int i = 0; i < iBlank; ++i) {
        const wchar_t c = strFirstLine.GetAt(i);
        if (!((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z')))
            return CString();
    }
    const wchar_t cFirst = strFirstLine.GetAt(0);
    return cFirst == L'S' || cFirst == L'B' ? CString() : strFirstLine.Left(iBlank + 1);
}

// Whether the text of line from nAt on goes on as a job line does after its first word: a build number (none in a
// test run), a comma, and the job and item ids, each after a comma and blanks ("1,  4711,  3,"). Only a job line
// holds the ids so: a comment that happens to name the program does not.
bool GoesOnAsJobLine(std::wstring_view line, size_t nAt)
{
    const auto digits = [&](bool bAtLeastOne) {
        const size_t nStart = nAt;
        while (nAt < line.size() && line[nAt] >= L'0' && line[nAt] <= L'9')
            ++nAt;
        return !bAtLeastOne || nAt > nStart;
    };
    const auto commaAndBlanks = [&] {
        if (nAt >= line.size() || line[nAt] != L',')
            return false;
        const size_t nStart = ++nAt;
        while (nAt < line.size() && line[nAt] == L' ')
            ++nAt;
        return nAt > nStart;
    };
    return digits(false) && commaAndBlanks() && digits(true) && commaAndBlanks() && digits(true) && nAt < line.size() &&
           line[nAt] == L',';
}

// Whether line may hold a pasted job line or a joined machining line: a comment, or a machining line longer than the
// fields its count announces. Asked of every line, so it looks at as little as it can.
inline bool MayHoldLineWithin(const CString& strLine)
{
    const std::wstring_view line = strLine.Str();
    if (line.size() <= 15 || (line[0] != L'B' && line[0] != L'*'))
        return false;
    // A machining line's fields, or the angle line's behind its star; any other comment may hold one.
    const size_t nStart = line[0] == L'*' ? 2 : 0;
    if (nStart == 2 && (line.size() <= 17 || line[2] != L'B'))
        return true;
    const wchar_t cTens = line[nStart + 10], cOnes = line[nStart + 11];
    return !(cTens >= L'0' && cTens <= L'9' && cOnes >= L'0' && cOnes <= L'9') ||
           line.size() > nStart + 15 + 6 * static_cast<size_t>((cTens - L'0') * 10 + (cOnes - L'0'));
}

} // namespace

size_t CPbzJobFileReader::EndOfOwnFields(const CString& strLine)
{
    // A machining line, or the angle line: the same fields behind the comment's star, all of them the program's. A
    // line no longer than the fields its count announces holds nothing behind them, which every line the program wrote
    // shows at a look at its count: only a longer one has its fields checked.
    const std::wstring_view line = strLine.Str();
    const size_t nStart = line.starts_with(L"BS") ? 0 : line.starts_with(s_strAngleLineStart) ? 2 : std::wstring_view::npos;
    if (nStart == std::wstring_view::npos || line.size() < nStart + 15)
        return std::wstring_view::npos;
    const wchar_t cTens = line[nStart + 10], cOnes = line[nStart + 11];
    if (cTens >= L'0' && cTens <= L'9' && cOnes >= L'0' && cOnes <= L'9' &&
        line.size() <= nStart + 15 + 6 * static_cast<size_t>((cTens - L'0') * 10 + (cOnes - L'0')))
        return std::wstring_view::npos;
    return CPbzFilterTools::EndOfMachiningFields(line, nStart);
}

int CPbzJobFileReader::FindJobLineWithin(const CString& strLine) const
{
    if (m_strJobLineWord.IsEmpty())
        return -1;
    // Only behind a line's own fields: the texts of a comment or a head line (a workgroup's description, a surface,
    // a bar's name) are the user's, who may write anything there, the program's name and numbers included.
    const size_t nEnd = EndOfOwnFields(strLine);
    if (nEnd == std::wstring_view::npos)
        return -1;
    const std::wstring_view line = strLine.Str(), word = m_strJobLineWord.Str();
    return line.substr(nEnd).starts_with(word) && GoesOnAsJobLine(line, nEnd + word.size()) ? static_cast<int>(nEnd) : -1;
}

int CPbzJobFileReader::FindMachiningLineWithin(const CString& strLine)
{
    const std::wstring_view line = strLine.Str();
    if (line.empty() || line[0] != L'*')
        return -1;
    // Behind the angle line's fields.
    if (line.starts_with(s_strAngleLineStart)) {
        const size_t nEnd = EndOfOwnFields(strLine);
        return nEnd != std::wstring_view::npos && CPbzFilterTools::IsMachiningText(line.substr(nEnd)) ? static_cast<int>(nEnd) : -1;
    }
    // Right behind the count a working's or a workgroup's comment closes with ("- ( 3 )"), up to the line's end. The
    // program writes its words before the count (a description, a name) or after it behind " - " (a partner, a fitting),
    // so a user's text never stands there: a description that holds "( 3 )BS..." is followed by the program's count.
    for (size_t nAt = line.find(L")BS"); nAt != std::wstring_view::npos; nAt = line.find(L")BS", nAt + 1)) {
        if (!CPbzFilterTools::IsMachiningText(line.substr(nAt + 1)))
            continue;
        long lCount = 0;
        const CString strText(line.substr(1));
        int iAfter = CPbzJobLine::FindCommentCount(strText, lCount);
        if (iAfter < 0)
            return -1;
        // The count's place in the line: behind the star, then its blanks, digits and blanks up to the ")".
        size_t n = static_cast<size_t>(iAfter) + 1;
        while (n < line.size() && line[n] == L' ')
            ++n;
        while (n < line.size() && line[n] >= L'0' && line[n] <= L'9')
            ++n;
        while (n < line.size() && line[n] == L' ')
            ++n;
        return n == nAt ? static_cast<int>(nAt + 1) : -1;
    }
    return -1;
}

void CPbzJobFileReader::RefuseTextAfterEndMark(CStdioFile& file, const CString& strLine, int iEnd, std::uint64_t nLineStart,
                                               bool bLineCut)
{
    const std::uint64_t nMark = nLineStart + static_cast<std::uint64_t>(iEnd);
    bool bText = bLineCut;
    for (int i = iEnd + 1; i < strLine.GetLength() && !bText; ++i)
        bText = !(strLine.GetAt(i) < 0x80 && IsAfterEndMark(static_cast<unsigned char>(strLine.GetAt(i))));
    // The rest of the file is looked at up to its first byte that no end holds, so the cost is bounded by
    // the file, which was bounded before it was read.
    char acBytes[4096];
    for (unsigned n = 0; !bText && (n = file.Read(acBytes, sizeof acBytes)) > 0;)
        bText = std::any_of(acBytes, acBytes + n, [](char c) { return !IsAfterEndMark(static_cast<unsigned char>(c)); });
    if (!bText)
        return;
    const std::uint64_t nLength = file.GetLength();
    throw CEavException(CEavException::FormatText(
        L"%s, line %ld, character %d (byte %llu of the file): text follows the end mark of the job file (the byte 0x1A), "
        L"%llu more bytes up to the file's end; a machine stops at the mark and would never read that text, which may be "
        L"part of the job (two files joined, a note typed after the end), so the file is not read (remove what follows "
        L"the end mark, or write the file again)",
        ShownPath(file.GetFilePath()), m_lLinesRead + 1, iEnd + 1, static_cast<unsigned long long>(nMark + 1),
        static_cast<unsigned long long>(nLength > nMark + 1 ? nLength - nMark - 1 : 0)));
}

void CPbzJobFileReader::RefuseMissingEndMark(const CStdioFile& file, std::uint64_t nFileLength) const
{
    // A file of fewer than two lines holds no bar: its reader tells it as no job file.
    if (m_lLinesRead < 2)
        return;
    CString strWhere;
    if (m_bLastLineEnded) {
        strWhere = CEavException::FormatText(L"the file ends after line %ld", m_lLinesRead);
    } else {
        // The CR of a line end cut before its LF counts as a character of the line.
        strWhere = CEavException::FormatText(L"the file ends within line %ld, after its character %llu, before that line's end",
                                             m_lLinesRead, static_cast<unsigned long long>(m_nLastLineLength));
    }
    throw CEavException(CEavException::FormatText(
        L"%s: %s (%llu bytes) without the end mark that closes every job file (the byte 0x1A): it may have been cut short (a "
        L"copy broken off, a disk that filled), and a machine must not take it for a whole job, so it is not read (copy or "
        L"write the file again)",
        ShownPath(file.GetFilePath()), strWhere, static_cast<unsigned long long>(nFileLength)));
}

void CPbzJobFileReader::BoundLines(CStdioFile& file)
{
    file.SetMaxLineLength(s_nMaxLineLength);
}

bool CPbzJobFileReader::ReadLine(CStdioFile& file, CString& strLine)
{
    if (m_bEndSeen) {
        strLine.Empty();
        return false;
    }
    // Where the reader stands is counted from the bytes each line took: the system is asked once a file, not
    // once a line.
    if (!m_bPositionKnown) {
        m_nPosition = file.GetPosition();
        m_bPositionKnown = true;
    }
    const std::uint64_t nLineStart = m_nPosition;
    if (!file.ReadString(strLine)) {
        if (!file.IsTextMode())
            RefuseMissingEndMark(file, nLineStart);
        return false;
    }
    m_nPosition += file.GetLineBytesRead();
    std::uint64_t nLength = file.GetLineLength();
    if (!file.IsTextMode()) {
        // Without its line end the line was the file's last; a line end is one byte, LF, a CR before it counted in
        // the line's length.
        m_bLastLineEnded = m_nPosition - nLineStart > nLength;
        m_nLastLineLength = nLength;
        if (!strLine.IsEmpty() && strLine.GetAt(strLine.GetLength() - 1) == L'\r') {
            strLine.Str().pop_back(); // in place: a copy of every line would cost an allocation a line
            --nLength;
        }
        // Of an overlong line only its start is looked at, as a text reader does.
        const int iEnd = strLine.Find(L'\x1a');
        if (iEnd >= 0 && static_cast<std::size_t>(iEnd) <= s_nMaxLineLength) {
            // A 0x1A ends the file only where nothing but an end follows it, at a line's start as within a
            // line: two files joined, or a comment another program began with the byte, hold lines behind it.
            RefuseTextAfterEndMark(file, strLine, iEnd, nLineStart, nLength > static_cast<std::uint64_t>(strLine.GetLength()));
            m_bEndSeen = true;
            strLine = strLine.Left(iEnd);
            nLength = static_cast<std::uint64_t>(iEnd);
            if (strLine.IsEmpty())
                return false;
        }
    }
    ++m_lLinesRead;
    if (nLength > s_nMaxLineLength) {
        throw CEavException(CEavException::FormatText(
            L"%s, line %ld: a line of %llu characters is no line of a job file (they hold at most %llu): ",
            ShownPath(file.GetFilePath()), m_lLinesRead, static_cast<unsigned long long>(nLength), static_cast<unsigned long long>(s_nMaxLineLength)) +
            L"\"" + EscapeControlTextKeepingBackslashes(strLine.Left(s_nShownLength)) + L"...\"");
    }
    // A job file holds one job: a second job line is two job files joined, the first one's end mark removed, and a
    // reader that went on would take the second job's bars for bars of the first.
    if (m_lLinesRead == 1) {
        m_strJobLineWord = JobLineWord(strLine);
    } else if (!m_strJobLineWord.IsEmpty() && std::wstring_view(strLine.Str()).starts_with(m_strJobLineWord.Str())) {
        throw CEavException(CEavException::FormatText(
            L"%s, line %ld: a second job line %s stands in the job file, whose job line is line 1: two job files were joined, the "
            L"first one's end mark removed, and a reader would take the bars of the second job for bars of the first, so the "
            L"file is not read (keep each job in a file of its own: lines 1 to %ld, to be closed by the end mark of a job file "
            L"(the byte 0x1A, a line end and 0x00, as the second part ends), and line %ld to the end)",
            ShownPath(file.GetFilePath()), m_lLinesRead, ShownLine(strLine, nLength), m_lLinesRead - 1, m_lLinesRead));
    } else if (MayHoldLineWithin(strLine)) {
        // Every line the program wrote but a comment ends with its own fields, as one look at its count tells.
        if (const int iJobLine = FindJobLineWithin(strLine); iJobLine >= 0) {
            // The same paste with the line end before the end mark removed too: the second job line goes on the first
            // job's last line, which a reader would reject alone and then read on into the second job's bars.
            throw CEavException(CEavException::FormatText(
                L"%s, line %ld, character %d: the text of a second job line %s stands within the line, and the job line is line 1: two "
                L"job files were joined, the first one's end mark and the line end before it removed, and a reader would take the "
                L"bars of the second job for bars of the first, so the file is not read (keep each job in a file of its own: lines 1 "
                L"to %ld up to its character %d, to be closed by a line end and the end mark of a job file (the byte 0x1A, a line end "
                L"and 0x00, as the second part ends), and from its character %d to the end)",
                ShownPath(file.GetFilePath()), m_lLinesRead, iJobLine + 1,
                ShownLine(strLine.Mid(iJobLine), nLength - static_cast<std::uint64_t>(iJobLine)), m_lLinesRead, iJobLine, iJobLine + 1));
        }
        // A line end lost in an editor joins a machining line onto the comment before it: the machine reads the
        // comment whole and machines nothing of it. The line is kept as it was; the user is told where it stands.
        if (FindMachiningLineWithin(strLine) >= 0 && m_lJoined++ < s_nListed)
            m_vctJoined.emplace_back(m_lLinesRead, strLine);
    }
    return true;
}

CString CPbzJobFileReader::GetMessage() const
{
    return ListLines(DbiGetText(30673), m_vctLines, GetCount());
}

CString CPbzJobFileReader::ListLines(const CString& strTitle, const CTVector<std::pair<long, CString>>& vctLines, long lCount,
                                     long lLines)
{
    if (lLines < 0)
        lLines = lCount;
    CString strMessage;
    strMessage.Format(L"%s (%ld):", strTitle.GetString(), lCount);
    long nListed = 0;
    for (const auto& [lLine, strLine] : vctLines) {
        if (nListed++ == s_nListed)
            break;
        strMessage += L"\n" + CString(std::to_wstring(lLine)) + L": " +
                      ShownLine(strLine, static_cast<unsigned long long>(strLine.GetLength()));
    }
    if (lLines > std::min<long>(s_nListed, vctLines.GetSize()))
        strMessage += L"\n...";
    return strMessage;
}

CString CPbzJobFileReader::GetJoinedMessage() const
{
    return ListLines(L"Lines of the job file that hold a machining line within a comment, whose line end was lost (an editor's "
                     L"stray Delete): the machine reads the comment whole and machines nothing of it; the file keeps the line as it "
                     L"is (put the machining line, from its \"BS\", on a line of its own)",
                     m_vctJoined, m_lJoined);
}

void CPbzJobFileReader::Report() const
{
    if (!IsEmpty())
        DbiMessageBox(GetMessage(), MB_ICONINFORMATION, nullptr, false);
    if (m_lJoined > 0)
        DbiMessageBox(GetJoinedMessage(), MB_ICONWARNING, nullptr, false);
}
