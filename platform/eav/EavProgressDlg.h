#pragma once

// CEavProgressDlg: the progress of a long operation, shown through the installed user interface
// (a bar on stderr at the terminal). The position runs from the lower to the upper limit; StepIt adds
// the step. The display hears of a setter only when it changed the caption, the text, the range or the
// position. The display ends when the object is destroyed.

#include "eav/EavObject.h"

class CEavProgressDlg : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CEavProgressDlg)
public:
    // A new dialog, shown at once at the lower limit. The caller owns it (delete it, or hold it in a
    // CTPtr). A lower limit not below the upper one shows an empty bar until SetRange fixes it.
    static CEavProgressDlg* GetNewObject(const CString& strCaption, long lLower, long lUpper, long lStep);

    CEavProgressDlg(const CString& strCaption, long lLower, long lUpper, long lStep);
    ~CEavProgressDlg() override;
    CEavProgressDlg(const CEavProgressDlg&) = delete;
    CEavProgressDlg& operator=(const CEavProgressDlg&) = delete;

    void SetRange(long lLower, long lUpper);
    // The position, kept within the range.
    void SetPos(long lPos);
    void SetStep(long lStep);
    // Advances by the step; at the upper limit it stays there.
    void StepIt();
    void OffsetPos(long lOffset);
    // The text of the current step, shown beside the bar.
    void SetText(const CString& strText);
    void SetCaption(const CString& strCaption);

    long GetPos() const { return m_lPos; }
    long GetLower() const { return m_lLower; }
    long GetUpper() const { return m_lUpper; }
    long GetStep() const { return m_lStep; }

private:
    void Show();
    // lPos kept within the range.
    long Clamped(long lPos) const;

    CString m_strCaption;
    CString m_strText;
    long m_lLower = 0;
    long m_lUpper = 100;
    long m_lStep = 10;
    long m_lPos = 0;
};
