// The rule keys of the drainage working and the rebate notch, their formula measures and their changes
// of reference points.

#include "GeneralWorkingsFixture.h"
#include "WorkingKey.h"

#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexDrainageWorking.h"
#include "workings/general/TarmexFalzNotch.h"
#include "workings/general/TarmexSideVentilationWorking.h"
#include "workings/joint/TarmexNailsAndAdhesiveHole.h"

namespace {

// Checks how drainage and notch workings turn a bar into the key their rules are looked up by, and
// what becomes of a rule's reference point once it is placed. A test builds a bar, sets its
// profile type, opening, rebate or chamber, and hands the piece to a working. The key tests
// compare the resulting text, in which drainage type or 0, use case and system are followed by two
// name=value pairs. The placement tests store rules first and then run Go, so that the whole
// lookup takes part. The two workings held here only name the working type, while the bar and the
// rules are built anew in the tests.
class DrainageKeyTest : public GeneralWorkingsTest
{
protected:
    // The numbers 101 and 106 are the working types under which the tests below store their rules
    // with AddRule. If one changes here, the matching AddRule calls must change too, or Go looks
    // under a type that has no rules.
    DrainageKeyTest()
        : m_drainage(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft),
          m_notch(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(106), PBZ::eSideLeft)
    {
    }
    // Builds the key for the drainage of a finished bar. The opening data is read from the piece's
    // field at the time of the call, so a test has to call Field on its builder before it calls
    // this.
    std::wstring DrainageKey(CTestBarBuilder& bar, long lDrainageType)
    {
        // GetField may give null here, which is why the opening setters below stand behind a
        // check. Without a field they are skipped and the working keeps its own starting values.
        CKeyOf<CTarmexDrainageWorking> working(bar.Piece(), bar.Piece()->GetField());
        working.SetDrainageType(lDrainageType);
        // The opening data as the layout hands them over.
        if (const CPbzField* pField = bar.Piece()->GetField()) {
            // The opening type, code and kind are separate inputs and all three are handed over.
            // The code decides, for example, that an outward window of system 2 gets no open
            // drainage.
            working.SetOpeningType(pField->GetOpeningTypeAsLong());
            working.SetOpeningCode(pField->GetOpeningCode());
            working.SetOpeningKind(pField->GetOpeningKind());
        }
        return working.Key(&m_drainage);
    }

    CPbzWorking m_drainage;
    CPbzWorking m_notch;
};

} // namespace

