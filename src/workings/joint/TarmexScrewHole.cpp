/*
 * Turns one profile joint into the keys, measures and turned reference sides from which the rule
 * rows place its screw holes. SetWorkingConditions checks the joint, settles its jointing type and
 * fills up to four numbered name/value pairs; SetFormulaMeasure then works out the measures, or
 * empties the rule rows when one it needs is missing. AddExtraMakros evaluates those same rows and
 * that formula again for one kind of sash bar, and SetRefPointChangeParameter picks the sides to
 * swap. The later steps read the jointing type stored by the first and use the joint and its
 * connected profile unchecked, so they may run only after SetWorkingConditions has returned true.
 */
#include "workings/joint/TarmexScrewHole.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexCleatsData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexJobSummary.h"
#include "workings/joint/TarmexJointTools.h"

#include <cmath>
#include <numbers>

static const wchar_t* const s_pszSource = L".\\TarmexScrewHole.cpp";

namespace {

// The piece's flag "bScrewInProfileComponent" (false when its master data lacks it).
bool HasScrewChannels(const CPbzProfile& piece)
{
    // The list is asked for the name before the value is read, so an article without the measure
    // counts as one without screw channels.
    const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(piece.GetArticle());
    return measures.Includes(L"bScrewInProfileComponent") && measures.GetBool(L"bScrewInProfileComponent");
}

// The QV18N sliding frames of system 228: the horizontal and the vertical key of a rail frame type
// (905 two rails, 909 three); empty texts for another type. bTwoBlanks keeps the rule data's spelling
// of the three-rail horizontal key where it is read from the connected side of a joint that is not a
// through joint.
std::pair<CString, CString> SlidingFrameKeys(long lProfileType, bool bTwoBlanks)
{
    // The pair holds the horizontal key first and the vertical key second. Callers test only the
    // first for emptiness, so a type added here must fill both.
    if (lProfileType == 905)
        return {L"Blendrahmen 2 Laufschienen QV18N waagrecht", L"Blendrahmen 2 Laufschienen QV18N senkrecht"};
    // Only this horizontal key has two spellings, one with two blanks before the last word. The
    // blank is part of the key, so tidying it would change what is looked up.
    if (lProfileType == 909)
        return {bTwoBlanks ? L"Blendrahmen 3 Laufschienen QV18N  waagrecht" : L"Blendrahmen 3 Laufschienen QV18N waagrecht",
                L"Blendrahmen 3 Laufschienen QV18N senkrecht"};
    // An empty pair tells the callers to leave the keys they already hold unchanged.
    return {};
}

} // namespace

CTarmexScrewHole::CTarmexScrewHole(CPbzWorkPiece* pPiece) : CTarmexJointWorking(pPiece) {}

long CTarmexScrewHole::GetScrewSystem() const
{
    // Conditions, measures, extra macros and reference sides all take the system from here, so the
    // four steps cannot disagree about it.
    return m_pWorkPiece->GetSystem();
}

