#include "Backup/TableNrRange/TarmexTableNrPerfomUpdate.h"

#include "Backup/Customization/TarmexCustomization.h"
#include "Backup/TarmexRulesChangeLock.h"
#include "eav/JobInterrupts.h"
#include "Backup/TableNrRange/TarmexUpdateDB.h"
#include "Backup/TableNrRange/TarmexUpdateFilter.h"
#include "afx/Path.h"
#include "dbi/DbiTransaction.h"
#include "eav/CatchChain.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "pbz/PbzPathManager.h"

static const wchar_t* const s_pszSource = L".\\TarmexTableNrPerfomUpdate.cpp";

namespace {
const wchar_t* const s_pszLockOwner = L"the table-number update";
const wchar_t* const s_pszQuestion = L"Soll das Update der Tabellennumern durchgeführt werden? ";
// "These filter lines were not ported to three-digit table numbers; their pattern stayed as it was:"
const long s_lTextUnported = 90502;
// "Filter %s, line %ld: %s"
const long s_lTextUnportedLine = 90503;

CString ScriptPath()
{
    return CStringFromPath(PathFromCString(CPbzPathManager::GetPbzObject()->GetPbzDirectory()) / "bin" /
                           "TarmexTableNrUpdate.txt");
}
} // namespace

void CTarmexTableNrPerfomUpdate::OfferUpdate()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // From the look at the marks to the commit: a restore between them would decide its porting by
        // marks that are no longer true.
        const CTarmexRulesChangeLock lock(s_pszLockOwner);
        CTarmexCustomization& customization = CTarmexCustomization::GetObjectW();
        const long lPending = customization.GetValue(CTarmexCustomization::ePerformTableNrUpdate);
        m_lTableNrRange = customization.GetValue(CTarmexCustomization::eTableNrRange);
        m_lPerformUpdate = 0;
        if (lPending == 1 && m_lTableNrRange == 0)
            m_lPerformUpdate = DbiQuestionBox(s_pszQuestion, false) ? 1 : 0;
        if (m_lPerformUpdate == 1)
            Run(true);
    });
}

void CTarmexTableNrPerfomUpdate::PerformUpdate()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CTarmexRulesChangeLock lock(s_pszLockOwner);
        if (CTarmexCustomization::GetObjectW().GetValue(CTarmexCustomization::eTableNrRange) == 3) {
            throw CEavException(L"The rules use three-digit table numbers already; the table-number update would "
                                L"port them a second time and is not run.");
        }
        Run(false);
    });
}

void CTarmexTableNrPerfomUpdate::Run(bool bMarkAsRun)
{
    // One commit across both files, as a restore makes: a refused commit or a kill leaves both files as
    // they were and the update pending; a run that kept one file's port would port it twice next time.
    CDbiTransaction transaction(std::vector<CString>{L"pbzuser1", L"PBZUser2"});

    CTarmexUpdateDB updateDB;
    updateDB.Add(L"PBZUSER1");
    updateDB.Add(L"PBZUSER2");
    updateDB.SetUpdateFile(ScriptPath());
    updateDB.Update();

    CTarmexUpdateFilter updateFilter;
    updateFilter.Update();

    if (bMarkAsRun) {
        CTarmexCustomization& customization = CTarmexCustomization::GetObjectW();
        customization.SetValue(CTarmexCustomization::ePerformTableNrUpdate, 0);
        customization.SetValue(CTarmexCustomization::eTableNrRange, 3);
    }
    // The marks say the update ran: they are kept only with everything else. An interrupt waits for the
    // commit, so that the run ends knowing which way it went.
    {
        const CJobInterrupts::CHold hold;
        transaction.Commit();
        CJobInterrupts::FilesStand();
    }

    if (!updateFilter.GetUnported().empty()) {
        CString strMessage = DbiGetText(s_lTextUnported);
        for (const CTarmexUpdateFilter::SUnported& line : updateFilter.GetUnported()) {
            strMessage += L"\n" + CEavException::FormatText(DbiGetText(s_lTextUnportedLine).GetString(), line.strFilterName,
                                                            line.lLineNr, line.strPattern);
        }
        DbiMessageBox(strMessage, MB_ICONINFORMATION);
    }
}
