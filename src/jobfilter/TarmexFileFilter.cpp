/*
 * Puts one job file through the filter and turns a failure into a message for the user. The
 * command gets the source from the open dialog and hands it to FilterFile, which prepares the rule
 * data and the machine flag, loads a filter and starts the job. FilterFile lets exceptions through
 * to its caller; only the command shows them. No state is kept here between runs.
 */
#include "jobfilter/TarmexFileFilter.h"

#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "eav/EavUserMessage.h"
#include "eav/FileDialog.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "pbz/PbzSetting2.h"
#include "rulesdb/TarmexDBHandling.h"

#include "job/TarmexMachine/TarmexMachine.h"
#include "job/TarmexMachine/TarmexMachineFactory.h"

#include <memory>

static const wchar_t* const s_pszSource = L".\\TarmexFileFilter.cpp";

namespace {

// Whether the machine of the current settings writes bars without machining lines too. The model is
// made for the question alone.
bool GetWorkFromProfileOfCurrentMachine()
{
    // The unique_ptr owns the model, so it is destroyed on return, also when the query throws.
    const std::unique_ptr<CTarmexMachine> pMachine(CTarmexMachineFactory::GetObjectW().CreateTarmexMachine());
    return pMachine->GetWorkFromProfile();
}

} // namespace

bool CTarmexFileFilter::ChooseSourceInDialog(CString& strSource)
{
    const CString strFilter = CPbzFilter::GetJobFileDialogFilter();
    CPbzSetting2 setting(EavSettings::GetCompanyPath() + L"\\PbzAddin", true);
    const CString strLast = setting.HasValue(L"PfadLetzteTarmexDatei")
                                ? setting.GetValueAsString(L"PfadLetzteTarmexDatei", false, nullptr)
                                : CString();
    CFileDialog dialog(true, nullptr, strLast.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       strFilter.GetString(), nullptr, 0, true);
    // Held in a local because lpstrTitle stores only the pointer: the text must live until DoModal
    // returns.
    const CString strTitle = DbiGetText(30658);
    dialog.GetOFN().lpstrTitle = strTitle.GetString();
    if (dialog.DoModal() != IDOK)
        return false;
    strSource = dialog.GetPathName();
    return true;
}

CPbzFilter::EJobResult CTarmexFileFilter::FilterFile(const CString& strSource, const CString& strFilterName,
                                                     const CPbzFilter::TargetChooser& chooseTarget, CString& strTarget)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFilter filter;
        // Everything after the user's choice reads the rules afresh, the settings included.
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        // Must stay behind the clearing above, or the flag could rest on old rule data.
        const bool bWriteAll = GetWorkFromProfileOfCurrentMachine();
        const bool bLoaded = strFilterName.IsEmpty() ? filter.LoadDefault() : filter.LoadFromFile(strFilterName);
        // Ends with a result instead of an exception, with strTarget still as the caller passed
        // it.
        if (!bLoaded)
            return CPbzFilter::JobFailed;
        if (strTarget.IsEmpty())
            strTarget = strSource; // the save dialog proposes the source
        return filter.RunJob(strSource, strTarget, chooseTarget, bWriteAll, true);
    });
}

void CTarmexFileFilter::TarmexFileFilter()
{
    try {
        CString strSource;
        if (!ChooseSourceInDialog(strSource))
            return;
        CString strTarget;
        // The empty name selects LoadDefault, and the empty target makes the source the proposal.
        FilterFile(strSource, CString(), &CPbzFilter::ChooseTargetInDialog, strTarget);
    } catch (CEavUserAbortException&) {
        // This handler must precede the catch-all, which would report the user's own abort as an
        // error.
        throw;
    } catch (...) {
        // The user learns that the file was not filtered, and why; the trace keeps the whole chain.
        try {
            // The bare throw raises the exception being handled again, which works only while this
            // handler is active.
            EavCatchChain(s_pszSource, __LINE__, [] { throw; });
        } catch (CEavException& e) {
            CEavTracer::GetObjectW().Trace(e, true);
            DbiMessageBox(EavUserMessage(e), MB_ICONERROR, nullptr, false);
        }
    }
}
