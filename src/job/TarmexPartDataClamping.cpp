// CTarmexPartData: completion after the dispatcher, turning, clamping (the fixing-position adaption and
// its second pass) and splitting of a part.

#include "job/TarmexPartData.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavChainRotation.h"
#include "eav/EavPbzMessageHandling.h"
#include "eav/EavTracer.h"
#include "eav/Texts.h"
#include "host/Item.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexFixingPosition/TarmexFixingPosition.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"
#include "job/TarmexJobData.h"
#include "job/TarmexMachine/TarmexMachine.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzPlane.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexTools.h"

// Turns a bar, head and macros together, into the positions the profile and the machine ask for,
// and splits off a second pass where one clamping is not enough. Complete gathers the piece's
// numbers and adjusted workgroups and then turns the part step by step into its master position.
// AdaptOfFixingPosition and SplitForOverwidth change this part and return the second pass by
// value; a returned part without macros means that there is none. The turns by a clamping position
// go through Rotate, which leaves m_lAllWorkingIndex as it was, so TransformWorkingIndex works out
// the turned side bits separately.
static const wchar_t* const s_pszSource = L".\\TarmexPartDataClamping.cpp";

namespace {

// The context line of the operations that report which part failed.
CString PartContext(long lWorkPieceID)
{
    return CEavException::FormatText(L"PartID = %s;", ToString(lWorkPieceID));
}

} // namespace

void CTarmexPartData::DumpCompletionStep(long lKind, const wchar_t* pszStep, const IItem& item)
{
    // A diagnostic dump that cannot be written is traced; the job goes on.
    EavTraceChain(s_pszSource, __LINE__, [&] {
        const CPbzDumpSetting* pSetting = CPbzDBHandling::GetObjectW()->GetObjectDumpSetting();
        // The piece supplies part of the file name, so a part without one writes no dump.
        if (!pSetting || !pSetting->IsSet(lKind) || !m_pWorkPiece)
            return;
        // The step name keeps the three dumps of one part apart, and a current plane adds its
        // number: step JobPartElem in plane 2 ends in the piece's name and "_Plane2.xml".
        CString strPath = pSetting->GetDumpPath(lKind, item.GetJobID(), item.GetItemID()) + pszStep +
                          m_pWorkPiece->GetNameForDump();
        if (const CPbzPlane* pPlane = m_pWorkPiece->GetCurrentPlane())
            strPath.AppendFormat(L"_Plane%d", pPlane->GetPlaneNr());
        strPath += L".xml";
        DumpToXml(strPath);
    });
}

// The order matters: the macros must all be in the list before the first turn, because Rotate
// changes only the macros it finds there. False is returned for a missing master position alone;
// other failures leave as exceptions.
bool CTarmexPartData::Complete(const IItem& item)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!m_pWorkPiece)
            throw CEavException(L"CTarmexPartData::Complete: the part has no work piece");
        CPbzWorkPiece* pPiece = m_pWorkPiece;
        const CTVector<long>& vctOptimNumbers = pPiece->GetOptimNumbers();
        AddOptimNumberList(vctOptimNumbers);
        // The adjusted groups belong to the piece, not to each part of it. Once the job holds a
        // part of this piece they are not added again, so their macros are not machined twice.
        if (!m_pJob || !m_pJob->HasPart(pPiece))
            AddWorkGroups(pPiece->GetWorkingGroupsWithAdjust(), true);
        // A piece without optimisation numbers is not produced; the job creator never completes one.
        m_head.SetOptimizeNumber(vctOptimNumbers[0]);
        DumpCompletionStep(0x10, L"JobPartElem", item);
        // An exempt piece keeps its position and is not asked for a master position, so a missing
        // one cannot make it fail.
        if (pPiece->IsExempt())
            return true;

        const long lSystemKind =
            CPamArticleAdmin::GetObjectW()->GetSystemVector().GetSystem(pPiece->GetSystem(), false).GetKind();
        // 7 turns the bar over and then by two quarter turns (7 % 5 = 2). It has to come before
        // the profile's own rotation, since that one starts from the turned position.
        if (lSystemKind == 0 || lSystemKind == 1)
            Rotate(7, false);
        DataToBasicProfilePosition(pPiece->GetProfileRotation());
        DumpCompletionStep(0x20, L"JobPartEav", item);

        const long lMaster =
            CTarmexDBHandling::GetObjectFixingPositions()->GetMasterFixingPosition(pPiece->GetArticle());
        // -1 means that the article has no master position. 0 is a valid one that needs no turn,
        // hence the separate test for values above 0 below.
        if (lMaster == -1) {
            CString strMessage = DbiGetText(30797);
            strMessage.AppendFormat(L"[ Item = %s, ArticleNumber = %s, ProfileType = %ld ]", m_head.GetItem(),
                                    m_head.GetArticleNumber(), pPiece->GetProfileType());
            CEavTracer::GetObjectW().Trace(strMessage, s_pszSource, __LINE__);
            // A bar without machining is left out silently; one with machining the user must hear of.
            if (!IsEmpty())
                CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(strMessage);
            return false;
        }
        if (lMaster > 0)
            Rotate(lMaster, false);
        DumpCompletionStep(0x40, L"JobPartPbz", item);
        return true;
    });
}

