// CTarmexWindowsFittingWorking::SetWorkingConditions: whether a window-fitting working is machined at
// all, and the three keys of its catalogue lookup.

#include "workings/fitting/TarmexWindowsFittingWorking.h"

#include "eav/CatchChain.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorkingAtTypeAndFittingTypeFinder.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexValueLists.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingWorkingConditions.cpp";

namespace {

bool HasWorkingWithFittingType(const CPbzWorkPiece& piece, long lWorkingType, long lFittingType)
{
    return piece.HasWorking(CPbzWorkingAtTypeAndFittingTypeFinder(lWorkingType, lFittingType), false);
}

} // namespace

void CTarmexWindowsFittingWorking::SetWorkingInfoFlag(const CString& strName, bool bValue)
{
    CEavAttrList info;
    m_pWorking->GetWorkingInfo(info);
    info.AddBool(strName, bValue);
    m_pWorking->SetWorkingInfo(info);
}

bool CTarmexWindowsFittingWorking::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        CPbzField* pPartField = m_pWorking->GetFittingField();
        // Without a fitting part in a field there is no article to look up and no opening to decide by:
        // like a working the catalogue has no row for, it ends without macros and without a word.
        if (!pPartField) {
            CTarmexJobSummary::SCause cause;
            cause.eCause = CTarmexJobSummary::eCauseNoFittingPart;
            cause.al[0] = pPart ? 1 : 0;
            CTarmexJobSummary::GetObjectW().Cause(cause);
            return false;
        }
        CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lSystem = piece.GetSystem();
        const bool bOvinBase = CPbzTools::IsOvin_System(piece.GetBaseSystemID());
        const long lCode = pPart->GetFittingPartCode();

        // 1. The system key where the catalogue keeps rows of the system's own.
        if (lSystem == 17 || lSystem == 18)
            m_lSystemKey = lSystem;
        if (pPart->GetFittingType() == 40 && bOvinBase)
            m_lSystemKey = lSystem;
        if (lCode == 31726)
            m_lSystemKey = lSystem;
        if (CPbzTools::IsTiltSlideDoor(pPartField->GetOpeningType()) && bOvinBase && piece.GetUseCase() == 27) {
            const CEavAttrList measures = MeasureLists(piece.GetArticle());
            if (measures.Includes(L"lFaceFittedCasementID") && measures.Includes(L"bInnerShellWithDividedChamber") &&
                measures.GetBool(L"bInnerShellWithDividedChamber", false) && IsOneOf(lCode, {31404, 31405, 30438}))
                m_lSystemKey = lSystem;
        }

        // 2. The working field, and the vent when the bar is one.
        CPbzField* pField = pPartField;
        const CPbzProfile* pVent = nullptr;
        if (piece.GetUseCase() == 27) {
            if (piece.GetField())
                pField = piece.GetField();
            pVent = &piece;
        } else if (piece.GetOutReinforce2() > 0.1 && IsOneOf(m_eWorkingType, {32, 33, 34, 35, 36, 39})) {
            return false;
        }

        // 3. The opening data of the working field.
        m_lOpeningCode = pField->GetOpeningCode();
        SetOpeningType(pField->GetOpeningType());
        m_lOpeningKind = pField->GetOpeningKind();
        if (IsOneOf(pField->GetFittingSeries(), {41, 44}) && GetOpeningTypeAsLong() == 202)
            return false;

        // 4. Rules by working type.
        if (!SetConditionsByWorkingType(*pField, *pPart))
            return false;

        // 5. Drive gate.
        const long lOpeningType = pField->GetOpeningTypeAsLong();
        const long lType = m_eWorkingType;
        const bool bDriveType = (lType >= 62 && lType <= 68) || (lType >= 70 && lType <= 73) || (lType >= 76 && lType <= 83);
        if (bDriveType && pField->HasDrive() && !CPbzTools::IsPADWindow(lOpeningType) &&
            !IsOneOf(lOpeningType, {200, 201, 300, 301}))
            return false;

        // 6. to 8. The vent's profile-type key and the rules that depend on it; a field without an
        // opening code has neither.
        if (m_lOpeningCode >= 0) {
            if (!pVent) {
                const CTVector<CPbzProfile*> vctVents = pField->GetVents();
                if (vctVents.empty())
                    return true;
                pVent = vctVents.front();
            }
            if (!SetProfileTypeKey(*pVent, *pPart)) {
                CTarmexJobSummary::SCause cause;
                cause.eCause = CTarmexJobSummary::eCauseProfileType;
                cause.al[0] = pVent->GetProfileType();
                cause.pszName = L"vent";
                CTarmexJobSummary::GetObjectW().Cause(cause);
                return false;
            }
            if (!SetConditionsAfterProfileType(*pField, *pPart))
                return false;
        }

        // 9. Position rules.
        return CheckPosition(*pField, pVent);
    });
}

