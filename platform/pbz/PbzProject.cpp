#include "pbz/PbzProject.h"

CPbzProject::~CPbzProject() = default;

// One lookup by id for every kind of project object.
template <class T>
static T* FindByID(const CTVector<T*>& vct, long lID, long (T::*pGetID)() const)
{
    for (T* p : vct) {
        if ((p->*pGetID)() == lID)
            return p;
    }
    return nullptr;
}

// Takes ownership and hands the pointer out.
template <class T>
static T* Adopt(std::vector<std::unique_ptr<T>>& vctOwned, CTVector<T*>& vctPtrs, std::unique_ptr<T> p)
{
    vctPtrs.push_back(p.get());
    vctOwned.push_back(std::move(p));
    return vctPtrs.back();
}

CPbzPlane* CPbzProject::FindPlane(long lPlaneNr) const
{
    return FindByID(m_vctPlanePtrs, lPlaneNr, &CPbzPlane::GetPlaneNr);
}

CPbzPlane* CPbzProject::AddPlane(std::unique_ptr<CPbzPlane> pPlane)
{
    return Adopt(m_vctPlanes, m_vctPlanePtrs, std::move(pPlane));
}

CPbzWorkPiece* CPbzProject::FindWorkPiece(long lID) const
{
    for (CPbzWorkPiece* p : m_vctPiecePtrs) {
        if (p->GetID() == lID)
            return p;
    }
    return nullptr;
}

CPbzWorkPiece* CPbzProject::AddWorkPiece(std::unique_ptr<CPbzWorkPiece> pPiece)
{
    CPbzWorkPiece* p = Adopt(m_vctPieces, m_vctPiecePtrs, std::move(pPiece));
    for (long lPlaneNr : p->GetPlaneNrs()) {
        if (CPbzPlane* pPlane = FindPlane(lPlaneNr))
            pPlane->AddWorkPiece(p);
    }
    return p;
}

CPbzConnection* CPbzProject::FindConnection(long lID) const
{
    return FindByID(m_vctConnectionPtrs, lID, &CPbzConnection::GetID);
}

CPbzConnection* CPbzProject::AddConnection(std::unique_ptr<CPbzConnection> pConnection)
{
    return Adopt(m_vctConnections, m_vctConnectionPtrs, std::move(pConnection));
}

CPbzField* CPbzProject::FindField(long lID) const
{
    return FindByID(m_vctFieldPtrs, lID, &CPbzField::GetID);
}

CPbzField* CPbzProject::AddField(std::unique_ptr<CPbzField> pField)
{
    return Adopt(m_vctFields, m_vctFieldPtrs, std::move(pField));
}

CPbzFittingPart* CPbzProject::FindFittingPart(long lID) const
{
    return FindByID(m_vctFittingPtrs, lID, &CPbzFittingPart::GetID);
}

CPbzFittingPart* CPbzProject::AddFittingPart(std::unique_ptr<CPbzFittingPart> pFittingPart)
{
    return Adopt(m_vctFittings, m_vctFittingPtrs, std::move(pFittingPart));
}

void CPbzProject::SetHostObjects(std::shared_ptr<IJob> pJob, std::shared_ptr<IItem> pItem,
                                 std::shared_ptr<IOptFacade> pOptFacade)
{
    m_pJob = std::move(pJob);
    m_pItem = std::move(pItem);
    m_pOptFacade = std::move(pOptFacade);
}
