// The clamping position a macro forces on its bar, rule by rule: every profile type a rule lists, the
// letter of the reference point it reads (the second one, upper case) and the table number it names,
// each beside the case next to it that forces nothing, on the PBZ machine and on the PBS machine.

#include "ClampingFixture.h"

#include "job/TarmexMachine/TarmexVelmoraPBSMachine.h"
#include "job/TarmexMachine/TarmexVelmoraPBZMachine.h"

namespace {

using ForcedClampingByMacroTest = CClampingTest;

TEST_F(ForcedClampingByMacroTest, EachRuleForcesItsPositionOnlyOnTheBarsAndPointsItNames)
{
    AddSystem(12, {L"WF"});
    AddSystem(30, {});
    AddProfile(L"H-3", 38);
    StoreFixingPosition(L"H-3", 3, 0, 0);
    AddProfile(L"H-2", 38);
    StoreFixingPosition(L"H-2", 2, 0, 0);

    struct SCase
    {
        long lMacro;
        long lTable;
        const wchar_t* pszRef;
        long lProfileType;
        long lSystem;
        double dOutReinforce;
        const wchar_t* pszArticle;
        long lPBZ; // on the PBZ machine (and every machine but the PBS)
        long lPBS; // on the PBS machine
    };
    const SCase aCases[] = {
        // 55: types 61 and 383; 2 on a WF system below 25.1 mm of outer reinforcement, else 1; the PBS
        // machine always 2.
        {55, 1, L"AOL", 383, 12, 25.0, L"X", 2, 2},
        {55, 1, L"AOL", 61, 30, 0.0, L"X", 1, 2},
        {55, 1, L"AOL", 61, 12, 30.0, L"X", 1, 2},
        {55, 1, L"AOL", 60, 12, 0.0, L"X", -1, -1},
        // 104: type 209 only.
        {104, 1, L"AOL", 209, 30, 0.0, L"X", 1, 1},
        {104, 1, L"AUL", 210, 30, 0.0, L"X", -1, -1},
        // 173: types 1271 and 1272 with U as the second letter; U elsewhere does not count.
        {173, 1, L"EUR", 1272, 30, 0.0, L"X", 7, 7},
        {173, 1, L"AUL", 1271, 30, 0.0, L"X", 7, 7},
        {173, 1, L"UOL", 1271, 30, 0.0, L"X", -1, -1},
        {173, 1, L"AOU", 1272, 30, 0.0, L"X", -1, -1},
        {173, 1, L"AUL", 1273, 30, 0.0, L"X", -1, -1},
        // 257, 516, 857: the help position of a type-38 article, when it is 3 or 2.
        {257, 1, L"AOL", 38, 30, 0.0, L"H-2", 2, 2},
        {516, 1, L"AOL", 38, 30, 0.0, L"H-3", 3, 3},
        {857, 1, L"AOL", 38, 30, 0.0, L"H-3", 3, 3},
        {857, 1, L"AOL", 37, 30, 0.0, L"H-3", -1, -1},
        // 259 and 266: ten types force 1, 440 forces 0, 1161 forces 2.
        {259, 1, L"AOL", 59, 30, 0.0, L"X", 1, 1},
        {259, 1, L"AOL", 61, 30, 0.0, L"X", 1, 1},
        {266, 1, L"AOL", 233, 30, 0.0, L"X", 1, 1},
        {259, 1, L"AOL", 506, 30, 0.0, L"X", 1, 1},
        {266, 1, L"AOL", 574, 30, 0.0, L"X", 1, 1},
        {259, 1, L"AOL", 575, 30, 0.0, L"X", 1, 1},
        {266, 1, L"AOL", 786, 30, 0.0, L"X", 1, 1},
        {259, 1, L"AOL", 948, 30, 0.0, L"X", 1, 1},
        {266, 1, L"AOL", 996, 30, 0.0, L"X", 1, 1},
        {259, 1, L"AOL", 1299, 30, 0.0, L"X", 1, 1},
        {266, 1, L"AOL", 440, 30, 0.0, L"X", 0, 0},
        {266, 1, L"AOL", 1161, 30, 0.0, L"X", 2, 2},
        {266, 1, L"AOL", 60, 30, 0.0, L"X", -1, -1},
        // 404 and 405: type 490 with table 5 and table 2.
        {404, 5, L"AOL", 490, 30, 0.0, L"X", 1, 1},
        {404, 5, L"AOL", 491, 30, 0.0, L"X", -1, -1},
        {405, 2, L"AOL", 490, 30, 0.0, L"X", 1, 1},
        {405, 2, L"AOL", 489, 30, 0.0, L"X", -1, -1},
        // 640 and 642: U as the second letter, on any bar.
        {640, 1, L"AUL", 1, 30, 0.0, L"X", 2, 2},
        {642, 1, L"EUR", 7, 30, 0.0, L"X", 2, 2},
        {640, 1, L"UAL", 1, 30, 0.0, L"X", -1, -1},
        {642, 1, L"AOU", 1, 30, 0.0, L"X", -1, -1},
        // 712 and 724: always 0.
        {712, 9, L"EUR", 1299, 12, 0.0, L"X", 0, 0},
        {724, 9, L"EUR", 61, 12, 0.0, L"X", 0, 0},
        // 760: type 3 with table 2.
        {760, 2, L"AOL", 3, 30, 0.0, L"X", 1, 1},
        {760, 2, L"AOL", 4, 30, 0.0, L"X", -1, -1},
        {760, 5, L"AOL", 3, 30, 0.0, L"X", -1, -1},
        // 770: type 1219 forces 8, 1220 forces 1.
        {770, 1, L"AOL", 1219, 30, 0.0, L"X", 8, 8},
        {770, 1, L"AOL", 1220, 30, 0.0, L"X", 1, 1},
        {770, 1, L"AOL", 1221, 30, 0.0, L"X", -1, -1},
        // A macro of no rule forces nothing, whatever the bar and the point.
        {641, 2, L"AUL", 490, 30, 0.0, L"X", -1, -1},
    };
    CTarmexVelmoraPBZMachine pbz;
    CTarmexVelmoraPBSMachine pbs;
    CTarmexMachine& rPbs = pbs; // through the base, as the part asks
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lMacro << " table " << c.lTable << " type " << c.lProfileType << " ref "
                                        << CString(c.pszRef).ToUtf8());
        std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(c.pszArticle, c.lProfileType, c.lSystem);
        pBar->SetOutReinforce(c.dOutReinforce);
        EXPECT_EQ(pbz.GetMustFixingPosition(pBar.get(), c.lMacro, c.lTable, c.pszRef), c.lPBZ);
        EXPECT_EQ(rPbs.GetMustFixingPosition(pBar.get(), c.lMacro, c.lTable, c.pszRef), c.lPBS);
    }
}

} // namespace
