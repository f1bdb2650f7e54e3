#include "afx/StdioFile.h"

#include "afx/CodePage.h"

#include <algorithm>
#include <string>

bool CStdioFile::Open(const CString& strPath, unsigned nOpenFlags, CFileException* pError)
{
    m_bEndSeen = false;
    return CFile::Open(strPath, nOpenFlags, pError);
}

void CStdioFile::WriteString(const wchar_t* pszText)
{
    if (!pszText)
        return;
    std::string bytes = ToSystemCodePage(pszText);
    if (IsTextMode()) {
        const auto nLineEnds = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        if (nLineEnds > 0) {
            // Every "\n" becomes CR LF, filled from the back in place.
            size_t iTarget = bytes.size() + nLineEnds;
            size_t iSource = bytes.size();
            bytes.resize(iTarget);
            while (iSource > 0) {
                const char c = bytes[--iSource];
                bytes[--iTarget] = c;
                if (c == '\n')
                    bytes[--iTarget] = '\r';
            }
        }
    }
    Write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

bool CStdioFile::ReadString(CString& strLine)
{
    strLine.Empty();
    std::string_view bytes;
    if (m_bEndSeen || !ReadLineBytes(bytes))
        return false;
    if (IsTextMode()) {
        // The end byte ends the file for a text reader; what follows it (CR LF, 0x00) is no line.
        const size_t iEnd = bytes.find('\x1a');
        if (iEnd != std::string_view::npos) {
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
    strLine = CString(FromSystemCodePage(bytes));
    return true;
}
