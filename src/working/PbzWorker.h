#pragma once

// CPbzWorker: turns the host's workings of one bar into machining macros and hands them to the bar's
// part record. The job creator constructs one per bar, calls Go with the bar's part record and destroys
// it; for a partner bar machined into the same part record it points the dispatcher at the partner
// (SetWorkPiece) and calls Go again.
//
// Go first passes the hinge data of the bar's hinges into its fixing workings, then walks the bar's
// workings in host order and hands every working not yet executed, by its sort, to a handler that
// constructs the working type's machining class (CPbzWorkerTables), collects its macros and adds them
// to the part: turned into the bar's plane where the bar lies in a second plane, behind the comment
// macro that the part record puts in front when the job asks for one. A working that a working class
// has executed already is never machined twice.
//
// A value: a copy shares the bar (never owned). Keeps nothing between two runs of Go.

#include "afx/String.h"
#include "eav/DataTransfer.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

class CPbzWorkPiece;
class CPbzWorking;
class CTarmexDoorFittingWorking;
class CTarmexMacro;
class CTarmexPartData;

class CPbzWorker : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzWorker)
public:
    // Works on the bar pPiece (not owned); traces the bar between two dash lines.
    explicit CPbzWorker(CPbzWorkPiece* pPiece);
    CPbzWorker(const CPbzWorker& other) = default;
    CPbzWorker& operator=(const CPbzWorker& other) = default;
    ~CPbzWorker() override = default;

    // Dispatches every not yet executed working of the bar and adds their macros to part. An error in
    // one working ends the whole run (workings after it are not dispatched); a cancel of the job passes
    // as CPbzCancelException.
    void Go(CTarmexPartData& part);

    // For bars of the systems 30, 41, 44, 45 and 46: adds to the info of every fixing working (type
    // 104) of the bar the install distances of its highest and lowest hinge ("dInstallDistanceHingeTop",
    // "dInstallDistanceHingeBottom") and, from the measures of the first hinge's article, "dHingeLength"
    // and "dDistFromInstallPosToLowerEdge". Other bars are left alone. Always true.
    bool SetAdditionalInfoForFixingWorking();

    virtual void SetWorkPiece(CPbzWorkPiece* pPiece) { m_pWorkPiece = pPiece; }
    virtual CPbzWorkPiece* GetWorkPiece() { return m_pWorkPiece; }

    // The dump: the dispatcher's entry, empty.
    void TransferContent(CEavDataTransfer& transfer) override;

private:
    // The handlers of the working sorts 1 (general) and 2 (joint and facade).
    void GeneralWorking(CTarmexPartData& part, CPbzWorking* pWorking);
    void JointWorking(CTarmexPartData& part, CPbzWorking* pWorking);
    // The handler of the window fittings (sort 3).
    void WindowsFittingWorking(CTarmexPartData& part, CPbzWorking* pWorking);
    // The handler of the door fittings (sort 4): the working's helper (CPbzWorkerTables) and the bar's
    // one door fitting working, which keeps its last lookup for the next door-fitting working.
    void DoorFittingWorking(CTarmexPartData& part, CTarmexDoorFittingWorking* pDoorWorking, CPbzWorking* pWorking);
    // Turns the macros into the bar's plane and adds them to the part.
    void AddMacros(CTarmexPartData& part, CTVector<CTarmexMacro>& vctMacros, CPbzWorking* pWorking);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // the bar; not owned
};
