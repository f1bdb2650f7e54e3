/*
 * Drives one machining job over a project: Run calls the virtual steps plane by plane, and most of
 * them do nothing here until a derived creator overrides them. Cancelling, by flag or by
 * exception, leads to the same result, while other failures are held back until the rule data and
 * the progress bar are released. Run tells the steps which plane is meant only through the current
 * plane number. The walk over the bars has its own cursor, which SetProject and GetFirstWorkPiece
 * reset and Run does not touch.
 */
#include "pbz/PbzCreator.h"

#include "dbi/DbiDatabase.h"
#include "dbi/DbiReadMoment.h"
#include "eav/CatchChain.h"
#include "eav/EavProgressDlg.h"
#include "eav/EavTracer.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzPlane.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"

#include <exception>

static const wchar_t* const s_pszSource = L".\\PbzCreator.cpp";

CTVector<CString> CPbzCreator::s_vctGeneratedFilenames;

CPbzCreator::CPbzCreator() = default;

// Defined here rather than in the header because unique_ptr needs the complete CEavProgressDlg to
// delete it, and the header only declares that class.
CPbzCreator::~CPbzCreator() = default;

// Base behaviour of the virtual operations -------------------------------------------------------------

void CPbzCreator::Init() {}
void CPbzCreator::StartJob() {}
bool CPbzCreator::EndJob() { return false; }
void CPbzCreator::ShowWorkings() {}
void CPbzCreator::ConvertWorkingMasses() {}
void CPbzCreator::GenerateProfileCodings() {}
void CPbzCreator::StartCollisionControl() {}
void CPbzCreator::DeleteScrewWorkingsWhenDoorWorkings() {}
double CPbzCreator::GetRebateWeltOuter(CString, long) { return 0.0; }
bool CPbzCreator::CheckPartLabels() { return true; }
bool CPbzCreator::CheckSawControl(bool) { return true; }
bool CPbzCreator::CheckWeldControl() { return true; }

void CPbzCreator::PartsAnalyse()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        for (CPbzPlane* pPlane : GetPlanes()) {
            if (pPlane->GetPlaneNr() != m_lCurrentPlaneNr)
                continue;
            InitProgressDlg(3, pPlane->GetWorkPieceCount());
            pPlane->PartsAnalyse();
        }
    });
}

void CPbzCreator::ClearDBHandling()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzDBHandling::GetObjectW()->Clear();
        EndProgressDlg();
    });
}

long CPbzCreator::GetFittingTypeIDFromTexNo(long&) { return 0; }
long CPbzCreator::GetInstallationTypeFromTexNo(long&) { return 0; }
CEavAttrList CPbzCreator::GetBoltData(CString) { return CEavAttrList(); }
CEavAttrList CPbzCreator::GetLockData(CString) { return CEavAttrList(); }
void CPbzCreator::DuringCheckMatPotItem() {}
long CPbzCreator::GetFittingTypeID(CString, long, long&) { return 0; }
long CPbzCreator::GetDoorHandleFittingTypeID(CString, long&) { return 0; }
void CPbzCreator::WorkOnPlaneParts() {}

// Driving a job -----------------------------------------------------------------------------------------

void CPbzCreator::SetProject(CPbzProject* pProject)
{
    m_pProject = pProject;
    // The cursor and the walked bar belong to the previous project's list, so both are reset with
    // the change.
    m_nNextWorkPiece = 0;
    m_pWalkedWorkPiece = nullptr;
    if (m_pProject) {
        for (CPbzWorkPiece* pPiece : m_pProject->GetWorkPieces())
            pPiece->SetCreator(this);
    }
}