// Walks the choice of the key through a table, one bar per row. The first part of the key is not
// simply copied from the bar: use case 10 in system 2 keys as 8, and 230 keys as 27, while 359 and
// 331 stay as they are. Use case 201 becomes 27 in system 12 but stays 201 in system 111.
TEST_F(DrainageKeyTest, DrainageKeysByUseCaseSystemAndProfile)
{
    // The rows fill these members by position, so their order matters. Members after the expected
    // text have defaults, and a row that needs a late one must spell out those before it: an
    // outward opening is written as 0, false, article, 41.
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        // 1 asks for cover drainage and 2 for open drainage. It becomes the first number of the
        // key and can change the outcome for the same bar: profile type 565 in system 1 keys as
        // L-Fervoprofil for 1 and is refused for 2.
        long lDrainageType;
        // The text must match exactly, or be "refused" where the working yields no key. A pair
        // that is not used reads Dummy=-1, which differs from a named pair with an empty value
        // such as "ProfileType=".
        std::wstring strExpected;
        // The profile type often settles the first pair. In system 12 type 47 gives FEBL=1, 0
        // leaves FEBL=0, and 549 gives ProfileType=Pivora because the Pivora types are looked at
        // before the system.
        long lProfileType = 0;
        bool bOpenOut = false;
        // The article counts in the rows that depend on profile data. 470013 leads to the vent
        // frame with "Glasleiste 13 mm" and 470020 to the one with 20 mm, and under profile type
        // 1219 the article itself becomes the value of the pair.
        const wchar_t* pszArticle = L"470010";
        // Besides telling inward from outward, the code can appear in the key itself: system 111
        // with 21 gives OpeningCode=21, and with the default gives OpeningCode=0.
        long lOpeningCode = 0; // 41: outward
        // An outward house door is treated apart from an outward window. With code 41 and kind 7,
        // system 220 still keys on FalzI, whereas the outward window of system 2 with kind 0 is
        // refused.
        long lOpeningKind = 0; // 7: house door
    };
    // Rows are grouped by drainage type, then by frame or vent, then by system. Neighbouring rows
    // often differ in one input only, which shows what that input decides. Use case 331 with
    // profile type 565 shows that the use case can come first: it gets two Dummy pairs, although
    // the same type under use case 8 names L-Fervoprofil.
    const std::vector<SCase> vctCases = {
        {"outer frame, cover drainage", 8, 12, 1, L"1/8/12 FEBL=0 Dummy=-1"},
        {"sliding vent of system 111 keeps its use case", 201, 111, 1, L"1/201/111 Dummy=-1 Dummy=-1"},
        {"sliding vent of another system is a vent", 201, 12, 1, L"1/27/12 Dummy=-1 Dummy=-1"},
        {"outer frame of system 202: no cover drainage", 8, 202, 1, L"refused"},
        {"open drainage of an AK outer frame: FalzI with the welt", 8, 1, 2, L"2/8/1 Dummy=-1 FalzI=23"},
        {"Fervo profile, cover drainage", 8, 1, 1, L"1/8/1 ProfileType=L-Fervoprofil Dummy=-1", 565},
        {"Fervo profile, open drainage: none", 8, 1, 2, L"refused", 565},
        {"Pivora profile", 8, 1, 2, L"2/8/1 ProfileType=Pivora Dummy=-1", 553},
        {"open-out profile no rule names", 8, 1, 1, L"1/8/1 ProfileType=open out Dummy=-1", 2, true},
        {"sliding vent's chamber", 27, 105, 1, L"1/27/105 Chamber=24.0 Dummy=-1"},
        // Cover drainage: the use case of the key.
        {"vent profile of use case 230 keys as a vent", 230, 8, 1, L"1/27/8 ProfileType= Dummy=-1"},
        {"use case 359 keys as itself", 359, 12, 1, L"1/359/12 Dummy=-1 Dummy=-1"},
        {"use case 331 keys as itself and gets no pairs", 331, 1, 1, L"1/331/1 Dummy=-1 Dummy=-1", 565},
        {"use case 1 keys as itself", 1, 12, 1, L"1/1/12 Dummy=-1 Dummy=-1"},
        // Cover drainage of frames: the profile types named before the system.
        {"Pivora 549", 8, 12, 1, L"1/8/12 ProfileType=Pivora Dummy=-1", 549},
        {"Pivora 555", 8, 12, 1, L"1/8/12 ProfileType=Pivora Dummy=-1", 555},
        {"Pivora mullion", 8, 12, 1, L"1/8/12 ProfileType=Pfosten Pivora Dummy=-1", 554},
        {"profile 1219 keys on its article", 8, 12, 1, L"1/8/12 Dummy=-1 Profile=470010", 1219},
        {"outer frame of system 29: no cover drainage", 8, 29, 1, L"refused"},
        // Cover drainage of frames by system.
        {"system 12, profile 47: FEBL 1", 8, 12, 1, L"1/8/12 FEBL=1 Dummy=-1", 47},
        {"AK system 3, profile 47", 8, 3, 1, L"1/8/3 FEBL=1 Dummy=-1", 47},
        {"AK system 5, expansion profile", 8, 5, 1, L"1/8/5 ProfileType=DehnPr Dummy=-1", 58},
        {"AK system 25, T-profile", 8, 25, 1, L"1/8/25 ProfileType=T-Profil AK Dummy=-1", 506},
        {"AK system 26, L-profile", 8, 26, 1, L"1/8/26 ProfileType=L-Profil AK Dummy=-1", 514},
        {"AK system 27, Fervo T-profile", 8, 27, 1, L"1/8/27 ProfileType=T-Fervoprofil Dummy=-1", 574},
        {"AK system 28, hidden-drainage T-profile", 8, 28, 1,
         L"1/8/28 ProfileType=T-Profil verdecktliegende Entwässerung Dummy=-1", 575},
        {"AK system 245, other profile", 8, 245, 1, L"1/8/245 Dummy=-1 Dummy=-1", 2},
        {"system 2, transom of use case 10", 10, 2, 1, L"1/8/2 ProfileType=Riegel Dummy=-1", 2},
        {"system 119, expansion profile", 8, 119, 1, L"1/8/119 ProfileType=DehnPr Dummy=-1", 58},
        {"system 170, other profile", 8, 170, 1, L"1/8/170 FEBL=0 CovDrainType=0", 2},
        {"system 2, profile 47 of the Glidon window", 8, 2, 1, L"1/8/2 FEBL=1 CovDrainType=3", 47, false, L"GLIDON"},
        {"system 36 without components", 8, 36, 1, L"1/8/36 FEBL=0 PrASchale=-1", 2},
        {"system 47, Fervo L-profile 996", 8, 47, 1, L"1/8/47 ProfileType=L-Fervoprofil PrASchale=-1", 996},
        {"system 66, sash bar 911", 8, 66, 1, L"1/8/66 ProfileType=Sprosse 24 Dummy=-1", 911},
        {"system 67, sash bar 911", 8, 67, 1, L"1/8/67 ProfileType=Sprosse 24N Dummy=-1", 911},
        {"system 75, sash bar 911", 8, 75, 1, L"1/8/75 ProfileType=Sprosse 20N Dummy=-1", 911},
        {"system 66, other profile", 8, 66, 1, L"1/8/66 FEBL=0 Dummy=-1", 2},
        {"system 81, expansion profile", 8, 81, 1, L"1/8/81 ProfileType=DehnPr Dummy=-1", 58},
        {"system 81, Fervo L-profile", 8, 81, 1, L"1/8/81 ProfileType=L-Fervoprofil Dummy=-1", 565},
        {"system 83, profile 17", 8, 83, 1, L"1/8/83 FEBL=0 FalzA=1", 17},
        {"system 101, other profile", 8, 101, 1, L"1/8/101 FEBL=0 FalzA=0", 2},
        {"system 101, profile 47", 8, 101, 1, L"1/8/101 FEBL=1 PrASchale=-1", 47},
        {"system 111: frame and opening code", 8, 111, 1, L"1/8/111 ProfileType=Blendrahmen OpeningCode=0", 2},
        {"system 199", 8, 199, 1, L"1/8/199 FEBL=0 PrASchale=-1", 2},
        {"system 154, L-profile 514", 8, 154, 1, L"1/8/154 ProfileType=L-Profil Dummy=-1", 514},
        {"system 226, other profile", 8, 226, 1, L"1/8/226 ProfileType=T-Profil Dummy=-1", 2},
        {"system 219 under fixed glazing", 8, 219, 1, L"1/8/219 FestVergl=1 Dummy=-1", 2},
        {"system 228, sash bar 923", 8, 228, 1, L"1/8/228 ProfileType=Sprosse 18N Dummy=-1", 923},
        // Cover drainage of vents by system.
        {"vent of system 3, pivot vent", 27, 3, 1, L"1/27/3 ProfileType=Schwing-,Wendeflügel Dummy=-1", 333},
        {"vent of system 18, outward: its vent frame type", 27, 18, 1,
         L"1/27/18 ProfileType=Fluegel QV102 mit Glasleiste 20 mm Dummy=-1", 2, false, L"470020", 41},
        {"vent of system 7: its vent frame type", 27, 7, 1,
         L"1/27/7 ProfileType=Fluegel QV102 mit Glasleiste 13 mm Dummy=-1", 2, false, L"470013"},
        {"vent of system 31, profile 67", 27, 31, 1, L"1/27/31 ProfileType=Fluegel,nach aussen Dummy=-1", 67},
        {"open-out vent of system 31, profile 67", 27, 31, 1, L"1/27/31 ProfileType=open out Profile=470010", 67, true},
        {"vent of system 166, outward: its vent frame type", 27, 166, 1,
         L"1/27/166 ProfileType=Fluegel QV102 mit Glasleiste 20 mm Dummy=-1", 2, false, L"470020", 41},
        {"vent of system 81, pivot vent", 27, 81, 1, L"1/27/81 ProfileType=Schwing-,Wendeflügel Dummy=-1", 333},
        {"vent of system 9: its vent frame type", 27, 9, 1,
         L"1/27/9 ProfileType=Fluegel QV102 mit Glasleiste 13 mm Dummy=-1", 2, false, L"470013"},
        {"vent of system 223: its chamber", 27, 223, 1, L"1/27/223 Chamber=24.0 Dummy=-1"},
        {"vent of system 148, profile 15: its vent frame type", 27, 148, 1,
         L"1/27/148 ProfileType=Fluegel QV102 mit Glasleiste 20 mm Dummy=-1", 15, false, L"470020"},
        {"vent of system 199, other profile", 27, 199, 1, L"1/27/199 Dummy=-1 Dummy=-1", 2, false, L"470020"},
        {"Pivora vent", 27, 93, 1, L"1/27/93 ProfileType=Pivora Dummy=-1", 939},
        {"door vent of neither door series", 31, 12, 1, L"1/31/12 ProfileType= Dummy=-1"},
        {"vent profile 636 of system 202", 359, 202, 1, L"1/359/202 ProfileType=Fluegelprofil 22 Dummy=-1", 636},
        // Open drainage of the AK-like systems by profile type.
        {"open drainage, T-profile of system 3", 8, 3, 2, L"2/8/3 ProfileType=T-Profil AK Dummy=-1", 506},
        {"open drainage, L-profile of system 18", 8, 18, 2, L"2/8/18 ProfileType=L-Profil AK Dummy=-1", 514},
        {"open drainage, reversed frame 562 of system 5", 8, 5, 2,
         L"2/8/5 ProfileType=Blendrahmen umgekehrtes Profil Dummy=-1", 562},
        {"open drainage, reversed frame 567 without side 1267", 8, 245, 2,
         L"2/8/245 ProfileType=Blendrahmen umgekehrtes Profil Dummy=-1", 567},
        {"open drainage, Fervo T-profile: none", 8, 25, 2, L"refused", 574},
        {"open drainage, hidden-drainage T-profile: none", 8, 37, 2, L"refused", 575},
        {"open drainage, other profile of system 34: FalzI", 8, 34, 2, L"2/8/34 Dummy=-1 FalzI=23", 2},
        // Open drainage of the systems that drain no outward window.
        {"open drainage, system 2, outward window: none", 8, 2, 2, L"refused", 0, false, L"470010", 41},
        {"open drainage, system 220, outward house door: FalzI", 8, 220, 2, L"2/8/220 Dummy=-1 FalzI=23", 0, false,
         L"470010", 41, 7},
        {"open drainage, system 88, inward: FalzI", 8, 88, 2, L"2/8/88 Dummy=-1 FalzI=23"},
        // Open drainage of the shell systems.
        {"open drainage, system 8, L-profile with side 264: none", 8, 8, 2, L"refused", 1, false, L"470264"},
        {"open drainage, system 36, L-profile", 8, 36, 2, L"2/8/36 ProfileType=L-Profil Dummy=-1", 1},
        {"open drainage, system 47, T-profile with side 268", 8, 47, 2,
         L"2/8/47 ProfileType=T-Profil Deckschale anklipsbar Dummy=-1", 3, false, L"470268"},
        {"open drainage, system 148, T-profile 948", 8, 148, 2, L"2/8/148 ProfileType=T-Profil Dummy=-1", 948},
        {"open drainage, system 199, profile 108", 8, 199, 2, L"2/8/199 ProfileType=L-Profil Dummy=-1", 108},
        {"open drainage, system 8, other profile: default pairs", 8, 8, 2, L"2/8/8 Dummy=-1 Dummy=-1", 2},
        // Open drainage of the remaining named systems.
        {"open drainage, system 166, toplight frame 197", 8, 166, 2,
         L"2/8/166 ProfileType=SHF-Blendrahmen für Oberlicht Dummy=-1", 197},
        {"open drainage, system 81, other profile: FalzI", 8, 81, 2, L"2/8/81 Dummy=-1 FalzI=23", 2},
        {"open drainage, system 111: frame and opening code", 8, 111, 2,
         L"2/8/111 ProfileType=Blendrahmen OpeningCode=21", 2, false, L"470010", 21},
        {"open drainage, system 122, profile 17 under fixed glazing", 8, 122, 2, L"2/8/122 FestVergl=1 FalzA=1", 17},
        {"open drainage, system 121, other profile", 8, 121, 2, L"2/8/121 FestVergl=1 FalzA=0", 2},
        {"open drainage, mullion system 155, T-profile 513: none", 8, 155, 2, L"refused", 513},
        {"open drainage, mullion system 227, L-profile 514", 8, 227, 2, L"2/8/227 ProfileType=L-Profil Dummy=-1", 514},
        {"open drainage, mullion system 154, other profile", 8, 154, 2, L"2/8/154 Dummy=-1 Dummy=-1", 2},
        {"open drainage, Pivora mullion", 8, 12, 2, L"2/8/12 ProfileType=Pfosten Pivora Dummy=-1", 554},
        {"open drainage, profile 543 names its vent frame type", 8, 12, 2, L"2/8/12 ProfileType= Dummy=-1", 543},
        {"open drainage, open-out profile", 8, 12, 2, L"2/8/12 ProfileType=open out Dummy=-1", 2, true},
    };
    for (const SCase& c : vctCases) {
        // The row's name is added to any failure inside this pass, since the compared keys alone
        // would not tell which row they belong to.
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, c.pszArticle, c.lSystem);
        // The field must exist before the key is asked for, because DrainageKey takes the opening
        // code and kind from it.
        bar.Field(1, 0, c.lOpeningCode, c.lOpeningKind);
        // The same rebate is used for all rows, so the 23.0 here is the source of each FalzI=23 in
        // the table. Changing it means changing those expected texts.
        bar.Rebate(4, 1, 23.0, 6.0, 3);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetOpenOut(c.bOpenOut);
        // Gives the Chamber=24.0 of the rows for systems 105 and 223. The other rows carry the
        // same chamber and must not show it.
        bar.Piece()->SetChamber(24.0);
        EXPECT_EQ(DrainageKey(bar, c.lDrainageType), c.strExpected);
    }
}

