// Machine models: what the factory makes of each machine type, the rotation of deep facade bars and the
// clamping positions that macros force.

#include "ClampingFixture.h"

#include "eav/Texts.h"
#include "job/TarmexMachine/TarmexForeignPBZMachine.h"
#include "job/TarmexMachine/TarmexMachineFactory.h"
#include "job/TarmexMachine/TarmexVelmoraPBCMachine.h"
#include "job/TarmexMachine/TarmexVelmoraPBSMachine.h"
#include "job/TarmexMachine/TarmexVelmoraPBZMachine.h"

#include <limits>
#include <memory>
#include <vector>

namespace {

// Checks what the factory creates from the stored machine type, how a machine keeps its type, name
// and refused macros, and which clamping position a macro forces on a bar. The factory works from
// the stored settings, not from an argument, so a type has to be stored before a machine is asked
// for. The clamping test does without the factory: it builds one PBZ and one PBS machine itself
// and puts the same bars to both.
class TarmexMachineTest : public CClampingTest
{
protected:
    // The unique_ptr takes ownership of the raw pointer that the factory returns. When called
    // repeatedly within one test, each call must yield the type stored last, which the loop over
    // the machine types relies on.
    static std::unique_ptr<CTarmexMachine> Make(long lType, double dMaxDepthStanding = 120.0)
    {
        StoreMachineType(lType, dMaxDepthStanding);
        return std::unique_ptr<CTarmexMachine>(CTarmexMachineFactory::GetObjectW().CreateTarmexMachine());
    }
    // Asks the machine about each number from 0 to 999 instead of reading its list, so the result
    // is ascending and holds a number once even if it was added repeatedly. A refused macro
    // numbered 1000 or above would not show up here.
    static std::vector<long> InvalidMacros(CTarmexMachine& machine)
    {
        std::vector<long> vct;
        for (long l = 0; l < 1000; ++l) {
            if (!machine.IsMacroValid(l))
                vct.push_back(l);
        }
        return vct;
    }
};

TEST_F(TarmexMachineTest, EveryMachineTypeMakesItsClassWithItsCapabilities)
{
    struct SCase
    {
        long lType;
        const wchar_t* pszClass;
        long lAxes;
        bool bRepetition;
        bool bWorkFromProfile;
        bool bCanBottom;
        std::vector<long> vctInvalid; // ascending
    };
    const std::vector<long> vctPBZ = {259, 266, 404, 600, 760, 770};
    // The class alone does not settle the capabilities: 30344 and 31514 both make a
    // CTarmexForeignPBZMachine, yet of the two only 31514 has repetition and only 30344 works from
    // the profile. The last two types get the plain base class, with five axes and no refused
    // macro.
    const SCase aCases[] = {
        {30342, L"CTarmexVelmoraPBZMachine", 5, true, false, false, vctPBZ},
        {30343, L"CTarmexVelmoraPBSMachine", 5, true, false, false, {}},
        {30344, L"CTarmexForeignPBZMachine", 5, false, true, true, vctPBZ},
        {31518, L"CTarmexForeignPBZMachine", 5, false, true, true, vctPBZ},
        {32078, L"CTarmexForeignPBZMachine", 5, false, true, true, vctPBZ},
        {30766, L"CTarmexVelmoraPBCMachine", 4, true, false, false, {}},
        {32077, L"CTarmexVelmoraPBCMachine", 4, true, false, false, {}},
        {31514, L"CTarmexForeignPBZMachine", 5, true, false, true, vctPBZ},
        {31515, L"CTarmexForeignPBZMachine", 5, true, false, true, {51, 259, 266, 404, 600, 760, 770}},
        {31516, L"CTarmexVelmoraPBCMachine", 4, true, false, false, {266, 404}},
        {31521, L"CTarmexVelmoraPBCMachine", 4, true, false, false, {266, 404}},
        {31517, L"CTarmexVelmoraPBSMachine", 5, true, false, false, {259, 266, 404, 770}},
        {31524, L"CTarmexForeignPBZMachine", 5, true, true, true, {}},
        {32096, L"CTarmexForeignPBZMachine", 5, true, true, true, {}},
        {31699, L"CTarmexMachine", 5, true, false, false, {}},
        {12345, L"CTarmexMachine", 5, true, false, false, {}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lType);
        // 95.5 differs from the helper's default of 120.0, so the depth check below shows that the
        // stored value reaches the machine.
        std::unique_ptr<CTarmexMachine> pMachine = Make(c.lType, 95.5);
        ASSERT_TRUE(pMachine);
        EXPECT_EQ(CString(pMachine->GetRuntimeClassName()), CString(c.pszClass));
        EXPECT_EQ(pMachine->GetType(), c.lType);
        EXPECT_EQ(pMachine->GetName(), DbiGetText(c.lType));
        EXPECT_EQ(pMachine->GetAxisCount(), c.lAxes);
        EXPECT_EQ(pMachine->GetWithRepetition(), c.bRepetition);
        EXPECT_EQ(pMachine->GetWorkFromProfile(), c.bWorkFromProfile);
        EXPECT_EQ(pMachine->GetCanBottom(), c.bCanBottom);
        EXPECT_EQ(InvalidMacros(*pMachine), c.vctInvalid);
        EXPECT_EQ(pMachine->GetMaxDepthStanding(), 95.5);
        // No machine narrows the width: no bar is split for width.
        EXPECT_EQ(pMachine->GetMaxFeelWidth(), std::numeric_limits<double>::max());
    }
}

TEST_F(TarmexMachineTest, WithoutASettingsRowTheDefaultTypeStandsWithDepthZero)
{
    // Make cannot be used here, since it would store the very settings row that this test does
    // without.
    std::unique_ptr<CTarmexMachine> pMachine(CTarmexMachineFactory::GetObjectW().CreateTarmexMachine());
    EXPECT_EQ(CString(pMachine->GetRuntimeClassName()), CString(L"CTarmexVelmoraPBZMachine"));
    EXPECT_EQ(pMachine->GetType(), 30342);
    EXPECT_EQ(pMachine->GetMaxDepthStanding(), 0.0);
}

TEST_F(TarmexMachineTest, NameFollowsTheTypeAndTheInvalidMacrosHoldEachNumberOnce)
{
    CTarmexMachine machine;
    EXPECT_EQ(machine.GetName(), CString()); // type 0: no name, nothing set
    EXPECT_EQ(machine.GetType(), 0);
    machine.SetType(30343);
    EXPECT_EQ(machine.GetName(), DbiGetText(30343));
    CTarmexVelmoraPBSMachine copy;
    copy = CTarmexVelmoraPBSMachine();
    copy.AddInValidMacro(51);
    copy.AddInValidMacro(51);
    copy.AddInValidMacro(52);
    EXPECT_FALSE(copy.IsMacroValid(51));
    // Adds 51 again after the machine has already been queried; the copy made next must still
    // refuse both 51 and 52.
    copy.AddInValidMacro(51);
    CTarmexVelmoraPBSMachine second(copy);
    EXPECT_FALSE(second.IsMacroValid(52));
    EXPECT_TRUE(second.IsMacroValid(53));
    EXPECT_EQ(InvalidMacros(second), (std::vector<long>{51, 52}));
}

TEST_F(TarmexMachineTest, MacrosForceTheirClampingPositions)
{
    AddSystem(12, {L"WF"});
    AddSystem(30, {});
    AddProfile(L"P-38", 38);
    AddProfile(L"P-38-2", 38);
    // P-38 has no row under its own name, so it gets position 3 from the standard row for profile
    // type 38. A row under the article's name wins over that one: macro 516 on P-38-2 expects 2,
    // not 3.
    StoreFixingPosition(L"standard", 3, 0, 38);
    StoreFixingPosition(L"P-38-2", 2, 0, 0);
    AddProfile(L"P-38-1", 38);
    StoreFixingPosition(L"P-38-1", 1, 0, 0);

    struct SCase
    {
        long lMacro;
        long lTable;
        const wchar_t* pszRef;
        const wchar_t* pszArticle;
        long lProfileType;
        long lSystem;
        double dOutReinforce;
        long lPBZ; // on the PBZ machine (and every other)
        long lPBS; // on the PBS machine
    };
    // A result of -1 means that the macro forces no position; 0 is a different answer. Several
    // rows stand in pairs around a condition: 404 forces 1 with table 5 and nothing with table 2,
    // and 405 does the reverse. For macro 55 on the WF system, 25.0 still gives 2 and 25.1 gives 1
    // on the PBZ machine, while the PBS machine gives 2 for both.
    const SCase aCases[] = {
        {712, 1, L"AOL", L"X", 1, 30, 0.0, 0, 0},
        {724, 1, L"AOL", L"X", 440, 30, 0.0, 0, 0},
        {259, 1, L"AOL", L"X", 440, 30, 0.0, 0, 0},
        {259, 1, L"AOL", L"X", 1161, 30, 0.0, 2, 2},
        {259, 1, L"AOL", L"X", 62, 30, 0.0, -1, -1},
        {266, 1, L"AOL", L"X", 1299, 30, 0.0, 1, 1},
        {266, 1, L"AOL", L"X", 59, 30, 0.0, 1, 1},
        {404, 5, L"AOL", L"X", 490, 30, 0.0, 1, 1},
        {404, 2, L"AOL", L"X", 490, 30, 0.0, -1, -1},
        {405, 2, L"AOL", L"X", 490, 30, 0.0, 1, 1},
        {405, 5, L"AOL", L"X", 490, 30, 0.0, -1, -1},
        {55, 1, L"AOL", L"X", 61, 12, 25.0, 2, 2},
        {55, 1, L"AOL", L"X", 61, 12, 25.1, 1, 2},
        {55, 1, L"AOL", L"X", 383, 30, 0.0, 1, 2},  // no WF system
        {55, 1, L"AOL", L"X", 62, 12, 0.0, -1, -1},
        {104, 1, L"AOL", L"X", 209, 30, 0.0, 1, 1},
        {104, 1, L"AOL", L"X", 208, 30, 0.0, -1, -1},
        {173, 1, L"AUL", L"X", 1271, 30, 0.0, 7, 7},
        {173, 1, L"AOL", L"X", 1272, 30, 0.0, -1, -1},
        {173, 1, L"U", L"X", 1272, 30, 0.0, -1, -1},  // too short to have a second letter
        {640, 1, L"EUR", L"X", 1, 30, 0.0, 2, 2},
        {642, 1, L"Eur", L"X", 1, 30, 0.0, -1, -1},  // the letter compares exactly
        {760, 2, L"AOL", L"X", 3, 30, 0.0, 1, 1},
        {760, 1, L"AOL", L"X", 3, 30, 0.0, -1, -1},
        {770, 1, L"AOL", L"X", 1219, 30, 0.0, 8, 8},
        {770, 1, L"AOL", L"X", 1220, 30, 0.0, 1, 1},
        {257, 1, L"AOL", L"P-38", 38, 30, 0.0, 3, 3},   // the type's help position 3
        {516, 1, L"AOL", L"P-38-2", 38, 30, 0.0, 2, 2}, // the article's help position 2
        {857, 1, L"AOL", L"P-38-1", 38, 30, 0.0, -1, -1}, // help position 1 forces nothing
        {257, 1, L"AOL", L"P-38", 39, 30, 0.0, -1, -1},
        {22, 1, L"AOL", L"X", 61, 30, 0.0, -1, -1},
    };
    CTarmexVelmoraPBZMachine pbz;
    CTarmexVelmoraPBSMachine pbs;
    CTarmexMachine& rPbs = pbs; // through the base, as the part asks
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lMacro << " type " << c.lProfileType << " ref "
                                        << CString(c.pszRef).ToUtf8());
        // Each row gets a new bar, so the reinforcement set on it cannot carry over into the next
        // row. The two machines, however, are shared by all rows, so their answers must not depend
        // on earlier bars.
        std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(c.pszArticle, c.lProfileType, c.lSystem);
        pBar->SetOutReinforce(c.dOutReinforce);
        EXPECT_EQ(pbz.GetMustFixingPosition(pBar.get(), c.lMacro, c.lTable, c.pszRef), c.lPBZ);
        EXPECT_EQ(rPbs.GetMustFixingPosition(pBar.get(), c.lMacro, c.lTable, c.pszRef), c.lPBS);
    }
}

} // namespace