bool CTarmexWindowsFittingWorking::SetConditionsByWorkingType(CPbzField& field, const CPbzFittingPart& part)
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    const long lSystem = piece.GetSystem();
    const long lUseCase = m_pWorking->GetPbzUseCase();
    const long lCode = part.GetFittingPartCode();
    switch (static_cast<long>(m_eWorkingType)) {
    case 30:
        m_lUseCaseKey = lUseCase;
        if (field.GetLeafCount() == 2 && part.GetInfo().Includes(L"InstallVent") &&
            part.GetInfo().GetString(L"InstallVent", CString()) == L"PassiveLeaf") {
            bool bNarrow = false;
            if (CPbzTools::IsBS_System(lSystem, piece.GetUseCase(), piece.GetProfileType()))
                bNarrow = true;
            else if (lSystem == 202 || lSystem == 29)
                bNarrow = false;
            else
                bNarrow = lSystem == 37 || (field.GetDoubleVentProfile() && field.GetDoubleVentProfile()->GetWidth() < 55.0);
            if (bNarrow) {
                if (lUseCase == 10 || lUseCase == 16)
                    return false;
                if (lUseCase == 15 && field.HasFitting2(55, 31491))
                    SetWorkingInfoFlag(L"HorizontalLock", true);
            } else if (lUseCase == 15) {
                return false;
            }
        }
        return true;
    case 35:
        return !(lCode == 30622 && field.HasFitting2(26, 31899));
    case 69:
    case 74: {
        bool bNarrow = false;
        if (CPbzTools::IsBS_System(lSystem, piece.GetUseCase(), piece.GetProfileType()))
            bNarrow = true;
        else if (lSystem == 202 || lSystem == 29)
            bNarrow = false;
        else if (CPbzTools::IsVent(piece.GetUseCase()))
            bNarrow = piece.GetFalz(piece.GetSideIndicator() == 1 ? PBZ::eSideRight : PBZ::eSideLeft).GetWelt() < 7.0;
        else
            bNarrow = piece.GetWidth() < 55.0;
        m_lSystemKey = bNarrow || lSystem == 37 ? 0 : lSystem;
        if (field.HasFitting(23, L"InstallVent", L"PassiveLeaf"))
            SetWorkingInfoFlag(L"WindowLock", true);
        return true;
    }
    case 76:
        if (CPbzTools::IsToplightVent(field.GetOpeningTypeAsLong()) && field.HasFitting2(55, 31491))
            SetWorkingInfoFlag(L"Typ1", false);
        return true;
    case 307: {
        const long lSide = piece.GetPositionCode() & 0xF;
        if (lCode == 31728 && lSide == 2)
            return false;
        const CString strInstType = part.GetInfo().GetString(L"InstType", CString());
        if (strInstType == L"oben" && lSide != 2)
            return false;
        if ((strInstType == L"links" || strInstType == L"links unten") && lSide != 1)
            return false;
        if ((strInstType == L"rechts" || strInstType == L"rechts unten") && lSide != 3)
            return false;
        m_lUseCaseKey = lUseCase;
        return true;
    }
    case 315:
        return field.HasFitting2(33, 30690);
    case 320:
    case 321:
        if (lCode == 32116 && !IsOneOf(lUseCase, {4, 8, 13}))
            return false;
        if (lCode == 32117 && !IsOneOf(lUseCase, {1, 5, 9}))
            return false;
        if (CPbzTools::IsVent(piece.GetUseCase())) {
            const CEavAttrList measures = MeasureLists(piece.GetArticle());
            if (measures.Includes(L"dMiSlot") && measures.GetDouble(L"dMiSlot", 0.0) < 0.1)
                return false;
            if (measures.Includes(L"lFittingFlags")) {
                const bool bFlag = (measures.GetLong(L"lFittingFlags", 0) & 0x40) != 0;
                if (bFlag && m_eWorkingType == 320)
                    return false;
                if (!bFlag && m_eWorkingType == 321)
                    return false;
            }
        }
        m_lUseCaseKey = lUseCase;
        return true;
    default:
        return true;
    }
}