// Refusal depends on the change profile together with system and opening. Under use case 8, system
// 1 is refused even when the bar does not open out, while system 31 is refused only when it does.
TEST_F(DrainageKeyTest, OuterFrameUnderAChangeProfileOf547GetsNoDrainage)
{
    // Stands outside the loop so that it outlives each bar whose field is given a pointer to its
    // piece.
    CTestBarBuilder rebate(188, 1000.0, L"470547");
    rebate.Piece()->SetProfileType(547);
    struct SCase
    {
        long lSystem;
        bool bOpenOut;
        bool bRefused;
        // Left at 8 for the frame rows. The two rows with 188 repeat the inputs of refused rows
        // and change nothing but the use case, so they show that it alone lifts the refusal.
        long lUseCase = 8;
    };
    // A coupling (use case 188) is drained whatever change profile its field has.
    for (const SCase& c : {SCase{1, false, true}, SCase{31, false, false}, SCase{31, true, true}, SCase{1, false, false, 188},
                           SCase{31, true, false, 188}}) {
        SCOPED_TRACE(testing::Message() << c.lSystem << " use case " << c.lUseCase);
        CTestBarBuilder bar(c.lUseCase, 1000.0, L"470010", c.lSystem);
        bar.Field(1, 0);
        bar.Piece()->SetOpenOut(c.bOpenOut);
        // The change profile is attached to the field, not to the bar's piece, so the field made
        // two lines above must already be there. Only one of the two rebate profiles is given.
        bar.GetField(1)->SetRebateProfiles(rebate.Piece(), nullptr);
        // Only refused or not refused is compared. The exact key of a drained bar is left to the
        // table test above.
        EXPECT_EQ(DrainageKey(bar, 1) == L"refused", c.bRefused);
    }
}

