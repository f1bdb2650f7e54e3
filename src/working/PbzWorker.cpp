/*
 * Walks the workings of one bar and turns those not yet executed into macros for the part record
 * given to Go. Go picks a handler by working sort; the handler finds the code for the working
 * type, collects its macros in a local list and passes that list to AddMacros, the common way out
 * into the part. The hinge data must be in the fixing workings before the walk starts. The job
 * summary is shared by the whole path: it hears of a working's start, of causes for missing macros
 * and of its end, in that order.
 */
#include "working/PbzWorker.h"

#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavFuncTime.h"
#include "eav/EavPbzMessageHandling.h"
#include "eav/EavTracer.h"
#include "eav/Texts.h"
#include "job/TarmexMacro.h"
#include "job/TarmexPartData.h"
#include "job/WorkingTypeName.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/ConnectionTypeName.h"
#include "working/FittingPartTextId.h"
#include "working/TarmexJobSummary.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexSharedAttrLists.h"
#include "workings/fitting/TarmexDoorFittingWorking.h"
#include "workings/fitting/TarmexWorkingHelper.h"

#include <algorithm>
#include <memory>
#include <vector>

// Tracer and catch chains get the same source name, so a trace entry and an error from here can be
// matched.
static const wchar_t* const s_pszSource = L".\\PbzWorker.cpp";

namespace {

// Traces the text that fnText builds; the text is only built while the trace is on, as the dispatcher
// traces every bar and working.
template <class TextFn>
void Trace(TextFn&& fnText, long lLine)
{
    // The switch is tested before fnText is called, so callers may put text lookups and formatting
    // into their lambdas at no cost while the trace is off. The lambdas capture by reference,
    // which works because they run before this function returns. The line comes in as an argument,
    // since __LINE__ in here would name this place for every caller.
    CEavTracer& tracer = CEavTracer::GetObjectW();
    if (tracer.IsOn())
        tracer.Trace(fnText(), s_pszSource, lLine);
}

// The working-type numbers the dispatcher treats itself.
constexpr long s_lUnsupportedGeneral = 105; // general working without a class: the user is told
// JointWorking puts a heading comment in front of the macros for this number alone; type 243 runs
// the same class in the product table and gets none.
constexpr long s_lTCleatMarkingWithComment = 206;
constexpr long s_lHinge = 24;               // a hinge working, when its fitting part is of type 19
constexpr long s_lHingeFittingType = 19;
constexpr long s_lFixing = 104;

// "WorkingSort = %s, WorkingType = %s, ProfileSide = %s", the context of the handlers.
CString SortContext(const CPbzWorking* pWorking)
{
    // The values go out as plain numbers. GeneralWorking builds its own text, which adds the
    // type's name and leaves the sort out.
    return CEavException::FormatText(L"WorkingSort = %s, WorkingType = %s, ProfileSide = %s",
                                     ToString(static_cast<long>(pWorking->GetWorkingSort())),
                                     ToString(static_cast<long>(pWorking->GetWorkingType())),
                                     ToString(static_cast<long>(pWorking->GetProfileSide())));
}

} // namespace

// The bar must exist before the worker and outlive its use: its data is read here as soon as the
// trace is on, and Go reads it without a null test.
CPbzWorker::CPbzWorker(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece)
{
    const CString strDashes(L'-', 65);
    Trace([&] { return strDashes; }, __LINE__);
    Trace([&] {
        return CEavException::FormatText(L"\tWorkPieceID = %s, %s, %s", ToString(pPiece->GetID()),
                                         pPiece->GetProfileName(), pPiece->GetArticle());
    }, __LINE__);
    Trace([&] { return strDashes; }, __LINE__);
}