// Pair 1 carries the system, pairs 2 and 4 mostly the two profiles, and pair 3 whatever a single
// system or profile adds. The cleat joint and the BS systems return early with pairs of their own;
// the remaining joints go through one chain for the bar's key A and a second one for the connected
// profile's key B, and a few late rules then replace pairs already written.
bool CTarmexScrewHole::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzWorkPiece& piece = *m_pWorkPiece;
        // The joint back is read last, once the connectors have placed the screw (SetFormulaMeasure).
        CPbzConnection* pConnection = CTarmexJointTools::GetWorkedConnection(&piece, m_pWorking, s_pszSource, __LINE__, false);
        // The connected profile is dereferenced from here on, so a joint that the helper does not
        // deliver has to end here.
        if (!pConnection)
            return false;
        const CPbzProfile& conn = *pConnection->GetConnectedProfile();
        const long lSystem = GetScrewSystem();
        const PBZ::EProfileSide eSide = pConnection->GetProfileSide();

        long lJointID = pConnection->GetConnectionType();
        // Type 3 is worked as type 6 except in system 238, which keeps it. Wherever type 3 is
        // tested further down, it can therefore only be a joint of system 238.
        if (lJointID == 3 && lSystem != 238)
            lJointID = 6;
        // The mapped type is stored, not the joint's own one, and the other methods read it back
        // from m_eJointingType.
        SetJointingType(static_cast<CElmJointingType::EJointingType>(lJointID));
        if (lJointID == 6) {
            // Joints of type 3 that were mapped to 6 are checked here too, whereas a type 3 joint
            // of system 238 passes without this test.
            const long lRebateType = piece.GetFalz(eSide).GetType();
            if (lRebateType == 100 || lRebateType == 8) {
                CTarmexJobSummary::GetObjectW().Condition(
                    L"the joint {0} at {1} mm is a T-cleat joint on the bar's face {2}, whose rebate of type {3} "
                    L"(100 or 8) takes no screw hole",
                    {pConnection->GetID(), std::lround(pConnection->GetPosition()), static_cast<long>(eSide), lRebateType});
                return false;
            }
        }

        SetExtraName(L"System", 1);
        SetExtraValue(ToString(lSystem), 1);

        // A joint of type 18 is keyed by its connector type and the bar's article alone, so it
        // leaves before the use cases and profile types are looked at. Pair 2 is not set.
        if (lJointID == 18) {
            SetExtraName(L"CleatType", 3);
            SetExtraValue(ToString(static_cast<long>(pConnection->GetConnectorType())), 3);
            SetExtraName(L"Profile", 4);
            SetExtraValue(piece.GetArticle(), 4);
            return true;
        }

        const long lType = piece.GetProfileType();
        const long lConnType = conn.GetProfileType();
        // BS systems are keyed by widths instead of profile names. They return from this block, so
        // none of the A and B texts below apply to them.
        if (CPbzTools::IsBS_System(lSystem, piece.GetUseCase(), lType)) {
            SetExtraName(L"ProfileType", 2);
            if (lType == 254) {
                SetExtraValue(L"SashBar", 2);
                SetExtraName(L"ProfWi", 3);
                // A type 6 joint is keyed by the bar's own width, the other joint types by the
                // connected profile's width, under the same name.
                SetExtraValue(ToString(lJointID == 6 ? piece.GetWidth() : conn.GetWidth()), 3);
            } else if (lType == 236) {
                // This replaces the name "ProfileType" given to pair 2 just above, because this
                // profile type is keyed by its width and not by a text.
                SetExtraName(L"VentWidth", 2);
                SetExtraValue(ToString(piece.GetWidth()), 2);
                SetExtraName(L"ConnProfWi", 3);
                SetExtraValue(ToString(conn.GetWidth()), 3);
            }
            SetExtraName(L"ConnProfileType", 4);
            if (lConnType == 254)
                SetExtraValue(L"SashBar", 4);
            return true;
        }

        // A: the bar's profile type, B: the connected profile's.
        CString strA;
        // B starts as "-1" and A as an empty text. A joint that matches no branch below keeps
        // these values, and they are written into the pairs as they stand.
        CString strB = L"-1";
        const long lUseCase = piece.GetUseCase();
        // This test comes before the use cases, so in a fire-rated system the bar's use case and
        // profile type have no influence on A.
        if (CTarmexJointTools::IsFireRatedSystem(lSystem)) {
            strA = L"TELVOR";
        } else if (lUseCase == 8 || lUseCase == 9 || lUseCase == 10) {
            // This is the general key for the three use cases; the more special profile types
            // below overwrite it, and a type not listed there keeps it.
            strA = L"Blendrahmen";
            if (lSystem == 228 && lType == 904) {
                strA = CPbzTools::IsHorizontal(piece.GetPositionCode()) ? L"Blendrahmen Oberlicht QV18N waagrecht"
                                                                        : L"Blendrahmen Oberlicht QV18N senkrecht";
            }
            if (CPbzTools::IsOvin_System(lSystem)) {
                if (lType == 565)
                    strA = L"L-Profil Statik aussen Fervo";
                else if (lType == 562 || lType == 567)
                    strA = L"Blendrahmen umgekehrtes Profil";
                else if (lType == 549 || lType == 553 || lType == 555)
                    strA = L"Blendrahmen Pivora";
                else if (lType == 1150)
                    strA = L"Riegel-Rahmen";
                else if (lSystem == 245 && lType == 506)
                    strA = L"AK-Blendrahmen, T-Profil";
                else if (lSystem == 245 && lType == 514)
                    strA = L"AK-Blendrahmen, L-Profil";
            }
        } else if (lUseCase == 27) {
            strA = lType == 939 ? L"Fensterfluegel Pivora" : L"Fensterfluegel";
            if (lSystem == 245) {
                // In system 245 the rebate on the joint's own face decides: types 100, 8 and 3 add
                // pair 3, and another type leaves that pair unset.
                const long lRebateType = piece.GetFalz(eSide).GetType();
                if (lRebateType == 100 || lRebateType == 8 || lRebateType == 3) {
                    SetExtraName(L"FalzType", 3);
                    SetExtraValue(L"design", 3);
                }
            }
        } else if (lUseCase == 30 || lUseCase == 31 || lUseCase == 166) {
            if (lType == 209) {
                strA = L"L-Profil";
            } else {
                strA = L"Tuerfluegel";
                // In these two systems the article joins the key, so their rule rows can differ
                // between door profiles that share the same A.
                if (lSystem == 100 || lSystem == 123) {
                    SetExtraName(L"Article", 3);
                    SetExtraValue(piece.GetArticle(), 3);
                }
            }
        } else if (lUseCase == 32) {
            if (lType == 183) {
                strA = HasScrewChannels(piece) ? L"Ziersprosse mit Schraubkanaelen" : L"Ziersprosse";
            } else if (const CPbzField* pField = piece.GetField()) {
                // A field whose opening is neither a window, a fold-sliding opening nor a house
                // door leaves A empty. That differs from a bar without a field, which takes the
                // door key in the last branch.
                const long lKind = pField->GetOpeningKind();
                if (CPbzTools::IsWindow(lKind) || CPbzTools::IsFoldSlidingOpening(lKind))
                    strA = L"Fensterfluegelsprosse";
                else if (CPbzTools::IsHouseDoor(lKind))
                    strA = L"Tuerfluegelsprosse";
            } else {
                strA = L"Tuerfluegelsprosse";
            }
        } else if (lUseCase == 196 || lUseCase == 197) {
            // Outside system 228 one text serves all these frames. Inside it A is set only where
            // the connected profile has use case 198 and the bar's type is 905 or 909; otherwise A
            // stays empty.
            if (lSystem != 228) {
                strA = L"Blendrahmen QV120";
            } else if (conn.GetUseCase() == 198) {
                const auto [strHorizontal, strVertical] = SlidingFrameKeys(lType, false);
                if (!strHorizontal.IsEmpty()) {
                    // Both keys are set together: for type 905 A becomes the two-rail key ending
                    // in "waagrecht" and B the one ending in "senkrecht".
                    strA = strHorizontal;
                    strB = strVertical;
                }
            }
        } else if (lUseCase == 200 || lUseCase == 201) {
            if (lSystem == 228)
                strA = CPbzTools::IsHorizontal(piece.GetPositionCode()) ? L"Fensterfluegel waagrecht" : L"Fensterfluegel senkrecht";
            else if (lSystem == 238)
                strA = lType == 1021 ? L"Fensterfluegel" : lType == 1023 ? L"Mittelpunktprofil" : L"";
            else
                strA = L"Fensterfluegel";
        } else if (lUseCase == 202) {
            strA = L"Mittelpfosten";
        }

        // The second chain is there for B, but some of its branches also rewrite A. It has to stay
        // behind the first chain, or A would be overwritten again.
        const long lConnUseCase = conn.GetUseCase();
        if (CTarmexJointTools::IsFireRatedSystem(lSystem)) {
            // The limit itself belongs to the lower class: a width of 140.0 gives "Width<140" and
            // 140.1 gives "Width>140".
            strB = conn.GetWidth() > 140.0 ? L"Width>140" : L"Width<140";
        } else if (lJointID == 6) {
            if (lConnUseCase == 32) {
                strB = L"Sprosse";
                if (lConnType == 183) {
                    strB = HasScrewChannels(piece) ? L"Ziersprosse mit Schraubkanaelen" : L"Ziersprosse";
                } else if (const CPbzField* pField = piece.GetField(); pField && CPbzTools::IsSashBarProfile(lConnType)) {
                    const long lKind = pField->GetOpeningKind();
                    if (CPbzTools::IsWindow(lKind)) {
                        strB = L"Fensterfluegelsprosse";
                        // In a window A is replaced by "-1" except in the systems 202 and 29. A
                        // fold-sliding opening keeps A in every system, and a house door replaces
                        // it in every system.
                        if (lSystem != 202 && lSystem != 29)
                            strA = L"-1";
                    } else if (CPbzTools::IsFoldSlidingOpening(lKind)) {
                        strB = L"Fensterfluegelsprosse";
                    } else if (CPbzTools::IsHouseDoor(lKind)) {
                        strB = L"Tuerfluegelsprosse";
                        strA = L"-1";
                    }
                }
            } else if (lConnUseCase == 196 || lConnUseCase == 197) {
                if (lSystem != 228) {
                    strB = L"Blendrahmen QV120";
                } else if (lUseCase == 198) {
                    // The roles are swapped against the case in the first chain: here the
                    // connected side takes the horizontal key and the bar the vertical one, so A
                    // is overwritten.
                    const auto [strHorizontal, strVertical] = SlidingFrameKeys(lType, false);
                    if (!strHorizontal.IsEmpty()) {
                        strB = strHorizontal;
                        strA = strVertical;
                    }
                }
            } else if (lConnUseCase == 202) {
                strB = L"Mittelpfosten";
            } else if (lConnType == 1150) {
                strB = L"Riegel-Rahmen";
            } else if (lConnType == 574) {
                strB = L"T-Profil Statik aussen Fervo";
            }
        } else if ((lConnUseCase == 31 || lConnUseCase == 166) && lConnType == 209) {
            strB = L"L-Profil";
        } else if (lConnUseCase == 196 || lConnUseCase == 197) {
            if (lSystem != 228) {
                strB = L"Blendrahmen QV120";
            } else if (lUseCase == 198) {
                // The flag makes a difference for type 909 only, where B gets the spelling with
                // two blanks; type 905 gives the same texts as for a type 6 joint.
                const auto [strHorizontal, strVertical] = SlidingFrameKeys(lType, true);
                if (!strHorizontal.IsEmpty()) {
                    strB = strHorizontal;
                    strA = strVertical;
                }
            }
        }

        // Pairs 2 and 4 are written even when A is empty or B is "-1". Pair 3 is left alone, so a
        // rebate type or an article set above survives.
        SetExtraName(L"ProfileType", 2);
        SetExtraValue(strA, 2);
        SetExtraName(L"ConnProfileType", 4);
        SetExtraValue(strB, 4);

        // Pair 3 is free at this point in system 31, since the entries made above belong to the
        // systems 245, 100 and 123.
        if (lSystem == 31 && CPbzTools::HasProfileThisSide(110, piece.GetArticle())) {
            SetExtraName(L"ProfileSide", 3);
            SetExtraValue(L"I-Seite glatt", 3);
        }

        // The steel-look rebates (type 13) count only where the joint runs through.
        if (lJointID == 6 || lJointID == 3) {
            // The texts are compared whole, so a bar whose key names screw channels does not match
            // and goes on to the rebate test. On a match pair 3 is replaced by the side, which is
            // an empty text for a face other than left or right.
            if (strA == L"Ziersprosse" && strB == L"Ziersprosse") {
                SetExtraName(L"ConnSide", 3);
                SetExtraValue(eSide == PBZ::eSideLeft ? L"Left" : eSide == PBZ::eSideRight ? L"Right" : L"", 3);
                return true;
            }
            // A rebate of type 13 on the joint's face replaces the key just written to pair 2. Use
            // case 27 is asked first, so profile type 500 matters only for the other use cases.
            if (piece.GetFalz(eSide).GetType() == 13) {
                if (lUseCase == 27) {
                    SetExtraName(L"ProfileType", 2);
                    SetExtraValue(L"Fluegel, Stahloptik", 2);
                } else if (lType == 500) {
                    SetExtraName(L"ProfileType", 2);
                    SetExtraValue(L"Sprosse, Stahloptik", 2);
                }
                // Pair 4 changes only if the bar's rebate is of type 13 as well, and on the
                // connected profile the left rebate alone decides.
                if (conn.GetFalzLeft().GetType() == 13) {
                    if (lConnType == 366) {
                        SetExtraName(L"ConnProfileType", 4);
                        SetExtraValue(L"Sprosse 88, Stahloptik", 4);
                    } else if (lConnType == 500) {
                        SetExtraName(L"ConnProfileType", 4);
                        SetExtraValue(L"Sprosse, Stahloptik", 4);
                    }
                }
            }
        }
        return true;
    });
}

