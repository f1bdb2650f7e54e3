#pragma once

// The machining base library's working-members service: settings that the workings of a job share.
// The job creator initialises it at the start of every job and hands it the settings row's option for
// missing work types. It also answers the T-cleat of a facade joint (type and type number) from what
// the host recorded for the joint and from the host's table of type numbers per T-cleat use case.

#include <map>

class CPbzWorkPiece;
class CPbzWorking;

class CPbzWorkingMembers
{
public:
    static CPbzWorkingMembers& GetObjectW();

    // Back to the start of a job: every value at its default.
    void Init();
    // What to do when a fitting working's work type has no rules (the settings row's "MissingTVOption").
    void SetMissingTVOption(long lOption) { m_lMissingTVOption = lOption; }
    long GetMissingTVOption() const { return m_lMissingTVOption; }
    // How many times Init ran (diagnostics and tests).
    long GetInitCount() const { return m_lInitCount; }

    // The T-cleat type (a use case) of the working's joint: the joint's recorded type, else its partner's,
    // else the type code of the joint's first connector; -1 without any (or without a joint).
    long GetTCleatType(const CPbzWorking* pWorking, const CPbzWorkPiece* pPiece) const;
    // The T-cleat type number of the working's joint for a T-cleat use case: the host's number of the use
    // case when it has one; otherwise (and for -1) the joint's recorded number, else its partner's, else -1.
    long GetTVTypeNr(const CPbzWorking* pWorking, const CPbzWorkPiece* pPiece, long lUseCase) const;
    // The host's type numbers per T-cleat use case (master data: they survive Init).
    void SetTCleatTypeNumbers(const std::map<long, long>& mapNumbers) { m_mapTCleatTypeNumbers = mapNumbers; }

    CPbzWorkingMembers(const CPbzWorkingMembers&) = delete;
    CPbzWorkingMembers& operator=(const CPbzWorkingMembers&) = delete;

private:
    CPbzWorkingMembers() = default;
    long m_lMissingTVOption = 0;
    long m_lInitCount = 0;
    std::map<long, long> m_mapTCleatTypeNumbers; // T-cleat use case -> type number
};
