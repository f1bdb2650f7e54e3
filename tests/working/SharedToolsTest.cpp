// Shared tools: placing a driver's macros along the bar, length-reducing workings, working directions,
// lying bars, the default fitting article and the admission of a fixing position.

#include "TarmexLibrary.h"
#include "eav/Texts.h"
#include "job/TarmexMacro.h"
#include "job/TarmexPartData.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "working/TarmexTools.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Fixture for the shared tools. The rule database and the scripted user interface live as long as
// one test, while the rule cache and the article admin are process-wide objects that outlast it.
class SharedToolsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Both objects keep their state between tests, so the facade system registered in one test
        // would still be there in the next. TearDown runs before the members are destroyed, so the
        // rule database still exists at this point.
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CPamArticleAdmin::GetObjectW()->Reset();
    }

    // A macro of the demo catalogue (no message about an unknown pair).
    static CTarmexMacro Macro(long lMakroNr, long lTableNr, const wchar_t* pszReferencePoint)
    {
        CTarmexMacro macro;
        macro.SetMakroNr(lMakroNr);
        macro.SetTableNr(lTableNr);
        macro.SetReferencePoint(pszReferencePoint);
        return macro;
    }

    CTestRulesDatabase m_db; // demo rows: the maker's macro catalogue
    CScriptedUserInterfaceScope m_ui;
};

TEST_F(SharedToolsTest, AddMacrosPlacesEachMacroAtTheOffsetInTenthsOfAMillimetre)
{
    CTVector<CTarmexMacro> vctSource = {Macro(100, 1, L"AOL"), Macro(101, 1, L"AUL"), CTarmexMacro()};
    // Only mass 1 holds the position along the bar. The offset of 250.0 mm is 2500 tenths, so 120
    // becomes 2620 while mass 2 keeps its 7. A macro without masses starts from 0 and gets 2500.
    vctSource[0].SetMasses({{1, 120}, {2, 7}});
    vctSource[2].SetDescription(L"Kommentar");
    CTVector<CTarmexMacro> vctTarget = {Macro(500, 1, L"ERO")};
    CTarmexTools::AddMacros(250.0, vctSource, vctTarget);
    ASSERT_EQ(vctTarget.size(), 4u);
    EXPECT_EQ(vctTarget[0].GetMakroNr(), 500); // what was there stays
    EXPECT_EQ(vctTarget[1].GetMasses(), (std::map<long, long>{{1, 2620}, {2, 7}}));
    EXPECT_EQ(vctTarget[2].GetMasses(), (std::map<long, long>{{1, 2500}}));
    EXPECT_EQ(vctTarget[3].GetMasses(), (std::map<long, long>{{1, 2500}})); // a comment too
    EXPECT_EQ(vctTarget[2].GetReferencePoint(), CString(L"AUL"));
    EXPECT_EQ(vctSource[0].GetMasses(), (std::map<long, long>{{1, 120}, {2, 7}})); // source unchanged
    CTVector<CTarmexMacro> vctRounded;
    // 0.05 mm is half a tenth. Truncating or rounding to even would give 0 here, so the expected 1
    // pins the rounding rule.
    CTarmexTools::AddMacros(0.05, {vctSource[1]}, vctRounded);
    EXPECT_EQ(vctRounded[0].GetMasses(), (std::map<long, long>{{1, 1}})); // 0.5 rounds away from zero
}

TEST_F(SharedToolsTest, LengthReducingMacros)
{
    for (long l : {51L, 56L, 123L, 149L, 173L, 540L}) {
        CTarmexMacro macro = Macro(l, 1, L"AOL");
        EXPECT_TRUE(CTarmexTools::IsLengthReduceWorking(macro)) << l;
    }
    // 50 and 55 lie directly below the accepted 51 and 56, and 541 directly above 540. They catch
    // a check that has been widened into a range.
    for (long l : {0L, 50L, 55L, 541L}) {
        CTarmexMacro macro;
        macro.SetMakroNr(l);
        EXPECT_FALSE(CTarmexTools::IsLengthReduceWorking(macro)) << l;
    }
}