// For profile type 514 the measure is the welt depth less 5 up to a depth of 15: 15 gives 10 and
// 14 gives 9. At 16 the piece's own value is returned, as it is for profile type 1 at any tested
// depth.
TEST_F(DrainageKeyTest, OutReinforceOfAnAKProfileComesFromItsWeltDepth)
{
    struct SCase
    {
        long lProfileType;
        double dWeltDepth;
        double dExpected;
    };
    for (const SCase& c : {SCase{514, 15.0, 10.0}, SCase{514, 14.0, 9.0}, SCase{514, 16.0, 25.0}, SCase{1, 15.0, 25.0}}) {
        CTestBarBuilder bar(8, 1000.0, L"470010", 1);
        bar.Piece()->SetProfileType(c.lProfileType);
        // The piece's own value is 25, which no row could reach from its welt depth, so a result
        // of 25 shows that the fallback was taken.
        bar.Piece()->SetOutReinforce(25.0);
        bar.Rebate(4, 1, 20.0, c.dWeltDepth, 3);
        EXPECT_EQ(CTarmexTools::GetOutReinforceMeasure(*bar.Piece()), c.dExpected)
            << c.lProfileType << " " << c.dWeltDepth;
    }
}

// The notch has no drainage type, so its keys begin with 0. Both pairs may carry the same name, as
// with the open-out vent of type 563, where ProfileType appears twice and the order of the two is
// part of the key.
TEST_F(DrainageKeyTest, RebateNotchKeys)
{
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        long lProfileType;
        // Passed as the last argument of Rebate. Together with profile type 40, direction 5 gives
        // the outer frame PrOutsideOpen=1 and the outward change profile.
        long lDirection;
        bool bOpenOut;
        std::wstring strExpected;
    };
    // The last row repeats type 40 and direction 5 under use case 31 and still expects the default
    // pairs, so the use case outweighs profile and direction there.
    const std::vector<SCase> vctCases = {
        {"plain outer frame: Type 0, default pairs", 8, 12, 1, 3, false, L"0/8/12 Dummy=-1 Dummy=-1"},
        {"change profile opening outwards", 8, 1, 40, 5, false,
         L"0/8/1 PrOutsideOpen=1 ProfileType=Wechselprofil nach aussen öffnend"},
        {"open-out vent of type 563", 27, 1, 563, 3, true, L"0/27/1 ProfileType=open out ProfileType=Flr. mit eingerückter Bautiefe"},
        {"door vent: default pairs", 31, 1, 40, 5, true, L"0/31/1 Dummy=-1 Dummy=-1"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, L"470010", c.lSystem);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetOpenOut(c.bOpenOut);
        bar.Rebate(4, 1, 23.0, 6.0, c.lDirection);
        // Made after the profile type, the opening and the rebate are set, so the working sees the
        // finished piece.
        CKeyOf<CTarmexFalzNotch> notch(bar.Piece());
        EXPECT_EQ(notch.Key(&m_notch), c.strExpected);
    }
}