// The screw position starts at the joint's own position, is shifted by at most one of the branches
// below, and goes into the measures last. Where a value needed for the shift is missing, the rule
// rows are emptied and the method returns before it sets a formula.
void CTarmexScrewHole::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const CPbzProfile& conn = *connection.GetConnectedProfile();
        const long lSystem = GetScrewSystem();
        // This is the mapped type: a joint of type 3 outside system 238 reads as 6 here.
        const long lJointID = m_eJointingType;
        CEavAttrList measures;
        double dS = connection.GetPosition();

        measures.AddDouble(L"Reinforce", piece.GetOutReinforce());
        double dInsertHeight = 0.0;
        // Type 664 is excluded before the helper is asked. For it and for profiles that are no
        // bottom rail the height stays 0, which switches off the bottom-rail shift below.
        if (conn.GetProfileType() != 664 && CPbzTools::IsBottomRailDoorProfile(conn.GetProfileType()))
            dInsertHeight = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(conn.GetArticle()).GetDouble(L"dInsertHeight");

        if (CTarmexJointTools::IsFireRatedTCleatJoint(lSystem, lJointID)) {
            double dD1 = 0.0;
            double dD2 = 0.0;
            // The first connector that has both an article and cleat data supplies the two
            // distances and ends the loop. If none has, both stay 0 and the shifts below are
            // worked out from the remaining terms.
            for (const CPbzConnector& connector : connection.GetConnectors()) {
                if (connector.GetArticle().IsEmpty())
                    continue;
                const CEavAttrList data = CTarmexDBHandling::GetObjectCleatsData()->GetData(connector.GetArticle());
                if (data.IsEmpty())
                    continue;
                if (!data.Includes(L"Distance1") || !data.Includes(L"Distance2")) {
                    // Without the connector's distances the screw cannot be placed: no macros for the
                    // working rather than rule formulas failing one by one over missing measures. The
                    // connectors are read before the joint back, so this is told whether or not the joint
                    // names its partner.
                    DbiMessageBox(DbiGetText(30511) + L": " + connector.GetArticle(), MB_ICONINFORMATION);
                    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
                    CTarmexJobSummary::SCause cause;
                    cause.pszName = L"the cleat data of the connector {w} of the joint {1} at {2} mm have no Distance1 and "
                                    L"Distance2, which place the screw of a fire-rated system (\"{t}: {w}\")";
                    cause.al[0] = 30511;
                    cause.al[1] = connection.GetID();
                    cause.al[2] = std::lround(connection.GetPosition());
                    cause.svWords = summary.KeepWords(connector.GetArticle().Str());
                    summary.Cause(cause);
                    SetMacrosWithFormel({});
                    return;
                }
                UtilConvert(data.GetString(L"Distance1"), dD1);
                UtilConvert(data.GetString(L"Distance2"), dD2);
                break;
            }
            const PBZ::EProfileSide eU = connection.GetProfileSide();
            if (CTarmexJointTools::ScrewHoleReadsPartner(lSystem, lJointID, eU, conn)) {
                // The partner joint is dereferenced right after this test, so a joint without one
                // must leave here.
                if (!CTarmexJointTools::HasPartnerToRead(piece, *m_pWorking, s_pszSource, __LINE__)) {
                    SetMacrosWithFormel({});
                    return;
                }
                // The joint lies on face 4 or 6: the partner's side (its start or end) turns the shift.
                const PBZ::EProfileSide eV = connection.GetPartnerConnection()->GetProfileSide();
                // The sign is +1 for left with start and right with end, -1 for left with end and
                // right with start. Any other combination gives 0 and leaves the screw at the
                // joint.
                const double dSignLeftOpen = (eU == PBZ::eSideLeft && eV == PBZ::eSideStart) ? 1.0
                                             : (eU == PBZ::eSideLeft && eV == PBZ::eSideEnd) ? -1.0
                                             : (eU == PBZ::eSideRight && eV == PBZ::eSideStart) ? -1.0
                                             : (eU == PBZ::eSideRight && eV == PBZ::eSideEnd) ? 1.0
                                                                                              : 0.0;
                // An open right side turns the sign.
                const double dSign = conn.GetFalzLeft().GetWelt() == 0.0 ? dSignLeftOpen : -dSignLeftOpen;
                // With distances of 10 and 20 and a chamber of 50 the shift is 10 + 10 + 2 + 5 -
                // 25 = 2. A left face meeting a partner's start moves the screw from 1000 to 1002
                // if the connected profile's left welt is 0, and to 998 otherwise.
                dS += dSign * (dD2 * 0.5 + dD1 + 2.0 + 5.0 - conn.GetChamber() * 0.5);
            } else if (CTarmexJointTools::HasWeltOnOneLongFace(conn)) {
                // On the faces 1, 2, 3 and 5 the shift is 0: the screw stays at the joint, and the insert of
                // a bottom rail does not count where one welt is open.
            } else if (dInsertHeight != 0.0) {
                // This shift has no sign and a fixed part of 2 instead of 7. With an insert height
                // of 30, distances of 10 and 20 and a chamber of 50 it is 30 + 10 + 10 + 2 - 25 =
                // 27, so 1000 becomes 1027.
                dS += dInsertHeight + dD2 * 0.5 + dD1 + 2.0 - conn.GetChamber() * 0.5;
            }
        } else if (lSystem == 105) {
            if (piece.GetUseCase() == 196 || piece.GetUseCase() == 197) {
                const CEavAttrList& connMeasures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(conn.GetArticle());
                if (!connMeasures.Includes(L"dDrillMeasure")) {
                    CEavTracer::GetObjectW().Trace(
                        CEavException::FormatText(L"no dDrillMeasure for article %s", conn.GetArticle()), s_pszSource,
                        __LINE__);
                    CTarmexJobSummary::GetObjectW().Condition(
                        L"the joined profile {p} has no dDrillMeasure in the profile master, which places the screw "
                        L"on the use cases 196 and 197",
                        {}, 0.0, &conn);
                    SetMacrosWithFormel({});
                    return;
                }
                // The screw moves by the difference between half the chamber and the drill
                // measure. A chamber of 60 and a measure of 22 give 8: a right welt above 0 turns
                // 1000 into 992, otherwise it becomes 1008.
                const double dK = conn.GetChamber() * 0.5 - connMeasures.GetDouble(L"dDrillMeasure");
                dS = conn.GetFalzRight().GetWelt() > 0.0 ? dS - dK : dS + dK;
            } else if (piece.GetUseCase() == 202) {
                measures.AddDouble(L"Chamber", piece.GetChamber());
            }
        }

        if (lJointID == 2) {
            measures.AddDouble(L"Chamber", piece.GetChamber());
            // The welt is read on the face opposite the joint, not on the joint's own face.
            measures.AddDouble(L"Welt", piece.GetFalz(CPbzTools::GetOppositeSide(connection.GetProfileSide())).GetWelt());
        }
        // The position is added only now because the branches above may still have moved it.
        measures.AddDouble(L"M1", dS);
        SetFormula(CEavCalcFormula(std::move(measures)));
    });
}

