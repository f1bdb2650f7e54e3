/*
 * Turns a foreign exception into a CEavException: a class library exception is first reduced to
 * its text, then takes the same way through ThrowConverted as the others.
 */
#include "eav/CatchChain.h"

#include "eav/EavUserMessage.h"

namespace EavChain {

void ThrowConverted(int iKind, const CString& strText, const wchar_t* pszSource, long lLine, const CString& strContext)
{
    dumpException(iKind, strText);
    const CString strMessage = EavConvertedText(iKind, strText, strContext);
    throw CEavException(strMessage, pszSource, lLine, CEavException::eLevelError);
}

void ThrowFromClassLibrary(CException* pException, const wchar_t* pszSource, long lLine, const CString& strContext)
{
    wchar_t szMessage[255];
    if (!pException || !pException->GetErrorMessage(szMessage, 255))
        szMessage[0] = L'\0';
    // The text is already copied into szMessage, and ThrowConverted does not return, so a later
    // Delete would not run.
    if (pException)
        pException->Delete();
    ThrowConverted(0, CString(szMessage), pszSource, lLine, strContext);
}

} // namespace EavChain
