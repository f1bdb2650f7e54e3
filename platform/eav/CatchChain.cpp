#include "eav/CatchChain.h"

namespace EavChain {

void ThrowConverted(int iKind, const CString& strText, const wchar_t* pszSource, long lLine, const CString& strContext)
{
    dumpException(iKind, strText);
    CString strMessage;
    switch (iKind) {
    case 0: strMessage = CEavException::FormatText(L"MFC_EXCEPTION::%s", strText); break;
    case 1: strMessage = CEavException::FormatText(L"STL_EXCEPTION::%s", strText); break;
    case 2: strMessage = CEavException::FormatText(L"SZ_EXCEPTION::%s", strText); break;
    default: strMessage = L"UNKNOWN_EXCEPTION"; break;
    }
    // The message is taken as it stands: a "%" in a foreign text must not become a format directive.
    strMessage += L"\n";
    strMessage += strContext;
    throw CEavException(strMessage, pszSource, lLine, CEavException::eLevelError);
}

void ThrowFromClassLibrary(CException* pException, const wchar_t* pszSource, long lLine, const CString& strContext)
{
    wchar_t szMessage[255];
    if (!pException || !pException->GetErrorMessage(szMessage, 255))
        szMessage[0] = L'\0';
    if (pException)
        pException->Delete();
    ThrowConverted(0, CString(szMessage), pszSource, lLine, strContext);
}

} // namespace EavChain
