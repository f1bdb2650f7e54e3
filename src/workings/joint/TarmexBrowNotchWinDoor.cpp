/*
 * Prepares the rule query of a notch at a joint: the key, the measures for the formulas and the
 * exchanges of sides that fit the rule to the bar's position. A coupling profile (system 228 with
 * use case 300) is worked without a joint, so each of the three overrides treats it apart before
 * following the connection. For other bars the connection and its joined profile supply the joint
 * type, the measures and the side. The V-cut queries are passed on to CTarmexNotchTools.
 */
#include "workings/joint/TarmexBrowNotchWinDoor.h"

#include "eav/CalcFormula.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/joint/TarmexJointTools.h"
#include "workings/joint/TarmexNotchTools.h"
#include "working/TarmexHostLookups.h"

static const wchar_t* const s_pszSource = L".\\TarmexBrowNotchWinDoor.cpp";

CTarmexBrowNotchWinDoor::CTarmexBrowNotchWinDoor(CPbzWorkPiece* pPiece) : CTarmexJointWorking(pPiece) {}

bool CTarmexBrowNotchWinDoor::IsCouplingProfile() const
{
    return m_pWorkPiece->GetSystem() == 228 && m_pWorkPiece->GetUseCase() == 300;
}

const CPbzProfile* CTarmexBrowNotchWinDoor::GetKeyConnectedProfile() const
{
    // Wider than IsCouplingProfile: either condition alone is enough. A bar that gets past it is
    // therefore no coupling profile, and SetWorkingConditions has already asked for its
    // connection, which the last line follows.
    if (m_pWorkPiece->GetSystem() == 228 || m_pWorkPiece->GetUseCase() == 300)
        return nullptr;
    return m_pWorking->GetConnection()->GetConnectedProfile();
}

bool CTarmexBrowNotchWinDoor::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lSystem = piece.GetSystem();
        // Must stand before GetKeyConnectedProfile, which follows the connection pointer. A
        // coupling profile skips the check, as it has no need of a connection.
        if (!IsCouplingProfile() &&
            !CTarmexJointTools::GetWorkedConnection(m_pWorkPiece, m_pWorking, s_pszSource, __LINE__))
            return false;

        // System 228 and the use case 300 key no joint type.
        const CPbzProfile* pConnected = GetKeyConnectedProfile();
        SetJointingType(pConnected ? m_pWorking->GetConnection()->GetConnectionType() : CElmJointingType::eNone);

        switch (lSystem) {
        case 228:
            // Profile type 923 is tested first, so it takes this key even when its use case is
            // 300. A system 228 bar matching neither branch gets no extra names, yet the
            // conditions still succeed.
            if (piece.GetProfileType() == 923) {
                SetExtraName(L"System", 1);
                SetExtraValue(L"228", 1);
                SetExtraName(L"ProfileType", 2);
                SetExtraValue(L"Sprosse QV18N", 2);
            } else if (piece.GetUseCase() == 300) {
                SetExtraName(L"System", 1);
                SetExtraValue(L"228", 1);
                SetExtraName(L"ProfileType", 2);
                // A width of 39.9 is keyed as narrow, a width of exactly 40.0 is not.
                SetExtraValue(piece.GetWidth() < 40.0 ? L"SHFCouplingProfile narrow" : L"SHFCouplingProfile", 2);
                SetExtraName(L"ProfilePosition", 3);
                SetExtraValue(CTarmexHostLookups::TypeForNotchForSlidingOpeningVent(piece, 0, m_eWorkingType), 3);
            }
            break;
        case 75:
        case 67:
        case 66:
            // pConnected is null here for use case 300, since GetKeyConnectedProfile gives no
            // profile for it.
            CTarmexNotchTools::SetQVSystemConditions(*this, piece, pConnected, lSystem, true);
            break;
        case 238:
            SetExtraName(L"System", 1);
            SetExtraValue(L"238", 1);
            // Slot 2 is filled for these two profile types only; other bars of the system are
            // keyed by slot 1 alone.
            if (piece.GetProfileType() == 1021 || piece.GetProfileType() == 1023) {
                SetExtraName(L"ProfileType", 2);
                SetExtraValue(piece.GetProfileType() == 1021 ? L"Fensterfluegel" : L"Mittelpunktprofil", 2);
            }
            break;
        // Other systems set no extra names and still return true, so they are asked with the joint
        // type alone.
        default:
            break;
        }
        return true;
    });
}

