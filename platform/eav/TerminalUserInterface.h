#pragma once

// The terminal as user interface: messages go to stderr; questions are asked on the terminal when stdin
// is one, else answered with the default answer given on the command line (SetDefaultAnswer), else with
// the cautious answer of UnattendedAnswer. Every answer that was not typed is written to stderr, so a
// log shows what was decided. Progress is a bar on stderr, drawn only when stderr is a terminal, and
// only when what it shows (the percent or the text) changed, at most ten times a second; the state
// held back last is drawn before the bar ends.

#include "eav/UserInterface.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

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
    // The clock that spaces the redraws of the bar; tests replace it, an empty function restores the
    // steady clock.
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    void SetClock(TClock clock) { m_fnClock = std::move(clock); }

private:
    bool IsInteractive() const;
    int ReadLine(CString& strLine); // 1 read, 0 end of input
    void DrawProgress(int iPercent, const std::string& strLine);

    int m_iDefaultAnswer = 0;
    FILE* m_pIn = nullptr;
    FILE* m_pOut = nullptr;
    int m_iInteractive = -1;  // -1: ask the system
    int m_iProgressBar = -1;  // -1: ask the system
    int m_iOutIsTerminal = -1; // the system's answer for m_pOut, asked once: a job steps the bar per bar
    bool m_bProgressShown = false;
    int m_iLastPercent = -1;
    std::string m_strLastLine; // the text beside the bar, as drawn
    std::chrono::steady_clock::time_point m_tpLastDraw;
    bool m_bPending = false;   // a state held back by the clock, not drawn yet
    int m_iPendingPercent = -1;
    std::string m_strPendingLine;
    TClock m_fnClock;
};
