#pragma once

// CPbzCreator: the machining base library's job creator. It holds the project being worked on (planes
// in order, the bars, the host's job, item and optimisation facade), the current plane, the walk over
// the bars, the progress bar, the valid use cases and the cancel flag, and drives one job through the
// virtual operations that an add-in's creator overrides:
//
//   Init, StartJob, then per plane (current plane number set) PartsAnalyse and WorkOnPlaneParts,
//   EndJob, and at the end ClearDBHandling.
//
// The base behaviour of every virtual operation is given at its declaration; "nothing" means the base
// leaves the operation to the add-in. Not copyable: one creator carries one job.

#include "afx/String.h"
#include "eav/AttrList.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

#include <cstddef>
#include <memory>

class CEavProgressDlg;
class CPbzPlane;
class CPbzProject;
class CPbzValidUseCase;
class CPbzWorkPiece;
class IItem;
class IJob;
class IOptFacade;

class CPbzCreator : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzCreator)
public:
    // How a Run ended.
    enum ERunResult
    {
        eRunJobCreated = 0, // EndJob answered true
        eRunNoJob = 1,      // EndJob answered false (an empty job, or no file could be written)
        eRunCancelled = 2,  // stopped by CPbzCancelException, a user's abort or the cancel flag
    };

    CPbzCreator();
    ~CPbzCreator() override;
    CPbzCreator(const CPbzCreator&) = delete;
    CPbzCreator& operator=(const CPbzCreator&) = delete;

    // Virtual operations, in the host's slot order ----------------------------------------------------
    // Start of a job. Base: nothing.
    virtual void Init();
    // Builds the job head. Base: nothing.
    virtual void StartJob();
    // End of the job: writes the job. Base: nothing, answers false (no job file).
    virtual bool EndJob();
    // Services of the host's other machining add-ins. Base: nothing.
    virtual void ShowWorkings();
    virtual void ConvertWorkingMasses();
    virtual void GenerateProfileCodings();
    virtual void StartCollisionControl();
    virtual void DeleteScrewWorkingsWhenDoorWorkings();
    // The outer welt of a rebate profile. Base: 0.
    virtual double GetRebateWeltOuter(CString strArticle, long lOpeningDirection);
    // Checks of the host's other machining add-ins (part labels, saw control, weld control). Base: true.
    virtual bool CheckPartLabels();
    virtual bool CheckSawControl(bool bOptimized);
    virtual bool CheckWeldControl();
    // Analysis of the current plane's parts before they are worked on. Base: for every plane whose
    // number is the current plane number, the progress bar is set up for its bars
    // (InitProgressDlg(3, count)) and the plane analyses its parts.
    virtual void PartsAnalyse();
    // Releases the rule data when the host is done with it. Base: the machining base library's database
    // handling forgets its cached data (CPbzDBHandling::Clear) and the progress bar ends.
    virtual void ClearDBHandling();
    // Fitting queries of the host. Base: 0 (no fitting type), an empty list.
    virtual long GetFittingTypeIDFromTexNo(long& lTextNo);
    virtual long GetInstallationTypeFromTexNo(long& lTextNo);
    virtual CEavAttrList GetBoltData(CString strArticle);
    virtual CEavAttrList GetLockData(CString strArticle);
    // Called while the host checks its material items. Base: nothing.
    virtual void DuringCheckMatPotItem();
    virtual long GetFittingTypeID(CString strArticle, long lKind, long& lTextNo);
    virtual long GetDoorHandleFittingTypeID(CString strArticle, long& lTextNo);
    // Works on the bars of the current plane. Base: nothing.
    virtual void WorkOnPlaneParts();

    // Driving a job ---------------------------------------------------------------------------------
    // Takes the project to work on (not owned; it must outlive the creator): its planes, bars and host
    // objects. Every bar is told that this creator works on it. The walk over the bars starts afresh.
    void SetProject(CPbzProject* pProject);
    CPbzProject* GetProject() const { return m_pProject; }

    // Drives one job over the project in the host's order (see the class comment); the cancel flag is
    // cleared first and tested after every step. ClearDBHandling runs at the end in every case, also
    // when a step failed (a failure of ClearDBHandling itself is then traced, and the first failure is
    // what leaves Run). A CPbzCancelException, a user's abort (CEavUserAbortException) or a set cancel
    // flag end the run with eRunCancelled; any other exception leaves Run after the clean-up.
    // REQUIRES: a project was set.
    ERunResult Run();

    // What the add-in's creator relies on ------------------------------------------------------------
    // The bars of the project one by one, in project order: the first (or null when there is none), then
    // the next until null. GetWorkPiece answers the bar with that part id, or null.
    CPbzWorkPiece* GetFirstWorkPiece();
    CPbzWorkPiece* GetNextWorkPiece();
    CPbzWorkPiece* GetWorkPiece(long lID) const;
    // The bar the walk stands on: the last one GetFirstWorkPiece or GetNextWorkPiece answered, null
    // before the walk and after its end. pIndex, when given, takes its place in the project's list.
    // What the job tells while a bar is worked on is about this bar.
    const CPbzWorkPiece* GetWalkedWorkPiece(size_t* pIndex = nullptr) const;
    // The planes of the project in order (empty without a project).
    const CTVector<CPbzPlane*>& GetPlanes() const;
    // The number of the plane being worked on (0 before the first).
    long GetCurrentPlaneNr() const { return m_lCurrentPlaneNr; }
    void SetCurrentPlaneNr(long lPlaneNr) { m_lCurrentPlaneNr = lPlaneNr; }

    // The progress bar of the job: InitProgressDlg shows a new bar for lCount steps (lKind is the host's
    // kind of progress; it chooses the caption), StepItProgressDlg advances it by one with the text of
    // the current step. Without an InitProgressDlg, StepItProgressDlg does nothing.
    void InitProgressDlg(long lKind, long lCount);
    void StepItProgressDlg(const CString& strText);
    // The position of the bar (0 when none is shown), for callers that report progress.
    long GetProgressPos() const;
    void EndProgressDlg();

    // The host's job, item and optimisation facade of the project; null without a project.
    IJob* GetJob() const;
    IItem* GetItem() const;
    IOptFacade* GetOptFacade() const;

    // The valid use cases the add-in handed over (not owned), or null.
    CPbzValidUseCase* GetValidUseCase() const { return m_pValidUseCase; }
    void SetValidUseCase(CPbzValidUseCase* p) { m_pValidUseCase = p; }

    // The cancel flag: a working that stops the job sets it before it throws CPbzCancelException.
    bool IsCancel() const { return m_bCancel; }
    void SetCancel(bool bCancel) { m_bCancel = bCancel; }

    // Values the add-in's creator gives the base at construction: its kind and its machine type.
    long GetCreatorKind() const { return m_lCreatorKind; }
    void SetCreatorKind(long l) { m_lCreatorKind = l; }
    long GetMachineType() const { return m_lMachineType; }
    void SetMachineType(long l) { m_lMachineType = l; }

    // The files produced by jobs of this process, in the order they were recorded.
    static CTVector<CString> s_vctGeneratedFilenames;

private:
    CPbzProject* m_pProject = nullptr;
    size_t m_nNextWorkPiece = 0; // cursor of GetFirstWorkPiece/GetNextWorkPiece
    CPbzWorkPiece* m_pWalkedWorkPiece = nullptr; // what the cursor answered last
    long m_lCurrentPlaneNr = 0;
    std::unique_ptr<CEavProgressDlg> m_pProgressDlg;
    CPbzValidUseCase* m_pValidUseCase = nullptr;
    bool m_bCancel = false;
    long m_lCreatorKind = 0;
    long m_lMachineType = 0;
};
