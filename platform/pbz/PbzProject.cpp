#include "pbz/PbzProject.h"

template <class T>
static void DeleteAll(CTVector<T*>& vctOwned)
{
    for (T* p : vctOwned)
        delete p;
    vctOwned.clear();
}

// The kinds in the reverse of their order here, as owning members would go.
CPbzProject::~CPbzProject()
{
    DeleteAll(m_vctFittingPtrs);
    DeleteAll(m_vctFieldPtrs);
    DeleteAll(m_vctConnectionPtrs);
    DeleteAll(m_vctPiecePtrs);
    DeleteAll(m_vctPlanePtrs);
}

// One lookup by id for every kind of project object: the first object added with the id.
template <class T>
static T* FindByID(const CPbzIdIndex<T>& mapByID, long lID)
{
    return mapByID.Find(lID);
}

// Takes ownership, enters the object under its id (a later one with the same id does not replace the
// first, as a scan in project order would find the first) and hands the pointer out.
// Whatever throws leaves the object with its unique_ptr and the project as it was.
template <class T>
static T* Adopt(CTVector<T*>& vctOwned, CPbzIdIndex<T>& mapByID, long lID, std::unique_ptr<T> p)
{
    if (vctOwned.size() == vctOwned.capacity())
        vctOwned.reserve(vctOwned.empty() ? 1 : 2 * vctOwned.size());
    mapByID.Add(lID, p.get());
    vctOwned.push_back(p.release()); // room is there: cannot throw
    return vctOwned.back();
}

CPbzPlane* CPbzProject::FindPlane(long lPlaneNr) const
{
    return FindByID(m_mapPlanes, lPlaneNr);
}

CPbzPlane* CPbzProject::AddPlane(std::unique_ptr<CPbzPlane> pPlane)
{
    const long lPlaneNr = pPlane->GetPlaneNr();
    return Adopt(m_vctPlanePtrs, m_mapPlanes, lPlaneNr, std::move(pPlane));
}

CPbzWorkPiece* CPbzProject::FindWorkPiece(long lID) const
{
    return FindByID(m_mapPieces, lID);
}

CPbzWorkPiece* CPbzProject::AddWorkPiece(std::unique_ptr<CPbzWorkPiece> pPiece)
{
    const long lID = pPiece->GetID();
    CPbzWorkPiece* p = Adopt(m_vctPiecePtrs, m_mapPieces, lID, std::move(pPiece));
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
    return Adopt(m_vctConnectionPtrs, m_mapConnections, lID, std::move(pConnection));
}

CPbzField* CPbzProject::FindField(long lID) const
{
    return FindByID(m_mapFields, lID);
}

CPbzField* CPbzProject::AddField(std::unique_ptr<CPbzField> pField)
{
    const long lID = pField->GetID();
    return Adopt(m_vctFieldPtrs, m_mapFields, lID, std::move(pField));
}

CPbzFittingPart* CPbzProject::FindFittingPart(long lID) const
{
    return FindByID(m_mapFittings, lID);
}

CPbzFittingPart* CPbzProject::AddFittingPart(std::unique_ptr<CPbzFittingPart> pFittingPart)
{
    const long lID = pFittingPart->GetID();
    return Adopt(m_vctFittingPtrs, m_mapFittings, lID, std::move(pFittingPart));
}

void CPbzProject::SetHostObjects(std::shared_ptr<IJob> pJob, std::shared_ptr<IItem> pItem,
                                 std::shared_ptr<IOptFacade> pOptFacade)
{
    m_pJob = std::move(pJob);
    m_pItem = std::move(pItem);
    m_pOptFacade = std::move(pOptFacade);
}

template <class T>
static void ShrinkList(CTVector<T*>& vctPtrs, CPbzIdIndex<T>& mapByID)
{
    vctPtrs.shrink_to_fit();
    mapByID.ShrinkToFit();
}

void CPbzProject::ShrinkToFit()
{
    ShrinkList(m_vctPlanePtrs, m_mapPlanes);
    ShrinkList(m_vctPiecePtrs, m_mapPieces);
    ShrinkList(m_vctConnectionPtrs, m_mapConnections);
    ShrinkList(m_vctFieldPtrs, m_mapFields);
    ShrinkList(m_vctFittingPtrs, m_mapFittings);
}