void CPbzWorker::Go(CTarmexPartData& part)
{
    // The handlers run chains of their own inside this one. An error in a handler leaves both, so
    // the loop is not resumed at the next working; the handler's chain describes the working, this
    // one the bar.
    EavCatchChain(
        s_pszSource, __LINE__,
        [&] {
            return CEavException::FormatText(L"Name = %s, Article = %s, PartID = %s;", QuotedText(m_pWorkPiece->GetProfileName()),
                                             QuotedText(m_pWorkPiece->GetArticle()), ToString(m_pWorkPiece->GetID()));
        },
        [&] {
            CEavFuncTime timer(L"CPbzWorker::Go()");
            // Has to come before the loop. A fixing may stand ahead of the hinges in host order,
            // and its info must be complete when it is dispatched. The result is always true and
            // needs no test.
            SetAdditionalInfoForFixingWorking();
            // One door fitting working serves every door-fitting working of the bar, so that it can
            // reuse its last rule lookup.
            CTarmexDoorFittingWorking doorWorking(m_pWorkPiece);
            // GetNextWorking takes no argument, so the bar itself holds the position of this walk.
            // A handler that started the same walk on this bar would move the position under the
            // loop.
            for (CPbzWorking* pWorking = m_pWorkPiece->GetFirstWorking(); pWorking;
                 pWorking = m_pWorkPiece->GetNextWorking()) {
                const long lType = pWorking->GetWorkingType();
                // Asked when the working's turn comes and not once up front, because a working
                // class may execute further workings of the bar along with its own, as the
                // drainage does with its rebate notch. Those are still ahead in the walk or
                // already behind it, and the mark keeps them from being machined again.
                if (pWorking->IsExecuted()) {
                    Trace([&] {
                        return CEavException::FormatText(L"WorkingTypeID  = %s, früher schon ausgeführt !!!",
                                                         ToString(lType));
                    }, __LINE__);
                    continue;
                }
                Trace([&] {
                    return CEavException::FormatText(L"\tWorkingTypeID  = %s, %s", ToString(lType),
                                                     GetWorkingTypeName(lType));
                }, __LINE__);
                // Opens the working in the summary before a handler can report a cause. The
                // working is closed either by WorkingDone in AddMacros or, when its sort or type
                // has no entry, by UnknownWorkingType; a new handler has to end in one of the two.
                CTarmexJobSummary::GetObjectW().WorkingStarted(*pWorking);
                switch (pWorking->GetWorkingSort()) {
                case PBZ::eSortGeneral:
                    GeneralWorking(part, pWorking);
                    break;
                case PBZ::eSortJoint:
                    JointWorking(part, pWorking);
                    break;
                case PBZ::eSortWindowFitting:
                    WindowsFittingWorking(part, pWorking);
                    break;
                case PBZ::eSortDoorFitting:
                    DoorFittingWorking(part, &doorWorking, pWorking);
                    break;
                default:
                    // Any other sort has no handler.
                    CTarmexJobSummary::GetObjectW().UnknownWorkingType(*pWorking);
                    break;
                }
            }
        });
}

void CPbzWorker::GeneralWorking(CTarmexPartData& part, CPbzWorking* pWorking)
{
    EavCatchChain(
        s_pszSource, __LINE__,
        [&] {
            const long lType = pWorking->GetWorkingType();
            return CEavException::FormatText(L"WorkingType = %s, %s, ProfileSide = %s", ToString(lType),
                                             GetWorkingTypeName(lType),
                                             ToString(static_cast<long>(pWorking->GetProfileSide())));
        },
        [&] {
            CTVector<CTarmexMacro> vctMacros;
            // This type is answered here and not looked up, as the table has no line for it. The
            // empty list still goes through AddMacros below, so the summary hears that the working
            // is done.
            if (pWorking->GetWorkingType() == s_lUnsupportedGeneral) {
                // Told again for every such working: each one is a machining the job will lack.
                CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(DbiGetText(30773));
            } else {
                // Null means that the current tables have no line for the type. With the product
                // table this happens for 106 if it arrives here unexecuted: it is reported as
                // unknown, and the return skips AddMacros.
                const CPbzWorkerTables::Entry pfnEntry =
                    CPbzWorkerTables::GetCurrent().FindGeneral(pWorking->GetWorkingType());
                if (!pfnEntry) {
                    CTarmexJobSummary::GetObjectW().UnknownWorkingType(*pWorking);
                    return;
                }
                pfnEntry(m_pWorkPiece, pWorking, vctMacros);
            }
            AddMacros(part, vctMacros, pWorking);
        });
}

