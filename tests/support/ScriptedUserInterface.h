#pragma once

// A user interface for tests: records every message, question, value entry and progress update, and
// answers questions and value entries from queues the test fills beforehand. A question nobody
// scripted fails the test (ADD_FAILURE naming the question) and gets the cautious answer of
// UnattendedAnswer, so the code under test goes on along a defined path.
//
//   CScriptedUserInterfaceScope ui;         // installed until the end of the scope
//   ui->QueueAnswer(IDYES);
//   RunSomething();
//   EXPECT_EQ(ui->GetMessages().size(), 1u);

#include "eav/UserInterface.h"

#include <deque>
#include <optional>
#include <vector>

class CScriptedUserInterface : public IUserInterface
{
public:
    struct SShown
    {
        CString strText;
        unsigned nType = 0;
        int iAnswer = 0; // questions: the answer given; messages: IDOK
    };
    struct SProgress
    {
        CString strCaption;
        CString strText;
        long lPos = 0;
        long lLower = 0;
        long lUpper = 0;
    };

    // Answers for the next questions, in order (IDYES, IDNO, IDCANCEL, ...).
    void QueueAnswer(int iAnswer) { m_deqAnswers.push_back(iAnswer); }
    // Entered values for the next value entries; an empty optional declines.
    void QueueValue(const CString& strValue) { m_deqValues.push_back(strValue); }
    void QueueDecline() { m_deqValues.push_back(std::nullopt); }

    const std::vector<SShown>& GetMessages() const { return m_vctMessages; }
    const std::vector<SShown>& GetQuestions() const { return m_vctQuestions; }
    const std::vector<CString>& GetPrompts() const { return m_vctPrompts; }
    const std::vector<SProgress>& GetProgress() const { return m_vctProgress; }
    int GetProgressEnds() const { return m_nProgressEnds; }
    // Answers still queued (a test usually expects none left).
    size_t GetPendingAnswers() const { return m_deqAnswers.size(); }

    void ShowMessage(const CString& strText, unsigned nType) override;
    int Ask(const CString& strText, unsigned nType) override;
    bool EnterValue(const CString& strPrompt, CString& strValue) override;
    void ShowProgress(const CString& strCaption, const CString& strText, long lPos, long lLower,
                      long lUpper) override;
    void EndProgress() override { ++m_nProgressEnds; }

private:
    std::deque<int> m_deqAnswers;
    std::deque<std::optional<CString>> m_deqValues;
    std::vector<SShown> m_vctMessages;
    std::vector<SShown> m_vctQuestions;
    std::vector<CString> m_vctPrompts;
    std::vector<SProgress> m_vctProgress;
    int m_nProgressEnds = 0;
};

// Installs a fresh scripted user interface for the lifetime of the scope and puts the previous
// interface back afterwards.
class CScriptedUserInterfaceScope
{
public:
    CScriptedUserInterfaceScope() : m_scope(m_ui) {}
    CScriptedUserInterface* operator->() { return &m_ui; }
    CScriptedUserInterface& Get() { return m_ui; }

private:
    CScriptedUserInterface m_ui;
    CUserInterfaceScope m_scope;
};
