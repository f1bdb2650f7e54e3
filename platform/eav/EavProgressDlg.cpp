#include "eav/EavProgressDlg.h"

#include "eav/UserInterface.h"

#include <algorithm>

CEavProgressDlg* CEavProgressDlg::GetNewObject(const CString& strCaption, long lLower, long lUpper, long lStep)
{
    return new CEavProgressDlg(strCaption, lLower, lUpper, lStep);
}

CEavProgressDlg::CEavProgressDlg(const CString& strCaption, long lLower, long lUpper, long lStep)
    : m_strCaption(strCaption), m_lLower(lLower), m_lUpper(lUpper), m_lStep(lStep), m_lPos(lLower)
{
    Show();
}

CEavProgressDlg::~CEavProgressDlg()
{
    try {
        GetUserInterface().EndProgress();
    } catch (...) {
        // A display that fails while going away must not end the program.
    }
}

// The setters tell the display only of a change: a job sets the text and steps the bar for every bar,
// and most bars repeat the text of the one before.
void CEavProgressDlg::SetRange(long lLower, long lUpper)
{
    if (lLower == m_lLower && lUpper == m_lUpper)
        return;
    m_lLower = lLower;
    m_lUpper = lUpper;
    m_lPos = Clamped(m_lPos);
    Show();
}

void CEavProgressDlg::SetPos(long lPos)
{
    const long lClamped = Clamped(lPos);
    if (lClamped == m_lPos)
        return;
    m_lPos = lClamped;
    Show();
}

void CEavProgressDlg::SetStep(long lStep) { m_lStep = lStep; }

void CEavProgressDlg::StepIt() { SetPos(m_lPos + m_lStep); }

void CEavProgressDlg::OffsetPos(long lOffset) { SetPos(m_lPos + lOffset); }

void CEavProgressDlg::SetText(const CString& strText)
{
    if (strText == m_strText)
        return;
    m_strText = strText;
    Show();
}

void CEavProgressDlg::SetCaption(const CString& strCaption)
{
    if (strCaption == m_strCaption)
        return;
    m_strCaption = strCaption;
    Show();
}

long CEavProgressDlg::Clamped(long lPos) const { return m_lUpper > m_lLower ? std::clamp(lPos, m_lLower, m_lUpper) : m_lLower; }

void CEavProgressDlg::Show() { GetUserInterface().ShowProgress(m_strCaption, m_strText, m_lPos, m_lLower, m_lUpper); }