void CPbzWorker::JointWorking(CTarmexPartData& part, CPbzWorking* pWorking)
{
    EavCatchChain(
        s_pszSource, __LINE__, [&] { return SortContext(pWorking); },
        [&] {
            // Either pointer may be null. The working is machined all the same; only the trace of
            // the joint and the heading comment depend on the joined profile.
            const CPbzConnection* pConnection = pWorking->GetConnection();
            const CPbzProfile* pJoined = pConnection ? pConnection->GetConnectedProfile() : nullptr;
            // A joined profile was read from the connection, so pConnection is not null in this
            // block either.
            if (pJoined) {
                Trace([&] {
                    const CString strJoint = GetConnectionTypeName(pConnection->GetConnectionType()) +
                                             L", ConnProfileID = " + ToString(pJoined->GetID()) + L", " +
                                             pJoined->GetProfileName() + L", " + pJoined->GetArticle();
                    return CEavException::FormatText(L"\t\t%s", strJoint);
                }, __LINE__);
            }
            const CPbzWorkerTables::Entry pfnEntry =
                CPbzWorkerTables::GetCurrent().FindJoint(pWorking->GetWorkingType());
            if (!pfnEntry) {
                CTarmexJobSummary::GetObjectW().UnknownWorkingType(*pWorking);
                return;
            }
            CTVector<CTarmexMacro> vctMacros;
            pfnEntry(m_pWorkPiece, pWorking, vctMacros);

            // The T-cleat marking heads its macros with the number of markings and the marked profile.
            // The text's first pass leaves a place for the article, which joins in the second as an
            // argument, never as a format; without a joined profile there is nothing to name.
            if (pWorking->GetWorkingType() == s_lTCleatMarkingWithComment && pJoined && !vctMacros.empty()) {
                // Taken before the comment is inserted, so the comment does not count itself:
                // three macros give the number 3, although the list holds four afterwards.
                const long lCount = vctMacros.GetSize();
                const CTarmexLine format = CTarmexLine::Format(CTarmexLine::TableText(30730), lCount, CTarmexLine(L"%s"), 2L);
                CTarmexMacro comment;
                comment.SetDescription(CTarmexLine::Format(format, CTarmexLine::Text(pJoined->GetArticle()), lCount));
                vctMacros.insert(vctMacros.begin(), comment);
            }
            AddMacros(part, vctMacros, pWorking);
        });
}

void CPbzWorker::WindowsFittingWorking(CTarmexPartData& part, CPbzWorking* pWorking)
{
    EavCatchChain(
        s_pszSource, __LINE__, [&] { return SortContext(pWorking); },
        [&] {
            // The fitting part serves only the trace here. A working without one is still run
            // below.
            if (const CPbzFittingPart* pPart = pWorking->GetFittingPart()) {
                Trace([&] {
                    return CEavException::FormatText(L"\t\t%s", L"FittingPart = " + GetFittingPartTextId(pPart->GetFittingType()) +
                                                                     L", " + pPart->GetArticle() + L", " +
                                                                     DbiGetText(pPart->GetDescription()));
                }, __LINE__);
            }
            CTVector<CTarmexMacro> vctMacros;
            // When the helper of the working type cannot be initialised, the list comes back
            // empty. It is passed on like a full one, so that the working is closed in the summary
            // with its cause.
            CPbzWorkerTables::RunWindowsFittingWorking(m_pWorkPiece, pWorking, vctMacros);
            AddMacros(part, vctMacros, pWorking);
        });
}

