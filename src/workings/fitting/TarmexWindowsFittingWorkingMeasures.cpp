// CTarmexWindowsFittingWorking::SetFormulaMeasure: the variables over which the catalogue's measure
// formulas of a window-fitting working are evaluated (millimetres), from the bar, the field, the
// working's connections, its working info, the catalogue and the helper.

#include "workings/fitting/TarmexWindowsFittingWorking.h"

#include "catalogue/TarmexWindowsFittings.h"
#include "eav/CalcFormula.h"
#include "eav/CatchChain.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexValueLists.h"
#include "workings/fitting/TarmexWorkingHelper.h"
#include "working/TarmexOpeningTypeWords.h"

// Builds the list of named values that a working's measure formulas are calculated with, and
// stores it in a formula object on the working. One struct of plain doubles and flags is filled
// step by step from the bar, its joints and the field, and later steps read or overwrite what
// earlier ones left there. The local helpers cover the rules that need tables or variant texts. At
// the end the struct is copied by name into the attribute list, on top of the helper's values, and
// the catalogue's measures go in last so that they win. Moving a step therefore changes results
// even where the code still compiles.
static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingWorkingMeasures.cpp";

namespace {

// The variables of the common list, by name; doubles 0.0 unless a rule sets them.
struct SWindowMeasures
{
    // DK, SFII and EKippOL are calculated later. The other four keep these defaults unless the
    // working info carries an entry of the same name.
    bool bDK = false, bSFII = false, bEKippOL = false, bHorizontalLock = false, bWindowLock = false, bTyp1 = true,
         bTopLight = false;
    // dX is the exception among the zeros that matters: 34.0 reaches the formulas for any working
    // type that no later rule gives its own X.
    double dG = 0.0, dFm = 0.0, dX = 34.0, dDv = 0.0, dDh = 0.0, dLength = 0.0, dXOffset = 37.0, dXStay2 = 0.0,
           dW = 0.0, dV = 0.0, dConnPos = 0.0, dOutWelt = 0.0, dInWelt = 0.0, dConnPos2 = 0.0, dConnWelt = 0.0,
           dVentSize = 0.0, dCoverSize = 0.0, dInstallPos = 0.0, dMiSlot = 0.0, dProfWidth = 0.0,
           dGlasLeiste = 0.0, dTiltMechPos = 0.0, dChamber = 0.0, dConnChamber = 0.0, dConnChamber2 = 0.0,
           dRebateChamber = 0.0, dAnschlagFalz = 0.0, dX833196 = 0.0, dStayZ = 0.0, dAddLockingPos = 0.0;
};

bool Contains(const CString& str, const wchar_t* pszPart)
{
    // A plain substring test, so "Typ 1" is also found in "Typ 1A" and in "Typ 1B". Callers that
    // must tell them apart have to test the longer text first or exclude it.
    return str.Find(pszPart) >= 0;
}

double Welt(const CPbzProfile& profile, PBZ::EProfileSide eSide)
{
    return profile.GetFalz(eSide).GetWelt();
}

// Type 307 on systems 9, 15 and 16: the stay's position "v", "w" and its length Z and cover K.
void SetStayMeasures(SWindowMeasures& m, const CPbzWorking& working, const CPbzWorkPiece& piece, const CPbzField& field,
                     const CPbzFittingPart& part, long lSystem)
{
    // The part code picks between two sets of constants throughout this function, for example a Z
    // of 500.5 or 570.5 on system 9.
    const bool bCode31728 = part.GetFittingPartCode() == 31728;
    const double dVS = m.dVentSize;
    double dZ = 0.0;
    double dK = 0.0;
    if (lSystem == 9) {
        // j joins two choices in one number: the size band gives 0, 3, 6 or 9 and the fittings add
        // 0 to 2. A vent of 2200 with both fittings gives 6 + 2 = 8. The limits belong to the
        // lower band, so 1200.0 is still 0, and a size above 3600 starts from 0 again. Fitting
        // 837314 counts only together with 842033.
        long j = dVS <= 1200.0 ? 0 : dVS <= 2000.0 ? 3 : dVS <= 2500.0 ? 6 : dVS <= 3600.0 ? 9 : 0;
        if (field.HasFitting4(L"842033")) {
            ++j;
            if (field.HasFitting4(L"837314"))
                ++j;
        }
        // Half of what the vent size leaves after the fixed length. For a vent of 1000 and a part
        // other than 31728, q is (1000 - 582) / 2 = 209, so case 0 gives v = 235.5, K = 209 and
        // then w = 214.5.
        const double q = (dVS - (bCode31728 ? 512.0 : 582.0)) * 0.5;
        const double dAdd = bCode31728 ? 0.0 : 26.5;
        switch (j) {
        case 0: m.dV = q + dAdd; dK = q; break;
        case 1: m.dV = q - 66.5 + dAdd; dK = 217.0; break;
        case 2: m.dV = bCode31728 ? q : q + 36.5; dK = bCode31728 ? q : q - 10.0; break;
        case 3: m.dV = 36.5; dK = bCode31728 ? 10.0 : 79.0; break;
        case 4: m.dV = 110.5; dK = 217.0; break;
        case 5:
        case 8: m.dV = 263.5; dK = 217.0; break;
        // Reached by vents above 2500 and up to 3600 with both fittings. A vent of 3000 gives v =
        // 626.5 and K = 600.
        case 11: m.dV = dVS * 0.2 + 26.5; dK = dVS * 0.2; break;
        default: break; // 6, 7, 9, 10: the catalogue has no stay for them
        }
        m.dW = m.dV - 21.0;
        dZ = bCode31728 ? 500.5 : 570.5;
    } else if (lSystem == 15 || lSystem == 16) {
        // e is the row index into the two tables below: 0 for 842033 alone, 1 for 842033 with
        // 837314, 2 for fitting 31410, 3 for none of them. 31410 is asked first and wins if 842033
        // is present too.
        long e = 3;
        if (field.HasFitting2(24, 31410))
            e = 2;
        else if (field.HasFitting4(L"842033"))
            e = field.HasFitting4(L"837314") ? 1 : 0;
        struct SRow
        {
            double dV, dW, dZ;
        };
        // The row order is tied to the values of e, so a new row may only be added at the end or
        // together with a change to the choice above.
        static const SRow s_aCode31728[] = {{130.0, 109.0, 180.0}, {257.0, 236.0, 180.0}, {130.0, 109.0, 130.0}, {21.0, 10.0, 18.0}};
        static const SRow s_aOther[] = {{118.5, 124.0, 165.0}, {245.5, 251.0, 165.0}, {118.5, 124.0, 118.5}, {20.0, 25.0, 19.5}};
        const SRow& row = (bCode31728 ? s_aCode31728 : s_aOther)[e];
        m.dV = row.dV;
        m.dW = row.dW;
        dZ = row.dZ;
        dK = bCode31728 ? 505.5 : 570.5;
    } else {
        // On other systems v, w and XStay2 keep their start value 0.0.
        return;
    }
    // v and w are already set at this point and stay valid for every installation type; just
    // XStay2 is limited to these two texts.
    const CString strInstType = part.GetInfo().GetString(L"InstType", CString());
    if (strInstType != L"links unten" && strInstType != L"rechts unten")
        return;
    // The stay between the two joints of the working: without both there is no stretch to lay it out in.
    const CPbzConnection* pFirst = working.GetConnection();
    const CPbzConnection* pSecond = working.GetConnection2();
    if (!pFirst || !pSecond)
        return;
    // The stretch between the joints less v, Z and K. With joints at 100 and 1300 on system 15,
    // part 31728 and row 0, this is 1200 - 130 - 180 - 505.5 = 384.5. A vent bar with chamber 50
    // then adds 92 and gets 476.5, another bar subtracts 50 and gets 334.5. The chamber must be in
    // m before this function is called.
    m.dXStay2 = (pSecond->GetPosition() - pFirst->GetPosition()) - m.dV - dZ - dK;
    if (CPbzTools::IsVent(piece.GetUseCase()))
        m.dXStay2 += m.dChamber + 42.0;
    else
        m.dXStay2 -= m.dChamber;
}

// Type 82: "Y1" and "Y2" by the system.
void AddY1Y2(CEavAttrList& attrList, const CPbzWorkPiece& piece, long lSystem)
{
    // An initializer_list does not own its numbers. They live as long as the static table because
    // the rows are initialised in place as aggregates; giving SRow a constructor that takes the
    // list would leave it pointing at dead temporaries.
    struct SRow
    {
        std::initializer_list<long> lstSystems;
        double dY1, dY2;
    };
    static const SRow s_aRows[] = {{{2, 4, 6, 7, 52, 119, 169}, 31.5, 29.0},
                                   {{81, 154, 166, 171}, 31.5, 24.0},
                                   {{82, 88, 155, 167, 173}, 36.5, 24.0},
                                   {{120, 170}, 36.5, 32.0},
                                   {{200, 203}, 29.0, 24.0}};
    for (const SRow& row : s_aRows) {
        // The first row that holds the system ends the search, so a system number should stand in
        // one row.
        if (IsOneOf(lSystem, row.lstSystems)) {
            attrList.AddDouble(L"Y1", row.dY1);
            attrList.AddDouble(L"Y2", row.dY2);
            return;
        }
    }
    // Systems outside the table take their values from the article's own measures. Without a
    // dMiSlot entry Y1 comes out as 6.0.
    const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(piece.GetArticle());
    attrList.AddDouble(L"Y1", measures.GetDouble(L"dMiSlot", 0.0) + 6.0);
    // 25.5 holds unless both measures exist; one alone is not enough. With an offset of 10 and an
    // insert depth of 30, Y2 is 10 + 15 = 25.
    double dY2 = 25.5;
    if (measures.Includes(L"dInsertDepth") && measures.Includes(L"dOffsetY"))
        dY2 = measures.GetDouble(L"dOffsetY", 0.0) + measures.GetDouble(L"dInsertDepth", 0.0) * 0.5;
    attrList.AddDouble(L"Y2", dY2);
}

// "X" by the size in the variant text ("400", "600", "800"); dOther without one.
double SizeRule(const CString& strVariant, double dOther)
{
    // The sizes are tried in ascending order and the first hit returns, so a text that contained
    // both "400" and "600" would count as 400.
    if (Contains(strVariant, L"400"))
        return 369.5;
    if (Contains(strVariant, L"600"))
        return 469.5;
    if (Contains(strVariant, L"800"))
        return 569.5;
    return dOther;
}

} // namespace

