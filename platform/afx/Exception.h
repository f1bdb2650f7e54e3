#pragma once

// CException: our stand-in for the exceptions of the old class library, which were thrown as pointers
// and deleted by whoever caught them. Platform code that reports an operating-system fault (a file that
// cannot be opened, say) throws `new CException(text)`; the catch chain converts and deletes it.

#include "afx/Object.h"

class CException : public CObject
{
    DECLARE_RUNTIME_CLASS(CException)
public:
    explicit CException(CString strMessage) : m_strMessage(std::move(strMessage)) {}

    // Copies at most nMaxChars - 1 characters of the message into the buffer, always terminated.
    bool GetErrorMessage(wchar_t* pszBuffer, unsigned nMaxChars) const;
    const CString& GetMessage() const { return m_strMessage; }
    // Ends a caught exception's life (it was thrown with new).
    void Delete() { delete this; }

private:
    CString m_strMessage;
};
