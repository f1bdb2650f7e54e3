// The rule key of the fixing working, its reference-point turns.

#include "FixingFixture.h"

#include "eav/AttrList.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexFixingWorking.h"

#include <string>

namespace {

// The working with its key opened for the tests.
class CFixingWorkingProbe : public CTarmexFixingWorking
{
public:
    using CTarmexFixingWorking::CTarmexFixingWorking;
    // "Type, UseCaseID, System, Name1/Wert1, Name2/Wert2" after the conditions were formed.
    std::wstring Key(CPbzWorking* pWorking)
    {
        // The working has to be set first: the fixing type and the opening code that
        // SetWorkingConditions turns into the key are stored on it, not on the bar.
        SetWorking(pWorking);
        // Forms the key without running Go, so the test sees which rule would be searched even
        // though it adds no rule for these keys.
        SetWorkingConditions();
        // The slash between name and value is only a separator of this text, and a value may hold
        // one itself: RailNumber/2/3 is the name RailNumber with the value 2/3, the same pair that
        // AddFixingRule takes as two arguments.
        const CString str = CEavException::FormatText(L"%ld, %ld, %ld, %s/%s, %s/%s", GetType(), GetUseCaseID(),
                                                      GetSystem(true), GetExtraName(1), GetExtraValue(1),
                                                      GetExtraName(2), GetExtraValue(2));
        // The cast selects the wide character pointer of the CString, and the wstring copies the
        // characters, so the result outlives the local str.
        return std::wstring(static_cast<const wchar_t*>(str));
    }
};

} // namespace

