/*
 * Translates a bar and its field into a rule key, formula measures and an exchange of faces or
 * ends. Use case 231 goes its own way both in the key and in the exchange, and returns before the
 * general tests. The key has two extra slots: outside use case 231, slot 1 carries the narrow mark
 * and slot 2 a special feature of the field. Several tests write slot 2, so their order matters.
 */
#include "workings/general/TarmexDoubleVentProfileFixingWorking.h"

#include "eav/CatchChain.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexOpeningTypeWords.h"

static const wchar_t* const s_pszSource = L".\\TarmexDoubleVentProfileFixingWorking.cpp";

namespace {

// The weight class of the tilt-slide fitting of the field, or null when it has none of the known ones.
const wchar_t* TiltSlideWeightClass(const CPbzField& field, bool bOvin)
{
    // Within each branch the heavier codes are asked first, so a field with both 31651 and 31654
    // gets the heavier class. Code 31652 changes sides between the branches: "=< 150kg" when bOvin
    // is set, ">= 150kg" otherwise.
    auto Has = [&](long lCode) { return field.HasFitting2(44, lCode); };
    if (bOvin) {
        if (Has(31653) || Has(31654))
            return L">= 180kg";
        if (Has(31652) || Has(31651))
            return L"=< 150kg";
        return nullptr;
    }
    if (Has(31652) || Has(31653) || Has(31654))
        return L">= 150kg";
    if (Has(31651))
        return L"== 130kg";
    return nullptr;
}

} // namespace

bool CTarmexDoubleVentProfileFixingWorking::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        SetType(0);
        const long lUseCase = m_pWorkPiece->GetUseCase();
        SetUseCaseID(lUseCase);
        long lSystem = m_pWorkPiece->GetBaseSystemID();
        SetSystem(lSystem, false);
        const CPbzField* pField = m_pWorkPiece->GetField();
        // The -1 stands for a missing field. It also protects the use case 231 branch, where
        // pField is dereferenced only after the type has compared equal to 500.
        const long lOpeningType = pField ? pField->GetOpeningTypeAsLong() : -1;
        const long lLowBits = m_pWorkPiece->GetPositionCode() & 0xF;

        if (lUseCase == 231) {
            if (lOpeningType == 500 && pField->GetFittingKind() == 41) {
                SetExtraName(L"Vantrix", 1);
                SetExtraValue(L"1", 1);
                const PBZ::EPrRotation eRotation = m_pWorkPiece->GetProfileRotation();
                // For low bits 3 and 1 the rotation decides, and eRot5 gives the opposite place to
                // eRot0: 3 is "Am Blendrahmen" at eRot0 and "Am Fluegel" at eRot5. Low bits 4 and
                // 2 ignore the rotation. Other combinations leave the pointer null and slot 2
                // unset.
                const wchar_t* pszPlace = nullptr;
                if (lLowBits == 3 && eRotation == PBZ::eRot0)
                    pszPlace = L"Am Blendrahmen";
                else if (lLowBits == 3 && eRotation == PBZ::eRot5)
                    pszPlace = L"Am Fluegel";
                else if (lLowBits == 1 && eRotation == PBZ::eRot0)
                    pszPlace = L"Am Fluegel";
                else if (lLowBits == 1 && eRotation == PBZ::eRot5)
                    pszPlace = L"Am Blendrahmen";
                else if (lLowBits == 4)
                    pszPlace = L"Am Blendrahmen";
                else if (lLowBits == 2)
                    pszPlace = L"Am Fluegel";
                if (pszPlace) {
                    SetExtraName(pszPlace, 2);
                    SetExtraValue(L"1", 2);
                }
                return true;
            }
            const bool bCoupled = (lOpeningType == 500 && lLowBits == 3) || (lOpeningType == 510 && lLowBits == 4);
            if (!bCoupled)
                return true;
            const CPbzConnectionSide* pSide = m_pWorkPiece->GetConnectionSide(PBZ::eSideLeft);
            const CPbzConnection* pFirst = pSide ? pSide->GetFirstConnection() : nullptr;
            // The joint must lie strictly beyond the middle: on a bar of 2000 a first joint at
            // 1000 does not count, one at 1001 does if its connection type is 2.
            if (pFirst && pFirst->GetPosition() > m_pWorkPiece->GetLength() * 0.5 && pFirst->GetConnectionType() == 2) {
                SetExtraName(L"Mit Kupplungsstueck", 2);
                SetExtraValue(L"1", 2);
            }
            return true;
        }

        if (lUseCase == 59 && pField && pField->GetOpeningCode() == 6) {
            SetExtraName(L"BarrierFree", 2);
            SetExtraValue(L"1", 2);
        }
        // Sets the default for slot 1 before its name is chosen; below, only a narrow profile
        // replaces it with "1".
        SetExtraValue(L"0", 1);
        bool bVentNarrow = false;
        bool bDoubleVentNarrow = false;
        // The system tests come before the measurements: a BS system is narrow whatever its size,
        // and systems 202 and 29 never are. Otherwise a vent is narrow with a welt below 7, so 6.9
        // counts and 7.0 does not, and other bars with a width below 55.
        if (CPbzTools::IsBS_System(lSystem, lUseCase, m_pWorkPiece->GetProfileType())) {
            bVentNarrow = bDoubleVentNarrow = true;
        } else if (lSystem == 202 || lSystem == 29) {
        } else if (CPbzTools::IsVent(lUseCase)) {
            // A side indicator of 1 selects the right rebate, any other value the left.
            const PBZ::EProfileSide eRebateSide = m_pWorkPiece->GetSideIndicator() == 1 ? PBZ::eSideRight : PBZ::eSideLeft;
            bVentNarrow = m_pWorkPiece->GetFalz(eRebateSide).GetWelt() < 7.0;
        } else {
            bDoubleVentNarrow = m_pWorkPiece->GetWidth() < 55.0;
        }
        if (CPbzTools::IsVent(lUseCase)) {
            SetExtraName(L"VentProfileNarrow", 1);
            if (bVentNarrow)
                SetExtraValue(L"1", 1);
        } else {
            SetExtraName(L"DoubleVentProfileNarrow", 1);
            if (bDoubleVentNarrow)
                SetExtraValue(L"1", 1);
        }
        if (pField && pField->HasFitting3(30619, L"InstallVent", L"PassiveLeaf")) {
            SetExtraName(L"WithWindowLock", 2);
            SetExtraValue(L"1", 2);
        }
        if (pField && CTarmexOpeningTypeWords::IsOfFamily(*pField, L"TiltSlidingOpening")) {
            SetExtraName(L"TiltSlideBasicKit", 2);
            if (const wchar_t* pszClass = TiltSlideWeightClass(*pField, CPbzTools::IsOvin_System(lSystem)))
                SetExtraValue(pszClass, 2);
        }
        return true;
    });
}

