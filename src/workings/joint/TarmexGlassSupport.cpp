/*
 * Keys and measures the holes of a glass support from the joint and the host's working info.
 * SetWorkingConditions must succeed first: it checks the joint and stores the joint type that the
 * other two methods read back. That stored type, not the connection's own, then decides which
 * measure is given and which reference mark is turned.
 */
#include "workings/joint/TarmexGlassSupport.h"

#include "eav/AttrList.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/joint/TarmexJointTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexGlassSupport.cpp";

CTarmexGlassSupport::CTarmexGlassSupport(CPbzWorkPiece* pPiece) : CTarmexJointWorking(pPiece) {}

bool CTarmexGlassSupport::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzConnection* pConnection =
            CTarmexJointTools::GetWorkedConnection(m_pWorkPiece, m_pWorking, s_pszSource, __LINE__);
        if (!pConnection)
            return false;
        // The joint check above saw the unmapped type. That does no harm, because a partner joint
        // is needed only for types 2 and 4, which this mapping leaves alone.
        long lJointID = pConnection->GetConnectionType();
        if (lJointID == 3 || lJointID == 5 || lJointID == 11)
            lJointID = 6;
        SetJointingType(static_cast<CElmJointingType::EJointingType>(lJointID));
        SetExtraName(L"System", 1);
        SetExtraValue(ToString(m_pWorkPiece->GetSystem()), 1);
        const CEavAttrList& info = m_pWorking->GetWorkingInfo();
        SetExtraName(L"GlassSupport", 2);
        // Without this entry slot 2 keeps its name and gets no value, whereas a missing working
        // field leaves out name and value.
        if (info.Includes(L"GlassSupport"))
            SetExtraValue(info.GetString(L"GlassSupport"), 2);
        if (info.Includes(L"WorkingField")) {
            SetExtraName(L"WorkingField", 3);
            SetExtraValue(info.GetString(L"WorkingField"), 3);
        }
        return true;
    });
}

void CTarmexGlassSupport::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const CPbzProfile& conn = *connection.GetConnectedProfile();
        CEavAttrList measures;
        measures.AddDouble(L"ConnChamber", conn.GetChamber());
        const long lJointID = m_eJointingType;
        if (lJointID == 6) {
            measures.AddDouble(L"M1", connection.GetPosition());
        } else if (CTarmexJointTools::GlassSupportReadsPartner(lJointID, *m_pWorkPiece)) {
            // The partner joint can be read untested because the joint check applied the same
            // condition. A type 4 joint adds this welt with an outer reinforcement of 20 mm, but
            // not with 0.
            const PBZ::EProfileSide eConnSide = CPbzTools::GetOppositeSide(connection.GetPartnerConnection()->GetProfileSide());
            measures.AddDouble(L"ConnWelt", conn.GetFalz(eConnSide).GetWelt());
        }
        SetFormula(CEavCalcFormula(std::move(measures)));
    });
}

void CTarmexGlassSupport::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lJointID = m_eJointingType;
        const PBZ::EProfileSide eSide =
            lJointID == 2 ? m_pWorking->GetProfileSide() : m_pWorking->GetConnection()->GetProfileSide();
        if (lJointID == 6) {
            // Turns start and end whatever side the joint is on; other through joints turn only
            // for the left side.
            if (piece.GetSystem() == 30 && piece.GetUseCase() == 10)
                SetChangeStartEndSide();
            else if (eSide == PBZ::eSideLeft)
                SetChangeLeftRightSide();
        } else if (eSide == PBZ::eSideEnd) {
            SetChangeStartEndSide();
        }
    });
}