// The stored reference point is only a starting value. Work side 6 swaps its last letter, AOL to
// AOR, in the drainage, and a rotation can swap its middle letter, AOL to AUL, in the notch.
TEST_F(DrainageKeyTest, ReferencePointsTurnForWorkSide6AndForType562InRotation7)
{
    // Each rule has to match the key that the plain bar below produces, here 1/8/12 with FEBL=0
    // for drainage and 0/8/12 with the default pair for the notch. If the key changes, nothing is
    // placed and the reference point is never tested.
    AddRule(101, 1, 8, 12, L"FEBL", L"0", 310, L"AOL");
    AddRule(106, 0, 8, 12, L"Dummy", L"-1", 857, L"AOL");
    struct SCase
    {
        long lWorkSide;
        std::wstring strExpected;
    };
    // Side 4 is the counterpart that must leave the stored AOL alone.
    for (const SCase& c : {SCase{4, L"AOL"}, SCase{6, L"AOR"}}) {
        CTestBarBuilder bar(8, 1000.0);
        Join(bar);
        CTarmexDrainageWorking working(bar.Piece(), nullptr);
        working.SetDrainageType(1);
        working.SetWorkSide(static_cast<PBZ::EProfileSide>(c.lWorkSide));
        EXPECT_EQ(Placed(working.Go(&m_drainage)), (std::vector<SPlaced>{{310, 0, c.strExpected}})) << c.lWorkSide;
    }
    struct SRotation
    {
        PBZ::EPrRotation eRotation;
        std::wstring strExpected;
        long lProfileType = 562;
    };
    // Type 562 turns in rotation 7 and also in rotation 2, but not in 1 or 3. The last row keeps
    // rotation 7 and changes the type to 561, and the point stays AOL, so the rotation alone is
    // not enough.
    for (const SRotation& c : {SRotation{PBZ::eRot7, L"AUL"}, SRotation{PBZ::eRot1, L"AOL"}, SRotation{PBZ::eRot2, L"AUL"},
                               SRotation{PBZ::eRot3, L"AOL"}, SRotation{PBZ::eRot7, L"AOL", 561}}) {
        CTestBarBuilder bar(8, 1000.0);
        Join(bar);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetProfileRotation(c.eRotation);
        CTarmexFalzNotch notch(bar.Piece());
        EXPECT_EQ(Placed(notch.Go(&m_notch)), (std::vector<SPlaced>{{857, 0, c.strExpected}})) << c.eRotation;
    }
}

