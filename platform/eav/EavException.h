#pragma once

// The framework's exception family. Every fault that leaves a member of the system is a CEavException
// carrying, from the inside out, the source path and line of each member it passed through and the
// context message each of them added.

#include "afx/String.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

class CEavException : public std::exception
{
public:
    enum ELevel { eLevelInfo = 0, eLevelError = 1, eLevelCritical = 2 };

    CEavException() = default;
    CEavException(const CString& strText, const CString& strPath, long lLine, ELevel eLevel = eLevelError);
    explicit CEavException(const CString& strText, ELevel eLevel = eLevelError);
    ~CEavException() override = default;

    void AddPath(const CString& strPath, long lLine) { m_vctPaths.emplace_back(strPath, lLine); }
    void AddMessage(const CString& strMessage) { m_vctMessages.push_back(strMessage); }

    const CString& GetText() const { return m_strText; }
    ELevel GetLevel() const { return m_eLevel; }
    // Innermost first.
    const std::vector<std::pair<CString, long>>& GetPaths() const { return m_vctPaths; }
    const std::vector<CString>& GetMessages() const { return m_vctMessages; }
    // The text, then one line per source path and per non-empty message: what a user or a trace sees.
    CString GetFullText() const;

    const char* what() const noexcept override;

    // printf-style text for exception and trace messages (rules of CString::Format). Outside text
    // (a database message, an article) must be an argument, never the format.
    template <class... Args>
    static CString FormatText(const wchar_t* pszFormat, const Args&... args)
    {
        CString str;
        str.Format(pszFormat, args...);
        return str;
    }

private:
    CString m_strText;
    ELevel m_eLevel = eLevelError;
    std::vector<std::pair<CString, long>> m_vctPaths;
    std::vector<CString> m_vctMessages;
    mutable std::string m_strWhat; // UTF-8 of the text, made on demand
};

// A fault the framework considers critical; the catch chain passes it on as a plain CEavException.
class CCriticalException : public CEavException
{
public:
    using CEavException::CEavException;
    explicit CCriticalException(const CEavException& e) : CEavException(e) {}
};

// The user stopped the work. Passes every catch chain unchanged.
class CEavUserAbortException : public CEavException
{
public:
    using CEavException::CEavException;
};

// The diagnostic hook of the catch chain: records a converted foreign exception (kind 0 for the class
// library's exceptions, 1 standard library, 2 thrown text, 3 anything else) in the trace.
void dumpException(int iKind, const CString& strText);