void CTarmexPartData::Rotate(long lRotation, bool bKeepFixingPosition)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_head.Rotate(lRotation);
        // Without bKeepFixingPosition the position just reached becomes the new zero, and later
        // turns count from there. With it the head keeps its fixing position, which
        // AdaptOfFixingPosition needs to work out the remaining turn.
        if (!bKeepFixingPosition)
            m_head.SetFixingPosition(0);
        for (CTarmexMacro& macro : m_vctMacros) {
            if (!macro.IsComment())
                macro.ChangeReferencePoint(lRotation, 0);
        }
    });
}

void CTarmexPartData::DataToBasicProfilePosition(PBZ::EPrRotation eRotation)
{
    Rotate(eRotation, false);
}

long CTarmexPartData::TransformWorkingIndex(PBZ::EPrRotation eRotation)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_lAllWorkingIndex == 0)
            CreateAllWorkingIndex();
        long lEnds = m_lAllWorkingIndex & (eWorkOnStart | eWorkOnEnd);
        long lSides = m_lAllWorkingIndex & (eWorkOnTop | eWorkOnLeft | eWorkOnBottom | eWorkOnRight);
        // Example: index 9 (start 1, left 8) turned by 6. The exchange gives end 2 and right 32,
        // the one quarter turn (6 % 5) moves right to top 4, and the result is 6.
        if (eRotation >= 5) {
            // Turned over end for end: start and end, left and right change places.
            auto swap = [](long lBits, long lA, long lB) {
                const long lRest = lBits & ~(lA | lB);
                return lRest | ((lBits & lA) ? lB : 0) | ((lBits & lB) ? lA : 0);
            };
            lEnds = swap(lEnds, eWorkOnStart, eWorkOnEnd);
            lSides = swap(lSides, eWorkOnLeft, eWorkOnRight);
        }
        // Each quarter turn moves every side one on: top -> left -> bottom -> right -> top.
        const long lTurnedSides = eWorkOnLeft | eWorkOnBottom | eWorkOnRight;
        // The side bits lie in turning order, so a shift by one is a quarter turn. Right would be
        // shifted out of the mask and is therefore carried back to top by hand. The end bits are
        // kept apart because the shift would move them into the sides.
        for (long k = static_cast<long>(eRotation) % 5; k > 0; --k)
            lSides = ((lSides << 1) & lTurnedSides) | ((lSides & eWorkOnRight) ? long(eWorkOnTop) : 0L);
        return lEnds | lSides;
    });
}

void CTarmexPartData::CheckRestrictedWorking()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const bool bSymmetric = CPbzTools::IsSymmetric(m_pWorkPiece);
        for (const CTarmexMacro& macro : m_vctMacros) {
            if (macro.IsComment() || !CTarmexTools::HasRestrictedWorkingDirection(macro.GetMakroNr()))
                continue;
            if (m_head.GetFixingPosition() == 0 && bSymmetric &&
                !CTarmexTools::IsWorkingDirectionCorrect(macro, m_pWorkPiece->GetProfileType(),
                                                         static_cast<PBZ::EPrRotation>(m_head.GetFixingPosition()))) {
                // A symmetric bar may be clamped the other way round, so that the macro works as it must.
                Rotate(5, false);
                // One turn is enough. Rotate has set the fixing position back to 0, so without the
                // break a later macro could turn the bar over again and undo this turn.
                break;
            }
        }
        // Runs after the possible turn, so that each direction is corrected for the position the
        // bar now has. It also serves the bars that could not be turned over.
        for (CTarmexMacro& macro : m_vctMacros) {
            if (!macro.IsComment() && CTarmexTools::HasRestrictedWorkingDirection(macro.GetMakroNr()))
                CTarmexTools::CorrectWorkingDirection(macro);
        }
    });
}

