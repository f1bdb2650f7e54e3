/*
 * Keeps a fault's own text apart from the paths and messages added on its way out, and joins them
 * only when the full text is asked for.
 */
#include "eav/EavException.h"

#include "eav/EavTracer.h"

CEavException::CEavException(const CString& strText, const CString& strPath, long lLine, ELevel eLevel)
    : m_strText(strText), m_eLevel(eLevel)
{
    if (!strPath.IsEmpty())
        AddPath(strPath, lLine);
}

CEavException::CEavException(const CString& strText, ELevel eLevel) : m_strText(strText), m_eLevel(eLevel) {}

CString CEavException::GetFullText() const
{
    CString str = m_strText;
    for (const auto& [strPath, lLine] : m_vctPaths)
        str.AppendFormat(L"\n  at %s(%ld)", strPath, lLine);
    for (const auto& strMessage : m_vctMessages)
        if (!strMessage.IsEmpty())
            str.AppendFormat(L"\n  %s", strMessage);
    return str;
}

const char* CEavException::what() const noexcept
{
    // The conversion may throw, for instance when memory runs out; escaping a noexcept function
    // would end the program.
    try {
        m_strWhat = m_strText.ToUtf8();
    } catch (...) {
        return "CEavException";
    }
    // Points into this object: valid only until the next what() call or its destruction.
    return m_strWhat.c_str();
}

void dumpException(int iKind, const CString& strText)
{
    CEavTracer& tracer = CEavTracer::GetObjectW();
    if (tracer.IsOn())
        tracer.Trace(CEavException::FormatText(L"dumpException(%d): %s", iKind, strText), L"", 0);
}