// Each row describes one bar with one fixing working and the whole key expected for it. The rows
// pin down which criterion wins when several apply: a fixing type from 10 on replaces everything
// after the use case, the door frames of system 45 keep their pairs whatever the profile type and
// chamber, and elsewhere the profile type and the chamber can still change pairs that the system
// has set. A change in the order of these decisions shows up as a changed text in the rows that
// combine two criteria.
TEST_F(FixingTest, WorkingKeyFollowsUseCaseSystemAndProfileType)
{
    struct SCase
    {
        const char* pszName;
        // The use case of the bar, which is not always the one in the key: 1 stays 1, 178 stays
        // only together with system 111 and profile type 286, and the other rows search under 8.
        // The row with 178 and 286 in system 12 therefore expects 8.
        long lUseCase;
        // Appears unchanged in the key as long as the fixing type is below 10; from 10 on the key
        // holds 0 instead, as in the rows for the types 10 and 12.
        long lSystem;
        long lProfileType;
        // The limits are exclusive, hence the pairs of rows around them: 45.0 leaves the second
        // value at 0 and 45.01 sets it to 1 for profile types such as 68 or 661, while an ordinary
        // profile changes only above 55.0. The 24.0 of most rows lies below both limits, so the
        // chamber has no say there.
        double dChamber;
        // Without info the key starts with 0, just as it does for an explicit type 0.
        long lFixingType; // -1: no info
        // Counts only in system 111 and there not for use case 1. Code 1 gives OpeningCode/1, and
        // code 3 stands for the others with OpeningCode/0.
        long lOpeningCode;
        const wchar_t* pszExpected;
        // Stands last with a default so that rows can leave it out. The OVIN articles supply the
        // sides 110 and 109, which enter the key in system 31 but not in system 61.
        const wchar_t* pszArticle = L"470010";
    };
    // Traced for the row with a deep chamber: type 2 is below 10, so the full key is formed; use
    // case 8 and system 105 are taken over; system 105 alone would leave left + right at 0, as the
    // row with 55.0 shows; the chamber of 60.0 is above 55 and raises it to 1. Profile type 57 in
    // the same system and with the same chamber stays at 0, because that profile type ends the
    // decision before the chamber is asked.
    const std::vector<SCase> vctCases = {
        {"a retaining-pin plate searches use case 1", 1, 12, 1, 24.0, -1, 0, L"0, 1, 12, TBL/0, left + right/1"},
        {"any other bar use case 8", 27, 12, 1, 24.0, 2, 0, L"2, 8, 12, TBL/0, left + right/1"},
        {"the QV70F kit its own use case, no pairs", 178, 111, 286, 24.0, -1, 0, L"0, 178, 111, Dummy/-1, Dummy/-1"},
        {"fixing type 12: type alone", 8, 12, 1, 24.0, 12, 0, L"12, 8, 0, Dummy/-1, Dummy/-1"},
        {"system 68 keeps the pairs", 8, 68, 549, 24.0, 2, 0, L"2, 8, 68, Dummy/-1, Dummy/-1"},
        {"system 111 with opening code 1", 8, 111, 1, 24.0, 2, 1, L"2, 8, 111, OpeningCode/1, left + right/0"},
        {"system 111 with another opening code", 8, 111, 1, 24.0, 2, 3, L"2, 8, 111, OpeningCode/0, left + right/0"},
        {"a door leaf as frame in system 30", 8, 30, 260, 24.0, 1, 0,
         L"1, 8, 30, TBL/1, ProfileType/Türflügel als TBL"},
        {"rail profile 195, type 2", 8, 105, 195, 24.0, 2, 0, L"2, 8, 105, RailNumber/1/2, left + right/0"},
        {"rail profile 195, type 0", 8, 105, 195, 24.0, 0, 0, L"0, 8, 105, RailNumber/2/3, left + right/0"},
        {"profile type 68, chamber 45.0 keeps Wert2", 8, 105, 68, 45.0, 2, 0, L"2, 8, 105, TBL/1, left + right/0"},
        {"profile type 68, chamber 45.01", 8, 105, 68, 45.01, 2, 0, L"2, 8, 105, TBL/1, left + right/1"},
        {"a transom-frame profile of FEBL", 8, 12, 47, 24.0, 2, 0, L"2, 8, 12, FEBL/1, left + right/1"},
        {"a deep chamber", 8, 105, 1, 60.0, 2, 0, L"2, 8, 105, TBL/0, left + right/1"},
        {"Ovin, reinforced inside", 8, 31, 542, 24.0, 2, 0, L"2, 8, 31, ReinforcedInside/1, left + right/1"},
        {"Ovin, expansion profile", 8, 31, 1172, 24.0, 2, 0, L"2, 8, 31, TBL/DehnPr, left + right/0"},
        // The fixing type: from 10 on the type alone is the key.
        {"fixing type 10: type alone", 8, 12, 1, 24.0, 10, 0, L"10, 8, 0, Dummy/-1, Dummy/-1"},
        {"fixing type 9: the full key", 8, 12, 1, 24.0, 9, 0, L"9, 8, 12, TBL/0, left + right/1"},
        // The first pair by system.
        {"system 86 keeps the pairs", 8, 86, 549, 24.0, 2, 0, L"2, 8, 86, Dummy/-1, Dummy/-1"},
        {"system 194 keeps the pairs", 8, 194, 549, 24.0, 2, 0, L"2, 8, 194, Dummy/-1, Dummy/-1"},
        {"a door frame of system 235", 8, 235, 1, 24.0, 1, 0, L"1, 8, 235, TBL/1, ProfileType/TBL"},
        {"a door frame of system 46", 8, 46, 1, 24.0, 1, 0, L"1, 8, 46, TBL/1, ProfileType/TBL"},
        {"a door frame of system 41", 8, 41, 1, 24.0, 1, 0, L"1, 8, 41, TBL/1, ProfileType/TBL"},
        {"a door frame of system 44", 8, 44, 1, 24.0, 1, 0, L"1, 8, 44, TBL/1, ProfileType/TBL"},
        {"a door frame of system 45, deep and of type 58: no more", 8, 45, 58, 60.0, 1, 0,
         L"1, 8, 45, TBL/1, ProfileType/TBL"},
        {"a door leaf 325 as frame in system 235", 8, 235, 325, 24.0, 1, 0,
         L"1, 8, 235, TBL/1, ProfileType/Türflügel als TBL"},
        {"a door leaf 1194 as frame in system 45", 8, 45, 1194, 24.0, 1, 0,
         L"1, 8, 45, TBL/1, ProfileType/Türflügel als TBL"},
        {"FEBL profile 546", 8, 12, 546, 24.0, 2, 0, L"2, 8, 12, FEBL/1, left + right/1"},
        {"toplight frame 904 of system 228", 8, 228, 904, 24.0, 2, 0,
         L"2, 8, 228, Blendrahmen Oberlicht/1, left + right/1"},
        {"toplight frame 936 of system 75", 8, 75, 936, 24.0, 2, 0,
         L"2, 8, 75, Blendrahmen Oberlicht/1, left + right/1"},
        {"toplight frame 904 of system 67", 8, 67, 904, 24.0, 2, 0,
         L"2, 8, 67, Blendrahmen Oberlicht/1, left + right/1"},
        {"toplight frame 936 of system 66", 8, 66, 936, 24.0, 2, 0,
         L"2, 8, 66, Blendrahmen Oberlicht/1, left + right/1"},
        {"profile 904 of another system is no toplight frame", 8, 12, 904, 24.0, 2, 0,
         L"2, 8, 12, TBL/0, left + right/1"},
        {"system 228 with another profile", 8, 228, 1, 24.0, 2, 0, L"2, 8, 228, TBL/0, left + right/1"},
        {"system 111 of a retaining-pin plate: no opening code", 1, 111, 1, 24.0, 2, 1,
         L"2, 1, 111, TBL/0, left + right/1"},
        // The second pair by system.
        {"system 223: not left + right", 8, 223, 1, 24.0, 2, 0, L"2, 8, 223, TBL/0, left + right/0"},
        {"system 237: not left + right", 8, 237, 1, 24.0, 2, 0, L"2, 8, 237, TBL/0, left + right/0"},
        {"system 202: not left + right", 8, 202, 1, 24.0, 2, 0, L"2, 8, 202, TBL/0, left + right/0"},
        {"system 29: not left + right", 8, 29, 1, 24.0, 2, 0, L"2, 8, 29, TBL/0, left + right/0"},
        {"system 220: not left + right", 8, 220, 1, 24.0, 2, 0, L"2, 8, 220, TBL/0, left + right/0"},
        {"a BS expansion profile", 8, 60, 58, 24.0, 2, 0, L"2, 8, 60, TBL/DehnPr, left + right/0"},
        // The profile type, last.
        {"profile 57: nothing more, not even the deep chamber", 8, 105, 57, 60.0, 2, 0,
         L"2, 8, 105, TBL/0, left + right/0"},
        {"expansion profile 58", 8, 12, 58, 24.0, 2, 0, L"2, 8, 12, TBL/DehnPr, left + right/0"},
        {"expansion profile 60", 8, 12, 60, 24.0, 2, 0, L"2, 8, 12, TBL/DehnPr, left + right/0"},
        {"expansion profile 62", 8, 12, 62, 24.0, 2, 0, L"2, 8, 12, TBL/DehnPr, left + right/0"},
        {"profile 69", 8, 12, 69, 24.0, 2, 0, L"2, 8, 12, TBL/1, left + right/1"},
        {"profile 72", 8, 105, 72, 60.0, 2, 0, L"2, 8, 105, TBL/1, left + right/0"},
        {"rail profile 192", 8, 105, 192, 24.0, 2, 0, L"2, 8, 105, RailNumber/1, left + right/0"},
        {"rail profile 194", 8, 105, 194, 24.0, 0, 0, L"0, 8, 105, RailNumber/1/2, left + right/0"},
        {"profile 286 outside system 111", 178, 12, 286, 60.0, 2, 0, L"2, 8, 12, TBL/0, left + right/1"},
        {"profile 70 deeper than 45", 8, 105, 70, 45.01, 2, 0, L"2, 8, 105, TBL/1, left + right/1"},
        {"profile 71 deeper than 45", 8, 105, 71, 50.0, 2, 0, L"2, 8, 105, TBL/1, left + right/1"},
        {"profile 73 deeper than 45", 8, 105, 73, 50.0, 2, 0, L"2, 8, 105, TBL/1, left + right/1"},
        {"profile 74 deeper than 45", 8, 105, 74, 50.0, 2, 0, L"2, 8, 105, TBL/1, left + right/1"},
        {"profile 75 deeper than 45", 8, 105, 75, 50.0, 2, 0, L"2, 8, 105, TBL/1, left + right/1"},
        {"profile 180 deeper than 45", 8, 105, 180, 50.0, 2, 0, L"2, 8, 105, TBL/1, left + right/1"},
        {"profile 513 deeper than 45", 8, 105, 513, 50.0, 2, 0, L"2, 8, 105, TBL/1, left + right/1"},
        {"profile 660 deeper than 45", 8, 105, 660, 50.0, 2, 0, L"2, 8, 105, TBL/1, left + right/1"},
        {"profile 661 deeper than 45", 8, 105, 661, 50.0, 2, 0, L"2, 8, 105, TBL/1, left + right/1"},
        {"profile 661 of 45", 8, 105, 661, 45.0, 2, 0, L"2, 8, 105, TBL/1, left + right/0"},
        {"Pivora 549", 8, 105, 549, 24.0, 2, 0, L"2, 8, 105, Pivora/1, left + right/1"},
        {"Pivora 553", 8, 105, 553, 24.0, 2, 0, L"2, 8, 105, Pivora/1, left + right/1"},
        {"Pivora 554", 8, 105, 554, 24.0, 2, 0, L"2, 8, 105, Pivora/1, left + right/1"},
        {"Pivora 555", 8, 105, 555, 24.0, 2, 0, L"2, 8, 105, Pivora/1, left + right/1"},
        {"profile 682: not left + right", 8, 12, 682, 60.0, 2, 0, L"2, 8, 12, TBL/0, left + right/0"},
        {"any other profile, chamber 55.0", 8, 105, 1, 55.0, 2, 0, L"2, 8, 105, TBL/0, left + right/0"},
        {"any other profile, chamber 55.01", 8, 105, 1, 55.01, 2, 0, L"2, 8, 105, TBL/0, left + right/1"},
        {"Ovin other than 31: not reinforced, not left + right", 8, 61, 1, 24.0, 2, 0,
         L"2, 8, 61, ReinforcedInside/0, left + right/0"},
        {"Ovin other than 31, deep chamber", 8, 61, 1, 60.0, 2, 0, L"2, 8, 61, ReinforcedInside/0, left + right/1"},
        {"Ovin bolt frame 1150", 8, 61, 1150, 24.0, 2, 0, L"2, 8, 61, ProfileType/Riegel-Rahmen, left + right/0"},
        {"Ovin other than 31 does not key the profile side", 8, 61, 1, 24.0, 2, 0,
         L"2, 8, 61, ReinforcedInside/0, left + right/0", L"OVIN-I"},
        {"Ovin 31 with side 110: I side smooth", 8, 31, 1, 24.0, 2, 0, L"2, 8, 31, ProfileSide/I-Seite glatt, left + right/1",
         L"OVIN-I"},
        {"Ovin 31 with side 109: L side smooth", 8, 31, 1, 24.0, 2, 0, L"2, 8, 31, ProfileSide/L-Seite glatt, left + right/1",
         L"OVIN-L"},
        {"Ovin 31 with both sides: side 110 first", 8, 31, 1150, 24.0, 2, 0,
         L"2, 8, 31, ProfileSide/I-Seite glatt, left + right/1", L"OVIN-IL"},
        {"Ovin 31 without either side", 8, 31, 1, 24.0, 2, 0, L"2, 8, 31, ReinforcedInside/0, left + right/1"},
    };
    for (const SCase& c : vctCases) {
        // The key text alone does not tell which row failed, since several rows expect the same
        // one; the trace adds the row's name to the message.
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, c.pszArticle, c.lSystem);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetChamber(c.dChamber);
        CPbzWorking& working = AddFixingWorking(bar, c.lFixingType);
        // The helper takes only the fixing type, so the opening code is added afterwards, but
        // before Key reads the working.
        working.SetOpeningCode(c.lOpeningCode);
        // A new probe for each row keeps the conditions of one row out of the next. The bar is not
        // joined as in the tests that call Go, because the key needs only the piece and the
        // working.
        CFixingWorkingProbe probe(bar.Piece());
        EXPECT_EQ(probe.Key(&working), std::wstring(c.pszExpected));
    }
}

