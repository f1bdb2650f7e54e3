// A general working that makes no macro names the condition that stopped it, in the user's terms: the
// joints and faces its walk needs, the field, fitting or system its layout needs, with the bar's values.
// A working whose rules are asked and miss a row is told as that row (not here).

#include "FixingFixture.h"
#include "GeneralConditionProbe.h"
#include "GeneralWorkingsFixture.h"
#include "LayoutWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"

#include <functional>

namespace {

// Runs general workings on small hand-built bars and compares what they report, word for word,
// with an expected text. Each test is a table: per case a new bar is joined, shaped by the case's
// function and passed with a working to GeneralConditions, which answers with the pending causes
// or, once a macro exists, with their number. The fixtures lay down rule rows first, so that a
// refusal comes from the working's own conditions and not from a missed row; the coupling profile
// of use case 300 is the exception and expects the missed key itself.
class LayoutConditionsTest : public LayoutWorkingsTest
{
protected:
    // Ten workings, four systems and two use cases give 80 plain rows. Use cases 300 and 400 have
    // none: the cases that run with 400 must be stopped before any rule is asked, and the one that
    // gets as far as its rules with 300 reports the key it missed.
    LayoutConditionsTest()
    {
        // Rows for every working here, so that a bar that reaches its rules makes a macro.
        for (long lWorkID : {102L, 107L, 108L, 109L, 111L, 112L, 113L, 114L, 115L, 116L}) {
            for (long lSystem : {12L, 30L, 42L, 235L})
                for (long lUseCaseID : {0L, 8L})
                    AddRule({.lWorkID = lWorkID, .lUseCaseID = lUseCaseID, .lSystem = lSystem}, 642, L"AOR");
        }
        // This row is found by the ProfileType value and names no system. It serves top
        // ventilation on the article GLIDON, the one type-114 case that expects macros.
        AddRule({.lWorkID = 114, .lUseCaseID = 8, .strName1 = L"ProfileType", .strWert1 = L"Ovin BS Glidon"}, 642,
                L"AOR");
        // Type and code belong together: the refusal of working 115 names exactly this pair,
        // fitting type 84 and code 31853, as what the field lacks.
        m_anchor.SetFittingType(static_cast<PBZ::EPbzFittingType>(84));
        m_anchor.SetFittingPartCode(31853);
    }
    // Fields receive this fitting by address, so it is a member of the fixture and outlives the
    // bars, which are locals of the test loop.
    CPbzFittingPart m_anchor{1};
};

// The cases fill this struct by position, so the order of the fields matters and a new field
// belongs at the end, with a default.
struct SLayoutCase
{
    const char* pszName;
    long lType;
    long lUseCase;
    long lSystem;
    std::function<void(CTestBarBuilder&)> fnBuild; // joints, fields and values of the 1200 mm bar
    const char* pszExpected;                       // the causes, or "made N macro(s)"
    // Last because it has a default: only the cases that depend on the profile family write
    // another article.
    const wchar_t* pszArticle = L"470010";
};

} // namespace

