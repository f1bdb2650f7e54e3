/*
 * Builds a bar and its surroundings inside one project, which takes ownership of each piece, field
 * and connection while the builder keeps plain pointers. The chained calls hang their parts on
 * that one bar. Order matters: a field must be added before a joint names it, and a joint before a
 * working refers to it.
 */
#include "TestBarBuilder.h"

CTestBarBuilder::CTestBarBuilder(long lUseCase, double dLength, const wchar_t* pszArticle, long lSystem)
{
    auto pPiece = std::make_unique<CPbzWorkPiece>();
    pPiece->SetID(1);
    pPiece->SetArticleNo(pszArticle);
    pPiece->SetProfileName(L"Stab");
    pPiece->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
    pPiece->SetLength(dLength);
    pPiece->SetSystemIDs(lSystem, lSystem, lSystem);
    m_pPiece = m_Project.AddWorkPiece(std::move(pPiece));
}

CTestBarBuilder& CTestBarBuilder::Field(long lID, long lOpeningType, long lOpeningCode, long lOpeningKind)
{
    auto pField = std::make_unique<CPbzField>(lID);
    pField->SetOpeningType(CString(), lOpeningType);
    pField->SetOpeningCode(lOpeningCode);
    pField->SetOpeningKind(lOpeningKind);
    CPbzField* p = m_Project.AddField(std::move(pField));
    // Later fields join the project only; the bar keeps its first.
    if (!m_pPiece->GetField())
        m_pPiece->SetField(p);
    return *this;
}

CTestBarBuilder& CTestBarBuilder::Rebate(long lSide, long lType, double dWelt, double dWeltDepth, long lDirection)
{
    m_pPiece->SetFalz(static_cast<PBZ::EProfileSide>(lSide), CPbzFalz(lType, dWelt, dWeltDepth, lDirection));
    return *this;
}

CTestBarBuilder& CTestBarBuilder::Joint(long lSide, long lType, double dPosition, long lJoinedUseCase, long lFieldBefore,
                                        long lFieldAfter, double dAngle)
{
    auto pJoined = std::make_unique<CPbzWorkPiece>();
    // Numbers start at 2 because the bar itself has id 1.
    pJoined->SetID(m_lNextPieceID++);
    pJoined->SetArticleNo(m_pPiece->GetArticleNo());
    pJoined->SetProfileName(L"Anschluss");
    pJoined->SetUseCase(static_cast<PamUseCase::EUseCase>(lJoinedUseCase));
    pJoined->SetLength(1000.0);
    pJoined->SetSystemIDs(m_pPiece->GetBaseSystemID(), m_pPiece->GetFirstSystemID(), m_pPiece->GetSecondSystemID());
    CPbzWorkPiece* pOther = m_Project.AddWorkPiece(std::move(pJoined));

    // Makes one half of a joint: a connection on pOn's side that points to pTo. Both halves share
    // type and angle, but each takes its own id, so the first Joint call uses connections 1 and 2,
    // the second 3 and 4.
    auto MakeJoint = [&](CPbzWorkPiece* pOn, PBZ::EProfileSide eSide, double dPos, CPbzWorkPiece* pTo) {
        auto pConnection = std::make_unique<CPbzConnection>(m_lNextConnectionID++);
        pConnection->SetConnectionType(static_cast<CElmJointingType::EJointingType>(lType));
        pConnection->SetPosition(dPos);
        pConnection->SetAngle(dAngle);
        pConnection->SetConnectedProfile(pTo);
        CPbzConnection* p = m_Project.AddConnection(std::move(pConnection));
        pOn->EnsureConnectionSide(eSide).AddConnection(p);
        return p;
    };
    CPbzConnection* pJoint = MakeJoint(m_pPiece, static_cast<PBZ::EProfileSide>(lSide), dPosition, pOther);
    // The partner sits at 0.0 on the joined profile, wherever the joint lies on the bar.
    CPbzConnection* pPartner = MakeJoint(pOther, PBZ::eSideStart, 0.0, m_pPiece);
    // Each half names the other, so code can cross the joint from either profile.
    pJoint->SetPartnerConnection(pPartner);
    pPartner->SetPartnerConnection(pJoint);
    // An id not yet given to Field yields null here. Only the bar's half gets the fields.
    pJoint->SetFieldBefore(GetField(lFieldBefore));
    pJoint->SetFieldAfter(GetField(lFieldAfter));
    m_vctJoints.push_back(pJoint);
    return *this;
}

CTestBarBuilder& CTestBarBuilder::Working(long lSort, long lType, long lSide, long lJoint)
{
    auto pWorking = std::make_unique<CPbzWorking>(static_cast<PBZ::EWorkingSort>(lSort), static_cast<PBZ::EWorkingType>(lType),
                                                  static_cast<PBZ::EProfileSide>(lSide));
    // Joint indexes count from 0, so any negative value means no joint; one past the end throws
    // from at().
    if (lJoint >= 0)
        pWorking->SetConnection(GetJoint(lJoint));
    m_pPiece->AddWorking(std::move(pWorking));
    return *this;
}

CPbzWorkPiece* CTestBarBuilder::GetJoined(long i) const
{
    return static_cast<CPbzWorkPiece*>(GetJoint(i)->GetConnectedProfile());
}
