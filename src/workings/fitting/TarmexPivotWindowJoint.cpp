#include "workings/fitting/TarmexPivotWindowJoint.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"

bool FindPivotWindowJoint(const CPbzWorking& working, const CPbzWorkPiece& piece, bool bAlwaysLastOnSide4,
                          STarmexPivotWindowJoint& joint)
{
    if (piece.GetUseCase() != 231)
        return false;
    const CPbzFittingPart* pPart = working.GetFittingPart();
    const CPbzField* pField = pPart ? pPart->GetField() : nullptr;
    joint.lBarUseCase = CPbzTools::GetPbzUseCase(piece.GetUseCase(), piece.GetPositionCode(), 1, pField, piece.GetSideIndicator());

    const CPbzConnection* pReference = working.GetConnection() ? working.GetConnection() : working.GetConnection2();
    if (!pReference)
        return false;
    // The host compares the position in single precision.
    const bool bBeforeMiddle = static_cast<float>(pReference->GetPosition()) < static_cast<float>(piece.GetLength() * 0.5);

    const CPbzConnectionSide* pSide6 = piece.GetConnectionSide(PBZ::eSideRight);
    const CPbzConnectionSide* pSide4 = piece.GetConnectionSide(PBZ::eSideLeft);
    const CPbzConnectionSide* pSide = nullptr;
    if (pSide6 && !pSide6->GetConnections().empty()) {
        pSide = pSide6;
        joint.bFromSide6 = true;
    } else if (pSide4 && !pSide4->GetConnections().empty()) {
        pSide = pSide4;
        joint.bFromSide6 = false;
    } else {
        return false;
    }
    long lSideIndex = 2;
    const CPbzConnection* pJoint = nullptr;
    if (!(bAlwaysLastOnSide4 && !joint.bFromSide6) && (bBeforeMiddle || pSide->GetConnections().size() == 1)) {
        pJoint = pSide->GetFirstConnection();
        lSideIndex = 1;
    } else {
        pJoint = pSide->GetLastConnection();
    }
    const CPbzProfile* pJoined = pJoint ? pJoint->GetConnectedProfile() : nullptr;
    if (!pJoined || pJoint->GetConnectionType() != 2)
        return false;
    joint.lJoinedUseCase = CPbzTools::GetPbzUseCase(pJoined->GetUseCase(), pJoined->GetPositionCode(), lSideIndex, pField,
                                                    pJoined->GetSideIndicator());
    return true;
}