bool CTarmexWindowsFittingWorking::SetProfileTypeKey(const CPbzProfile& vent, const CPbzFittingPart& part)
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    const long lVentType = vent.GetProfileType();
    auto set = [&](long l) { m_ePrType = static_cast<PBZ::EWindowsProfileType>(l); };
    if (CPbzTools::IsOutwardOpening(part.GetField(), true)) {
        if (lVentType == 985) {
            set(18);
        } else if (lVentType == 939) {
            set(CPbzTools::IsOvin_System(vent.GetBaseSystemID()) ? 15 : 0);
        } else if (lVentType == 830 || lVentType == 831) {
            set(11);
        } else if (lVentType == 534 || lVentType == 1132) {
            const CEavAttrList measures = MeasureLists(vent.GetArticle());
            if (measures.Includes(L"dOffsetX")) {
                const double dOffsetX = measures.GetDouble(L"dOffsetX", 0.0);
                if (dOffsetX == 13.0)
                    set(7);
                else if (dOffsetX == 20.0)
                    set(8);
            }
        } else {
            const long lOuterFrameType = CPbzTools::GetWindowsOuterFrameType(&piece, m_pWorking);
            set(lOuterFrameType != 0 ? lOuterFrameType : (lVentType == 543 ? 6 : 3));
        }
        return true;
    }
    if (lVentType == 235) {
        set(4);
    } else if (IsOneOf(lVentType, {236, 251, 631})) {
        set(5);
    } else if (lVentType == 333) {
        if (piece.GetUseCase() == 231) {
            set(14);
            if (IsOneOf(m_eWorkingType, {303, 304, 305}))
                m_lSystemKey = piece.GetSystem();
        } else {
            set(13);
        }
    } else if (IsOneOf(lVentType, {15, 271, 290, 440, 507, 563})) {
        const CEavAttrList measures = MeasureLists(vent.GetArticle());
        if (measures.Includes(L"lFaceFittedCasementID")) {
            if (!measures.GetBool(L"lFaceFittedCasementID", false))
                set(1);
            else if (CPbzTools::IsOvin_System(piece.GetBaseSystemID()) && measures.Includes(L"bInnerShellWithDividedChamber") &&
                     measures.GetBool(L"bInnerShellWithDividedChamber", false) && m_pWorking->GetWorkingType() == 50)
                set(20);
            else
                set(2);
        }
    } else {
        return false;
    }
    return true;
}

