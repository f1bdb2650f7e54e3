/*
 * Turns a bar and one of its general workings into the keys of its rule rows and the faces
 * involved. Of filters by sort and type, then fills the reading in a fixed order: the system comes
 * before the drainage use case, which depends on it, and the work face before the welt face, which
 * is derived from it. No state is kept between calls.
 */
#include "workings/general/TarmexWeltReading.h"

#include "eav/AttrList.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexTools.h"
#include "working/TarmexValueLists.h"

namespace {

bool HasJoints(const CPbzWorkPiece& piece, PBZ::EProfileSide eSide)
{
    // A bar without this side and a side with an empty joint list both count as having no joints.
    const CPbzConnectionSide* pSide = piece.GetConnectionSide(eSide);
    return pSide && !pSide->GetConnections().empty();
}

} // namespace

long CTarmexWeltReading::DrainageSystem(const CPbzWorkPiece& piece)
{
    const long lUseCase = static_cast<long>(piece.GetUseCase());
    return CTarmexTools::GetDoorStepSystem(&piece, lUseCase == 231 ? piece.GetBaseSystemID() : piece.GetSystem());
}

long CTarmexWeltReading::DrainageUseCaseID(const CPbzWorkPiece& piece, long lSystem)
{
    const long lUseCase = static_cast<long>(piece.GetUseCase());
    if (lUseCase == 27 || lUseCase == 230)
        return 27;
    // lSystem is the rule system that DrainageSystem returned, not the bar's own system, so the
    // two calls must run in that order.
    if (lUseCase == 201)
        return lSystem == 111 ? 201 : 27;
    // 201 has been answered above and needs no entry here. A use case outside the list, such as
    // 400, falls through to 8.
    if (IsOneOf(lUseCase, {1, 31, 231, 331, 359}))
        return lUseCase;
    return 8;
}

long CTarmexWeltReading::SideVentilationSystem(const CPbzWorkPiece& piece)
{
    return CTarmexTools::GetDoorStepSystem(&piece, piece.GetSystem());
}

long CTarmexWeltReading::SideVentilationUseCaseID(const CPbzWorkPiece& piece)
{
    const long lUseCase = static_cast<long>(piece.GetUseCase());
    return lUseCase == 8 || lUseCase == 9 ? 8 : 27;
}

PBZ::EProfileSide CTarmexWeltReading::SideVentilationFace(const CPbzWorkPiece& piece, const CEavAttrList& info, bool* pbGiven)
{
    // A "WorkingSide" of 0 names no side: the joints decide then.
    const long lSide = info.Includes(L"WorkingSide") ? info.GetLong(L"WorkingSide", 0) : 0;
    // Written before the first return, so the caller gets the flag on every path, also when no
    // face is found.
    if (pbGiven)
        *pbGiven = lSide != 0;
    // A named side wins without a look at the joints. A number other than the left or right face
    // is passed on as it is, and SideVentilationWeltFace then answers eSideNone for it.
    if (lSide != 0)
        return static_cast<PBZ::EProfileSide>(lSide);
    // The left face is asked first, so it is chosen when both faces have joints.
    if (HasJoints(piece, PBZ::eSideLeft))
        return PBZ::eSideLeft;
    if (HasJoints(piece, PBZ::eSideRight))
        return PBZ::eSideRight;
    return PBZ::eSideNone;
}

PBZ::EProfileSide CTarmexWeltReading::SideVentilationWeltFace(PBZ::EProfileSide eWorkFace)
{
    if (eWorkFace == PBZ::eSideRight)
        return PBZ::eSideLeft;
    if (eWorkFace == PBZ::eSideLeft)
        return PBZ::eSideRight;
    return PBZ::eSideNone;
}

std::optional<CTarmexWeltReading::SReading> CTarmexWeltReading::Of(const CPbzWorkPiece& piece, const CPbzWorking& working)
{
    if (working.GetWorkingSort() != PBZ::eSortGeneral)
        return std::nullopt;
    SReading reading;
    reading.lWorkID = static_cast<long>(working.GetWorkingType());
    if (reading.lWorkID == s_lDrainage) {
        reading.lSystem = DrainageSystem(piece);
        reading.lUseCaseID = DrainageUseCaseID(piece, reading.lSystem);
        reading.eWeltFace = s_eDrainageWeltFace;
        return reading;
    }
    if (reading.lWorkID == s_lSideVentilation) {
        reading.lSystem = SideVentilationSystem(piece);
        reading.lUseCaseID = SideVentilationUseCaseID(piece);
        reading.eWorkFace = SideVentilationFace(piece, working.GetWorkingInfo(), &reading.bWorkFaceGiven);
        reading.eWeltFace = SideVentilationWeltFace(reading.eWorkFace);
        return reading;
    }
    return std::nullopt;
}