void CTarmexDoubleVentProfileFixingWorking::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavAttrList measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(m_pWorkPiece->GetArticle());
        // The stop of a barrier-free sill sits 5 mm inside a rebate 14 or 15 mm deep.
        double dOutReinforce = 0.0;
        if (m_pWorkPiece->GetUseCase() == 59 && m_pWorkPiece->GetProfileType() == 510) {
            // The left rebate is looked at first and the first match ends the loop: depths of 15
            // left and 14 right give 10, not 9. With neither depth the measure stays 0.
            for (const CPbzFalz& falz : {m_pWorkPiece->GetFalzLeft(), m_pWorkPiece->GetFalzRight()}) {
                if (falz.GetWeltDepth() == 14.0 || falz.GetWeltDepth() == 15.0) {
                    dOutReinforce = falz.GetWeltDepth() - 5.0;
                    break;
                }
            }
        }
        measures.AddDouble(L"OutReinforce", dOutReinforce);
        measures.AddDouble(L"Chamber", m_pWorkPiece->GetChamber());
        const CPbzField* pField = m_pWorkPiece->GetField();
        // A bar without a field still gets this measure, as 0, so the list has the same added
        // names for every bar.
        measures.AddDouble(L"HandlePosInside", pField ? pField->GetKnobInsideHeight(0.0) : 0.0);
        CEavCalcFormula formula;
        formula.SetMeasureList(std::move(measures));
        SetFormula(std::move(formula));
    });
}

void CTarmexDoubleVentProfileFixingWorking::SetRefPointChangeParameter()
{
    const long lUseCase = m_pWorkPiece->GetUseCase();
    if (lUseCase == 231) {
        // Here the left rebate's type alone decides; the return keeps the opening direction from
        // adding a second exchange.
        if (m_pWorkPiece->GetFalzLeft().GetType() == 12)
            SetChangeLeftRightSide();
        return;
    }
    const CPbzField* pField = m_pWorkPiece->GetField();
    const long lPositionCode = m_pWorkPiece->GetPositionCode();
    // Only the highest of the four hex digits is compared: 0x1003 sets the flag, 0x2003 does not,
    // and neither does without use case 27.
    const bool bFlag = lUseCase == 27 && (lPositionCode & 0xF000) == 0x1000;
    // Without a field both opening values go in as -1.
    if (!CPbzTools::IsDIN_Rechts(pField ? pField->GetOpeningCode() : -1, pField ? pField->GetOpeningTypeAsLong() : -1, bFlag))
        return;
    // A right-hinged vent is drilled from the other end or face.
    if (CPbzTools::IsHorizontal(lPositionCode))
        SetChangeStartEndSide();
    else if (CPbzTools::IsVertical(lPositionCode))
        SetChangeLeftRightSide();
}