TEST_F(LayoutConditionsTest, EachWorkingNamesTheJointFaceOrValueItLacks)
{
    // The last two numbers of a joint are the field before it and the field after it, 0 for none.
    // Field 1 therefore begins at 100 and ends at 1100, a stretch of 1000 mm with opening type 0
    // along face 6, and face 4 stays empty.
    auto FixedGlazing = [](CTestBarBuilder& bar) {
        bar.Field(1, 0).Joint(6, 2, 100.0, 8, 0, 1).Joint(6, 2, 1100.0, 8, 1, 0);
    };
    // Several refusals stand beside a near twin that makes macros, which shows that the one
    // changed value decides: top ventilation has the same joints on 470010 and on GLIDON, and
    // fixed-vent fixing goes from no joint to one on face 4. A working that walks both long faces
    // gives a cause for each, joined by "; ", face 4 before face 6.
    const std::vector<SLayoutCase> vctCases = {
        {"side ventilation without a working side on a bar without long-face joints", 102, 8, 12,
         [](CTestBarBuilder&) {},
         "its own conditions did not take the bar: it names no WorkingSide, so it works on the long face that has "
         "joints; faces 4 and 6 have none"},
        {"side ventilation of a window the family ventilates otherwise", 102, 8, 12,
         [](CTestBarBuilder& bar) { bar.Joint(4, 2, 600.0, 8); },
         "its own conditions did not take the bar: the profile GLIDON is of the family Ovin_BS_GlidonWindow, whose "
         "windows take no side ventilation",
         L"GLIDON"},
        {"top ventilation of a profile of another family", 114, 8, 12,
         [](CTestBarBuilder& bar) { bar.Field(1, 300, 0, 1).Joint(6, 101, 100.0, 27, 0, 1).Joint(6, 101, 1100.0, 27, 1, 0); },
         "its own conditions did not take the bar: only profiles of the family Ovin_BS_GlidonWindow get these slots; "
         "470010 is not one"},
        {"top ventilation of a window of that family", 114, 8, 12,
         [](CTestBarBuilder& bar) { bar.Field(1, 300, 0, 1).Joint(6, 101, 100.0, 27, 0, 1).Joint(6, 101, 1100.0, 27, 1, 0); },
         "made 2 macro(s)", L"GLIDON"},
        {"fixed-vent fixing without long-face joints", 107, 8, 12, [](CTestBarBuilder&) {},
         "its own conditions did not take the bar: it works on the long face that has joints; faces 4 and 6 have "
         "none"},
        {"fixed-vent fixing with a joint on face 4", 107, 8, 12,
         [](CTestBarBuilder& bar) { bar.Joint(4, 2, 600.0, 8); }, "made 1 macro(s)"},
        {"pressure compensation without face 6", 108, 8, 12, [](CTestBarBuilder& bar) { bar.Joint(4, 101, 600.0, 27); },
         "its own conditions did not take the bar: it works between two default joints (type 101) on face 6 whose "
         "joined profiles are of one leaf; face 6 has no joints"},
        {"pressure compensation whose default joints hold different leaves", 108, 8, 12,
         [](CTestBarBuilder& bar) {
             // All three joints count in the "3 joint(s)" of the expected text, but the last is of
             // type 2, so only two are default joints.
             bar.Joint(6, 101, 100.0, 27).Joint(6, 101, 500.0, 27).Joint(6, 2, 900.0, 27);
             // GetJoined counts in the order the joints were added, so 0 and 1 are the profiles at
             // 100 and 500. With one leaf number for both they would be the pair the working looks
             // for.
             bar.GetJoined(0)->SetLeafNo(1);
             bar.GetJoined(1)->SetLeafNo(2);
         },
         "its own conditions did not take the bar: it works between two neighbouring default joints (type 101) on "
         "face 6 whose joined profiles are of one leaf; face 6 has 3 joint(s), 2 of them default joints with a "
         "profile, and no such pair"},
        {"glazing clips along a vent and no face 4", 109, 8, 12,
         [](CTestBarBuilder& bar) { bar.Field(1, 300).Joint(6, 2, 100.0, 8, 0, 1).Joint(6, 2, 1100.0, 8, 1, 0); },
         "its own conditions did not take the bar: it walks the joints of face 4; face 4 has none; it needs a "
         "fixed glazing along face 6; its segments border opening type 300 and its last joint has no field "
         "after it"},
        {"glazing clips along a fixed glazing", 109, 8, 12, FixedGlazing, "made 3 macro(s)"},
        {"glazing clips whose far joint is missing", 109, 8, 12,
         [](CTestBarBuilder& bar) { bar.Field(1, 0).Joint(4, 2, 100.0, 8, 0, 1); },
         "its own conditions did not take the bar: it needs a joint at the bar's end (face 2) to close the "
         "last segment of face 4; face 2 has none; it walks the joints of face 6; face 6 has none"},
        {"half-shell holders without long-face joints", 112, 8, 12, [](CTestBarBuilder&) {},
         "its own conditions did not take the bar: it walks the joints of face 4; face 4 has none; it walks "
         "the joints of face 6; face 6 has none"},
        {"coupling fixing of a frame without long-face joints", 113, 8, 12, [](CTestBarBuilder&) {},
         "its own conditions did not take the bar: it works on the long face that has joints; faces 4 and 6 have "
         "none (use case 8; only use case 300 needs none)"},
        {"coupling profile of use case 300 without joints asks its rules: a missed row is all it says", 113, 300, 12,
         [](CTestBarBuilder&) {},
         "no rule row for WorkID=113 AND Type=0 AND UseCaseID=300 AND System=12 AND Name1='SHFCouplingProfile "
         "narrow' AND Wert1='1' AND Name2='Dummy' AND Wert2='-1'"},
        {"unitised-facade ventilation without long-face joints", 111, 400, 42, [](CTestBarBuilder&) {},
         "its own conditions did not take the bar: it works on the long face that has joints; faces 4 and 6 have "
         "none"},
        {"unitised-facade ventilation whose face holds one joint", 111, 400, 42,
         [](CTestBarBuilder& bar) { bar.Joint(4, 8, 600.0, 9); },
         "its own conditions did not take the bar: it works between two neighbouring joints of face 4 with joined "
         "profiles; face 4 has 1 joint(s) and no such pair"},
        {"glass supports on a transom of another system", 116, 400, 12,
         [](CTestBarBuilder& bar) { bar.Joint(4, 8, 0.0, 9).Joint(4, 8, 1200.0, 9); },
         "its own conditions did not take the bar: it supports the glass of unitised-facade transoms only (system 42, "
         "use case 400); the bar is of system 12, use case 400"},
        {"glass supports without face 4", 116, 400, 42, [](CTestBarBuilder&) {},
         "its own conditions did not take the bar: it works between the joints of face 4; face 4 has none"},
        {"glazing clips on the bottom bar of system 30", 109, 8, 30,
         [&](CTestBarBuilder& bar) {
             // The same joints and field make 3 macros in system 12 above; here face 6 is refused
             // for the position code together with system 30, while face 4 is refused for having
             // no joints.
             FixedGlazing(bar);
             bar.Piece()->SetPositionCode(4);
         },
         "its own conditions did not take the bar: it walks the joints of face 4; face 4 has none; a bottom "
         "bar (position code 4) of system 30 takes no glazing clips"},
        {"glazing clips of a vertical system-235 segment too short for its middle clips", 109, 8, 235,
         [](CTestBarBuilder& bar) {
             // The stretch is 600 - 100 = 500 mm, shorter than the 560 mm between middle clips, so
             // none fits, and the ends take none either. The 1000 mm of FixedGlazing would not
             // show this.
             bar.Field(1, 0).Joint(6, 2, 100.0, 8, 0, 1).Joint(6, 2, 600.0, 8, 1, 0);
             bar.Piece()->SetPositionCode(1);
         },
         "its own conditions did not take the bar: it walks the joints of face 4; face 4 has none; its "
         "stretch of 500 mm takes no position: none at its ends, and those between them are 560 mm apart"},
    };
    // Bar and working are built anew for each case, so that no joint, leaf number or executed flag
    // is carried into the next one.
    for (const SLayoutCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1200.0, c.pszArticle, c.lSystem);
        Join(bar);
        c.fnBuild(bar);
        CPbzWorking working = General(c.lType);
        // The whole text is compared, so a change of wording, of a printed value or of the order
        // of causes in a working has to be followed here.
        EXPECT_EQ(GeneralConditions(bar.Piece(), working), c.pszExpected);
    }
}

