/*
 * Shows messages, questions and a progress bar on one output stream and reads answers a line at a
 * time from one input stream. A question is answered by typed input when someone can type, and
 * otherwise by the configured answer or a fallback for its type, which is printed too. The bar
 * occupies a single unfinished line, so messages, questions and value prompts clear it through
 * EndProgress before they print. ShowProgress thins out the draws and holds the newest state back,
 * and EndProgress draws what is still held.
 */
#include "eav/TerminalUserInterface.h"

#include "afx/QuotedText.h"

#include <algorithm>
#include <string>
#include <unistd.h>

namespace {

const wchar_t* LabelOf(unsigned nType)
{
    switch (nType & MB_ICONMASK) {
    case MB_ICONERROR: return L"Error: ";
    case MB_ICONWARNING: return L"Warning: ";
    case MB_ICONINFORMATION: return L"Note: ";
    default: return L"";
    }
}

const wchar_t* NameOfAnswer(int iAnswer)
{
    switch (iAnswer) {
    case IDOK: return L"ok";
    case IDCANCEL: return L"cancel";
    case IDABORT: return L"abort";
    case IDRETRY: return L"retry";
    case IDIGNORE: return L"ignore";
    case IDYES: return L"yes";
    case IDNO: return L"no";
    default: return L"?";
    }
}

bool Offers(const int aButtons[3], int nButtons, int iAnswer)
{
    return std::find(aButtons, aButtons + nButtons, iAnswer) != aButtons + nButtons;
}

// The offered button that stands nearest to a configured answer.
int NearestOffered(int iAnswer, unsigned nType)
{
    int aButtons[3] = {};
    const int nButtons = ButtonsOfType(nType, aButtons);
    if (Offers(aButtons, nButtons, iAnswer))
        return iAnswer;
    // The pairs swap refusals and consents: a configured cancel on a yes/no question becomes no,
    // and a configured yes on an ok/cancel question becomes ok. Abort, retry and ignore have no
    // partner, so 0 leads to the unattended answer.
    const int iNear = iAnswer == IDCANCEL ? IDNO
                    : iAnswer == IDNO     ? IDCANCEL
                    : iAnswer == IDYES    ? IDOK
                    : iAnswer == IDOK     ? IDYES
                                          : 0;
    if (iNear && Offers(aButtons, nButtons, iNear))
        return iNear;
    return UnattendedAnswer(nType);
}

} // namespace

CTerminalUserInterface& CTerminalUserInterface::GetObjectW()
{
    static CTerminalUserInterface s_terminal;
    return s_terminal;
}

CTerminalUserInterface::CTerminalUserInterface() : m_pIn(stdin), m_pOut(stderr) {}

void CTerminalUserInterface::Redirect(FILE* pIn, FILE* pOut, bool bInteractive, bool bProgressBar)
{
    // A null stream falls back to the standard one. Both flags become 0 or 1 here, which overrides
    // the isatty tests; those count only while a flag is negative.
    m_pIn = pIn ? pIn : stdin;
    m_pOut = pOut ? pOut : stderr;
    m_iInteractive = bInteractive ? 1 : 0;
    m_iProgressBar = bProgressBar ? 1 : 0;
    m_iOutIsTerminal = -1;
}

bool CTerminalUserInterface::IsInteractive() const
{
    if (m_iInteractive >= 0)
        return m_iInteractive == 1;
    return ::isatty(::fileno(m_pIn)) != 0;
}

// Matches whole words after trimming and lowering case; 0 means not understood, and Ask then
// prompts again.
int CTerminalUserInterface::ParseAnswer(const CString& strAnswer)
{
    CString str = strAnswer;
    str.Trim().MakeLower();
    for (const wchar_t* psz : {L"y", L"yes", L"j", L"ja"})
        if (str == psz)
            return IDYES;
    for (const wchar_t* psz : {L"n", L"no", L"nein"})
        if (str == psz)
            return IDNO;
    for (const wchar_t* psz : {L"c", L"cancel", L"a", L"abbrechen"})
        if (str == psz)
            return IDCANCEL;
    if (str == L"ok" || str == L"o")
        return IDOK;
    return 0;
}

int CTerminalUserInterface::ReadLine(CString& strLine)
{
    std::string bytes;
    int c = 0;
    // The int keeps EOF apart from a 0xFF byte. Bytes are gathered first and converted as a whole,
    // so a character of several UTF-8 bytes is not split.
    while ((c = std::fgetc(m_pIn)) != EOF && c != '\n')
        bytes += static_cast<char>(c);
    // A last line without a line feed still counts as a line; only an end with nothing read
    // answers 0.
    if (c == EOF && bytes.empty())
        return 0;
    strLine = CString::FromUtf8(bytes);
    return 1;
}

void CTerminalUserInterface::ShowMessage(const CString& strText, unsigned nType)
{
    EndProgress();
    std::fprintf(m_pOut, "%s%s\n", CString(LabelOf(nType)).ToUtf8().c_str(), TerminalText(strText).c_str());
    std::fflush(m_pOut);
}

