#pragma once

// The fixture of the fixing tests: a fresh rules database (schema only) with the fixing macro 55 (two
// measures), a job of the add-in that the bars belong to, small host master data (systems with their
// welts, use cases, opening types and kinds, the PBZ use-case lookup, fabrication data, expansion
// profiles) and a scripted user interface.
//
// Systems and welts: 12 (23), 30 (25, a door system), 68, 111, 131, 237, 105, 31 and 61 (Ovin) and 60
// (BS) without. Articles "OVIN-I", "OVIN-L" and "OVIN-IL" have the profile sides 110, 109 and both.
// Opening types: 40 one vent, 41 two vents, 42 with a bottom frame, 43 a door whose jamb has PBZ use
// case 2. Opening kind 7 is a house door. Fabrication data 1: fixing 300, 1000, 700; 2: the same with
// the hinge-side adaption. Article "QV-SCHIENE" has the rebate offset 12.5. The vent rails of system 105
// by leaf number: 1 gives rail 1, 3 and 6 rail 3, 5 and 8 rail 2, 9 rail 1, 10 rail 3, 11 rail 2.

#include "job/PbzAluCreator.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzWorking.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestBarBuilder.h"
#include "support/TestRulesDatabase.h"
#include "workings/general/TarmexFixing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

// The driver with its layouts opened for the tests, on a host working of type 104.
class CFixingProbe : public CTarmexFixing
{
public:
    CFixingProbe(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, long lMin, long lMax, long lDistance)
        : CTarmexFixing(pPiece)
    {
        m_pWorking = pWorking;
        m_lMinLengthTwoFixings = lMin;
        m_lMaxLengthTwoFixings = lMax;
        m_lMaxFixingDistance = lDistance;
    }
    using CTarmexFixing::ConflictPrevention;
    using CTarmexFixing::MullionAndTransomFixing;
    using CTarmexFixing::OuterFrameFixing;
    using CTarmexFixing::SetMullionAndTransomFixing;
    using CTarmexFixing::SetQVWorking;
    using CTarmexFixing::SetWorking;
    using CTarmexFixing::SetWorking_VariableReferencePoints;
    long GetMaxFixingDistance() const { return m_lMaxFixingDistance; }
};

class FixingTest : public ::testing::Test
{
protected:
    FixingTest();
    ~FixingTest() override;

    // A row of table GeneralWorking for WorkID 104 with macro 55 (M1 "0", M2 strM2).
    static void AddFixingRule(long lType, long lUseCaseID, long lSystem, const CString& strName1,
                              const CString& strWert1, const CString& strName2, const CString& strWert2,
                              const CString& strRefPoint = L"AOL", const CString& strM2 = L"5");
    // Puts a bar of a builder into the fixture's job.
    void Join(CTestBarBuilder& bar) { bar.Piece()->SetCreator(&m_creator); }
    // A fixing working of the bar with the fixing type as its info (none for -1).
    static CPbzWorking& AddFixingWorking(CTestBarBuilder& bar, long lFixingType);

    // A hinge working of the bar at the install distance: a working area of 80 mm either side.
    static void AddHinge(CTestBarBuilder& bar, double dInstallDistance);

    // The first measures of macros (tenths of a millimetre; -1 when missing).
    static std::vector<long> Positions(const CTVector<CTarmexMacro>& vctMacros);

    CTestRulesDatabase m_db{false};
    CScriptedUserInterfaceScope m_ui;
    CPbzAluCreator m_creator;
};