// The joints are the same in all three cases; only the fitting and the vent come and go. Face 4
// never has a joint, so both refusals open with that cause, and the second cause tells which of
// the two is absent.
TEST_F(LayoutConditionsTest, AnchorPlatesNameTheFittingAndTheVentTheirFieldLacks)
{
    struct SCase
    {
        const char* pszName;
        bool bAnchor;
        bool bVent;
        const char* pszExpected;
    };
    const std::vector<SCase> vctCases = {
        {"a field without the anchor fitting", false, true,
         "its own conditions did not take the bar: it walks the joints of face 4; face 4 has none; the field "
         "along face 6 has no anchor-plate fitting (fitting type 84, code 31853)"},
        {"a field with the fitting but no vent", true, false,
         "its own conditions did not take the bar: it walks the joints of face 4; face 4 has none; the field "
         "along face 6 has no vent profile of leaf 1 and sub use case 4"},
        {"both", true, true, "made 4 macro(s)"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1200.0);
        Join(bar);
        bar.Field(1, 0);
        // This joint has to come first: its profile becomes GetJoined(0), which is used as the
        // vent below. It is added even without a vent, so that the bars differ in nothing else.
        bar.Joint(1, 2, 0.0, 27);
        // The 1 and the 4 are the leaf and the sub use case that the refusal text asks for.
        if (c.bVent)
            bar.GetField(1)->AddVentProfile(bar.GetJoined(0), 1, 4);
        if (c.bAnchor)
            bar.GetField(1)->AddFitting(&m_anchor);
        // Both joints name field 1 before and after themselves, so the field is found from either
        // side of a joint.
        bar.Joint(6, 2, 100.0, 9, 1, 1).Joint(6, 2, 1100.0, 9, 1, 1);
        CPbzWorking working = General(115);
        EXPECT_EQ(GeneralConditions(bar.Piece(), working), c.pszExpected);
    }
}