CPbzCreator::ERunResult CPbzCreator::Run()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Thrown before the clean-up code is reached, so without a project neither the steps nor
        // ClearDBHandling run.
        if (!m_pProject)
            throw CEavException(L"CPbzCreator::Run() - no project to work on", s_pszSource, __LINE__);
        // A flag left set by an earlier cancelled run would otherwise end this one right after
        // Init.
        m_bCancel = false;

        // The steps of one job; a cancel flag set by a step ends it before the next step.
        auto runSteps = [&]() -> ERunResult {
            Init();
            if (m_bCancel)
                return eRunCancelled;
            StartJob();
            if (m_bCancel)
                return eRunCancelled;
            for (CPbzPlane* pPlane : GetPlanes()) {
                // Must come before PartsAnalyse, whose base version picks its plane by this
                // number.
                SetCurrentPlaneNr(pPlane->GetPlaneNr());
                PartsAnalyse();
                if (m_bCancel)
                    return eRunCancelled;
                WorkOnPlaneParts();
                if (m_bCancel)
                    return eRunCancelled;
            }
            return EndJob() ? eRunJobCreated : eRunNoJob;
        };

        ERunResult eResult = eRunNoJob;
        std::exception_ptr pFailure;
        try {
            // Every rule table the job reads shows the rules of one moment: a restore or an update that
            // commits meanwhile is in the job whole or not at all.
            const CDbiReadMoment moment(DbiGetLogicalDatabaseNames());
            // The read moment ends with the try block, so it is already gone when ClearDBHandling
            // runs below.
            eResult = runSteps();
        } catch (CPbzCancelException& e) {
            CEavTracer::GetObjectW().Trace(e, true);
            eResult = eRunCancelled;
        } catch (CEavUserAbortException& e) {
            CEavTracer::GetObjectW().Trace(e, true);
            eResult = eRunCancelled;
        } catch (...) {
            // Held instead of rethrown at once so that the clean-up runs first; the exception_ptr
            // keeps the original type for the host.
            pFailure = std::current_exception();
        }
        if (eResult == eRunCancelled)
            CEavTracer::GetObjectW().Trace(L"CPbzCreator::Run() - cancelled", s_pszSource, __LINE__);

        if (pFailure) {
            // The rule data is released also after a failure; the first failure is what the host sees.
            try {
                ClearDBHandling();
            } catch (CEavException& e) {
                CEavTracer::GetObjectW().Trace(e, true);
            } catch (...) {
                CEavTracer::GetObjectW().Trace(L"CPbzCreator::Run() - clean-up failed", s_pszSource, __LINE__);
            }
            // ClearDBHandling may fail before it ends the bar itself. Ending it twice does no
            // harm, since resetting an empty pointer does nothing.
            EndProgressDlg();
            std::rethrow_exception(pFailure);
        }
        // After a normal or cancelled run a clean-up failure is not swallowed: it goes to the
        // surrounding catch chain and eResult is not returned.
        ClearDBHandling();
        EndProgressDlg();
        return eResult;
    });
}

CPbzWorkPiece* CPbzCreator::GetFirstWorkPiece()
{
    m_nNextWorkPiece = 0;
    return GetNextWorkPiece();
}

CPbzWorkPiece* CPbzCreator::GetNextWorkPiece()
{
    // Cleared first, so that stepping past the last bar leaves no walked bar behind.
    m_pWalkedWorkPiece = nullptr;
    if (!m_pProject || m_nNextWorkPiece >= m_pProject->GetWorkPieces().size())
        return nullptr;
    m_pWalkedWorkPiece = m_pProject->GetWorkPieces().at(m_nNextWorkPiece++);
    return m_pWalkedWorkPiece;
}

const CPbzWorkPiece* CPbzCreator::GetWalkedWorkPiece(size_t* pIndex) const
{
    // The cursor already stands one past the walked bar: after the first call it is 1 and the
    // index is 0. A walked bar implies a cursor of at least 1, so the subtraction cannot wrap.
    // Without a walked bar, *pIndex is left unwritten.
    if (pIndex && m_pWalkedWorkPiece)
        *pIndex = m_nNextWorkPiece - 1;
    return m_pWalkedWorkPiece;
}

CPbzWorkPiece* CPbzCreator::GetWorkPiece(long lID) const
{
    return m_pProject ? m_pProject->FindWorkPiece(lID) : nullptr;
}

const CTVector<CPbzPlane*>& CPbzCreator::GetPlanes() const
{
    // The static empty list gives the returned reference something lasting to bind to when there
    // is no project.
    static const CTVector<CPbzPlane*> s_vctNone;
    return m_pProject ? m_pProject->GetPlanes() : s_vctNone;
}

void CPbzCreator::InitProgressDlg(long lKind, long lCount)
{
    // The old bar goes first: its end would otherwise remove the new one from the display.
    m_pProgressDlg.reset();
    const CString strCaption = lKind == 3 ? CString(L"Profile werden bearbeitet") : CString(L"Bitte warten");
    // A negative count is raised to 0, so -5 gives a range from 0 to 0.
    m_pProgressDlg = std::make_unique<CEavProgressDlg>(strCaption, 0, lCount > 0 ? lCount : 0, 1);
}

void CPbzCreator::StepItProgressDlg(const CString& strText)
{
    if (!m_pProgressDlg)
        return;
    m_pProgressDlg->SetText(strText);
    m_pProgressDlg->StepIt();
}

long CPbzCreator::GetProgressPos() const
{
    return m_pProgressDlg ? m_pProgressDlg->GetPos() : 0;
}

void CPbzCreator::EndProgressDlg()
{
    m_pProgressDlg.reset();
}

IJob* CPbzCreator::GetJob() const
{
    return m_pProject ? m_pProject->GetJob() : nullptr;
}

IItem* CPbzCreator::GetItem() const
{
    return m_pProject ? m_pProject->GetItem() : nullptr;
}

IOptFacade* CPbzCreator::GetOptFacade() const
{
    return m_pProject ? m_pProject->GetOptFacade() : nullptr;
}