void CPbzWorker::DoorFittingWorking(CTarmexPartData& part, CTarmexDoorFittingWorking* pDoorWorking,
                                    CPbzWorking* pWorking)
{
    EavCatchChain(
        s_pszSource, __LINE__, [&] { return SortContext(pWorking); },
        [&] {
            // The helper lives for this working only; the door working must not keep it beyond.
            struct SHelperRelease
            {
                // A destructor takes the helper back, so it happens on each way out: the early
                // return, the failed Init and an exception. It is declared before pHelper and
                // therefore runs after the helper is destroyed; SetWorkingHelper may replace the
                // old pointer but must not use it.
                CTarmexDoorFittingWorking* pWorking;
                ~SHelperRelease() { pWorking->SetWorkingHelper(nullptr); }
            } release{pDoorWorking};

            CTVector<CTarmexMacro> vctMacros;
            const CPbzFittingPart* pPart = pWorking->GetFittingPart();
            if (!pPart) {
                // Nothing to look up: the door working traces it and marks the working executed. It holds
                // no helper here: the release above took back the last working's.
                vctMacros = pDoorWorking->Go(pWorking);
                AddMacros(part, vctMacros, pWorking);
                return;
            }
            Trace([&] {
                CString strPart = L"FittingPart = " + GetFittingPartTextId(pPart->GetFittingType()) + L", " +
                                  pPart->GetArticle() + L", ID = " + ToString(pPart->GetID()) + L", " +
                                  DbiGetText(pPart->GetDescription());
                if (pPart->GetTextNo() != 0)
                    strPart += L", " + DbiGetText(pPart->GetTextNo());
                return CEavException::FormatText(L"\t\t%s", strPart);
            }, __LINE__);

            // Looked up by working type, not by fitting type. Type 16, for example, has no line in
            // the product table and takes the base helper below.
            const CPbzWorkerTables::HelperEntry pfnHelper =
                CPbzWorkerTables::GetCurrent().FindDoorHelper(pWorking->GetWorkingType());
            // An entry function must deliver a helper, because the result is used without a null
            // test. The helper gets the bar's shared door working, which outlives it.
            const std::unique_ptr<CTarmexWorkingHelper> pHelper =
                pfnHelper ? pfnHelper(pWorking, m_pWorkPiece, pDoorWorking)
                          : std::make_unique<CTarmexWorkingHelper>(pWorking, m_pWorkPiece, pDoorWorking);
            // A helper that fails here is never handed to the door working, and Go is not called.
            // The stored cause and the empty list meet again in AddMacros, where the trace prints
            // the pending causes.
            if (!pHelper->Init()) {
                CTarmexJobSummary::SCause cause;
                cause.eCause = CTarmexJobSummary::eCauseFittingHelper;
                cause.pFittingPart = pPart;
                CTarmexJobSummary::GetObjectW().Cause(cause);
            } else {
                // Set after Init has succeeded and before Go, which works with the helper set at
                // that moment. The pointer is borrowed; pHelper stays the owner.
                pDoorWorking->SetWorkingHelper(pHelper.get());
                vctMacros = pDoorWorking->Go(pWorking);
                // The helper may adjust the finished macros. If it answers false the whole list is
                // dropped, so that macros with unadjusted or half adjusted measures do not reach
                // the part. An empty list has nothing to adjust and skips the call.
                if (!vctMacros.empty() && !pHelper->ChangeMeasures(vctMacros))
                    vctMacros.clear();
            }
            AddMacros(part, vctMacros, pWorking);
        });
}

void CPbzWorker::AddMacros(CTarmexPartData& part, CTVector<CTarmexMacro>& vctMacros, CPbzWorking* pWorking)
{
    EavCatchChain(
        s_pszSource, __LINE__, [&] { return SortContext(pWorking); },
        [&] {
            // Turning is needed only for a bar that has a second plane and lies rotated in it.
            // With eRot0 or eRotNone the macros already fit and stay as the working class made
            // them.
            if (m_pWorkPiece->GetPlane2() != 0) {
                const PBZ::EPrRotation eRotation = m_pWorkPiece->GetPlane2ToPlane1Rotation();
                if (eRotation != PBZ::eRot0 && eRotation != PBZ::eRotNone) {
                    for (CTarmexMacro& macro : vctMacros) {
                        // Comments are left out of the turn, and so is a macro whose flag says
                        // that its reference point must stay as it is.
                        if (!macro.IsComment() && !macro.GetDontChangeDuringAdd())
                            macro.ChangeReferencePoint(eRotation, PBZ::eRot0);
                    }
                }
            }
            Trace([&] { return CEavException::FormatText(L"\t\tAnzahl Makros = %s", ToString(vctMacros.GetSize())); },
                  __LINE__);
            CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
            // none_of is also true for an empty list, so this covers a working without macros as
            // well as one with comments only. The trace switch is tested first to save the scan.
            // The pending causes are read here, ahead of WorkingDone.
            if (CEavTracer::GetObjectW().IsOn() &&
                std::none_of(vctMacros.begin(), vctMacros.end(), [](const CTarmexMacro& macro) { return !macro.IsComment(); }))
                Trace([&] { return L"\t\tno machining macro: " + summary.GetPendingCauses(); }, __LINE__);
            // The summary has to see the list before the next call moves it into the part; after
            // the move its content can no longer be relied on.
            summary.WorkingDone(*pWorking, vctMacros);
            // Every caller hands over a list it does not read again.
            part.AddMacros(std::move(vctMacros), pWorking);
        });
}