TEST_F(SharedToolsTest, CorrectWorkingDirectionMovesTheSlotToTopAndLeft)
{
    struct SCase
    {
        // Macro and table number decide together: 22 is handled with tables 1 and 2 but not with
        // table 3.
        long lMakroNr;
        long lTableNr;
        const wchar_t* pszBefore;
        // True means that the macro is of the handled kind, not that something changed: AOL and
        // the empty reference point give true and stay as they are.
        bool bResult;
        const wchar_t* pszAfter;
    };
    // In the handled rows U turns into O (UAL to OAL) and R into L (RAO to LAO), while the other
    // letters keep their places. A refused macro keeps its reference point, even one with a U in
    // it.
    const SCase aCases[] = {
        {22, 1, L"UAL", true, L"OAL"}, {22, 2, L"RAO", true, L"LAO"}, {22, 1, L"AOL", true, L"AOL"},
        {22, 1, L"", true, L""},       {22, 3, L"UAL", false, L"UAL"}, {23, 1, L"UAL", false, L"UAL"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lMakroNr << "/" << c.lTableNr << " " << CString(c.pszBefore).ToUtf8());
        CTarmexMacro macro;
        macro.SetMakroNr(c.lMakroNr);
        macro.SetTableNr(c.lTableNr);
        macro.SetReferencePoint(c.pszBefore);
        EXPECT_EQ(CTarmexTools::CorrectWorkingDirection(macro), c.bResult);
        EXPECT_EQ(macro.GetReferencePoint(), CString(c.pszAfter));
    }
}

TEST_F(SharedToolsTest, WorkingDirectionOfRestrictedMacrosByProfileTypeAndPosition)
{
    struct SCase
    {
        long lMakroNr;
        const wchar_t* pszReferencePoint;
        long lProfileType;
        long lRotation;
        bool bCorrect;
    };
    // A row passes only if reference point, profile type and rotation fit together. For 259 with
    // ROA, type 61 passes at rotation 0 but not at 5, and type 62 fails. Type 440 takes OAR and
    // ORA but neither ROA nor OAL. For 770, type 1219 goes with AOL at rotation 8 and type 1220
    // with AOR at rotation 1. An empty reference point fails for 259 and 770, yet 22 passes with
    // one.
    const SCase aCases[] = {
        {259, L"ROA", 61, 0, true},  {259, L"AOR", 506, 0, true}, {266, L"ALO", 59, 0, false},
        {259, L"ROA", 61, 5, false}, {259, L"", 61, 0, false},    {259, L"ROA", 62, 0, false},
        {259, L"OAR", 440, 0, true}, {259, L"ORA", 440, 0, true}, {259, L"ROA", 440, 0, false},
        {259, L"OAL", 440, 0, false},
        {770, L"AOL", 1219, 8, true}, {770, L"AOL", 1219, 1, false}, {770, L"AOR", 1220, 1, true},
        {770, L"AOR", 1220, 0, false}, {770, L"", 1219, 8, false},  {770, L"AOL", 61, 8, false},
        {22, L"", 61, 3, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lMakroNr << " " << CString(c.pszReferencePoint).ToUtf8() << " type "
                                        << c.lProfileType << " rot " << c.lRotation);
        CTarmexMacro macro;
        macro.SetMakroNr(c.lMakroNr);
        macro.SetReferencePoint(c.pszReferencePoint);
        const auto eRotation = static_cast<PBZ::EPrRotation>(c.lRotation);
        EXPECT_EQ(CTarmexTools::IsWorkingDirectionCorrect(macro, c.lProfileType, eRotation), c.bCorrect);
    }
}

TEST_F(SharedToolsTest, APartLiesInTheOddQuarterTurnsAndALyingFacadeBarIsAsWideAsItIsDeep)
{
    // The index is the fixing position. Positions 1, 3, 4, 6 and 8 lie, so whether the number is
    // odd or even does not decide it.
    const bool abLying[] = {false, true, false, true, true, false, true, false, true};
    CTarmexPartData part;
    for (long l = 0; l <= 8; ++l) {
        CTarmexHead head;
        head.SetFixingPosition(l);
        part.SetHead(head);
        EXPECT_EQ(CTarmexTools::IsLying(part), abLying[l]) << l;
    }

    // The bar carries only a system number. That system 41 is a facade comes from the family set
    // here, so the system has to be registered before the width is asked for.
    CPamSystem facade(41, L"Fassade", 1);
    facade.SetFamilies({L"Facade"});
    CPamArticleAdmin::GetObjectW()->SetSystemVector(CPamSystemVector{facade});
    CPbzWorkPiece bar;
    bar.SetWidth(50.0);
    bar.SetDepth(150.0);
    bar.SetSystemIDs(41, 0, 0);
    // The part still has the head from the last round of the loop above. Lying down, the facade
    // bar shows its depth of 150 instead of its width of 50.
    EXPECT_EQ(CTarmexTools::GetLyingWidth(&bar, part), 150.0); // position 8 lies
    CTarmexHead head;
    head.SetFixingPosition(2);
    part.SetHead(head);
    EXPECT_EQ(CTarmexTools::GetLyingWidth(&bar, part), 50.0);
    bar.SetSystemIDs(12, 0, 0);
    // Position 1 lies as well, so the answer of 50 is due to system 12, which is not among the
    // registered facade systems, and not to the position.
    head.SetFixingPosition(1);
    part.SetHead(head);
    EXPECT_EQ(CTarmexTools::GetLyingWidth(&bar, part), 50.0); // a window bar: its width
}