// The numbered steps must keep their order. Vent size and chamber feed the stay rules, connection
// values feed the toplight and type rules, and the type rules overwrite X after the drive has set
// it. Names added to attrList early, by the helper or by a type rule, can still be replaced by the
// common variables or the catalogue.
void CTarmexWindowsFittingWorking::SetFormulaMeasure()
{
    // The whole calculation is a lambda, so a return inside it leaves the lambda and skips
    // SetFormula; the formula the working had before then stays as it was.
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Precondition: the bar and the working must be set before the call, since both are
        // dereferenced at once. The part and the field are tested below.
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzWorking& working = *m_pWorking;
        const CPbzFittingPart* pPart = working.GetFittingPart();
        CPbzField* pField = working.GetFittingField();
        if (!pPart || !pField)
            return; // SetWorkingConditions let no such working through
        CPbzField& field = *pField;
        const CPbzFittingPart& part = *pPart;
        const long lType = m_eWorkingType;
        const long lSystem = piece.GetSystem();
        const long lOpeningType = field.GetOpeningTypeAsLong();
        const long lSeries = field.GetFittingSeries();
        // Series 95 shares the rules of series 11 here, but the type 316 and 318 rules also ask
        // for 95 alone and treat it like a variant text with "300".
        const bool bSeries11 = lSeries == 11 || lSeries == 95;
        const bool bVentBar = CPbzTools::IsVent(piece.GetUseCase());
        const bool bDoubleVent = CPbzTools::IsDoubleVentProfile(piece.GetUseCase());
        const CString& strVariant = field.GetFittingVariantType();
        const CPbzConnection* pFirst = working.GetConnection();
        const CPbzConnection* pSecond = working.GetConnection2();

        // 1. Start values.
        SWindowMeasures m;
        // The bar length stands in for the stay length until step 5 finds a better value.
        m.dStayZ = piece.GetLength();
        if (const CPbzProfile* pRebate = field.GetRebateProfile(true))
            m.dRebateChamber = pRebate->GetChamber();
        // Without a catalogue the list is empty, and the last step then replaces nothing.
        const CTVector<std::pair<CString, double>> vctCatalogue =
            m_pWindowsFittings ? m_pWindowsFittings->GetMeasures(part.GetArticle()) : CTVector<std::pair<CString, double>>();
        const CEavAttrList info = working.GetWorkingInfo();

        // 2. to 4. Vent size, chamber, offsets.
        if (info.Includes(L"VentSize")) {
            // The working info has priority over any size derived from the bar or the field, even
            // when its value is 0.0.
            m.dVentSize = info.GetDouble(L"VentSize", 0.0);
        } else if (bVentBar) {
            m.dVentSize = piece.GetLength();
        } else {
            // A frame bar takes the length of the first vent profile that runs in its own
            // direction, vertical with vertical or horizontal with horizontal. If none does, the
            // vent size stays 0.0.
            for (const CPbzProfile* pVent : field.GetVents()) {
                const long lVentCode = pVent->GetPositionCode();
                const long lBarCode = piece.GetPositionCode();
                if ((CPbzTools::IsVertical(lVentCode) && CPbzTools::IsVertical(lBarCode)) ||
                    (CPbzTools::IsHorizontal(lVentCode) && CPbzTools::IsHorizontal(lBarCode))) {
                    m.dVentSize = pVent->GetLength();
                    break;
                }
            }
        }
        // Must come before step 6, because the type 307 stay calculation reads the chamber.
        m.dChamber = piece.GetChamber();
        if (lType == 37 && field.HasFitting4(L"833196"))
            m.dX833196 = 105.0;
        m.dXOffset = lSystem == 79 ? 34.0 : (lSystem == 85 ? 32.0 : 37.0);

        // 5. The stay length of type 315 from the measures of the stay's catalogue model.
        if (lType == 315 && field.HasFitting2(33, 30690) && m_pWindowsFittings) {
            // The HasFitting2 test above guards the dereference of GetFitting2. The first measure
            // named M6 is taken; without one the stay length remains the bar length.
            for (const auto& measure : m_pWindowsFittings->GetMeasures(field.GetFitting2(33, 30690)->GetArticle())) {
                if (measure.first == L"M6") {
                    m.dStayZ = measure.second;
                    break;
                }
            }
        }

        // 6. Cover and stay of type 307.
        if (lType == 307)
            SetStayMeasures(m, working, piece, field, part, lSystem);

        // 7. Flags.
        m.bSFII = lSeries == 2 || lSeries == 22 || lSeries == 32 || lSeries == 36;
        m.bDK = lOpeningType == 300 || lOpeningType == 301;
        m.bEKippOL = IsZendro(field);

        // 8. The helper's measures stand first.
        CEavAttrList attrList = m_pWorkingHelper ? m_pWorkingHelper->GetFormulaMeasure() : CEavAttrList();

        // 9. Connection values.
        if (!bDoubleVent) {
            // The position is taken even if the joint has no connected profile; chamber and Welt
            // need that profile and otherwise stay 0.0. Double vent profiles skip this block, so
            // their connection values are all zero.
            if (pFirst) {
                m.dConnPos = pFirst->GetPosition();
                if (const CPbzProfile* pJoined = pFirst->GetConnectedProfile()) {
                    m.dConnChamber = pJoined->GetChamber();
                    m.dConnWelt = Welt(*pJoined, PBZ::eSideLeft);
                }
            }
            if (pSecond) {
                m.dConnPos2 = pSecond->GetPosition();
                if (const CPbzProfile* pJoined = pSecond->GetConnectedProfile())
                    m.dConnChamber2 = pJoined->GetChamber();
            }
        }

        // 10. Bar values.
        m.dOutWelt = Welt(piece, PBZ::eSideLeft);
        if (lType == 29 || lType == 93 || lType == 312)
            m.dInWelt = Welt(piece, working.GetProfileSide());
        m.dLength = piece.GetLength();
        // Chamber plus the Welt of both sides, for example 50 + 22 + 22 = 94. The rule for part
        // 32116 on a vent bar reads this later.
        m.dProfWidth = piece.GetChamber() + Welt(piece, PBZ::eSideLeft) + Welt(piece, PBZ::eSideRight);
        // With a joint of type 2 the side facing away from the joint counts, so the left-hand
        // value stored in OutWelt above is replaced.
        if (!bDoubleVent && pFirst && pFirst->GetConnectionType() == 2) {
            m.dAnschlagFalz = Welt(piece, CPbzTools::GetOppositeSide(pFirst->GetProfileSide()));
            m.dOutWelt = m.dAnschlagFalz;
        }

        // 11. Handle position.
        double dH = info.Includes(L"HandlePos") ? info.GetDouble(L"HandlePos", 0.0)
                                                : info.GetDouble(L"InstallDistance", 0.0);
        // 0.0 means "no height known yet", so an explicit 0.0 in the working info falls through to
        // the next source like a missing entry. The sources are tried in turn: working info, the
        // wizard height for "Assistent", then the field's inside knob height. The word check
        // stands before the text comparison, so the text is compared only if that check passes.
        if (dH == 0.0 && CPbzTools::IsFoldSlidingOpening(field.GetOpeningKind()) &&
            CTarmexOpeningTypeWords::HasWordsToCompare(piece, field,
                                                       L"a fold-sliding vent's window fitting compares the words \"Assistent\", "
                                                       L"\"Typ 3.1\" and \"Typ 3.1.2\"") &&
            field.GetOpeningType() == L"Assistent")
            dH = field.GetKnobHeightOfWizardCreatedFoldSlidOpening(&piece, &part);
        if (dH == 0.0)
            dH = field.GetKnobInsideHeight(0.0);

        // 12. Toplight vents; 13. the stay values of other openings.
        if (CPbzTools::IsToplightVent(GetOpeningTypeAsLong())) {
            m.dDv = field.GetDv();
            m.dDh = field.GetDh();
            // Here the bar is measured from its other end, so the second joint supplies position
            // and chamber: on a bar of 1200 a joint at 1150 gives 50. ConnPos2 keeps the
            // unmirrored position.
            if (CPbzTools::IsCornerDriveLeft(&field) && info.GetLong(L"StartEndSide", 0) == 2) {
                if (bDoubleVent) {
                    m.dConnPos = m.dConnChamber = m.dConnWelt = 0.0;
                } else {
                    if (pSecond) {
                        m.dConnPos = piece.GetLength() - pSecond->GetPosition();
                        if (const CPbzProfile* pJoined = pSecond->GetConnectedProfile())
                            m.dConnChamber = pJoined->GetChamber();
                    }
                    if (pFirst && pFirst->GetConnectedProfile())
                        m.dConnWelt = Welt(*pFirst->GetConnectedProfile(), PBZ::eSideLeft);
                }
            }
            // Comes after the mirroring on purpose of order: type 34 ends up with the second
            // joint's plain position in either case.
            if (lType == 34)
                m.dConnPos = m.dConnPos2;
            if ((lType == 39 || lType == 40) && info.Includes(L"InstallDistance"))
                m.dTiltMechPos = info.GetDouble(L"InstallDistance", 0.0);
            if (lType == 35) {
                // The handle height is shifted by the near edge of the joined profile. A height of
                // 500 with the joint at 60 and a chamber of 50 becomes 500 + 60 - 25 = 535.
                const CPbzConnectionSide* pStart = piece.GetConnectionSide(PBZ::eSideStart);
                const CPbzConnection* pStartJoint = pStart ? pStart->GetFirstConnection() : nullptr;
                if (pStartJoint && pStartJoint->GetConnectedProfile()) {
                    dH += pStartJoint->GetPosition() - pStartJoint->GetConnectedProfile()->GetChamber() * 0.5;
                } else {
                    // Without a usable start joint the sides are searched, left before right. Just
                    // the first connection of a side is looked at, and it must be of type 2 or 3
                    // and lie in the first half of the bar. The break keeps the height from being
                    // shifted twice.
                    for (PBZ::EProfileSide eSide : {PBZ::eSideLeft, PBZ::eSideRight}) {
                        const CPbzConnectionSide* pSide = piece.GetConnectionSide(eSide);
                        const CPbzConnection* pJoint = pSide ? pSide->GetFirstConnection() : nullptr;
                        if (pJoint && pJoint->GetConnectedProfile() &&
                            (pJoint->GetConnectionType() == 2 || pJoint->GetConnectionType() == 3) &&
                            pJoint->GetPosition() < piece.GetLength() * 0.5) {
                            dH += pJoint->GetPosition() - pJoint->GetConnectedProfile()->GetChamber() * 0.5;
                            break;
                        }
                    }
                }
            }
        } else if (lType == 32 || lType == 33 || lType == 35) {
            // For these types the height is read from the field again, which discards any
            // HandlePos or InstallDistance that step 11 took from the working info.
            m.dDv = field.GetDv();
            m.dDh = field.GetDh();
            dH = field.GetKnobInsideHeight(0.0);
            bool bWriteBack = false;
            // A stay without its own distances takes the standard 16 mm, and the field keeps them.
            if (m.dDv < 0.1) {
                m.dDv = 16.0;
                bWriteBack = true;
            }
            if (m.dDh < 0.1) {
                m.dDh = 16.0;
                bWriteBack = true;
            }
            if (dH < 0.1) {
                dH = 0.0;
                bWriteBack = true;
            }
            if (bWriteBack) {
                // This changes the field object itself and not just m: a Dv of 0.0 with a Dh of
                // 20.0 is stored as 16.0 and 20.0.
                field.SetDv(m.dDv);
                field.SetDh(m.dDh);
            }
        }

        // 14. to 16. Cover, glazing bead, drive.
        m.dCoverSize = m_ePrType == 1 ? -5.0 : 5.0;
        if (bVentBar) {
            const CString strFrameType = CPbzTools::GetVentFrameType(piece.GetArticle(), lSystem, piece.GetUseCase());
            if (strFrameType == L"Fluegel QV102 mit Glasleiste 20 mm" || strFrameType == L"Fluegel QV102 mit Glasleiste 13 mm")
                m.dGlasLeiste = 11.4;
        }
        if (field.HasDrive()) {
            m.dFm = field.GetFM();
            // A provisional X for right-handed drives; the type rules below run later and may
            // overwrite it.
            if (CPbzTools::IsDIN_Rechts(&field, true))
                m.dX = -44.0;
        }

        // 17. Rules by working type.
        const bool bTopHung = CPbzTools::IsTopHungWindow(lOpeningType);
        const bool bTilt = CPbzTools::IsTiltWindow(lOpeningType);
        const bool bInward = CPbzTools::IsInwardOpening(&field, true);
        const bool bOutward = CPbzTools::IsOutwardOpening(&field, true);
        // The middle of the vent seen from a frame bar. With a joined chamber of 50, a joint at
        // 100, a vent of 1200 and a cover of 5 it is 25 + 100 + 600 - 5 = 720. For m_ePrType 1 the
        // cover is -5, which gives 730.
        const double dInstallBySize = m.dConnChamber * 0.5 + m.dConnPos + m.dVentSize * 0.5 - m.dCoverSize;
        switch (lType) {
        case 31:
            if (part.GetFittingPartCode() != 32118)
                break;
            if (bTilt) {
                m.dInstallPos = dInstallBySize - 186.0;
            } else if (const CPbzProfile* pVentFrame = field.GetVentFrame()) {
                // Bit 0x40 in the vent frame's flags keeps the full value; otherwise 186 is taken
                // off, as for tilt windows: 720 becomes 534. Without the entry InstallPos stays
                // 0.0.
                const CEavAttrList measures = MeasureLists(pVentFrame->GetArticle());
                if (measures.Includes(L"lFittingFlags"))
                    m.dInstallPos = dInstallBySize - ((measures.GetLong(L"lFittingFlags", 0) & 0x40) ? 0.0 : 186.0);
            }
            break;
        case 76:
            if (bSeries11) {
                if (lOpeningType == 100 || lOpeningType == 101) {
                    m.dX = 210.0;
                    if (Contains(strVariant, L"Typ 2B") && m.dLength > 850.0)
                        m.dX = 530.0;
                    else if (Contains(strVariant, L"Typ 1") && m.dLength > 1000.0)
                        m.dX = 530.0;
                } else if (bTopHung) {
                    m.dX = Contains(strVariant, L"Typ 1A") ? 210.0 : 380.0;
                }
            } else if (CPbzTools::IsToplightVent(lOpeningType)) {
                // Up to a D1 of 1000 the distance is counted back from the bar's far end: length
                // 1500 and D2 1800 give 1500 - 365 = 1135. Above that X is a fixed 600 or 200, and
                // the D2 limit is 1900 instead of 2000.
                if (lSeries == 44) {
                    if (field.GetD1() <= 1000.0)
                        m.dX = m.dLength - (field.GetD2() <= 2000.0 ? 365.0 : 535.0);
                    else
                        m.dX = field.GetD2() > 1900.0 ? 600.0 : 200.0;
                } else {
                    m.dX = field.HasFitting2(55, 31491) ? 600.0 : 210.0;
                }
            }
            break;
        case 78:
            // The assignments in this case go from general to special, and the last one that
            // applies wins. The series 11 and 95 rule must therefore stay at the end.
            m.dX = 315.0;
            if (CPbzTools::IsToplightVent(lOpeningType)) {
                m.dX = 242.0;
                if (lSeries == 44)
                    m.dX = field.GetD1() > 1000.0 ? m.dLength - 242.0 : m.dLength - (field.GetD2() <= 2000.0 ? 642.0 : 954.0);
            } else if (bTopHung && lSeries == 44) {
                m.dX = 165.0;
            }
            if (bSeries11)
                m.dX = bTopHung ? 242.0 : ((lOpeningType == 100 || lOpeningType == 101) ? 308.0 : 315.0);
            break;
        case 81:
            m.dX = bSeries11 && bTopHung ? 150.0 : 400.0;
            break;
        case 82:
            m.dX = bSeries11 && bTopHung && m_ePrType == 10 ? 5.0 : 400.0;
            AddY1Y2(attrList, piece, lSystem);
            break;
        case 316:
            // System 40 gets its own variables and leaves X alone. BE is missing from the list
            // when a vent bar's field has no bottom outer frame.
            if (lSystem == 40) {
                const CEavAttrList measures = MeasureLists(piece.GetArticle());
                if (measures.Includes(L"dOffsetY_8"))
                    attrList.AddDouble(L"YSlopedChamder", measures.GetDouble(L"dOffsetY_8", 0.0));
                if (!bVentBar)
                    attrList.AddDouble(L"BE", piece.GetLength());
                else if (const CPbzProfile* pBottom = field.GetBottomOuterFrame())
                    attrList.AddDouble(L"BE", pBottom->GetLength());
                break;
            }
            if (bInward && bTopHung) {
                const double dY = 345.0;
                // "Typ 1A" has to be excluded before "Typ 1" is asked, since the shorter text
                // matches both. A "Typ 2" vent of 1600 gets 800 + 20 - 29.5 = 790.5; a "Typ 1A"
                // vent below 1500 falls to 345 - 29.5 = 315.5.
                if (lSeries == 95 || Contains(strVariant, L"300")) {
                    if (Contains(strVariant, L"Typ 1A") && m.dVentSize >= 1500.0)
                        m.dX = 625.5;
                    else if (!Contains(strVariant, L"Typ 1A") && (Contains(strVariant, L"Typ 1") || Contains(strVariant, L"Typ 2")))
                        m.dX = m.dVentSize * 0.5 + 20.0 - 29.5;
                    else
                        m.dX = dY - 29.5;
                } else {
                    m.dX = (Contains(strVariant, L"Typ 2") || Contains(strVariant, L"Typ 4")) && m.dVentSize > 1150.0
                               ? m.dVentSize * 0.5 - 29.5
                               : dY - 29.5;
                }
            } else if (bInward && (lOpeningType == 100 || lOpeningType == 101)) {
                if (CPbzTools::IsDIN_Rechts(&field, true))
                    m.dX = lSeries == 95 || Contains(strVariant, L"300") ? 319.5 : SizeRule(strVariant, 29.5);
                else if (CPbzTools::IsDIN_Links(&field, true))
                    m.dX = 315.5;
            } else if (bOutward && bTilt) {
                // These are separate ifs and not a chain, so a later match overwrites an earlier
                // one. Without "300" and outside series 95, a "Typ 2" bar of 1200 gets 600 while
                // one of 1090 gets 350.
                const double dHalf = piece.GetLength() * 0.5;
                if (lSeries == 95 || Contains(strVariant, L"300")) {
                    m.dX = dHalf - 50.0;
                    if (Contains(strVariant, L"Typ 1A") || Contains(strVariant, L"Typ 4"))
                        m.dX = 350.0;
                    if (Contains(strVariant, L"Typ 2") || Contains(strVariant, L"Typ 3"))
                        m.dX = dHalf - 25.0;
                } else {
                    m.dX = 300.0;
                    if (Contains(strVariant, L"Typ 1A") || Contains(strVariant, L"Typ 4"))
                        m.dX = 350.0;
                    if (Contains(strVariant, L"Typ 2"))
                        m.dX = piece.GetLength() > 1090.0 ? dHalf : 350.0;
                    if (Contains(strVariant, L"Typ 3"))
                        m.dX = piece.GetLength() > 1730.0 ? dHalf : 675.0;
                }
            }
            break;
        case 318:
            if (bInward) {
                if (bTopHung) {
                    if (!Contains(strVariant, L"Typ 3A"))
                        m.dX = 29.5;
                    else
                        m.dX = lSeries == 95 || Contains(strVariant, L"300") ? 319.5 : SizeRule(strVariant, 29.5);
                } else if (lOpeningType == 100 || lOpeningType == 101) {
                    // The sides are swapped against type 316: here the left-handed window takes
                    // the size from the variant text and the right-handed one the fixed 315.5.
                    if (CPbzTools::IsDIN_Links(&field, true))
                        m.dX = SizeRule(strVariant, 29.5);
                    else if (CPbzTools::IsDIN_Rechts(&field, true))
                        m.dX = 315.5;
                }
            }
            if (bOutward && bTilt) {
                if (Contains(strVariant, L"300"))
                    m.dX = 400.0;
                else if (Contains(strVariant, L"400"))
                    m.dX = 445.0;
                else if (Contains(strVariant, L"600"))
                    m.dX = 545.0;
            }
            break;
        case 319:
            if (info.Includes(L"InstallDistance"))
                m.dAddLockingPos = info.GetDouble(L"InstallDistance", 0.0);
            break;
        case 320:
        case 321: {
            if (bVentBar) {
                const CEavAttrList measures = MeasureLists(piece.GetArticle());
                if (measures.Includes(L"dMiSlot"))
                    m.dMiSlot = measures.GetDouble(L"dMiSlot", 0.0);
            }
            const long lCode = part.GetFittingPartCode();
            if (bTilt || lCode == 32117) {
                // A vent bar needs just its own middle; a frame bar needs the same point carried
                // over through the joint position, chamber and cover.
                m.dInstallPos = bVentBar ? m.dVentSize * 0.5 : dInstallBySize;
            } else if (lCode == 32116) {
                if (bVentBar) {
                    // With a cover of 5, a joined chamber of 50, a left Welt of 22 and a profile
                    // width of 94 this gives 5 + 87.3 - 50 - 22 + 94 = 114.3.
                    m.dInstallPos = m.dCoverSize + 87.3 - m.dConnChamber - piece.GetFalzLeft().GetWelt() + m.dProfWidth;
                } else if (pFirst && pFirst->GetConnectedProfile()) {
                    // Laid out from the joined profile; without one there is nothing to lay it out from.
                    m.dInstallPos = m.dConnChamber * 0.5 + m.dConnPos + pFirst->GetConnectedProfile()->GetFalzRight().GetWelt() + 87.3;
                }
            }
            break;
        }
        default:
            break;
        }

        // 18. The common variables, then the catalogue's measures (a name already there takes the
        // catalogue's value in place).
        m.dG = dH;
        // An entry in the working info beats the default. The three flags added directly below do
        // not go through this and cannot be overridden that way.
        auto flag = [&](const wchar_t* pszName, bool bValue) {
            attrList.AddBool(pszName, info.Includes(pszName) ? info.GetBool(pszName, false) : bValue);
        };
        attrList.AddBool(L"DK", m.bDK);
        attrList.AddBool(L"SFII", m.bSFII);
        attrList.AddBool(L"EKippOL", m.bEKippOL);
        flag(L"HorizontalLock", m.bHorizontalLock);
        flag(L"WindowLock", m.bWindowLock);
        flag(L"Typ1", m.bTyp1);
        flag(L"TopLight", m.bTopLight);
        // The texts are the variable names the formulas use, so renaming one breaks the formulas
        // that refer to it. G and HandlePos carry the same height.
        const std::pair<const wchar_t*, double> aDoubles[] = {
            {L"G", m.dG},
            {L"fm", m.dFm},
            {L"X", m.dX},
            {L"Dv", m.dDv},
            {L"Dh", m.dDh},
            {L"Length", m.dLength},
            {L"XOffset", m.dXOffset},
            {L"XStay2", m.dXStay2},
            {L"w", m.dW},
            {L"v", m.dV},
            {L"ConnPos", m.dConnPos},
            {L"OutWelt", m.dOutWelt},
            {L"InWelt", m.dInWelt},
            {L"ConnPos2", m.dConnPos2},
            {L"ConnWelt", m.dConnWelt},
            {L"VentSize", m.dVentSize},
            {L"CoverSize", m.dCoverSize},
            {L"HandlePos", dH},
            {L"InstallPos", m.dInstallPos},
            {L"MiSlot", m.dMiSlot},
            {L"ProfWidth", m.dProfWidth},
            {L"GlasLeiste", m.dGlasLeiste},
            {L"TiltMechPos", m.dTiltMechPos},
            {L"Chamber", m.dChamber},
            {L"ConnChamber", m.dConnChamber},
            {L"ConnChamber2", m.dConnChamber2},
            {L"RebateChamber", m.dRebateChamber},
            {L"AnschlagFalz", m.dAnschlagFalz},
            {L"X833196", m.dX833196},
            {L"StayZ", m.dStayZ},
            {L"AddLockingPos", m.dAddLockingPos},
        };
        for (const auto& value : aDoubles)
            attrList.AddDouble(value.first, value.second);
        // Must stay after the common variables: a catalogue measure named X replaces the X worked
        // out above.
        for (const auto& measure : vctCatalogue)
            attrList.AddDouble(measure.first, measure.second);

        // 19.
        CEavCalcFormula formula;
        // The list is moved away here, so attrList must not be read or extended after this line.
        formula.SetMeasureList(std::move(attrList));
        SetFormula(std::move(formula));
    });
}