bool CTarmexWindowsFittingWorking::SetConditionsAfterProfileType(CPbzField& field, CPbzFittingPart& part)
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    const long lSystem = piece.GetSystem();
    const long lUseCase = m_pWorking->GetPbzUseCase();
    const long lCode = part.GetFittingPartCode();
    const long lOpeningType = field.GetOpeningTypeAsLong();
    const long lSeries = field.GetFittingSeries();
    const bool bSeries11 = lSeries == 11 || lSeries == 95;
    const bool bSeries41 = lSeries == 41 || lSeries == 44;
    const bool bTopHung = CPbzTools::IsTopHungWindow(lOpeningType);
    const long lBarType = piece.GetProfileType();
    switch (static_cast<long>(m_eWorkingType)) {
    case 20:
        m_lUseCaseKey = lUseCase;
        return true;
    case 31:
        if (!(lCode == 32118 ? (lUseCase == 1 || lUseCase == 5) : lUseCase == 9))
            return false;
        if (part.GetFittingType() == 69 || part.GetFittingType() == 89) {
            if ((m_ePrType == 2 || m_ePrType == 5) ||
                (CPbzTools::IsFoldSlidingOpening(field.GetOpeningKind()) && field.GetOpeningType() == L"Assistent")) {
                if (HasWorkingWithFittingType(piece, 31, 24))
                    return false;
            }
            // The outward vent's fitting with the extension is machined as a working of its own type.
            if (CPbzTools::IsOutwardOpening(part.GetField(), true) && field.HasFitting2(91, 32163))
                m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(322));
        }
        if (m_ePrType == 7 || m_ePrType == 8)
            m_lSystemKey = lSystem;
        return true;
    case 42:
        return m_ePrType != 17;
    case 65:
        for (long lType : {67, 68, 70, 83}) {
            if (HasWorkingWithFittingType(piece, lType, 56)) {
                part.SetFirstFlag(false);
                return false;
            }
        }
        return true;
    case 78:
        if (bTopHung) {
            if (bSeries11)
                return lUseCase == 11;
            if (bSeries41)
                return lUseCase == 18;
            return true;
        }
        return !(CPbzTools::IsToplightVent(lOpeningType) && lUseCase == 18);
    case 79:
        return HasWorkingWithFittingType(piece, 80, 63);
    case 81:
        if (VantrixLine() != 0)
            return false;
        if (bTopHung) {
            if (bSeries11 && lUseCase != 2)
                return false;
            if (bSeries41 && lUseCase != 17)
                return false;
        }
        m_ePrType = static_cast<PBZ::EWindowsProfileType>(IsOneOf(lBarType, {47, 533, 546, 973}) ? 10 : (lBarType == 57 ? 12 : 9));
        return true;
    case 82: {
        if (VantrixLine() != 1)
            return false;
        m_ePrType = static_cast<PBZ::EWindowsProfileType>(IsOneOf(lBarType, {47, 533, 546, 973}) ? 10 : 9);
        const CPbzConnection* pFirst = m_pWorking->GetConnection();
        const bool bConnectionRule = !pFirst || pFirst->GetConnectionType() == 3 || pFirst->GetConnectionType() == 6;
        const bool bSide6 = m_pWorking->GetProfileSide() == PBZ::eSideRight;
        if (bTopHung && bSeries11) {
            if (m_ePrType == 10)
                return lUseCase == 17 && !bSide6;
            if (lUseCase == 2) {
                const CPbzConnection* pSecond = m_pWorking->GetConnection2();
                return !(pSecond && pSecond->GetConnectionType() == 1);
            }
            if (lUseCase == 17)
                return !bSide6 && bConnectionRule;
            return true;
        }
        if (bTopHung && bSeries41)
            return lUseCase == 17 && !bSide6 && bConnectionRule;
        if (bTopHung)
            return true;
        if (CPbzTools::IsToplightVent(lOpeningType)) {
            if (lUseCase != 17 || bSide6)
                return false;
            return m_ePrType == 10 || bConnectionRule;
        }
        return true;
    }
    case 83:
        return lOpeningType == 200 && HasWorkingWithFittingType(piece, 62, 49);
    case 316:
        if (lUseCase == 3 && lOpeningType != 200 && lOpeningType != 201)
            return false;
        m_lUseCaseKey = lUseCase;
        return true;
    case 318:
        if (part.GetInfo().Includes(L"Amount") && part.GetInfo().GetLong(L"Amount", 0) != 2)
            return false;
        if (lUseCase == 3 && lOpeningType != 200 && lOpeningType != 201)
            return false;
        m_lUseCaseKey = lUseCase;
        return true;
    default:
        return true;
    }
}

bool CTarmexWindowsFittingWorking::CheckPosition(const CPbzField& field, const CPbzProfile* pVent) const
{
    // No vent was chosen (a field without an opening code, a bar that is no vent): nothing to decide by.
    if (!pVent)
        return true;
    const long lPositionCode = pVent->GetPositionCode();
    const long lSide = lPositionCode & 0xF;
    const bool bMark10 = (lPositionCode & 0x10) != 0;
    const bool bMark20 = (lPositionCode & 0x20) != 0;
    const long lType = m_eWorkingType;
    if (IsZendro(field))
        return !((lSide == 1 || lSide == 3) && IsOneOf(lType, {62, 67, 72, 76, 83}));
    if (lType == 62 || lType == 72)
        return lSide != 2;
    if (lType == 67)
        return lSide != 4 && !bMark20;
    if (lType != 76)
        return true;

    const long lOpeningType = field.GetOpeningTypeAsLong();
    const long lSeries = field.GetFittingSeries();
    const bool bSeries11 = lSeries == 11 || lSeries == 95;
    auto variantRule = [&] { return lSide == (field.GetFittingVariantType().Find(L"Typ 1A") >= 0 ? 2 : 3); };
    if (CPbzTools::IsToplightVent(lOpeningType) && lSeries == 44) {
        if (field.GetD1() > 1000.0)
            return lSide == 2;
        if (field.GetD2() > 2000.0)
            return lSide == 4;
        return lSide == 3;
    }
    if (lOpeningType == 202) {
        if (lSeries == 41 || lSeries == 44)
            return lSide == 3;
        if (bSeries11)
            return variantRule();
        return true;
    }
    if ((lOpeningType == 200 || lOpeningType == 201) && bSeries11)
        return variantRule();
    if (lSide == 4 || bMark20)
        return false;
    if (lSide == 1 || lSide == 3)
        return bMark10;
    return true;
}

long CTarmexWindowsFittingWorking::VantrixLine() const
{
    return CPbzDBHandling::GetObjectW()->GetObjectMDFAluFacade(m_pWorkPiece->GetFabricationDataNo())->GetVantrixLine();
}
