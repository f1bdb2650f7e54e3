/*
 * Hands an exception's message to callers that bring their own buffer.
 */
#include "afx/Exception.h"

#include <algorithm>

bool CException::GetErrorMessage(wchar_t* pszBuffer, unsigned nMaxChars) const
{
    // Checked first: with nMaxChars 0, nMaxChars - 1 would wrap around to 4294967295.
    if (!pszBuffer || nMaxChars == 0)
        return false;
    const size_t n = std::min<size_t>(static_cast<size_t>(m_strMessage.GetLength()), nMaxChars - 1);
    std::copy_n(m_strMessage.GetString(), n, pszBuffer);
    pszBuffer[n] = L'\0';
    return true;
}