// The rule gives the reference point AOL, and the working turns it for the bar at hand. Work side
// 6 exchanges L and R in the last letter; profile type 562 in rotation 2 or 7 exchanges O and U in
// the middle one. The two turns are independent, so together they make AUR out of AOL.
TEST_F(FixingTest, WorkSide6ExchangesRightAndLeftAndTurnedProfile562FrontAndBack)
{
    // This is the key that a plain bar of system 12 with fixing type 2 forms. The profile types 1,
    // 561 and 562 must all arrive at it, otherwise the rule is not found and no macro comes back.
    AddFixingRule(2, 8, 12, L"TBL", L"0", L"left + right", L"1", L"AOL");
    struct SCase
    {
        const char* pszName;
        PBZ::EProfileSide eSide;
        // Matters only together with profile type 562: rotation 2 leaves profile type 561 as the
        // rule gives it, and rotation 1 leaves even 562 alone.
        PBZ::EPrRotation eRotation;
        long lProfileType;
        const wchar_t* pszExpected;
    };
    const std::vector<SCase> vctCases = {
        {"side 4 as the rule gives it", PBZ::eSideLeft, PBZ::eRot0, 1, L"AOL"},
        {"side 6: right and left exchanged", PBZ::eSideRight, PBZ::eRot0, 1, L"AOR"},
        {"profile 562 in rotation 2: top and bottom exchanged", PBZ::eSideLeft, PBZ::eRot2, 562, L"AUL"},
        {"profile 562 in rotation 7 on side 6: both exchanged", PBZ::eSideRight, PBZ::eRot7, 562, L"AUR"},
        {"profile 562 in rotation 1: as given", PBZ::eSideLeft, PBZ::eRot1, 562, L"AOL"},
        {"another profile in rotation 2: as given", PBZ::eSideLeft, PBZ::eRot2, 561, L"AOL"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1000.0);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetProfileRotation(c.eRotation);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CTarmexFixingWorking fixing(bar.Piece());
        // The side is handed in here because the working is run directly, without CTarmexFixing
        // around it. It must be set before Go, which delivers the macros with their reference
        // points already turned.
        fixing.SetWorkSide(c.eSide);
        const CTVector<CTarmexMacro> vctMacros = fixing.Go(&working);
        // Asserted, not merely expected, because front() on an empty vector is undefined; a
        // failure here leaves the test and skips the remaining rows.
        ASSERT_EQ(vctMacros.size(), 1u);
        EXPECT_EQ(vctMacros.front().GetReferencePoint(), CString(c.pszExpected));
        // The masses are the same in all rows: the turns touch the reference point only. The outer
        // parentheses keep the preprocessor from splitting the macro argument at the commas inside
        // the braces.
        EXPECT_EQ(vctMacros.front().GetMasses(), (std::map<long, long>{{1, 0}, {2, 5}}));
    }
}