int CTerminalUserInterface::Ask(const CString& strText, unsigned nType)
{
    EndProgress();
    int aButtons[3] = {};
    const int nButtons = ButtonsOfType(nType, aButtons);
    CString strChoices;
    for (int i = 0; i < nButtons; ++i)
        strChoices.AppendFormat(i ? L"/%s" : L"%s", NameOfAnswer(aButtons[i]));
    std::fprintf(m_pOut, "%s%s [%s] ", CString(LabelOf(nType)).ToUtf8().c_str(), TerminalText(strText).c_str(),
                 strChoices.ToUtf8().c_str());
    std::fflush(m_pOut);

    if (IsInteractive()) {
        CString strLine;
        // A typed answer must be one of the offered buttons: yes to an ok/cancel question is asked
        // again, since NearestOffered serves only the configured answer. The end of the input
        // leaves the loop for the unattended path.
        while (ReadLine(strLine)) {
            const int iAnswer = ParseAnswer(strLine);
            if (iAnswer && Offers(aButtons, nButtons, iAnswer))
                return iAnswer;
            std::fprintf(m_pOut, "Please answer %s: ", strChoices.ToUtf8().c_str());
            std::fflush(m_pOut);
        }
    }
    // No one to ask (or the input ended): the configured answer, else the cautious one; said aloud so
    // that a log shows what was decided.
    const int iAnswer = m_iDefaultAnswer ? NearestOffered(m_iDefaultAnswer, nType) : UnattendedAnswer(nType);
    std::fprintf(m_pOut, "%s (%s)\n", CString(NameOfAnswer(iAnswer)).ToUtf8().c_str(),
                 m_iDefaultAnswer ? "default answer" : "no terminal to ask");
    std::fflush(m_pOut);
    return iAnswer;
}

bool CTerminalUserInterface::EnterValue(const CString& strPrompt, CString& strValue)
{
    EndProgress();
    std::fprintf(m_pOut, "%s [%s]: ", TerminalText(strPrompt).c_str(), EscapeControlTextKeepingBackslashes(strValue.ToUtf8()).c_str());
    std::fflush(m_pOut);
    CString strLine;
    // An empty or blank line accepts the proposal, and strValue keeps its content. Input that has
    // ended is treated like no terminal.
    if (IsInteractive() && ReadLine(strLine)) {
        if (!strLine.Trim().IsEmpty())
            strValue = strLine;
        return true;
    }
    // Unattended: the proposal stands.
    std::fprintf(m_pOut, "%s (no terminal to ask)\n", EscapeControlTextKeepingBackslashes(strValue.ToUtf8()).c_str());
    std::fflush(m_pOut);
    return true;
}

void CTerminalUserInterface::ShowProgress(const CString& strCaption, const CString& strText, long lPos, long lLower,
                                          long lUpper)
{
    // The stream is tested once and the result kept, because this runs at every step of a job.
    if (m_iProgressBar < 0 && m_iOutIsTerminal < 0)
        m_iOutIsTerminal = ::isatty(::fileno(m_pOut)) != 0 ? 1 : 0;
    const bool bBar = m_iProgressBar >= 0 ? m_iProgressBar == 1 : m_iOutIsTerminal == 1;
    if (!bBar)
        return;
    // An empty or reversed range counts as 0 and avoids a division by zero. Position 50 in 0 to
    // 200 gives 25 percent; position 250 would give 125 and is clamped to 100.
    const double dShare = lUpper > lLower ? static_cast<double>(lPos - lLower) / static_cast<double>(lUpper - lLower) : 0.0;
    const int iPercent = std::clamp(static_cast<int>(dShare * 100.0), 0, 100);
    CString strLine = strCaption;
    if (!strText.IsEmpty())
        strLine += L" - " + strText;
    // One line that the next draw overwrites: a line feed or an escape sequence of a bar's name would break it.
    std::string strShown = EscapeControlTextKeepingBackslashes(strLine.Left(60).ToUtf8());
    // A job steps the bar twice per bar: the terminal gets only what a person can see change.
    if (m_bProgressShown && iPercent == m_iLastPercent && strShown == m_strLastLine) {
        // The screen already shows this state, so an older one held back must not be drawn over it
        // by EndProgress.
        m_bPending = false;
        return;
    }
    constexpr auto tmInterval = std::chrono::milliseconds(100);
    const std::chrono::steady_clock::time_point tpNow = m_fnClock ? m_fnClock() : std::chrono::steady_clock::now();
    // The first draw is immediate. Within 100 ms of a draw, each new state replaces the held one.
    if (m_bProgressShown && tpNow - m_tpLastDraw < tmInterval) {
        m_bPending = true;
        m_iPendingPercent = iPercent;
        m_strPendingLine = std::move(strShown);
        return;
    }
    DrawProgress(iPercent, strShown);
    m_tpLastDraw = tpNow;
}

void CTerminalUserInterface::DrawProgress(int iPercent, const std::string& strLine)
{
    constexpr int nWidth = 30;
    // Integer division rounds down: 45 percent fills 13 of 30 cells, and only 100 percent fills
    // all.
    const int nFilled = iPercent * nWidth / 100;
    std::string bar(static_cast<size_t>(nFilled), '#');
    bar.append(static_cast<size_t>(nWidth - nFilled), '-');
    // Returns to the line's start and erases it, so a shorter text leaves no remains; without a
    // line feed the next draw lands on the same line.
    std::fprintf(m_pOut, "\r\033[K[%s] %3d%% %s", bar.c_str(), iPercent, strLine.c_str());
    std::fflush(m_pOut);
    m_bProgressShown = true;
    m_iLastPercent = iPercent;
    m_strLastLine = strLine;
    m_bPending = false;
}

void CTerminalUserInterface::EndProgress()
{
    // Without a bar nothing is written, so callers need not check first and a log gets no escape
    // sequences.
    if (!m_bProgressShown)
        return;
    // What the operation reached is shown before the bar goes, also when the clock held it back.
    if (m_bPending)
        DrawProgress(m_iPendingPercent, m_strPendingLine);
    std::fprintf(m_pOut, "\r\033[K");
    std::fflush(m_pOut);
    m_bProgressShown = false;
    m_iLastPercent = -1;
    m_strLastLine.clear();
}
