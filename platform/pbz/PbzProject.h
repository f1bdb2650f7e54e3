#pragma once

// The project as the host hands it to the machining base library: the planes in order, the bars, the
// joints, fields and fitting parts between them, and the host's job, item and optimisation objects.
// It owns all of them; everything else holds pointers into it, so it must outlive every creator and
// part record that works on it. Not copyable.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzIdIndex.h"
#include "pbz/PbzPlane.h"
#include "pbz/PbzWorkPiece.h"

#include <memory>
#include <vector>

class IItem;
class IJob;
class IOptFacade;

class CPbzProject : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzProject)
public:
    CPbzProject() = default;
    ~CPbzProject() override;
    CPbzProject(const CPbzProject&) = delete;
    CPbzProject& operator=(const CPbzProject&) = delete;

    // Planes in project order.
    const CTVector<CPbzPlane*>& GetPlanes() const { return m_vctPlanePtrs; }
    CPbzPlane* FindPlane(long lPlaneNr) const;
    CPbzPlane* AddPlane(std::unique_ptr<CPbzPlane> pPlane);

    // Bars in project order (the order the creator walks them in).
    const CTVector<CPbzWorkPiece*>& GetWorkPieces() const { return m_vctPiecePtrs; }
    CPbzWorkPiece* FindWorkPiece(long lID) const;
    // Adds a bar and enters it into each plane it names that the project already has.
    CPbzWorkPiece* AddWorkPiece(std::unique_ptr<CPbzWorkPiece> pPiece);

    const CTVector<CPbzConnection*>& GetConnections() const { return m_vctConnectionPtrs; }
    CPbzConnection* FindConnection(long lID) const;
    CPbzConnection* AddConnection(std::unique_ptr<CPbzConnection> pConnection);

    const CTVector<CPbzField*>& GetFields() const { return m_vctFieldPtrs; }
    CPbzField* FindField(long lID) const;
    CPbzField* AddField(std::unique_ptr<CPbzField> pField);

    const CTVector<CPbzFittingPart*>& GetFittingParts() const { return m_vctFittingPtrs; }
    CPbzFittingPart* FindFittingPart(long lID) const;
    CPbzFittingPart* AddFittingPart(std::unique_ptr<CPbzFittingPart> pFittingPart);

    // The host's job, item and optimisation facade of the project; null until the host sets them.
    IJob* GetJob() const { return m_pJob.get(); }
    IItem* GetItem() const { return m_pItem.get(); }
    IOptFacade* GetOptFacade() const { return m_pOptFacade.get(); }
    const std::shared_ptr<IJob>& GetJobPtr() const { return m_pJob; }
    const std::shared_ptr<IItem>& GetItemPtr() const { return m_pItem; }
    void SetHostObjects(std::shared_ptr<IJob> pJob, std::shared_ptr<IItem> pItem, std::shared_ptr<IOptFacade> pOptFacade);

    // Gives back the room the lists kept for objects that did not come; a loader calls it once the
    // project is read, since the project is held as long as the job runs.
    void ShrinkToFit();

private:
    // The lists own their objects (deleted with the project): one list of pointers a kind, which the
    // getters hand out as they are.
    CTVector<CPbzPlane*> m_vctPlanePtrs;
    CTVector<CPbzWorkPiece*> m_vctPiecePtrs;
    CTVector<CPbzConnection*> m_vctConnectionPtrs;
    CTVector<CPbzField*> m_vctFieldPtrs;
    CTVector<CPbzFittingPart*> m_vctFittingPtrs;
    std::shared_ptr<IJob> m_pJob;
    std::shared_ptr<IItem> m_pItem;
    std::shared_ptr<IOptFacade> m_pOptFacade;
    // The objects by id (planes by number), so that a lookup costs the same in a project of 100,000
    // bars as in one of ten. An id is the one the object had when it was added.
    CPbzIdIndex<CPbzPlane> m_mapPlanes;
    CPbzIdIndex<CPbzWorkPiece> m_mapPieces;
    CPbzIdIndex<CPbzConnection> m_mapConnections;
    CPbzIdIndex<CPbzField> m_mapFields;
    CPbzIdIndex<CPbzFittingPart> m_mapFittings;
};