TEST_F(SharedToolsTest, DefaultFittingArticleOfTheLockCylinder)
{
    struct SCase
    {
        long lType;
        long lKind1;
        long lKind2;
        long lSystem;
        const wchar_t* pszArticle;
    };
    // System 30 outweighs the second kind: 31302 gives 833150 there but 833201 in system 111. With
    // no second kind, system 111 goes by the first one: 30376 gives 833150 and 1 gives 833172.
    // Type 4 has no default article and answers an empty text.
    const SCase aCases[] = {
        {4, 0, 0, 0, L""},           {5, 0, 32171, 111, L"vorgerichtet Rund"}, {5, 0, 0, 30, L"833150"},
        {5, 0, 31302, 30, L"833150"}, {5, 0, 31302, 111, L"833201"},           {5, 30376, 0, 111, L"833150"},
        {5, 1, 0, 111, L"833172"},
    };
    for (const SCase& c : aCases) {
        EXPECT_EQ(CTarmexTools::GetDefaultFittingForWorking(static_cast<PBZ::EPbzFittingType>(c.lType), c.lKind1,
                                                            c.lKind2, c.lSystem),
                  CString(c.pszArticle));
    }
}

TEST_F(SharedToolsTest, FixingAdmissionRefusesOutOfRangeAndCloseToTheEnds)
{
    CPbzWorkPiece bar;
    bar.SetProfileName(L"Rahmen 50");
    bar.SetLength(3000.0);
    // Builds the expected message from the same text table the tool uses. Format takes its
    // arguments by position, so their order must follow each text: 31876 and 31877 name the number
    // first, the others the profile first.
    auto text = [](long lText, double dValue) {
        CString str;
        if (lText == 31876 || lText == 31877)
            str.Format(DbiGetText(lText), dValue, CString(L"Rahmen 50"), CString(L"Befestigung"));
        else if (lText == 31878)
            str.Format(DbiGetText(lText), CString(L"Rahmen 50"), dValue, 100.0);
        else
            str.Format(DbiGetText(lText), CString(L"Rahmen 50"), dValue, 150.0);
        return str;
    };
    struct SCase
    {
        long lKind;
        double dPosition;
        // Distance handed over with the position. Its sign does not matter, and a value as small
        // as 1e-7 counts as none.
        double dDistance;
        bool bResult;
        long lText;    // 0: no message
        double dValue; // the number the message names
    };
    // Kind 2 needs 150 mm to either end: 150.0 and 2850.0 pass, 149.9 and 2850.1 do not, and the
    // message names the distance to the nearer end, 149.9 for both. Kind 7 is exempt from this.
    // For kind 3, a distance below 100 turns the refusal into a mere notice, so 99 and -99 are
    // admitted with message 31878, while exactly 100 is refused.
    const SCase aCases[] = {
        {2, 149.9, 0.0, false, 31879, 149.9},  {7, 149.9, 0.0, true, 0, 0.0},
        {2, 150.0, 0.0, true, 0, 0.0},         {2, 2850.1, 0.0, false, 31879, 3000.0 - 2850.1},
        {2, 2850.0, 0.0, true, 0, 0.0},        {1, 50.0, 0.0, false, 31876, 50.0},
        {5, 50.0, 0.0, false, 31877, 50.0},    {4, 3100.0, 0.0, false, 31876, 3100.0},
        {3, 149.0, 99.0, true, 31878, 99.0},   {3, 149.0, -99.0, true, 31878, -99.0},
        {3, 149.0, 100.0, false, 31879, 149.0}, {3, 149.0, 1e-7, false, 31879, 149.0},
        {7, 2990.0, 50.0, true, 0, 0.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lKind << " at " << c.dPosition << " distance " << c.dDistance);
        // Each row gets its own message list, otherwise the messages of earlier rows would spoil
        // the exact counts below.
        CScriptedUserInterfaceScope ui;
        EXPECT_EQ(CTarmexTools::IsAdmittedFixingExecutable(c.lKind, 100.0, 3000.0, c.dPosition, &bar, L"Befestigung",
                                                           c.dDistance),
                  c.bResult);
        if (c.lText == 0) {
            EXPECT_TRUE(ui->GetMessages().empty());
            // Rows without a message end here, since the checks below read the first entry of the
            // list.
            continue;
        }
        ASSERT_EQ(ui->GetMessages().size(), 1u);
        EXPECT_EQ(ui->GetMessages()[0].strText, text(c.lText, c.dValue));
    }
}

} // namespace