void CTarmexScrewHole::AddExtraMakros()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        // All conditions must hold together: a right angle within 0.0001, an AK system, profile
        // type 490, jointing type 1 and a chamber above 26.5. A chamber of exactly 26.5 gets no
        // extra macros.
        if (!CTarmexJointTools::IsRightAngle(connection.GetAngle(), 0.0001, true) ||
            !CPbzTools::IsAK_System(GetScrewSystem()) || piece.GetProfileType() != 490 || m_eJointingType != 1 ||
            !(piece.GetChamber() > 26.5))
            return;
        // The rows and the formula are those left by SetFormulaMeasure, so this has to run after
        // it.
        for (CTarmexMacro& macro :
             CTarmexJointTools::EvaluateExtraMacros(m_pWorkPiece, m_eWorkingType, connection.GetConnectedProfile(),
                                                    m_vctMacrosWithFormel, m_Formula, true, s_pszSource))
            AddMacro(macro);
    });
}

void CTarmexScrewHole::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const PBZ::EProfileSide eSide = connection.GetProfileSide();
        const long lJointID = m_eJointingType;
        const PBZ::EPrRotation eRotation = piece.GetProfileRotation();
        // A joint exactly in the middle counts as the first half: on a bar of 2000 a position of
        // 1000 is not beyond it, 1001 is.
        const bool bBeyondHalf = connection.GetPosition() > piece.GetLength() * 0.5;

        // System 238 has rules of its own and returns before the switch. It turns front and back
        // for the rotations 3 and 8, where the other systems do so for 2 and 7.
        if (GetScrewSystem() == 238) {
            if (eSide == PBZ::eSideLeft)
                SetChangeLeftRightSide();
            if (eRotation == PBZ::eRot3 || eRotation == PBZ::eRot8)
                SetChangeFrontBackSide();
            if (lJointID == 3 && bBeyondHalf)
                SetChangeStartEndSide();
            return;
        }

        switch (lJointID) {
        case 1:
            if (eSide == PBZ::eSideEnd)
                SetChangeStartEndSide();
            // With connector type 3 the angle decides, and the comparison is reversed at the bar's
            // end: 60 degrees swaps left and right at the start, 120 degrees does so at the end,
            // and exactly 90 degrees does so at neither.
            if (connection.GetConnectorType() == 3) {
                const double dAngle = connection.GetAngle();
                if (eSide == PBZ::eSideEnd ? dAngle > std::numbers::pi / 2.0 : dAngle < std::numbers::pi / 2.0)
                    SetChangeLeftRightSide();
            } else if (!piece.GetConnectionSide(PBZ::eSideRight)) {
                SetChangeLeftRightSide();
            }
            break;
        case 18:
            if (bBeyondHalf)
                SetChangeStartEndSide();
            if (eRotation == PBZ::eRot5)
                SetChangeLeftRightSide();
            break;
        case 2:
            if (bBeyondHalf)
                SetChangeStartEndSide();
            if (eSide == PBZ::eSideLeft)
                SetChangeLeftRightSide();
            break;
        // A type 6 joint does not swap start and end, wherever it lies along the bar.
        case 6:
            if (eSide == PBZ::eSideLeft)
                SetChangeLeftRightSide();
            break;
        default:
            break;
        }
        // This follows the switch and so applies to every jointing type outside system 238,
        // including those that the switch does not list.
        if (eRotation == PBZ::eRot2 || eRotation == PBZ::eRot7)
            SetChangeFrontBackSide();
    });
}