void CTarmexBrowNotchWinDoor::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        CEavAttrList measures;
        // Comes first because the two branches below follow the connection, which was not checked
        // for a coupling profile.
        if (IsCouplingProfile()) {
            measures.AddDouble(L"Length", piece.GetLength());
        } else if (GetJointingType() == CElmJointingType::eDurchgehend) {
            // For this joint type the formulas get only the joint's position along the bar, and
            // nothing of the joined profile.
            measures.AddDouble(L"M1", m_pWorking->GetConnection()->GetPosition());
        } else {
            const CPbzConnection& connection = *m_pWorking->GetConnection();
            // This branch requires a connection with a joined profile, as its chamber, width and
            // reinforcement are read directly.
            const CPbzProfile& connected = *connection.GetConnectedProfile();
            measures.AddDouble(L"Zugabe", 0.5);
            measures.AddDouble(L"ConnChamber", connected.GetChamber());
            measures.AddDouble(L"ConnWidth", connected.GetWidth());
            measures.AddDouble(L"Reinforce", CTarmexNotchTools::GetReinforce(piece));
            measures.AddDouble(L"ConnReinforce", CTarmexNotchTools::GetReinforce(connected));
            // With a V-cut its width replaces the profile's own, under the same name, so the
            // formulas need not tell the two cases apart.
            measures.AddDouble(L"Width", IsVCut() ? GetVCutWidth() : piece.GetWidth());
            measures.AddDouble(L"ProfDe", piece.GetDepth());
            measures.AddDouble(L"Angle", CTarmexJointTools::GetNotchAngle(connection.GetAngle()));
        }
        m_Formula.SetMeasureList(measures);
    });
}

void CTarmexBrowNotchWinDoor::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const PBZ::EPrRotation eRotation = piece.GetProfileRotation();
        if (IsCouplingProfile()) {
            // The two tests overlap on purpose of the rotation: eRot7 exchanges both pairs, eRot2
            // only front and back, eRot5 only left and right, and other rotations neither.
            if (eRotation == PBZ::eRot2 || eRotation == PBZ::eRot7)
                SetChangeFrontBackSide();
            if (eRotation == PBZ::eRot7 || eRotation == PBZ::eRot5)
                SetChangeLeftRightSide();
            return;
        }
        const CPbzConnection* pConnection = m_pWorking->GetConnection();
        if (!pConnection)
            return;
        const PBZ::EProfileSide eSide = pConnection->GetProfileSide();

        // The three exchanges are independent and may add up. On a bar of length 2000 a joint of
        // the named type at 1500 exchanges start and end, while one at exactly 1000 does not.
        if (piece.GetSystem() == 238) {
            if (eSide == PBZ::eSideLeft)
                SetChangeLeftRightSide();
            if (GetJointingType() == CElmJointingType::eStumpfDurchgehend && pConnection->GetPosition() > piece.GetLength() / 2.0)
                SetChangeStartEndSide();
            if (eRotation == PBZ::eRot3 || eRotation == PBZ::eRot8)
                SetChangeFrontBackSide();
            return;
        }
        const CPbzProfile* pConnected = pConnection->GetConnectedProfile();
        // Returns even when nothing is exchanged, so a joint with a profile of use case 201 never
        // reaches the start and end test below.
        if (pConnected && pConnected->GetUseCase() == 201) {
            // Side and rotation must match as a pair: left with eRot2 or right with eRot7. The
            // left side with eRot7 changes nothing.
            if ((eSide == PBZ::eSideLeft && eRotation == PBZ::eRot2) || (eSide == PBZ::eSideRight && eRotation == PBZ::eRot7))
                SetChangeFrontBackSide();
            return;
        }
        if (eSide == PBZ::eSideEnd)
            SetChangeStartEndSide();
    });
}

bool CTarmexBrowNotchWinDoor::IsVCut() const
{
    return CTarmexNotchTools::IsVCut(m_pWorkPiece, m_pWorking);
}

CPbzWorking* CTarmexBrowNotchWinDoor::GetVCut2theWorking() const
{
    return CTarmexNotchTools::GetVCut2theWorking(m_pWorkPiece, m_pWorking);
}

double CTarmexBrowNotchWinDoor::GetVCutWidth() const
{
    // Read by SetFormulaMeasure only after IsVCut has answered true for the same bar and working.
    return CTarmexNotchTools::GetVCutWidth(m_pWorkPiece, m_pWorking, true);
}
