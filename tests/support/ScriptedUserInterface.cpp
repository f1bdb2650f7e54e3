/*
 * Answers the code under test from two queues, one for questions and one for value entries, and
 * records each call for the test to check. An unscripted call is reported as a test failure but
 * still returns, so the run goes on.
 */
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>

void CScriptedUserInterface::ShowMessage(const CString& strText, unsigned nType)
{
    m_vctMessages.push_back({strText, nType, IDOK});
}

int CScriptedUserInterface::Ask(const CString& strText, unsigned nType)
{
    int iAnswer = 0;
    if (m_deqAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << strText.ToUtf8();
        iAnswer = UnattendedAnswer(nType);
    } else {
        iAnswer = m_deqAnswers.front();
        m_deqAnswers.pop_front();
        int aButtons[3] = {};
        const int nButtons = ButtonsOfType(nType, aButtons);
        // Only the buttons this question type offers are valid: a queued IDCANCEL for a yes/no
        // question fails the test and is replaced by the unattended answer.
        if (std::find(aButtons, aButtons + nButtons, iAnswer) == aButtons + nButtons) {
            ADD_FAILURE() << "scripted answer " << iAnswer << " is not offered by the question: " << strText.ToUtf8();
            iAnswer = UnattendedAnswer(nType);
        }
    }
    m_vctQuestions.push_back({strText, nType, iAnswer});
    return iAnswer;
}

bool CScriptedUserInterface::EnterValue(const CString& strPrompt, CString& strValue)
{
    m_vctPrompts.push_back(strPrompt);
    if (m_deqValues.empty()) {
        ADD_FAILURE() << "unexpected value entry: " << strPrompt.ToUtf8();
        return false;
    }
    std::optional<CString> value = m_deqValues.front();
    m_deqValues.pop_front();
    // A queued decline is used up too, and strValue stays untouched.
    if (!value)
        return false;
    strValue = *value;
    return true;
}

void CScriptedUserInterface::ShowProgress(const CString& strCaption, const CString& strText, long lPos, long lLower,
                                          long lUpper)
{
    m_vctProgress.push_back({strCaption, strText, lPos, lLower, lUpper});
}
