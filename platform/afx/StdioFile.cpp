#include "afx/StdioFile.h"

#include "afx/CodePage.h"

#include <string>

bool CStdioFile::Open(const CString& strPath, unsigned nOpenFlags, CFileException* pError)
{
    m_bEndSeen = false;
    return CFile::Open(strPath, nOpenFlags, pError);
}

void CStdioFile::WriteString(const wchar_t* pszText)
{
    if (pszText)
        WriteText(pszText);
}

void CStdioFile::WriteText(std::wstring_view text)
{
    // One pass: each character to its byte, in text mode "\n" as CR LF. The buffer is sized for the
    // worst case once and reused, so writing a large file allocates nothing per line.
    const bool bText = IsTextMode();
    m_strBytes.resize(bText ? 2 * text.size() : text.size());
    size_t n = 0;
    for (wchar_t ch : text) {
        const char c = ch < 0x80 ? static_cast<char>(ch) : ToSystemCodePage(ch);
        if (bText && c == '\n')
            m_strBytes[n++] = '\r';
        m_strBytes[n++] = c;
    }
    Write(m_strBytes.data(), static_cast<unsigned>(n));
}

bool CStdioFile::ReadString(CString& strLine)
{
    strLine.Empty();
    m_nLineLength = 0;
    m_nLineBytesRead = 0;
    std::string_view bytes;
    std::uint64_t nLineBytes = 0;
    if (m_bEndSeen || !ReadLineBytes(bytes, m_nMaxLineLength, nLineBytes))
        return false;
    m_nLineBytesRead = nLineBytes;
    // Bytes of the line that the view does not hold (the middle of an overlong line).
    const std::uint64_t nNotHeld = nLineBytes - bytes.size();
    if (IsTextMode()) {
        // The end byte ends the file for a text reader; what follows it (CR LF, 0x00) is no line.
        // Of an overlong line the view holds the start, so an end byte within the bound is found.
        const size_t iEnd = bytes.find('\x1a');
        if (iEnd != std::string_view::npos && (nNotHeld == 0 || iEnd <= m_nMaxLineLength)) {
            m_bEndSeen = true;
            bytes = bytes.substr(0, iEnd);
            if (bytes.empty())
                return false;
        }
    }
    if (!bytes.empty() && bytes.back() == '\n')
        bytes.remove_suffix(1);
    if (IsTextMode() && !bytes.empty() && bytes.back() == '\r')
        bytes.remove_suffix(1);
    m_nLineLength = (m_bEndSeen ? 0 : nNotHeld) + bytes.size();
    strLine = CString(FromSystemCodePage(bytes));
    return true;
}