PBZ::EPrRotation CTarmexPartData::GetMustFixedPosition(long& lMacroNumber)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return PartContext(m_lWorkPieceID); }, [&] {
        for (const CTarmexMacro& macro : m_vctMacros) {
            // 0 is a real demand, only negative values mean none. The first demanding macro in
            // list order decides, even if a later one demands another position.
            if (macro.GetMustFixedPosition() >= 0) {
                lMacroNumber = macro.GetMakroNr();
                return macro.GetMustFixedPosition();
            }
        }
        return PBZ::eRotNone;
    });
}

CTarmexMachine* CTarmexPartData::GetMachine() const
{
    // Null is a normal answer here, for instance for a part of no job. AdaptOfFixingPosition then
    // skips its machine-specific rule.
    CPbzAluCreator* pCreator = m_pJob ? m_pJob->GetCreator() : nullptr;
    return pCreator ? pCreator->GetTarmexMachine() : nullptr;
}

CTarmexPartData CTarmexPartData::AdaptOfFixingPosition()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexPartData secondPass(m_pJob);
        CheckRestrictedWorking();

        long lDemanded = PBZ::eRotNone;
        long lDemandingMacro = 0;
        if (m_bMustFixedPosition)
            lDemanded = GetMustFixedPosition(lDemandingMacro);

        // Building the index also notes the notch macros, which the choice of a second pass below
        // reads.
        if (m_lAllWorkingIndex == 0)
            CreateAllWorkingIndex();
        if (!HasWorkingOfSide(PBZ::eSideBottom, m_lAllWorkingIndex) && !m_bMustFixedPosition)
            return secondPass;

        long lPosition = PBZ::eRotNone;
        if (m_lRotated == 1) {
            CTarmexFlatPos flatPos;
            CTarmexFixingPosition::GetObjectW().GetFlatPos(m_head.GetArticleNumber(), flatPos);
            lPosition = flatPos.GetFlat2();
        } else if (m_pWorkPiece) {
            const CString& strArticle = m_pWorkPiece->GetArticle();
            lPosition = CTarmexDBHandling::GetObjectFixingPositions()->GetHelpFixingPosition(strArticle);
        }

        // On the PBS machine these profiles are clamped in 2 where their help position says 1, unless
        // the slot that demands a position is 259 or 266.
        const CTarmexMachine* pMachine = GetMachine();
        const long lProfileType = m_pWorkPiece ? m_pWorkPiece->GetProfileType() : 0;
        if (lPosition == 1 && pMachine && pMachine->GetType() == 30343 && lDemandingMacro != 259 &&
            lDemandingMacro != 266 && (lProfileType == 61 || lProfileType == 383))
            lPosition = 2;

        // A demand for 0 is not reported, because it leads to a second pass below. The message
        // comes before the return for position -1 or 0, so the user hears of the conflict even
        // when the part is not turned.
        if (m_bMustFixedPosition && lDemanded != 0 && lDemanded != lPosition) {
            CString strMessage;
            strMessage.Format(L"%s = %d, %s, %s.%2.2d - %s", DbiGetText(30448), lDemandingMacro,
                              m_pWorkPiece ? m_pWorkPiece->GetProfileName() : CString(),
                              m_pWorkPiece ? m_pWorkPiece->GetArticleNo() : CString(), lDemanded, DbiGetText(30602));
            CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(strMessage);
        }

        if (lPosition == -1 || lPosition == 0)
            return secondPass;

        const CEavChainRotation chain = CEavChainRotation::GetObjectW();
        // The turn still missing: the target position combined with the inverse of the one the
        // head already has.
        const long lTurn = chain(lPosition, chain.Inverse(m_head.GetFixingPosition()));
        // Tries the turn on the side bits alone, without touching a macro. Example for position 2:
        // bottom 16 becomes top 4, so the whole bar can be turned; top and bottom together, 20,
        // give 20 again, so something still lies at the bottom and a second pass is needed.
        const long lJudged = TransformWorkingIndex(static_cast<PBZ::EPrRotation>(m_lRotated == 1 ? lTurn : lPosition));

        if ((m_bNotchWorking && m_lRotated == 0) || HasWorkingOfSide(PBZ::eSideBottom, lJudged) || lDemanded == 0) {
            // What the machine cannot reach from above goes into a second pass of the same bar.
            // The second pass is this bar without its macros: they stay out of the copy.
            CTVector<CTarmexMacro> vctMine;
            vctMine.swap(m_vctMacros);
            try {
                secondPass = *this;
            } catch (...) {
                // The macros are out of the part while it is copied. If the copy throws, they must
                // go back first, or the part would lose them.
                m_vctMacros.swap(vctMine);
                throw;
            }
            m_vctMacros.swap(vctMine);
            // The copied index describes the macros of the whole bar; 0 has it built anew from
            // those of the second pass.
            secondPass.m_lAllWorkingIndex = 0;
            // Must come before MoveMustFixingPositionWorkings, which removes the demanding macros
            // but does not return those working from below. In the other order a demanding bottom
            // macro would be in neither pass.
            secondPass.AddMacros(GetWorkingOfSide(PBZ::eSideBottom), nullptr);
            if (lPosition == lDemanded)
                secondPass.AddMacros(MoveMustFixingPositionWorkings(static_cast<PBZ::EPrRotation>(lDemanded)), nullptr);
            // Only the second pass is turned. This part keeps its position and loses its bottom
            // macros, which the second pass now holds as copies.
            secondPass.Rotate(lTurn, true);
            DeleteWorkingOfSide(PBZ::eSideBottom);
            return secondPass;
        }
        // Nothing is left at the bottom after the turn, so one clamping will do, and the returned
        // part stays empty.
        Rotate(lTurn, true);
        return secondPass;
    });
}

