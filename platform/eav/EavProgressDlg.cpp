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

void CEavProgressDlg::SetRange(long lLower, long lUpper)
{
    m_lLower = lLower;
    m_lUpper = lUpper;
    SetPos(m_lPos);
}

void CEavProgressDlg::SetPos(long lPos)
{
    m_lPos = m_lUpper > m_lLower ? std::clamp(lPos, m_lLower, m_lUpper) : m_lLower;
    Show();
}

void CEavProgressDlg::SetStep(long lStep) { m_lStep = lStep; }

void CEavProgressDlg::StepIt() { SetPos(m_lPos + m_lStep); }

void CEavProgressDlg::OffsetPos(long lOffset) { SetPos(m_lPos + lOffset); }

void CEavProgressDlg::SetText(const CString& strText)
{
    m_strText = strText;
    Show();
}

void CEavProgressDlg::SetCaption(const CString& strCaption)
{
    m_strCaption = strCaption;
    Show();
}

void CEavProgressDlg::Show() { GetUserInterface().ShowProgress(m_strCaption, m_strText, m_lPos, m_lLower, m_lUpper); }
