#include "eav/EavUserMessage.h"

#include "eav/EavTracer.h"

#include <iterator>

namespace {

// The kind names of converted faults, by the kinds of dumpException.
const wchar_t* const s_apszKinds[] = {L"MFC_EXCEPTION::", L"STL_EXCEPTION::", L"SZ_EXCEPTION::"};
const wchar_t* const s_pszUnknown = L"UNKNOWN_EXCEPTION";

// The cause of a converted fault as the user reads it: the fault's own text without its kind name.
CString WithoutKindName(const CString& strText)
{
    for (const wchar_t* pszKind : s_apszKinds) {
        const CString strKind(pszKind);
        if (strText.Left(strKind.GetLength()) == strKind)
            return strText.Mid(strKind.GetLength());
    }
    if (strText.Left(CString(s_pszUnknown).GetLength()) == s_pszUnknown)
        return L"an unexpected fault without a description" + strText.Mid(CString(s_pszUnknown).GetLength());
    return strText;
}

} // namespace

CString EavConvertedText(int iKind, const CString& strText, const CString& strContext)
{
    CString strMessage = iKind >= 0 && iKind < static_cast<int>(std::size(s_apszKinds))
                             ? CString(s_apszKinds[iKind]) + strText
                             : CString(s_pszUnknown);
    // The message is taken as it stands: a "%" in a foreign text must not become a format directive.
    strMessage += L"\n";
    strMessage += strContext;
    return strMessage;
}

CString EavCauseText(const CEavException& e)
{
    const CString strCause = WithoutKindName(e.GetText());
    if (strCause == e.GetText())
        return strCause;
    const int iContext = strCause.Find(L'\n');
    return iContext < 0 ? strCause : strCause.Left(iContext);
}

CString EavUserMessage(const CEavException& e)
{
    if (CEavTracer::GetObjectW().IsOn())
        return e.GetFullText();
    CString str;
    // Line by line, so that the empty context of a converted fault and an empty text leave no gap.
    auto append = [&str](const CString& strText) {
        int iStart = 0;
        while (iStart <= strText.GetLength()) {
            int iEnd = strText.Find(L'\n', iStart);
            if (iEnd < 0)
                iEnd = strText.GetLength();
            const CString strLine = strText.Mid(iStart, iEnd - iStart);
            if (!strLine.IsEmpty())
                str += (str.IsEmpty() ? L"" : L"\n  ") + strLine;
            iStart = iEnd + 1;
        }
    };
    append(WithoutKindName(e.GetText()));
    if (!dynamic_cast<const CEavCompleteException*>(&e))
        for (const CString& strMessage : e.GetMessages())
            append(strMessage);
    return str;
}
