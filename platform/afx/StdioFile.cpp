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
    if (!pszText)
        return;
    std::string bytes = ToSystemCodePage(pszText);
    if (IsTextMode()) {
        std::string translated;
        translated.reserve(bytes.size() + 8);
        for (char c : bytes) {
            if (c == '\n')
                translated += '\r';
            translated += c;
        }
        bytes.swap(translated);
    }
    Write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

bool CStdioFile::ReadString(CString& strLine)
{
    strLine.Empty();
    if (m_bEndSeen)
        return false;
    std::string bytes;
    bool bAny = false;
    for (;;) {
        const int c = ReadByte();
        if (c == EOF)
            break;
        if (IsTextMode() && c == 0x1A) {
            // The end byte ends the file for a text reader; what follows it (CR LF, 0x00) is no line.
            m_bEndSeen = true;
            break;
        }
        bAny = true;
        if (c == '\n')
            break;
        bytes += static_cast<char>(c);
    }
    if (IsTextMode() && !bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    strLine = CString(FromSystemCodePage(bytes));
    return bAny;
}