void CTarmexPartData::AdjustForOverwidth(long /*lProfileType*/)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const double dAngle2 = m_head.GetLocation2();
        const double dAngle4 = m_head.GetLocation4();
        // 90 and 100 turn the bar over; 90 and 90 need nothing; 100 and 80 are left to
        // SplitForOverwidth, because turning over would only exchange the two ends.
        if (dAngle2 >= 90.0 && dAngle4 >= 90.0 && (dAngle2 > 90.0 || dAngle4 > 90.0)) {
            const bool bKeep = CTarmexTools::IsLying(*this) || !CPbzTools::IsSymmetric(m_pWorkPiece);
            Rotate(5, bKeep);
        }
    });
}

CTarmexPartData CTarmexPartData::SplitForOverwidth(long /*lProfileType*/)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const double dAngle2 = m_head.GetLocation2();
        const double dAngle4 = m_head.GetLocation4();
        // Example: angle 2 at 100 and angle 4 at 80 move the workings of the end into the second
        // pass, and this part keeps those of the start. An angle of exactly 90 on either side
        // never splits.
        if (dAngle2 > 90.0 && dAngle4 < 90.0)
            return SplitStartEnd(PBZ::eSideEnd);
        if (dAngle2 < 90.0 && dAngle4 > 90.0)
            return SplitStartEnd(PBZ::eSideStart);
        return CTarmexPartData(m_pJob);
    });
}

CTarmexPartData CTarmexPartData::SplitStartEnd(PBZ::EProfileSide eSide)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // The copy is taken before anything is deleted, since each pass starts from the full list
        // and drops the macros of the other's end.
        CTarmexPartData secondPass(*this);
        DeleteWorkingOfHalfOfProfile(eSide);
        secondPass.DeleteWorkingOfHalfOfProfile(eSide == PBZ::eSideStart ? PBZ::eSideEnd : PBZ::eSideStart);
        secondPass.Rotate(5, false);
        if (!secondPass.m_vctMacros.empty()) {
            CTarmexMacro comment;
            comment.SetDescription(CTarmexLine::TableText(30732));
            comment.SetJob(m_pJob);
            CTVector<CTarmexMacro> vctMacros;
            vctMacros.reserve(secondPass.m_vctMacros.size() + 1);
            vctMacros.push_back(comment);
            vctMacros.insert(vctMacros.end(), secondPass.m_vctMacros.begin(), secondPass.m_vctMacros.end());
            // AddMacros appends, so the old list is emptied first; otherwise each macro would
            // stand in the second pass twice.
            secondPass.m_vctMacros.clear();
            secondPass.AddMacros(vctMacros, nullptr);
        }
        return secondPass;
    });
}

void CTarmexPartData::ChangeStartEndWithXChange()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const long lLength = m_head.GetLength();
        for (CTarmexMacro& macro : m_vctMacros) {
            if (macro.IsComment())
                continue;
            macro.ToggleReferencePointAE();
            // Measure 0 is the position along the bar of a macro read back from a job line.
            std::map<long, long> mapMasses = macro.GetMasses();
            // Mirrors the position: in a bar of length 60000, 12000 becomes 48000. A missing
            // measure 0 is created as 0 by the map and so becomes the full length.
            mapMasses[0] = lLength - mapMasses[0];
            macro.SetMasses(mapMasses);
        }
    });
}

bool CTarmexPartData::HasLengthReduceWorking()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Comment macros are not skipped here, so the test receives them too. A part without
        // macros answers false.
        for (CTarmexMacro& macro : m_vctMacros) {
            if (CTarmexTools::IsLengthReduceWorking(macro))
                return true;
        }
        return false;
    });
}