// Gives each of the four profile dimensions its own decimal place in one formula, so that a
// variable bound to the wrong dimension, or to none, changes a digit that can be read off the
// result.
TEST_F(FixingTest, FormulasSeeTheBarsProfileDimensions)
{
    AddFixingRule(2, 8, 12, L"TBL", L"0", L"left + right", L"1", L"AOL",
                  L"OutReinforce * 1000 + Depth * 100 + Chamber * 10 + Reinforce");
    CTestBarBuilder bar(8, 1000.0);
    bar.Piece()->SetOutReinforce(1.0);
    bar.Piece()->SetDepth(2.0);
    bar.Piece()->SetChamber(3.0);
    // The formula knows the inner reinforcement simply as Reinforce, while the outer one has the
    // name OutReinforce.
    bar.Piece()->SetInReinforce(4.0);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CTarmexFixingWorking fixing(bar.Piece());
    const CTVector<CTarmexMacro> vctMacros = fixing.Go(&working);
    ASSERT_EQ(vctMacros.size(), 1u);
    // 1 * 1000 + 2 * 100 + 3 * 10 + 4 = 1234. The formula's result arrives as mass 2 without any
    // scaling, and mass 1 stays 0.
    EXPECT_EQ(vctMacros.front().GetMasses(), (std::map<long, long>{{1, 0}, {2, 1234}}));
}
