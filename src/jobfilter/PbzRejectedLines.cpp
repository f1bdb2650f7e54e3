#include "jobfilter/PbzRejectedLines.h"

#include "afx/Path.h"
#include "afx/StdioFile.h"
#include "afx/String.h"
#include "eav/EavException.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// A line as a message shows it: whole, or its start and its length when it is long; its control
// characters and bidirectional marks escaped, so that a name it holds can neither run on the terminal nor
// start a line of its own.
CString ShownLine(const CString& strLine, unsigned long long nLength)
{
    if (nLength <= static_cast<unsigned long long>(CPbzRejectedLines::s_nShownLength))
        return L"\"" + EscapeControlTextKeepingBackslashes(strLine) + L"\"";
    return L"\"" + EscapeControlTextKeepingBackslashes(strLine.Left(CPbzRejectedLines::s_nShownLength)) + L"...\" (" +
           CString(std::to_wstring(nLength)) + L" characters)";
}

// The bytes that may stand after a job file's end mark: its line end, the closing 0x00, and the 0x1A
// another program fills the last block with.
bool IsAfterEndMark(unsigned char c)
{
    return c == 0x1A || c == '\r' || c == '\n' || c == 0x00;
}

} // namespace

void CPbzRejectedLines::RefuseTextAfterEndMark(CStdioFile& file, const CString& strLine, int iEnd, std::uint64_t nLineStart,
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
        L"%s, line %ld, character %d (byte %llu of the file): the byte 0x1A, which ends a job file, stands where %llu more "
        L"bytes of the file follow, lines among them; a reader that stopped there would take the file for one cut short, so "
        L"it is not read (remove the byte, or write the file again)",
        ShownPath(file.GetFilePath()), m_lLinesRead + 1, iEnd + 1, static_cast<unsigned long long>(nMark + 1),
        static_cast<unsigned long long>(nLength > nMark + 1 ? nLength - nMark - 1 : 0)));
}

void CPbzRejectedLines::BoundLines(CStdioFile& file)
{
    file.SetMaxLineLength(s_nMaxLineLength);
}

bool CPbzRejectedLines::ReadLine(CStdioFile& file, CString& strLine)
{
    if (m_bEndSeen) {
        strLine.Empty();
        return false;
    }
    const std::uint64_t nLineStart = file.GetPosition();
    if (!file.ReadString(strLine))
        return false;
    std::uint64_t nLength = file.GetLineLength();
    if (!file.IsTextMode()) {
        if (!strLine.IsEmpty() && strLine.GetAt(strLine.GetLength() - 1) == L'\r') {
            strLine = strLine.Left(strLine.GetLength() - 1);
            --nLength;
        }
        // Of an overlong line only its start is looked at, as a text reader does.
        const int iEnd = strLine.Find(L'\x1a');
        if (iEnd >= 0 && static_cast<std::size_t>(iEnd) <= s_nMaxLineLength) {
            // A 0x1A that begins a line is the file's end mark, whatever a writer left behind it; one within a
            // line is none of this program's, and ends the file only where nothing but an end follows it.
            if (iEnd > 0)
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
    return true;
}

CString CPbzRejectedLines::GetMessage() const
{
    return ListLines(DbiGetText(30673), m_vctLines, GetCount());
}

CString CPbzRejectedLines::ListLines(const CString& strTitle, const CTVector<std::pair<long, CString>>& vctLines, long lCount)
{
    CString strMessage;
    strMessage.Format(L"%s (%ld):", strTitle.GetString(), lCount);
    long nListed = 0;
    for (const auto& [lLine, strLine] : vctLines) {
        if (nListed++ == s_nListed)
            break;
        strMessage += L"\n" + CString(std::to_wstring(lLine)) + L": " +
                      ShownLine(strLine, static_cast<unsigned long long>(strLine.GetLength()));
    }
    if (lCount > std::min<long>(s_nListed, vctLines.GetSize()))
        strMessage += L"\n...";
    return strMessage;
}

void CPbzRejectedLines::Report() const
{
    if (!IsEmpty())
        DbiMessageBox(GetMessage(), MB_ICONINFORMATION, nullptr, false);
}
