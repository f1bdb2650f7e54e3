#pragma once

// CTarmexWorkingMembers: the member dimensions of a facade joint, in millimetres, from the facade file:
// the notch and hole measures, three T-cleat measures and three T-cleat fixing measures of the row for
// the joint's T-cleat type number and the article of the joint's key member. The customer's row wins
// over the maker's, a customer's 0 included. A missing row is told once per job for each pair of type
// number and article (text 30750), named to the job summary as a cause of the working that asked, and
// answers 0.0, as a stored 0 does.
//
// Terms: the key member is the bar itself at a joint of connection type 1, otherwise the profile
// connected there; the other member is the remaining one. The T-cleat use case is the type code of the
// joint's first connector, or, without connectors, what the members' use cases or profile types say
// (GetFacadeMemberKind); the host's working-members service turns it into the type number.
//
// A joint without a connection or without a connected profile answers 0.0 and tells nothing. Static
// only; host thread only. Each call asks the host and the caches once, by index: no table is read and
// no row list is walked.

#include "afx/String.h"
#include "eav/EavObject.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexWorkingMembers : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexWorkingMembers)
public:
    CTarmexWorkingMembers() = default;
    CTarmexWorkingMembers(const CTarmexWorkingMembers& other) = default;
    CTarmexWorkingMembers& operator=(const CTarmexWorkingMembers& other) = default;
    ~CTarmexWorkingMembers() override = default;

    static double GetNotchMass(CPbzWorking* pWorking, CPbzWorkPiece* pPiece) { return GetFacadeFileEntry(pWorking, pPiece, 4); }
    // The same, and whether the facade file has a row for it (a missing row is told to the summary).
    static double GetNotchMass(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, bool& bRowFound)
    {
        return GetFacadeFileEntry(pWorking, pPiece, 4, &bRowFound);
    }
    static double GetHoleMass(CPbzWorking* pWorking, CPbzWorkPiece* pPiece) { return GetFacadeFileEntry(pWorking, pPiece, 3); }
    static double GetTCleatMass1(CPbzWorking* pWorking, CPbzWorkPiece* pPiece) { return GetFacadeFileEntry(pWorking, pPiece, 1); }
    static double GetTCleatMass2(CPbzWorking* pWorking, CPbzWorkPiece* pPiece) { return GetFacadeFileEntry(pWorking, pPiece, 2); }
    static double GetTCleatMass3(CPbzWorking* pWorking, CPbzWorkPiece* pPiece) { return GetFacadeFileEntry(pWorking, pPiece, 5); }
    static double GetTCleatFix1(CPbzWorking* pWorking, CPbzWorkPiece* pPiece) { return GetFacadeFileEntry(pWorking, pPiece, 6); }
    static double GetTCleatFix2(CPbzWorking* pWorking, CPbzWorkPiece* pPiece) { return GetFacadeFileEntry(pWorking, pPiece, 7); }
    static double GetTCleatFix3(CPbzWorking* pWorking, CPbzWorkPiece* pPiece) { return GetFacadeFileEntry(pWorking, pPiece, 8); }

    // The T-cleat use case of a joint without connectors, from the piece's system and the two members:
    // 123 (a mullion-transom pair), 113 (two members of one kind) or -1. A piece whose technical master
    // value of kind 0 is 12 gives -1. REQUIRES: a working with a connection and a connected profile.
    static long GetFacadeMemberKind(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    // True when the piece's technical master value of kind 0 is 12.
    static bool IsTechStammValue12(CPbzWorkPiece* pPiece);

private:
    // The measure of a facade-file measure index (1 TCleatMass1, 2 TCleatMass2, 3 HoleMass, 4 NotchMass,
    // 5 TCleatMass3, 6 to 8 TCleatFix1 to 3) in millimetres; *pbRowFound, when given, says whether a row
    // of the facade file gave it.
    static double GetFacadeFileEntry(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, long lIndex, bool* pbRowFound = nullptr);
};