namespace {

class DrainageConditionsTest : public GeneralWorkingsTest
{
protected:
    // One row, for use case 8 in system 12, is enough: the cases in systems 66, 111 and 29 must be
    // refused before a rule is asked.
    DrainageConditionsTest() { AddRule(101, 1, 8, 12, L"FEBL", L"0", 310, L"AOL"); }
};

} // namespace

TEST_F(DrainageConditionsTest, TheDrainageNamesTheFaceFieldOrRuleItLacks)
{
    struct SCase
    {
        const char* pszName;
        long lSystem;
        std::function<void(CTestBarBuilder&)> fnBuild; // joints of the 1200 mm frame
        const char* pszExpected;
        // Stands last with a default, so that only the sliding frame of system 66 has to give its
        // use case, 196.
        long lUseCase = 8;
    };
    // The start joint names field 1 as the one after it. System 12 can drain a bar without face 4
    // from such a start joint, as a later case shows; systems 66 and 111 are expected to insist on
    // joints of face 4.
    auto OneFieldWithoutFace4 = [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 8, 0, 1).Joint(2, 2, 1200.0, 8); };
    // In the short-field case the joints stand at 500 and 560. The field begins 23 mm after the
    // first and ends 23 mm before the second, 523 to 537, which leaves 14 mm against an edge
    // distance of 75 mm.
    const std::vector<SCase> vctCases = {
        {"a sliding frame of a rail system without face 4", 66, OneFieldWithoutFace4,
         "its own conditions did not take the bar: it drains the fields between the joints of face 4; face 4 has "
         "none",
         196},
        {"a bar of the fold-sliding system 111 without face 4", 111, OneFieldWithoutFace4,
         "its own conditions did not take the bar: it drains the fields between the joints of face 4; face 4 has "
         "none"},
        {"no joint on face 4 and no field at the start", 12, [](CTestBarBuilder& bar) { bar.Joint(6, 2, 600.0, 8); },
         "its own conditions did not take the bar: it drains the fields between the joints of face 4; face 4 has "
         "none, and its start joint names no field for its one field (a joint on face 1 names it as fieldAfter or "
         "fieldBefore, one on face 6 as fieldAfter; joints on faces 1, 6, 2: 0, 1, 0)"},
        {"no joint on face 4, the start joint names the one field", 12,
         [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 8, 1, 0).Joint(2, 2, 1200.0, 8); }, "made 3 macro(s)"},
        {"a field shorter than the slots' edge distance", 12,
         [](CTestBarBuilder& bar) { bar.Joint(4, 2, 500.0, 8, 0, 1).Joint(4, 2, 560.0, 8, 1, 0); },
         "its own conditions did not take the bar: its field from 523 to 537 mm along face 4 is shorter than the "
         "slots' edge distance of 75 mm"},
        {"a system the drainage rules take no frame of", 29,
         [](CTestBarBuilder& bar) { bar.Joint(4, 2, 100.0, 8, 0, 1).Joint(4, 2, 1100.0, 8, 1, 0); },
         "its own conditions did not take the bar: the drainage rules take no bar of profile type 0 in system 29 "
         "(use case 8, drainage type 1)"},
        {"a field between two joints", 12,
         [](CTestBarBuilder& bar) { bar.Joint(4, 2, 100.0, 8, 0, 1).Joint(4, 2, 1100.0, 8, 1, 0); },
         "made 3 macro(s)"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1200.0, L"470010", c.lSystem);
        Join(bar);
        // Field 1 exists on every bar before its joints name it by number. The case without a
        // field at the start still has it; what is absent there is a joint that refers to it.
        bar.Field(1, 0);
        bar.Piece()->SetFabricationDataNo(1);
        c.fnBuild(bar);
        // Built by hand and not with General, because this working needs its drainage type in the
        // working info; the refusal for system 29 prints that value.
        CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft);
        CEavAttrList info;
        info.AddLong(L"DrainageType", 1);
        working.SetWorkingInfo(info);
        EXPECT_EQ(GeneralConditions(bar.Piece(), working), c.pszExpected);
    }
}