// The article holds a single quote, a blank and double quotes, and it has to be the same text in
// the rule and on the bar for the lookup to succeed.
TEST_F(DrainageKeyTest, ArticleWithAQuoteIsLookedUpLikeAnyOther)
{
    // Profile type 1219 keys on its article; the article reaches the rules as a value, never as SQL.
    AddRule(101, 1, 8, 12, L"Dummy", L"-1", 310, L"AUL", {L"0", L"1", L"2", L"3"}, L"Profile", L"47'0 \"X\"");
    CTestBarBuilder bar(8, 1000.0, L"47'0 \"X\"");
    Join(bar);
    // Without this type the second pair would not be the article, and the stored rule would not be
    // reached.
    bar.Piece()->SetProfileType(1219);
    CTarmexDrainageWorking working(bar.Piece(), nullptr);
    working.SetDrainageType(1);
    // The whole list is compared, so a lookup that finds nothing fails here just as a wrong hole
    // or reference point does.
    EXPECT_EQ(Placed(working.Go(&m_drainage)), (std::vector<SPlaced>{{310, 0, L"AUL"}}));
}

// Three workings class a vent of profile type 15 as "Vantrix Fluegel,aufschlag" by one flag of its
// profile: the bit of value 2 of "lFittingFlags". The bit of value 4 is another flag and counts nowhere.
TEST_F(DrainageKeyTest, TheVantrixVentIsTheBitOfValueTwoOfTheFittingFlagsInEveryWorking)
{
    const CString strVantrix = L"Vantrix Fluegel,aufschlag";
    // These four values are all the combinations of the two bits. 6 has both set and must count as
    // Vantrix, while 4 has only the other bit and must not.
    for (long lFlags : {0L, 2L, 4L, 6L}) {
        SCOPED_TRACE(lFlags);
        const bool bVantrix = (lFlags & 2) != 0;
        // The flags reach the vent only through its article, for example "VENT15-6", so the
        // profile data must hold an entry for each of the four names. The text behind c_str lives
        // only until the end of this declaration.
        CTestBarBuilder vent(27, 1000.0, (L"VENT15-" + std::to_wstring(lFlags)).c_str(), 1);
        vent.Piece()->SetProfileType(15);
        vent.Piece()->SetChamber(24.0);
        // Gives the piece a working, which the nail hole part below takes with back(); on an empty
        // collection that call would be undefined.
        vent.Joint(1, 2, 0.0, 27).Working(2, 201, 1, 0);

        CKeyOf<CTarmexDrainageWorking> drainage(vent.Piece(), vent.Piece()->GetField());
        drainage.SetDrainageType(1);
        // Called for its effect, with the returned text ignored: it works out the pairs that
        // GetExtraValue reads on the next line.
        drainage.Key(&m_drainage);
        EXPECT_EQ(drainage.GetExtraValue(1) == strVantrix, bVantrix) << "drainage";

        // Type 102 is needed in this test alone, so it is made here and not kept in the fixture.
        CPbzWorking sideWorking(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(102), PBZ::eSideLeft);
        CKeyOf<CTarmexSideVentilationWorking> side(vent.Piece());
        side.Key(&sideWorking);
        EXPECT_EQ(side.GetExtraValue(1) == strVantrix, bVantrix) << "side ventilation";

        CTarmexNailsHole nails(vent.Piece());
        // The nail holes take their working through a setter before the conditions are worked out,
        // unlike the other two, which receive it as the argument of Key.
        nails.SetWorking(vent.Piece()->GetWorkingCollection().back());
        EXPECT_TRUE(nails.SetWorkingConditions());
        // The class name sits at index 2 for the nail holes but at index 1 for the drainage and
        // the side ventilation.
        EXPECT_EQ(nails.GetExtraValue(2) == strVantrix, bVantrix) << "nail holes";
    }
}
