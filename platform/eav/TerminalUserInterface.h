#pragma once

// The terminal as user interface: messages go to stderr; questions are asked on the terminal when stdin
// is one, else answered with the default answer given on the command line (SetDefaultAnswer), else with
// the cautious answer of UnattendedAnswer. Every answer that was not typed is written to stderr, so a
// log shows what was decided. Progress is a bar on stderr, drawn only when stderr is a terminal.

#include "eav/UserInterface.h"

#include <cstdio>

class CTerminalUserInterface : public IUserInterface
{
public:
    // The process's terminal interface (the fallback of GetUserInterface).
    static CTerminalUserInterface& GetObjectW();

    // A terminal interface on stdin and stderr (tests make their own and Redirect it).
    CTerminalUserInterface();

    // The answer for questions when stdin is not a terminal: IDYES, IDNO or IDCANCEL (0: none).
    // A question that does not offer it gets the nearest offered one (cancel -> no, no -> cancel,
    // yes -> ok). Parses "yes"/"no"/"cancel" (also "ja"/"nein"/"abbrechen", any case) with ParseAnswer.
    void SetDefaultAnswer(int iAnswer) { m_iDefaultAnswer = iAnswer; }
    int GetDefaultAnswer() const { return m_iDefaultAnswer; }
    // IDYES, IDNO, IDCANCEL, IDOK for a typed or configured answer; 0 when it is none of them.
    static int ParseAnswer(const CString& strAnswer);

    void ShowMessage(const CString& strText, unsigned nType) override;
    int Ask(const CString& strText, unsigned nType) override;
    bool EnterValue(const CString& strPrompt, CString& strValue) override;
    void ShowProgress(const CString& strCaption, const CString& strText, long lPos, long lLower,
                      long lUpper) override;
    void EndProgress() override;

    // For tests of the terminal itself: read answers from pIn and write to pOut instead of stdin and
    // stderr, with bInteractive telling whether pIn counts as a terminal.
    void Redirect(FILE* pIn, FILE* pOut, bool bInteractive, bool bProgressBar);

private:
    bool IsInteractive() const;
    int ReadLine(CString& strLine); // 1 read, 0 end of input

    int m_iDefaultAnswer = 0;
    FILE* m_pIn = nullptr;
    FILE* m_pOut = nullptr;
    int m_iInteractive = -1;  // -1: ask the system
    int m_iProgressBar = -1;  // -1: ask the system
    bool m_bProgressShown = false;
    int m_iLastPercent = -1;
};