bool CPbzWorker::SetAdditionalInfoForFixingWorking()
{
    // The test reads the system of the bar, so for other systems the walk over the workings is
    // saved and their fixings keep the info they came with.
    const long lSystem = m_pWorkPiece->GetSystem();
    if (lSystem != 30 && lSystem != 41 && lSystem != 44 && lSystem != 45 && lSystem != 46)
        return true;

    // -1 means that no hinge has been found yet. It is tested again below, so that a bar without a
    // usable hinge gives its fixings no install distances instead of false ones.
    double dTop = -1.0;
    double dBottom = -1.0;
    CString strHingeArticle;
    // The fixings are only collected in the first loop and filled in the second, when top and
    // bottom are final.
    std::vector<CPbzWorking*> vctFixings;
    for (CPbzWorking* pWorking : m_pWorkPiece->GetWorkingCollection()) {
        // The type number alone decides; the sort and the executed mark are not looked at.
        if (pWorking->GetWorkingType() == s_lFixing) {
            vctFixings.push_back(pWorking);
            continue;
        }
        if (pWorking->GetWorkingType() != s_lHinge)
            continue;
        const CPbzFittingPart* pHinge = pWorking->GetFittingPart();
        if (!pHinge) {
            // The host gives every hinge working its fitting part; one without cannot be a hinge here.
            Trace([&] {
                return CEavException::FormatText(L"Working type 24 of part %s without fitting part: no hinge data",
                                                 ToString(m_pWorkPiece->GetID()));
            }, __LINE__);
            continue;
        }
        // A working of type 24 counts as a hinge only with a fitting part of type 19 and a stated
        // install distance. Others are passed over without a trace.
        const CEavAttrList& info = pWorking->GetWorkingInfo();
        if (pHinge->GetFittingType() != s_lHingeFittingType || !info.Includes(L"InstallDistance"))
            continue;
        // The top distance is the largest install distance, the bottom one the smallest, and the
        // hinge article that of the first hinge.
        const double dDistance = info.GetDouble(L"InstallDistance", 0.0);
        // The first distance above -1 sets top, bottom and article together; later ones only widen
        // the range. Distances 200, 1800 and 1000 give top 200 and bottom 200, then top 1800, then
        // no change. In the order 1000, 200 the second value is not above the top and lowers the
        // bottom to 200, while the article stays that of the hinge at 1000.
        if (dDistance > dTop) {
            dTop = dDistance;
            if (dBottom == -1.0) {
                dBottom = dDistance;
                strHingeArticle = pHinge->GetArticle();
            }
        } else if (dDistance < dBottom) {
            dBottom = dDistance;
        }
    }

    for (CPbzWorking* pFixing : vctFixings) {
        // The additions go into a new list that starts with the fixing's present entries. The list
        // a fixing holds may be shared with other workings, and adding to it in place would change
        // theirs too.
        CEavAttrList info;
        info.Merge(pFixing->GetWorkingInfo());
        // With a single hinge, top and bottom are equal and both entries are written.
        if (dTop != -1.0)
            info.AddDouble(L"dInstallDistanceHingeTop", dTop);
        if (dBottom != -1.0)
            info.AddDouble(L"dInstallDistanceHingeBottom", dBottom);
        // The hinge's measures are whole millimetres in the master data.
        const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(strHingeArticle);
        // A measure the article does not have is left out rather than written as 0, so a reader
        // can tell a missing value from a zero. The whole number is stored as a double, as the
        // install distances are.
        if (measures.Includes(L"dLength"))
            info.AddDouble(L"dHingeLength", static_cast<double>(measures.GetLong(L"dLength", 0)));
        if (measures.Includes(L"dDistFromInstallPosToLowerEdge")) {
            info.AddDouble(L"dDistFromInstallPosToLowerEdge",
                           static_cast<double>(measures.GetLong(L"dDistFromInstallPosToLowerEdge", 0)));
        }
        // The copies of a window give their fixings equal lists: they share one.
        pFixing->SetWorkingInfo(CTarmexSharedAttrLists::GetObjectW().Shared(info));
    }
    return true;
}

void CPbzWorker::TransferContent(CEavDataTransfer& transfer)
{
    // Begin and end must carry the same class name to form a pair. Nothing is written between
    // them, so the bar does not appear in the dump.
    EavCatchChain(s_pszSource, __LINE__, [] { return CString(L"PbzWorker"); }, [&] {
        transfer.BeginObject(GetClassNameW());
        transfer.EndObject(GetClassNameW());
    });
}
