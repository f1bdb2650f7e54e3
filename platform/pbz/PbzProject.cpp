#include "pbz/PbzProject.h"

CPbzProject::~CPbzProject() = default;

// One lookup by id for every kind of project object: the first object added with the id.
template <class T>
static T* FindByID(const CPbzIdIndex<T>& mapByID, long lID)
{
    return mapByID.Find(lID);
}

// Takes ownership, enters the object under its id (a later one with the same id does not replace the
// first, as a scan in project order would find the first) and hands the pointer out.
template <class T>
static T* Adopt(std::vector<std::unique_ptr<T>>& vctOwned, CTVector<T*>& vctPtrs, CPbzIdIndex<T>& mapByID, long lID,
                std::unique_ptr<T> p)
{
    vctPtrs.push_back(p.get());
    mapByID.Add(lID, p.get());
    vctOwned.push_back(std::move(p));
    return vctPtrs.back();
}

CPbzPlane* CPbzProject::FindPlane(long lPlaneNr) const
{
    return FindByID(m_mapPlanes, lPlaneNr);
}

CPbzPlane* CPbzProject::AddPlane(std::unique_ptr<CPbzPlane> pPlane)
{
    const long lPlaneNr = pPlane->GetPlaneNr();
    return Adopt(m_vctPlanes, m_vctPlanePtrs, m_mapPlanes, lPlaneNr, std::move(pPlane));
}

CPbzWorkPiece* CPbzProject::FindWorkPiece(long lID) const
{
    return FindByID(m_mapPieces, lID);
}

CPbzWorkPiece* CPbzProject::AddWorkPiece(std::unique_ptr<CPbzWorkPiece> pPiece)
{
    const long lID = pPiece->GetID();
    CPbzWorkPiece* p = Adopt(m_vctPieces, m_vctPiecePtrs, m_mapPieces, lID, std::move(pPiece));
    for (long lPlaneNr : p->GetPlaneNrs()) {
        if (CPbzPlane* pPlane = FindPlane(lPlaneNr))
            pPlane->AddWorkPiece(p);
    }
    return p;
}

CPbzConnection* CPbzProject::FindConnection(long lID) const
{
    return FindByID(m_mapConnections, lID);
}

CPbzConnection* CPbzProject::AddConnection(std::unique_ptr<CPbzConnection> pConnection)
{
    const long lID = pConnection->GetID();
    return Adopt(m_vctConnections, m_vctConnectionPtrs, m_mapConnections, lID, std::move(pConnection));
}

CPbzField* CPbzProject::FindField(long lID) const
{
    return FindByID(m_mapFields, lID);
}

CPbzField* CPbzProject::AddField(std::unique_ptr<CPbzField> pField)
{
    const long lID = pField->GetID();
    return Adopt(m_vctFields, m_vctFieldPtrs, m_mapFields, lID, std::move(pField));
}

CPbzFittingPart* CPbzProject::FindFittingPart(long lID) const
{
    return FindByID(m_mapFittings, lID);
}

CPbzFittingPart* CPbzProject::AddFittingPart(std::unique_ptr<CPbzFittingPart> pFittingPart)
{
    const long lID = pFittingPart->GetID();
    return Adopt(m_vctFittings, m_vctFittingPtrs, m_mapFittings, lID, std::move(pFittingPart));
}

void CPbzProject::SetHostObjects(std::shared_ptr<IJob> pJob, std::shared_ptr<IItem> pItem,
                                 std::shared_ptr<IOptFacade> pOptFacade)
{
    m_pJob = std::move(pJob);
    m_pItem = std::move(pItem);
    m_pOptFacade = std::move(pOptFacade);
}

template <class T>
static void ShrinkList(std::vector<std::unique_ptr<T>>& vctOwned, CTVector<T*>& vctPtrs, CPbzIdIndex<T>& mapByID)
{
    vctOwned.shrink_to_fit();
    vctPtrs.shrink_to_fit();
    mapByID.ShrinkToFit();
}

void CPbzProject::ShrinkToFit()
{
    ShrinkList(m_vctPlanes, m_vctPlanePtrs, m_mapPlanes);
    ShrinkList(m_vctPieces, m_vctPiecePtrs, m_mapPieces);
    ShrinkList(m_vctConnections, m_vctConnectionPtrs, m_mapConnections);
    ShrinkList(m_vctFields, m_vctFieldPtrs, m_mapFields);
    ShrinkList(m_vctFittings, m_vctFittingPtrs, m_mapFittings);
}