namespace {

// Adds nothing to FixingTest; it gives these cases a suite name of their own while they use its
// rule and working helpers.
class FixingConditionsTest : public FixingTest
{
};

} // namespace

TEST_F(FixingConditionsTest, TheFixingNamesTheStretchItsJointsDoNotClose)
{
    // Both rows are for use case 8. The mullion runs with use case 9 and has no row, so its
    // expected text also shows that it is stopped before the rules.
    AddFixingRule(2, 8, 12, L"TBL", L"0", L"left + right", L"1");
    AddFixingRule(2, 8, 131, L"TBL", L"0", L"left + right", L"1");
    struct SCase
    {
        const char* pszName;
        long lSystem;
        long lUseCase;
        std::function<void(CTestBarBuilder&)> fnBuild; // joints of the 1200 mm bar
        const char* pszExpected;
    };
    // The four numbers at the end of a text count the joints on faces 1, 6, 4 and 2, in that
    // order: a single joint at the start gives 1, 0, 0, 0. In the case of system 131 the stretch
    // runs from the bar's start at 0 to the only joint at 1200, so one end is open.
    const std::vector<SCase> vctCases = {
        {"an outer frame with a joint at its start only", 12, 8, [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 8); },
         "its own conditions did not take the bar: it fixes the stretches between joined profiles, each closed by a "
         "joint on face 6 (else 4) or at the bar's end (face 2); the bar has no such stretch (joints on faces 1, 6, "
         "4, 2: 1, 0, 0, 0)"},
        {"base system 131 with a joint at the bar's end only", 131, 8,
         [](CTestBarBuilder& bar) { bar.Joint(2, 2, 1200.0, 8); },
         "its own conditions did not take the bar: base system 131 fixes only between two joints; the stretch from 0 "
         "to 1200 mm has a joint at one end only"},
        {"a mullion whose faces border fields everywhere", 12, 9,
         [](CTestBarBuilder& bar) {
             // Each end joint has field 1 on one side and field 2 on the other, so no stretch of
             // face 6 or 4 is left without a field, which is what a mullion would need to be
             // fixed.
             bar.Field(1, 0).Field(2, 0);
             bar.Joint(1, 2, 0.0, 8, 1, 2).Joint(2, 2, 1200.0, 8, 1, 2);
         },
         "its own conditions did not take the bar: a mullion or transom is fixed only along a stretch of face 6 or 4 "
         "that borders no field, between joints with joined profiles; every stretch of this bar borders a field or "
         "has no joined profile (joints on faces 1, 6, 4, 2: 1, 0, 0, 1)"},
        {"an outer frame between its end joints", 12, 8,
         [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 8).Joint(2, 2, 1200.0, 8); }, "made 3 macro(s)"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1200.0, L"470010", c.lSystem);
        Join(bar);
        bar.Piece()->SetFabricationDataNo(1);
        c.fnBuild(bar);
        // The helper is given the bar after its joints are in place, and its working is used by
        // reference, not copied.
        CPbzWorking& working = AddFixingWorking(bar, 2);
        EXPECT_EQ(GeneralConditions(bar.Piece(), working), c.pszExpected);
    }
}
