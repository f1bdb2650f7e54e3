#pragma once

// CPbzExecuteUniversalDlg: the machining base library's value-entry dialog. It shows a prompt and lets
// the user type one value, through the process's user interface (IUserInterface::EnterValue): the
// terminal asks on its input, tests answer from a queue.
//
//   CPbzExecuteUniversalDlg dlg(strPrompt);
//   double dValue = 0.0;
//   if (dlg.DoModal() == IDOK && dlg.GetDoubleValue(dValue)) ...

#include "afx/String.h"

class CPbzExecuteUniversalDlg
{
public:
    // The prompt shown, and the value proposed to the user (empty: none).
    explicit CPbzExecuteUniversalDlg(CString strPrompt, CString strValue = CString())
        : m_strPrompt(std::move(strPrompt)), m_strValue(std::move(strValue))
    {
    }

    // Asks for the value: IDOK when the user entered one (GetValue), IDCANCEL when the user declined or
    // nobody can answer (the proposal then stays).
    int DoModal();

    // The text entered (or the proposal).
    const CString& GetValue() const { return m_strValue; }
    // The entered text as a number: false (dValue untouched) when it is no finite number.
    bool GetDoubleValue(double& dValue) const;

private:
    CString m_strPrompt;
    CString m_strValue;
};
