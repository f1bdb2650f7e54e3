// Whether a window-fitting working is machined, and the catalogue keys it is looked up by.

#include "WindowFittingFixture.h"
#include "pam/PamArticleAdmin.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzMDFAluFacade.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzConnection.h"
#include "support/TraceCapture.h"
#include "working/TarmexJobSummary.h"

#include <functional>

namespace {

using WindowFittingConditionsTest = CWindowFittingTest;

} // namespace

// Two ways of having no field to work on are refused without a trace line or a user message: a
// working with no fitting part, and a part whose field is null. Both calls run before the text is
// compared, so a message from either one fails the test.
TEST_F(WindowFittingConditionsTest, AWorkingWithoutAFittingPartInAFieldEndsSilently)
{
    // Created ahead of the first Conditions call so that the text compared at the end spans both
    // refusals.
    CTraceCapture trace;
    CPbzWorking* pNoPart = AddWorking(85);
    // The part is taken away explicitly, so the case does not depend on what AddWorking attaches
    // by itself.
    pNoPart->SetFittingPart(nullptr);
    EXPECT_FALSE(m_working.Conditions(pNoPart));
    // This second case keeps a part and takes away its field, so it reaches one step further than
    // the missing part above.
    CPbzFittingPart* pLoose = AddPart(1);
    pLoose->SetField(nullptr);
    EXPECT_FALSE(m_working.Conditions(AddWorking(85, pLoose)));
    EXPECT_EQ(trace.Text(), "");
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

// The part's code decides which use cases a type-31 working may have. Code 32118 refuses 9 and
// takes 5 and 1, while code 30000 does the reverse for 9 and 5, so neither use case is good or bad
// in itself.
TEST_F(WindowFittingConditionsTest, Type31DependsOnTheCodeAndTheUseCase)
{
    struct SCase
    {
        long lCode;
        long lUseCase;
        bool bExpected;
    };
    const SCase aCases[] = {{32118, 9, false}, {32118, 5, true}, {32118, 1, true}, {30000, 9, true}, {30000, 5, false}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lCode << " " << c.lUseCase);
        // The fixture's one part is recoded for each row and has to carry the new code before
        // Conditions reads it. With 32118 and use case 9 the answer is false; with 30000 and the
        // same use case it is true.
        m_pPart->SetFittingPartCode(c.lCode);
        CPbzWorking* pWorking = AddWorking(31);
        pWorking->SetPbzUseCase(c.lUseCase);
        EXPECT_EQ(m_working.Conditions(pWorking), c.bExpected);
    }
}

// Conditions does more than answer: on an outward opening it can rewrite the type of the working
// it is given. The same working is asked twice, and the part added in between is the one
// difference, so the change from 31 to 322 comes from that part.
TEST_F(WindowFittingConditionsTest, AnOutwardType31WithTheExtensionIsLookedUpAs322)
{
    m_pField->SetOpeningCode(s_lOutwardRight);
    // Fitting type 89 together with the outward opening code prepares the case. The first call
    // below shows that these two alone leave the type at 31.
    m_pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(89));
    CPbzWorking* pWorking = AddWorking(31);
    pWorking->SetPbzUseCase(9);
    EXPECT_TRUE(m_working.Conditions(pWorking));
    EXPECT_EQ(pWorking->GetWorkingType(), 31); // no extension yet

    // The extension is recognised as a part of fitting type 91 with code 32163. It gets no working
    // of its own here; adding the part is enough.
    AddPart(91, 32163);
    EXPECT_TRUE(m_working.Conditions(pWorking));
    // The new type is written into the caller's working, so code that reads the type after
    // Conditions may see another value than before. The working object that ran the rule keeps 31,
    // as the next check shows.
    EXPECT_EQ(pWorking->GetWorkingType(), 322);
    EXPECT_EQ(m_working.GetWorkingType(), 31); // the template's type stays
}

// A type-31 working of the fittings of type 69 and 89 gives way to the bar's type-31 working of a
// fitting of type 24 on the profile keys 2 and 5 and on a fold-sliding opening named "Assistent".
TEST_F(WindowFittingConditionsTest, Type31OfFittingTypes69And89GivesWayToType24ByProfileKeyOrAssistent)
{
    static constexpr long s_lFoldSliding = 8;
    // Makes kind 8 a member of the fold-sliding family before any row runs. Kind 1, used by the
    // other rows, is not put into it, which is how the "another opening kind" row escapes the
    // rule.
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetKindFamily(L"FoldSlidingOpening", {s_lFoldSliding});
    struct SCase
    {
        const char* pszName;
        long lFittingType;
        long lProfileType;        // 235: key 4, 251: key 5, 15 (face-fitted): key 2
        const wchar_t* pszOpening; // the field's opening type text; its number stays 300
        long lOpeningKind;
        bool bType24Working;
        bool bExpected;
        long lPrType;
    };
    // The rows change one condition at a time. Name "Assistent", kind 8 and a type-24 working
    // together refuse; changing the name to "Dreh-Kipp", the kind to 1, or leaving out the type-24
    // working makes the same bar pass. Profile types 251 and 15 refuse through their keys 5 and 2
    // without the name or the kind.
    const SCase aCases[] = {
        {"Assistent, fold-sliding", 89, 235, L"Assistent", s_lFoldSliding, true, false, 4},
        {"Assistent, fold-sliding, fitting type 69", 69, 235, L"Assistent", s_lFoldSliding, true, false, 4},
        {"Dreh-Kipp, fold-sliding", 89, 235, L"Dreh-Kipp", s_lFoldSliding, true, true, 4},
        {"Assistent, another opening kind", 89, 235, L"Assistent", 1, true, true, 4},
        {"profile key 5", 89, 251, L"Dreh-Kipp", 1, true, false, 5},
        {"profile key 2", 89, 15, L"Dreh-Kipp", 1, true, false, 2},
        {"profile key 5 without a type-24 working on the bar", 89, 251, L"Dreh-Kipp", 1, false, true, 5},
        {"Assistent, fold-sliding without a type-24 working on the bar", 89, 235, L"Assistent", s_lFoldSliding, false,
         true, 4},
        {"profile key 5, a fitting of another type", 70, 251, L"Dreh-Kipp", 1, true, true, 5},
    };
    CEavAttrList measures;
    // With this flag true, profile type 15 gets key 2. Were it false the key would be 1, and the
    // "profile key 2" row would no longer reach the rule it is meant for.
    measures.AddBool(L"lFaceFittedCasementID", true);
    CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"470020", measures);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_pField->SetOpeningType(c.pszOpening, 300);
        m_pField->SetOpeningKind(c.lOpeningKind);
        m_bar.Piece()->SetProfileType(c.lProfileType);
        m_pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(c.lFittingType));
        // Code 30000 with use case 9 passes the plain type-31 rule, so a refusal in this loop can
        // be put down to the rule that gives way to type 24.
        m_pPart->SetFittingPartCode(30000);
        CPbzWorking* pType24 = nullptr;
        if (c.bType24Working) {
            // The competing working has the same type 31, the same code and the same use case as
            // the one under test; its part's fitting type 24 is what sets it apart. It must be on
            // the bar before Conditions runs.
            pType24 = AddWorking(31, AddPart(24, 30000));
            pType24->SetPbzUseCase(9);
        }
        CPbzWorking* pWorking = AddWorking(31);
        pWorking->SetPbzUseCase(9);
        // A new working object for each row starts with its keys at 0, so a key left by the
        // previous row cannot satisfy the check below.
        CTestWindowsFittingWorking working;
        working.SetWorkPiece(m_bar.Piece());
        EXPECT_EQ(working.Conditions(pWorking), c.bExpected);
        // The key is compared on refused rows too. The first row is refused and still shows key 4,
        // so the key is found before the rule that gives way to type 24 stops the working.
        EXPECT_EQ(working.PrType(), c.lPrType);
        // Both leave the bar before the next case.
        pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(9031));
        // Retyping stands in for removal: a working of type 9031 is no longer found as a type-31
        // one. Otherwise the type-24 working of an earlier row would refuse the later rows that
        // expect none on the bar.
        if (pType24)
            pType24->SetWorkingType(static_cast<PBZ::EWorkingType>(9031));
    }
}

// Types 320 and 321 are told apart by the vent's fitting flags. With 0x40 set, 321 passes and 320
// is refused, although code 32117 and use case 5 suit both types. The two later steps then break
// one further condition each for type 321.
TEST_F(WindowFittingConditionsTest, Types320And321FollowTheVentsFittingFlags)
{
    m_pPart->SetFittingPartCode(32117);
    CEavAttrList measures;
    // This flag value alone makes the two types differ; the next test sets no flags and expects
    // the same answer from both.
    measures.AddLong(L"lFittingFlags", 0x40);
    CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"470020", measures);
    for (long lType : {320L, 321L}) {
        CPbzWorking* pWorking = AddWorking(lType);
        pWorking->SetPbzUseCase(5);
        EXPECT_EQ(m_working.Conditions(pWorking), lType == 321) << lType;
        if (lType == 321) {
            // The use case of an accepted working becomes its lookup key, unchanged: 5 goes in and
            // 5 comes out.
            EXPECT_EQ(m_working.UseCaseKey(), 5);
        }
    }
    // A use case the code does not allow.
    CPbzWorking* pWorking = AddWorking(321);
    // Code 32117 takes 1, 5 and 9. Use case 4 belongs to code 32116, so this refusal comes from
    // the use case, with the flags still as they were for the accepted 321.
    pWorking->SetPbzUseCase(4);
    EXPECT_FALSE(m_working.Conditions(pWorking));
    // No slot on the vent.
    measures.AddDouble(L"dMiSlot", 0.05);
    // The list still holds the flag 0x40 and has gained a slot of 0.05, which counts as none. The
    // measures have to be in place before the next Conditions call.
    CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"470020", measures);
    // Puts back the use case that passed in the loop, so the slot is the one difference left
    // between that acceptance and this refusal.
    pWorking->SetPbzUseCase(5);
    EXPECT_FALSE(m_working.Conditions(pWorking));
}

// Codes 32116 and 32117 divide the use cases between them: 4, 8 and 13 belong to the first, 1, 5
// and 9 to the second, and each refuses the other's. A code without such a list, here 30000, takes
// one from either group.
TEST_F(WindowFittingConditionsTest, Types320And321TakeOnlyTheUseCasesOfTheirCode)
{
    struct SCase
    {
        long lCode;
        long lUseCase;
        bool bExpected;
    };
    const SCase aCases[] = {
        {32116, 4, true},  {32116, 8, true},  {32116, 13, true}, {32116, 1, false}, {32116, 5, false}, {32116, 9, false},
        {32117, 1, true},  {32117, 5, true},  {32117, 9, true},  {32117, 4, false}, {32117, 8, false}, {32117, 13, false},
        {30000, 4, true},  {30000, 5, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lCode << " " << c.lUseCase);
        m_pPart->SetFittingPartCode(c.lCode);
        // Without fitting flags the two types have to agree, so each row runs for both and the
        // failure text adds the type.
        for (long lType : {320L, 321L}) {
            CPbzWorking* pWorking = AddWorking(lType);
            pWorking->SetPbzUseCase(c.lUseCase);
            EXPECT_EQ(m_working.Conditions(pWorking), c.bExpected) << lType;
        }
    }
}

// The catalogue keeps rows of a system's own for systems 17 and 18, for the Ovin systems' fitting type
// 40, for code 31726 and for the divided-chamber casements of an Ovin tilt-slide door; every other
// fitting is looked up without a system.
TEST_F(WindowFittingConditionsTest, TheSystemKeyOfTheFittingsWithRowsOfTheirOwn)
{
    // System 45 is the Ovin base of the table. It is recognised through the family set on it, so
    // the rows can use 46 as the bar's own system without describing that system here.
    CPamSystem ovin(45, L"Ovin", 3);
    ovin.SetFamilies({L"Ovin"});
    // The vector describes the two base systems, 45 and 12. The rows' other numbers, 17, 18, 19
    // and 46, appear just as the bar's own system, and the expected keys still come out right.
    CPamArticleAdmin::GetObjectW()->SetSystemVector(CPamSystemVector{ovin, CPamSystem(12, L"System", 1)});
    // Opening type 400 has to be registered with the tilt-slide family before the loop, since the
    // divided-chamber rule asks for such a door. Type 300 in the last row lacks it and gets key 0.
    CPbzDBHandling::GetObjectW()->GetSystemData()->AddOpeningType({400, L"Parallel-Schiebe-Kipp", {L"TiltSlideDoor"}});
    CEavAttrList divided;
    // This list and the one after it differ in the chamber flag alone, so the rows using them show
    // that the flag decides and not the face-fitted casement.
    divided.AddLong(L"lFaceFittedCasementID", 1);
    divided.AddBool(L"bInnerShellWithDividedChamber", true);
    CEavAttrList whole;
    whole.AddLong(L"lFaceFittedCasementID", 1);
    whole.AddBool(L"bInnerShellWithDividedChamber", false);
    struct SCase
    {
        const char* pszName;
        long lBaseSystem, lSystem;
        long lFittingType, lCode;
        long lOpeningType;
        const CEavAttrList* pMeasures;
        long lKey;
    };
    // The key is the bar's own system and not its base: base 45 with system 46 gives 46. For the
    // divided chamber, the rows after the accepted codes 31404, 31405 and 30438 each break one
    // condition, namely the code, the chamber, the base or the door, and each falls back to 0.
    const SCase aCases[] = {
        {"an ordinary system", 12, 12, 1, 30000, 300, nullptr, 0},
        {"system 17", 12, 17, 1, 30000, 300, nullptr, 17},
        {"system 18", 12, 18, 1, 30000, 300, nullptr, 18},
        {"system 19", 12, 19, 1, 30000, 300, nullptr, 0},
        {"code 31726", 12, 12, 1, 31726, 300, nullptr, 12},
        {"fitting type 40 on an Ovin base", 45, 46, 40, 30000, 300, nullptr, 46},
        {"fitting type 40 on another base", 12, 46, 40, 30000, 300, nullptr, 0},
        {"tilt-slide door, divided chamber, 31404", 45, 46, 1, 31404, 400, &divided, 46},
        {"tilt-slide door, divided chamber, 31405", 45, 46, 1, 31405, 400, &divided, 46},
        {"tilt-slide door, divided chamber, 30438", 45, 46, 1, 30438, 400, &divided, 46},
        {"tilt-slide door, divided chamber, another code", 45, 46, 1, 30000, 400, &divided, 0},
        {"tilt-slide door, whole chamber", 45, 46, 1, 31404, 400, &whole, 0},
        {"tilt-slide door of another base", 12, 46, 1, 31404, 400, &divided, 0},
        {"divided chamber off a tilt-slide door", 45, 46, 1, 31404, 300, &divided, 0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bar.Piece()->SetSystemIDs(c.lBaseSystem, c.lSystem, 0);
        m_pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(c.lFittingType));
        m_pPart->SetFittingPartCode(c.lCode);
        // Text and number are set together so that they describe the same opening: 400 goes with
        // the tilt-slide name, and the remaining rows use "Dreh-Kipp" with 300.
        m_pField->SetOpeningType(c.lOpeningType == 400 ? L"Parallel-Schiebe-Kipp" : L"Dreh-Kipp", c.lOpeningType);
        // A row without measures gets an empty list and not a skipped call, because the
        // divided-chamber flag of an earlier row would otherwise stay on the article.
        CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"470020", c.pMeasures ? *c.pMeasures : CEavAttrList());
        CTestWindowsFittingWorking working; // the keys start at 0 with each working object
        working.SetWorkPiece(m_bar.Piece());
        // The answer is not compared, since this table is about the key that the call leaves
        // behind in the working object.
        working.Conditions(AddWorking(85));
        EXPECT_EQ(working.SystemKey(), c.lKey);
    }
    // The article admin is a shared object that outlives this test, so its systems are taken out
    // again before other tests run.
    CPamArticleAdmin::GetObjectW()->SetSystemVector(CPamSystemVector{});
}

// On an outward vent an unknown profile type is no reason to refuse: the working passes with key
// 0. That is the difference from the inward vent, where an unknown type stops the working.
TEST_F(WindowFittingConditionsTest, TheProfileTypeKeyOfAnOutwardVent)
{
    m_pField->SetOpeningCode(s_lOutwardRight);
    struct SCase
    {
        long lProfileType;
        double dOffsetX; // -1: no "dOffsetX"
        long lExpected;
    };
    // Profile type 1132 needs a second value to find its key: an offset of 13.0 gives 7 and 20.0
    // gives 8, while 13.5 matches neither and gives 0. The other rows get their key from the
    // profile type without an offset.
    const SCase aCases[] = {{1132, 13.0, 7}, {1132, 20.0, 8}, {1132, 13.5, 0}, {534, -1, 0}, {985, -1, 18},
                            {830, -1, 11}, {939, -1, 0}, {543, -1, 6}, {544, -1, 3}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lProfileType);
        CEavAttrList measures;
        // A negative value means that the attribute is left out altogether, which is not the same
        // as storing -1 in it.
        if (c.dOffsetX >= 0.0)
            measures.AddDouble(L"dOffsetX", c.dOffsetX);
        CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"470020", measures);
        m_bar.Piece()->SetProfileType(c.lProfileType);
        CTestWindowsFittingWorking working;
        working.SetWorkPiece(m_bar.Piece());
        // The answer is true even on the rows that expect key 0, so callers cannot take a true
        // answer as proof that a key was found.
        EXPECT_TRUE(working.Conditions(AddWorking(85)));
        EXPECT_EQ(working.PrType(), c.lExpected);
    }
}

// An inward vent needs a profile type that its rules know. Type 999 is refused, whereas type 15
// without its casement attribute still passes with key 0, so key 0 alone does not mean a refusal.
TEST_F(WindowFittingConditionsTest, TheProfileTypeKeyOfAnInwardVent)
{
    struct SCase
    {
        long lProfileType;
        int iFaceFitted; // -1: no "lFaceFittedCasementID"
        bool bExpected;
        long lExpected;
    };
    // Type 15 has three outcomes: the attribute present and false gives 1, present and true gives
    // 2, and absent gives 0. The field is an int for this reason, as a bool could not express the
    // absent case.
    const SCase aCases[] = {{235, -1, true, 4},  {251, -1, true, 5}, {333, -1, true, 13}, {15, 0, true, 1},
                            {15, 1, true, 2},    {15, -1, true, 0},  {999, -1, false, 0}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lProfileType);
        CEavAttrList measures;
        // Zero and above mean that the attribute exists, with 0 stored as false and 1 as true.
        if (c.iFaceFitted >= 0)
            measures.AddBool(L"lFaceFittedCasementID", c.iFaceFitted != 0);
        CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"470020", measures);
        m_bar.Piece()->SetProfileType(c.lProfileType);
        CTestWindowsFittingWorking working;
        working.SetWorkPiece(m_bar.Piece());
        EXPECT_EQ(working.Conditions(AddWorking(85)), c.bExpected);
        EXPECT_EQ(working.PrType(), c.lExpected);
    }
}

// The refusal of an inward vent's profile type names the types the rules take: each of them passes.
TEST_F(WindowFittingConditionsTest, AnInwardVentOfAnotherProfileTypeIsRefusedNamingTheTypesItsRulesTake)
{
    // The summary is one shared object that collects the reasons for refusals, so the test has to
    // clear it around each working to read the causes of that working alone.
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    // The whole sentence is compared, so a change to the accepted types or to the wording of the
    // refusal has to be made here as well.
    const std::string strRefusal =
        "its own conditions did not take the bar: the vent profile type 201 is not one its rules take: an inward-opening "
        "vent takes the profile types 15, 235, 236, 251, 271, 290, 333, 440, 507, 563 and 631 (an outward-opening vent "
        "takes any)";
    // The loop takes the eleven types named in the message and then 201, which is not among them.
    // This ties the text to the behaviour: a type listed but refused, or a refusal without its
    // text, fails here.
    for (long lProfileType : {15L, 235L, 236L, 251L, 271L, 290L, 333L, 440L, 507L, 563L, 631L, 201L}) {
        SCOPED_TRACE(lProfileType);
        m_bar.Piece()->SetProfileType(lProfileType);
        CPbzWorking* pWorking = AddWorking(85);
        // Clearing comes first and the start of the working second, both ahead of Conditions. In
        // another order the causes read below could belong to the previous type or be lost.
        summary.Reinitialize();
        summary.WorkingStarted(*pWorking);
        CTestWindowsFittingWorking working;
        working.SetWorkPiece(m_bar.Piece());
        EXPECT_EQ(working.Conditions(pWorking), lProfileType != 201);
        // Accepted types have to leave no cause at all, so the text is checked on both outcomes
        // and not just on the refusal.
        EXPECT_EQ(summary.GetPendingCauses().ToUtf8(), lProfileType != 201 ? std::string() : strRefusal);
    }
    // The loop ends with the refused type 201, so its cause would still be pending in the shared
    // summary after the test.
    summary.Reinitialize();
}

// For series 44 on a toplight the field's two dimensions choose the side that carries the type-76
// working. At 1000.0 and 2500.0 it is side 4, the bottom bar, which an ordinary opening refuses
// for this type.
TEST_F(WindowFittingConditionsTest, Type76OnAToplightOfSeries44PassesOnOneSideOnly)
{
    m_pField->SetOpeningType(L"500", s_lToplight);
    m_pField->SetFittingSeries(44);
    m_pField->SetD1D2(1000.0, 2500.0);
    // All four sides are tried with the same dimensions, so the test proves that the other three
    // are refused as well as that side 4 is taken.
    for (long lSide : {1L, 2L, 3L, 4L}) {
        m_bar.Piece()->SetPositionCode(lSide);
        EXPECT_EQ(m_working.Conditions(AddWorking(76)), lSide == 4) << lSide;
    }
    // A tenth above 1000 in the first dimension is enough to let side 2 pass, which the loop
    // refused at exactly 1000.0. The limit value itself therefore belongs to the lower range.
    m_pField->SetD1D2(1000.1, 2500.0);
    m_bar.Piece()->SetPositionCode(2);
    EXPECT_TRUE(m_working.Conditions(AddWorking(76)));
    // The first dimension returns to 1000.0 and the second drops from 2500.0 to 2000.0, which lets
    // side 3 pass in place of the bottom bar.
    m_pField->SetD1D2(1000.0, 2000.0);
    m_bar.Piece()->SetPositionCode(3);
    EXPECT_TRUE(m_working.Conditions(AddWorking(76)));
}

// Series 11 and 95 on the top-hung openings 200 and 201, and on 202, machine type 76 on one side only:
// the top bar with a "Typ 1A" variant, the right upright without. Other series on 200 keep the rule of
// any opening (no bottom bar, uprights only with mark 0x10); on 202 they pass everywhere.
TEST_F(WindowFittingConditionsTest, Type76OfSeries11And95OnOpenings200To202FollowsTheVariant)
{
    struct SCase
    {
        long lSeries;
        long lOpeningType;
        const wchar_t* pszVariant;
        const char* pszSides; // the side (1 left, 2 top, 3 right, 4 bottom) that passes, as "1234" marks
    };
    // The variant is matched as part of a longer text: "Fluegel Typ 1A" counts as "Typ 1A", while
    // "Typ 1" and "Typ 2" do not. The rows for series 7 and 96 and for opening 300 show where the
    // variant stops mattering.
    const SCase aCases[] = {
        {11, 200, L"", "--+-"},
        {11, 200, L"Fluegel Typ 1A", "-+--"},
        {11, 201, L"", "--+-"},
        {11, 201, L"Typ 1A", "-+--"},
        {11, 202, L"Typ 1", "--+-"},
        {11, 202, L"Typ 1A", "-+--"},
        {95, 200, L"Typ 2", "--+-"},
        {95, 200, L"Typ 1A", "-+--"},
        {95, 201, L"", "--+-"},
        {95, 201, L"Typ 1A", "-+--"},
        {95, 202, L"", "--+-"},
        {95, 202, L"Typ 1A", "-+--"},
        {7, 200, L"Typ 1A", "-+--"},
        {7, 201, L"", "-+--"},
        {7, 202, L"Typ 1A", "++++"},
        {96, 202, L"", "++++"},
        {11, 300, L"Typ 1A", "-+--"},
    };
    for (const SCase& c : aCases) {
        m_pField->SetFittingSeries(c.lSeries);
        m_pField->SetOpeningType(L"", c.lOpeningType);
        m_pField->SetFittingVariantType(c.pszVariant);
        // The bar has no 0x10 mark in these position codes, which is why the uprights fail on the
        // rows that follow the ordinary rule.
        for (long lSide = 1; lSide <= 4; ++lSide) {
            m_bar.Piece()->SetPositionCode(lSide);
            // Side numbers start at 1 and the marks at index 0. For "-+--", side 2 reads index 1,
            // a plus, so the top bar has to pass and the other three have to be refused.
            EXPECT_EQ(m_working.Conditions(AddWorking(76)), c.pszSides[lSide - 1] == '+')
                << "series " << c.lSeries << ", opening " << c.lOpeningType << ", variant \""
                << CString(c.pszVariant).ToUtf8() << "\", side " << lSide;
        }
    }
}

// A Zendro drive (variant "Zendro, Typ 4" or "Typ 5") keeps its motor and scissor workings off the
// uprights and lets them onto the top and bottom bars, whatever else their type would ask.
TEST_F(WindowFittingConditionsTest, AZendroKeepsItsWorkingsOffTheUprights)
{
    struct SCase
    {
        long lType;
        const wchar_t* pszVariant;
        const char* pszSides; // the sides (1 left, 2 top, 3 right, 4 bottom) that pass, as "1234" marks
    };
    // The last three rows mark the limits of the rule. Type 63 is not touched by a Zendro, "Typ 6"
    // does not count as one, and without a Zendro type 72 keeps its usual pattern of passing on
    // all sides but the top.
    const SCase aCases[] = {
        {62, L"Zendro, Typ 4", "-+-+"}, {67, L"Zendro, Typ 5", "-+-+"}, {72, L"Zendro, Typ 4", "-+-+"},
        {76, L"Zendro, Typ 5", "-+-+"}, {83, L"Zendro, Typ 4", "-+-+"}, {63, L"Zendro, Typ 4", "++++"},
        {62, L"Zendro, Typ 6", "+-++"}, {72, L"", "+-++"},
    };
    // Type 83 works on opening 200 beside a working of type 62 for a fitting of type 49.
    m_pField->SetOpeningType(L"Kipp", 200);
    // Added once ahead of the loop, because the rows share the bar and the one type-83 row needs
    // this neighbour. Without it that row could be refused for a reason that has nothing to do
    // with the drive's variant.
    AddWorking(62, AddPart(49));
    for (const SCase& c : aCases) {
        m_pField->SetFittingVariantType(c.pszVariant);
        for (long lSide = 1; lSide <= 4; ++lSide) {
            m_bar.Piece()->SetPositionCode(lSide);
            // The same indexing as in the variant test above: "-+-+" lets sides 2 and 4 pass and
            // refuses 1 and 3.
            EXPECT_EQ(m_working.Conditions(AddWorking(c.lType)), c.pszSides[lSide - 1] == '+')
                << c.lType << ", variant \"" << CString(c.pszVariant).ToUtf8() << "\", side " << lSide;
        }
    }
}

// A field's drive takes the place of the window fittings of the types 62 to 68, 70 to 73 and 76 to 83
// on any opening but the PAD windows and the openings 200, 201, 300 and 301; 69, 74 and 75 stay. Each
// type below is machined without the drive, so the drive alone decides.
TEST_F(WindowFittingConditionsTest, ADriveTakesThePlaceOfTheWindowFittingsOfItsTypes)
{
    CPbzMDFAluFacade vantrix;
    vantrix.SetVantrixLine(1);
    CPbzDBHandling::GetObjectW()->SetMDFAluFacades({{m_bar.Piece()->GetFabricationDataNo(), vantrix}});
    AddWorking(80, AddPart(63)); // which type 79 goes with
    // 0x13 is side 3 plus the mark 0x10. An unmarked upright would refuse type 76 even without a
    // drive, and the top bar would refuse type 62.
    m_bar.Piece()->SetPositionCode(0x13); // the right upright, marked for type 76
    m_pField->SetOpeningType(L"Schwing", 202);
    // The range begins below 62 and runs on past 83, so the types on either side of the affected
    // groups are shown to be left alone.
    for (long lType = 60; lType <= 85; ++lType) {
        if (lType == 81 || lType == 83) // 81 asks for no Vantrix line, 83 for opening 200, where no drive stops it
            continue;
        // The expectation is written out as ranges: 69, 74 and 75 fall into the gaps and have to
        // pass behind the drive. Type 82 ends the last range here because 83 has been skipped
        // already.
        const bool bGated = (lType >= 62 && lType <= 68) || (lType >= 70 && lType <= 73) || (lType >= 76 && lType <= 82);
        m_pField->SetDrive(false);
        // The baseline without a drive comes first. If a type were refused here for another
        // reason, the refusal behind the drive would prove nothing.
        EXPECT_TRUE(m_working.Conditions(AddWorking(lType))) << lType << " without the drive";
        m_pField->SetDrive(true);
        EXPECT_EQ(m_working.Conditions(AddWorking(lType)), !bGated) << lType << " behind the drive";
    }
    // The refusal names the openings on which the fitting stays beside a drive.
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    // The drive is still set from the last pass of the loop, and the opening is still 202. The
    // refusal expected below rests on both.
    CPbzWorking* pWorking = AddWorking(62);
    summary.Reinitialize();
    summary.WorkingStarted(*pWorking);
    EXPECT_FALSE(m_working.Conditions(pWorking));
    EXPECT_EQ(summary.GetPendingCauses(),
              L"its own conditions did not take the bar: the field has a drive, which takes the place of the window fitting "
              L"of working type 62 on opening type 202 (the fitting stays beside a drive only on the PAD windows and the "
              L"opening types 200, 201, 300 and 301)");
    summary.Reinitialize();
    // Emptying the shared fabrication data also takes the Vantrix line away, which is what type 81
    // asks for. It can now pass without a drive and be refused behind one, the pair of checks that
    // the loop left out.
    CPbzDBHandling::GetObjectW()->SetMDFAluFacades({});
    m_pField->SetDrive(false);
    EXPECT_TRUE(m_working.Conditions(AddWorking(81)));
    m_pField->SetDrive(true);
    EXPECT_FALSE(m_working.Conditions(AddWorking(81)));
}

// With a negative opening code, Conditions passes over the profile-type key and the rules that
// follow it, but not over the position rules. Two values that would each refuse the working are
// set on purpose, so acceptance proves the skip.
TEST_F(WindowFittingConditionsTest, ANegativeOpeningCodeSkipsTheProfileTypeKeyAndTheRulesAfterIt)
{
    m_pField->SetOpeningCode(-1);
    m_bar.Piece()->SetProfileType(999); // would refuse the working in the key step
    // On an ordinary opening, code 32118 together with use case 9 is refused for type 31.
    m_pPart->SetFittingPartCode(32118);
    CPbzWorking* pWorking = AddWorking(31);
    pWorking->SetPbzUseCase(9); // would be refused by the type-31 rule after the key
    EXPECT_TRUE(m_working.Conditions(pWorking));
    // The key stays 0 because the step that would find it has not run, not because type 999 was
    // looked up and gave nothing.
    EXPECT_EQ(m_working.PrType(), 0);
    // The position rules still apply to the vent bar.
    m_bar.Piece()->SetPositionCode(2);
    // Type 62 is refused on side 2, the top bar, with the negative opening code still set.
    EXPECT_FALSE(m_working.Conditions(AddWorking(62)));
}

// When the bar is a frame bar and the field has no vents, there is no vent profile to judge. The
// working is accepted with the use-case key already found, and the profile-type key remains 0.
TEST_F(WindowFittingConditionsTest, AFrameBarOfAFieldWithoutVentsKeepsTheKeysOfTheFirstRules)
{
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lFrame));
    // The project takes over the new field through the unique pointer, and the reference is to the
    // object it holds. The reference must therefore not be used once the project has let the field
    // go.
    CPbzField& empty = *m_bar.Project().AddField(std::make_unique<CPbzField>(9));
    empty.SetOpeningType(L"Dreh-Kipp", 300);
    empty.SetOpeningCode(s_lInwardRight);
    // Conditions finds the field through the fitting part, so the part has to be moved to the new
    // field for the case to apply.
    m_pPart->SetField(&empty);
    CPbzWorking* pWorking = AddWorking(307);
    pWorking->SetPbzUseCase(12);
    // On an inward vent, type 999 would be refused. Here it is set on the frame bar and does no
    // harm.
    m_bar.Piece()->SetProfileType(999);
    EXPECT_TRUE(m_working.Conditions(pWorking));
    EXPECT_EQ(m_working.UseCaseKey(), 12);
    EXPECT_EQ(m_working.PrType(), 0);
    // A negative opening code and no vent: nothing to read a position from, machined.
    empty.SetOpeningCode(-5);
    // Side 2 would refuse type 62 on a vent bar, as in the test before this one. Acceptance here
    // shows that the position rule is not applied.
    m_bar.Piece()->SetPositionCode(2);
    EXPECT_TRUE(m_working.Conditions(AddWorking(62)));
}

// Each row starts from the fixture's bar, changes what its rule depends on and asks Conditions
// once. Most rules have a row on either side of their limit, so a failure points to the condition
// that differs between the two.
TEST_F(WindowFittingConditionsTest, RulesByWorkingType)
{
    struct SCase
    {
        const char* pszName;
        long lType;
        // Receives the new working for the values that sit on it, such as the use case. The
        // lambdas reach the bar, field and part through the test itself.
        std::function<void(CPbzWorking&)> fnSet;
        bool bExpected;
    };
    // The order of the rows matters where a row adds a part, since the loop's reset does not take
    // parts away. The 315 row without its stay part therefore has to come before the row that adds
    // it.
    const SCase aCases[] = {
        {"315 without its stay part", 315, [&](CPbzWorking&) {}, false},
        {"315 with its stay part", 315, [&](CPbzWorking&) { AddPart(33, 30690); }, true},
        {"35 with the part that excludes it", 35,
         [&](CPbzWorking&) {
             m_pPart->SetFittingPartCode(30622);
             AddPart(26, 31899);
         },
         false},
        {"83 needs opening 200", 83, [&](CPbzWorking&) {}, false},
        {"318 with Amount 3", 318,
         [&](CPbzWorking&) {
             // An Amount of 3 refuses the type-318 working and 2 lets it pass, with nothing else
             // changed between the two rows.
             CEavAttrList info;
             info.AddLong(L"Amount", 3);
             m_pPart->SetInfo(info);
         },
         false},
        {"318 with Amount 2", 318,
         [&](CPbzWorking&) {
             CEavAttrList info;
             info.AddLong(L"Amount", 2);
             m_pPart->SetInfo(info);
         },
         true},
        {"316, use case 3 off openings 200 and 201", 316, [&](CPbzWorking& w) { w.SetPbzUseCase(3); },
         false},
        {"307 right stay on the bottom", 307,
         [&](CPbzWorking&) {
             // The installation text names the side the stay belongs to. "rechts unten" is a right
             // stay, so the bottom bar on which each row starts is refused in spite of the word
             // "unten".
             CEavAttrList info;
             info.AddString(L"InstType", L"rechts unten");
             m_pPart->SetInfo(info);
         },
         false},
        {"307 stay on top with code 31728", 307,
         [&](CPbzWorking&) {
             // Code 31728 ties the stay to the bottom: refused here on side 2, and accepted in a
             // later row on side 4 without any installation text.
             m_pPart->SetFittingPartCode(31728);
             m_bar.Piece()->SetPositionCode(2);
         },
         false},
        {"62 on the top bar", 62, [&](CPbzWorking&) { m_bar.Piece()->SetPositionCode(2); }, false},
        {"62 with a Zendro on the top bar", 62,
         [&](CPbzWorking&) {
             // The top bar alone refuses type 62, as the row above shows. The Zendro variant turns
             // that answer round, and the row after this one shows the upright turning the other
             // way.
             m_bar.Piece()->SetPositionCode(2);
             m_pField->SetFittingVariantType(L"Zendro, Typ 4");
         },
         true},
        {"62 with a Zendro on an upright", 62,
         [&](CPbzWorking&) {
             m_bar.Piece()->SetPositionCode(3);
             m_pField->SetFittingVariantType(L"Zendro, Typ 4");
         },
         false},
        {"67 marked 0x20", 67, [&](CPbzWorking&) { m_bar.Piece()->SetPositionCode(0x21); }, false},
        {"64 behind a drive on opening 300", 64, [&](CPbzWorking&) { m_pField->SetDrive(true); }, true},
        {"64 behind a drive on opening 202", 64,
         [&](CPbzWorking&) {
             m_pField->SetDrive(true);
             m_pField->SetOpeningType(L"Schwing", 202);
         },
         false},
        {"316, use case 3 on opening 201", 316,
         [&](CPbzWorking& w) {
             // Use case 3 of types 316 and 318 depends on the opening. It is refused on the
             // fixture's opening 300 and accepted for 316 once the field has type 201.
             w.SetPbzUseCase(3);
             m_pField->SetOpeningType(L"Kipp links", 201);
         },
         true},
        {"318, use case 3 off openings 200 and 201", 318, [&](CPbzWorking& w) { w.SetPbzUseCase(3); }, false},
        {"307 top stay on the top bar", 307,
         [&](CPbzWorking&) {
             // "oben" ties the stay to the top bar, so the same text passes on side 2 and is
             // refused in the next row on side 4.
             CEavAttrList info;
             info.AddString(L"InstType", L"oben");
             m_pPart->SetInfo(info);
             m_bar.Piece()->SetPositionCode(2);
         },
         true},
        {"307 top stay on the bottom bar", 307,
         [&](CPbzWorking&) {
             CEavAttrList info;
             info.AddString(L"InstType", L"oben");
             m_pPart->SetInfo(info);
         },
         false},
        {"307 left stay on the left bar", 307,
         [&](CPbzWorking&) {
             CEavAttrList info;
             // The side word decides with or without "unten" after it: "links unten" passes on
             // side 1, and plain "links" is refused on side 3.
             info.AddString(L"InstType", L"links unten");
             m_pPart->SetInfo(info);
             m_bar.Piece()->SetPositionCode(1);
         },
         true},
        {"307 left stay on the right bar", 307,
         [&](CPbzWorking&) {
             CEavAttrList info;
             info.AddString(L"InstType", L"links");
             m_pPart->SetInfo(info);
             m_bar.Piece()->SetPositionCode(3);
         },
         false},
        {"307 code 31728 on the bottom bar", 307, [&](CPbzWorking&) { m_pPart->SetFittingPartCode(31728); }, true},
        {"72 on the top bar", 72, [&](CPbzWorking&) { m_bar.Piece()->SetPositionCode(2); }, false},
        {"67 on the bottom bar", 67, [&](CPbzWorking&) {}, false},
        {"67 on an upright", 67, [&](CPbzWorking&) { m_bar.Piece()->SetPositionCode(3); }, true},
        {"76 on an upright marked 0x10", 76, [&](CPbzWorking&) { m_bar.Piece()->SetPositionCode(0x13); }, true},
        {"76 on an upright unmarked", 76, [&](CPbzWorking&) { m_bar.Piece()->SetPositionCode(3); }, false},
        {"76 on the bottom bar", 76, [&](CPbzWorking&) {}, false},
        {"76 on the top bar", 76, [&](CPbzWorking&) { m_bar.Piece()->SetPositionCode(2); }, true},
        {"76 with a Zendro on an upright marked 0x10", 76,
         [&](CPbzWorking&) {
             // The mark 0x10 normally admits type 76 on an upright, so this row shows that the
             // Zendro rule outranks the mark.
             m_bar.Piece()->SetPositionCode(0x13);
             m_pField->SetFittingVariantType(L"Zendro, Typ 5");
         },
         false},
        {"76 behind a drive on opening 202", 76,
         [&](CPbzWorking&) {
             m_pField->SetDrive(true);
             m_pField->SetOpeningType(L"Schwing", 202);
         },
         false},
        {"76 on opening 202 without a drive", 76, [&](CPbzWorking&) { m_pField->SetOpeningType(L"Schwing", 202); },
         true},
        {"75 behind a drive on opening 202: no drive gate", 75,
         [&](CPbzWorking&) {
             m_pField->SetDrive(true);
             m_pField->SetOpeningType(L"Schwing", 202);
         },
         true},
        {"69 behind a drive on opening 202: no drive gate", 69,
         [&](CPbzWorking&) {
             m_pField->SetDrive(true);
             m_pField->SetOpeningType(L"Schwing", 202);
         },
         true},
        {"78 top-hung, series 11, use case 11", 78,
         [&](CPbzWorking& w) {
             // On the top-hung opening 200, type 78 takes a use case by series: series 11 takes
             // 11, series 95 refuses 18, series 44 takes 18 and series 41 refuses 11. Series 7 is
             // tried with use case 5 and passes.
             w.SetPbzUseCase(11);
             m_pField->SetFittingSeries(11);
             m_pField->SetOpeningType(L"Kipp", 200);
         },
         true},
        {"78 top-hung, series 95, use case 18", 78,
         [&](CPbzWorking& w) {
             w.SetPbzUseCase(18);
             m_pField->SetFittingSeries(95);
             m_pField->SetOpeningType(L"Kipp", 200);
         },
         false},
        {"78 top-hung, series 44, use case 18", 78,
         [&](CPbzWorking& w) {
             w.SetPbzUseCase(18);
             m_pField->SetFittingSeries(44);
             m_pField->SetOpeningType(L"Kipp", 200);
         },
         true},
        {"78 top-hung, series 41, use case 11", 78,
         [&](CPbzWorking& w) {
             w.SetPbzUseCase(11);
             m_pField->SetFittingSeries(41);
             m_pField->SetOpeningType(L"Kipp", 200);
         },
         false},
        {"78 top-hung, other series", 78,
         [&](CPbzWorking& w) {
             w.SetPbzUseCase(5);
             m_pField->SetFittingSeries(7);
             m_pField->SetOpeningType(L"Kipp", 200);
         },
         true},
        // The fitting series 41 and 44 take no opening type 202: the field's number decides, whatever
        // words name it.
        {"75 on opening type 202 named by words, series 44", 75,
         [&](CPbzWorking&) {
             m_pField->SetFittingSeries(44);
             m_pField->SetOpeningType(L"Schwing", 202);
         },
         false},
        {"75 on opening type 202 named by words, series 41", 75,
         [&](CPbzWorking&) {
             m_pField->SetFittingSeries(41);
             m_pField->SetOpeningType(L"Schwing", 202);
         },
         false},
        {"75 on opening type 202 named by its number, series 41", 75,
         [&](CPbzWorking&) {
             m_pField->SetFittingSeries(41);
             m_pField->SetOpeningType(L"202", 202);
         },
         false},
        {"75 on a field named \"202\" of number 300, series 41", 75,
         [&](CPbzWorking&) {
             // The counterpart of the rows above: the text reads "202" but the number is 300, and
             // the working passes. A comparison by text would refuse it.
             m_pField->SetFittingSeries(41);
             m_pField->SetOpeningType(L"202", 300);
         },
         true},
        {"75 on opening type 202 of series 7", 75,
         [&](CPbzWorking&) {
             m_pField->SetFittingSeries(7);
             m_pField->SetOpeningType(L"Schwing", 202);
         },
         true},
        {"75 on opening type 200 of series 44", 75,
         [&](CPbzWorking&) {
             m_pField->SetFittingSeries(44);
             m_pField->SetOpeningType(L"200", 200);
         },
         true},
        {"64 behind a drive on opening 201", 64,
         [&](CPbzWorking&) {
             m_pField->SetDrive(true);
             m_pField->SetOpeningType(L"Kipp links", 201);
         },
         true},
        {"64 behind a drive on opening 301", 64,
         [&](CPbzWorking&) {
             m_pField->SetDrive(true);
             m_pField->SetOpeningType(L"Dreh", 301);
         },
         true},
        {"32 on a reinforced frame bar", 32,
         [&](CPbzWorking&) {
             m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lFrame));
             // A reinforcement of 0.2 on a frame bar is enough to refuse type 32. Both the use and
             // the reinforcement are put back after the row.
             m_bar.Piece()->SetOutReinforce2(0.2);
         },
         false},
    };
    // Read before the first row, because several rows overwrite the series and the fixture's own
    // value has to be restored after each of them.
    const long lSeries = m_pField->GetFittingSeries();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The working is created first so that the row can set its use case, and the row runs
        // before Conditions so that its changes count.
        CPbzWorking* pWorking = AddWorking(c.lType);
        c.fnSet(*pWorking);
        CTestWindowsFittingWorking working;
        working.SetWorkPiece(m_bar.Piece());
        EXPECT_EQ(working.Conditions(pWorking), c.bExpected);
        // Back to the fixture's bar for the next case.
        m_bar.Piece()->SetPositionCode(4);
        // What the rows change on the bar, field and part has to be undone here. A new row that
        // sets something else needs its own line in this block, or its change carries over into
        // the rows after it.
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lVent));
        m_bar.Piece()->SetOutReinforce2(0.0);
        m_pField->SetFittingVariantType(L"");
        m_pField->SetDrive(false);
        m_pField->SetOpeningType(L"Dreh-Kipp", 300);
        // The code goes to 0 and the info to an empty list, so an installation text or an Amount
        // from one row cannot decide the next.
        m_pPart->SetFittingPartCode(0);
        m_pPart->SetInfo(CEavAttrList());
        m_pField->SetFittingSeries(lSeries);
    }
}

// The refusal of type 65 beside a drive also has an effect on the part: its first flag is cleared.
// The same working is asked before and after the drive's working is added, so the flag is seen in
// both states.
TEST_F(WindowFittingConditionsTest, Type65ClearsThePartsFirstFlagBesideADriveOfType56)
{
    CPbzWorking* pWorking = AddWorking(65);
    EXPECT_TRUE(m_working.Conditions(pWorking));
    EXPECT_TRUE(m_pPart->GetFirstFlag());
    // The drive is recognised by a working on the bar whose part has fitting type 56. That working
    // is of type 68, not 65.
    AddWorking(68, AddPart(56));
    EXPECT_FALSE(m_working.Conditions(pWorking));
    // The flag sits on the part and not on the working, so other code that reads this part sees
    // the change too.
    EXPECT_FALSE(m_pPart->GetFirstFlag());
}

// The measure set through Rebate decides whether the system becomes part of the key: 7.0 still
// gives the bar's system 12, and 6.9 gives 0. The WindowLock mark on the working depends on a
// passive leaf's part and starts out absent.
TEST_F(WindowFittingConditionsTest, Types69And74TakeTheSystemUnlessTheVentIsNarrowAndFlagThePassiveLeafsLock)
{
    m_bar.Rebate(6, 3, 7.0);
    m_bar.Piece()->SetSideIndicator(1);
    CPbzWorking* pWorking = AddWorking(69);
    EXPECT_TRUE(m_working.Conditions(pWorking));
    EXPECT_EQ(m_working.SystemKey(), 12);
    EXPECT_FALSE(pWorking->GetWorkingInfo().Includes(L"WindowLock"));

    // Just below the limit, so that 7.0 is shown to belong to the wide side.
    m_bar.Rebate(6, 3, 6.9);
    CEavAttrList info;
    info.AddString(L"InstallVent", L"PassiveLeaf");
    // A part of fitting type 23 installed in the passive leaf is what raises WindowLock. Nothing
    // is set on the working itself; Conditions writes the mark into its info.
    AddPart(23)->SetInfo(info);
    EXPECT_TRUE(m_working.Conditions(pWorking));
    // The same working object held 12 after the first call, so this 0 shows that the key is found
    // anew and not carried over.
    EXPECT_EQ(m_working.SystemKey(), 0);
    EXPECT_TRUE(pWorking->GetWorkingInfo().GetBool(L"WindowLock", false));
}

// For the passive leaf of a two-leaf field, the width of the double vent decides which use cases
// type 30 may have, with the change at 55.0. Narrow and wide refuse different use cases, so the
// rows pair each width with one that passes and one that does not.
TEST_F(WindowFittingConditionsTest, Type30OfAPassiveLeafDependsOnTheDoubleVentsWidthAndUseCase)
{
    m_pField->SetLeafCount(2);
    CEavAttrList info;
    info.AddString(L"InstallVent", L"PassiveLeaf");
    m_pPart->SetInfo(info);
    CPbzWorkPiece* pDoubleVent = AddProfile(s_lDoubleVent, 1, 1);
    // The width is read from the double vent's piece, so the field has to know that piece before
    // the rows change it.
    m_pField->SetDoubleVentProfilePiece(pDoubleVent);
    struct SCase
    {
        double dWidth;
        long lUseCase;
        bool bLockPart;
        bool bExpected;
        bool bHorizontalLock;
    };
    // At 54.9 use case 10 is refused and 15 passes; at 55.0 it is the other way round. The
    // horizontal lock part does not change the answer in the last row, but it puts a mark on the
    // working.
    const SCase aCases[] = {
        {54.9, 10, false, false, false}, // narrow double vent: use cases 10 and 16 refused
        {54.9, 15, false, true, false},
        {55.0, 15, false, false, false}, // wide: 15 refused
        {55.0, 10, false, true, false},
        {54.9, 15, true, true, true},    // narrow, 15 with the horizontal lock part (it stays on the field)
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.dWidth << " " << c.lUseCase);
        pDoubleVent->SetWidth(c.dWidth);
        // Guards against adding the lock part twice. As it cannot be taken off again here, a row
        // that needs the field without it has to stand before this one.
        if (c.bLockPart && !m_pField->HasFitting2(55, 31491))
            AddPart(55, 31491);
        CPbzWorking* pWorking = AddWorking(30);
        pWorking->SetPbzUseCase(c.lUseCase);
        EXPECT_EQ(m_working.Conditions(pWorking), c.bExpected);
        // A missing mark reads as false, so the rows without the lock part also prove that nothing
        // was written.
        EXPECT_EQ(pWorking->GetWorkingInfo().GetBool(L"HorizontalLock", false), c.bHorizontalLock);
    }
    // The active leaf's working is not asked.
    m_pPart->SetInfo(CEavAttrList());
    // The double vent still has the width 54.9 from the last row, at which use case 10 was refused
    // for the passive leaf. With the info emptied the same use case passes, so the width rule
    // depends on the leaf.
    CPbzWorking* pWorking = AddWorking(30);
    pWorking->SetPbzUseCase(10);
    EXPECT_TRUE(m_working.Conditions(pWorking));
    EXPECT_EQ(m_working.UseCaseKey(), 10);
}

// The Vantrix cable passages on the hinge side of the frame, 81 (inner chamber, fabrication data without
// the Vantrix line) and 82 (insulating bar, the Vantrix line 1), on a top-hung window and beside it. The
// field opens outward, so that every bar's profile type gets a key and only these rules decide.
TEST_F(WindowFittingConditionsTest, Types81And82ByTopHungSeriesProfileTypeUseCaseSideAndJoints)
{
    // Marks a joint that is absent. Such a row hands the working a null connection, which the
    // rules treat differently from a connection of type 1 or 2.
    constexpr long s_lNoJoint = -1;
    struct SCase
    {
        const char* pszName;
        long lType;
        long lVantrixLine;
        long lOpeningType;
        long lSeries;
        long lProfileType;
        long lUseCase;
        PBZ::EProfileSide eSide;
        long lFirstJoint;  // connection type of the working's first joint, or s_lNoJoint
        long lSecondJoint; // the same of its second joint
        bool bExpected;
        long lPrType; // the profile-type key after the rules (checked when taken)
    };
    const PBZ::EProfileSide eLeft = PBZ::eSideLeft;
    const PBZ::EProfileSide eRight = PBZ::eSideRight;
    // Acceptance also settles the key. Type 81 gives 9 for profile type 235, 10 for 47, 533, 546
    // and 973, and 12 for 57; type 82 gives 9 for 57 as well. Refused rows carry 0 in that column,
    // which is not compared.
    const SCase aCases[] = {
        // 81: fabrication data without the Vantrix line only.
        {"81, Vantrix line 1", 81, 1, 200, 11, 235, 2, eLeft, s_lNoJoint, s_lNoJoint, false, 0},
        {"81, series 11, use case 2", 81, 0, 200, 11, 235, 2, eLeft, s_lNoJoint, s_lNoJoint, true, 9},
        {"81, series 95, use case 2", 81, 0, 201, 95, 235, 2, eLeft, s_lNoJoint, s_lNoJoint, true, 9},
        {"81, series 11, use case 17", 81, 0, 200, 11, 235, 17, eLeft, s_lNoJoint, s_lNoJoint, false, 0},
        {"81, series 95, use case 5", 81, 0, 200, 95, 235, 5, eLeft, s_lNoJoint, s_lNoJoint, false, 0},
        {"81, series 41, use case 17", 81, 0, 200, 41, 235, 17, eLeft, s_lNoJoint, s_lNoJoint, true, 9},
        {"81, series 44, use case 17", 81, 0, 201, 44, 235, 17, eLeft, s_lNoJoint, s_lNoJoint, true, 9},
        {"81, series 44, use case 2", 81, 0, 200, 44, 235, 2, eLeft, s_lNoJoint, s_lNoJoint, false, 0},
        {"81, another series", 81, 0, 200, 7, 235, 5, eLeft, s_lNoJoint, s_lNoJoint, true, 9},
        {"81, not top-hung, series 11, use case 5", 81, 0, 300, 11, 235, 5, eLeft, s_lNoJoint, s_lNoJoint, true, 9},
        {"81, profile type 47", 81, 0, 200, 11, 47, 2, eLeft, s_lNoJoint, s_lNoJoint, true, 10},
        {"81, profile type 533", 81, 0, 200, 11, 533, 2, eLeft, s_lNoJoint, s_lNoJoint, true, 10},
        {"81, profile type 546", 81, 0, 200, 11, 546, 2, eLeft, s_lNoJoint, s_lNoJoint, true, 10},
        {"81, profile type 973", 81, 0, 200, 11, 973, 2, eLeft, s_lNoJoint, s_lNoJoint, true, 10},
        {"81, profile type 57", 81, 0, 200, 11, 57, 2, eLeft, s_lNoJoint, s_lNoJoint, true, 12},
        // 82: the Vantrix line 1 only.
        {"82, Vantrix line 0", 82, 0, 200, 11, 47, 17, eLeft, s_lNoJoint, s_lNoJoint, false, 0},
        // Series 11 or 95, profile types 47, 533, 546 and 973: use case 17 off side 6, joints aside.
        {"82, series 11, type 47, use case 17, side 4", 82, 1, 200, 11, 47, 17, eLeft, 1, 1, true, 10},
        {"82, series 95, type 533, use case 17, side 4", 82, 1, 201, 95, 533, 17, eLeft, 2, s_lNoJoint, true, 10},
        {"82, series 11, type 546, use case 17, side 6", 82, 1, 200, 11, 546, 17, eRight, s_lNoJoint, s_lNoJoint, false, 0},
        {"82, series 11, type 973, use case 2", 82, 1, 200, 11, 973, 2, eLeft, s_lNoJoint, s_lNoJoint, false, 0},
        // Series 11 or 95, other profile types: use case 2 by the second joint.
        {"82, series 11, use case 2, second joint 1", 82, 1, 200, 11, 235, 2, eLeft, s_lNoJoint, 1, false, 0},
        {"82, series 11, use case 2, second joint 3", 82, 1, 200, 11, 235, 2, eLeft, 1, 3, true, 9},
        {"82, series 95, use case 2, no second joint", 82, 1, 200, 95, 57, 2, eRight, 1, s_lNoJoint, true, 9},
        // ... use case 17 off side 6 by the first joint.
        {"82, series 11, use case 17, side 6", 82, 1, 200, 11, 235, 17, eRight, 3, s_lNoJoint, false, 0},
        {"82, series 11, use case 17, no first joint", 82, 1, 200, 11, 235, 17, eLeft, s_lNoJoint, 1, true, 9},
        {"82, series 11, use case 17, first joint 3", 82, 1, 200, 11, 235, 17, eLeft, 3, s_lNoJoint, true, 9},
        {"82, series 95, use case 17, first joint 6", 82, 1, 201, 95, 235, 17, eLeft, 6, s_lNoJoint, true, 9},
        {"82, series 11, use case 17, first joint 1", 82, 1, 200, 11, 235, 17, eLeft, 1, s_lNoJoint, false, 0},
        {"82, series 11, use case 17, first joint 2", 82, 1, 200, 11, 235, 17, eLeft, 2, s_lNoJoint, false, 0},
        // ... other use cases pass.
        {"82, series 11, use case 5, side 6, first joint 1", 82, 1, 200, 11, 235, 5, eRight, 1, 1, true, 9},
        // Series 41 or 44: use case 17 off side 6 by the first joint, whatever the profile type.
        {"82, series 41, use case 17, first joint 3", 82, 1, 200, 41, 235, 17, eLeft, 3, s_lNoJoint, true, 9},
        {"82, series 44, type 47, use case 17, no first joint", 82, 1, 201, 44, 47, 17, eLeft, s_lNoJoint, s_lNoJoint, true, 10},
        {"82, series 41, type 47, use case 17, first joint 1", 82, 1, 200, 41, 47, 17, eLeft, 1, s_lNoJoint, false, 0},
        {"82, series 44, use case 17, side 6", 82, 1, 200, 44, 235, 17, eRight, 3, s_lNoJoint, false, 0},
        {"82, series 41, use case 2", 82, 1, 200, 41, 235, 2, eLeft, 3, s_lNoJoint, false, 0},
        // Other series of a top-hung window pass.
        {"82, another series, use case 5, side 6", 82, 1, 200, 7, 235, 5, eRight, 1, 1, true, 9},
        // A toplight vent: use case 17 off side 6; the profile types 47 to 973 without the joint rule.
        {"82, toplight, use case 17, first joint 3", 82, 1, s_lToplight, 11, 235, 17, eLeft, 3, s_lNoJoint, true, 9},
        {"82, toplight, use case 17, first joint 1", 82, 1, s_lToplight, 11, 235, 17, eLeft, 1, s_lNoJoint, false, 0},
        {"82, toplight, type 47, use case 17, first joint 1", 82, 1, s_lToplight, 11, 47, 17, eLeft, 1, s_lNoJoint, true, 10},
        {"82, toplight, type 47, use case 17, side 6", 82, 1, s_lToplight, 11, 47, 17, eRight, s_lNoJoint, s_lNoJoint, false, 0},
        {"82, toplight, use case 2", 82, 1, s_lToplight, 11, 235, 2, eLeft, 3, s_lNoJoint, false, 0},
        // Neither top-hung nor a toplight: no rule.
        {"82, tilt window, series 11, use case 2, second joint 1", 82, 1, 300, 11, 235, 2, eRight, 1, 1, true, 9},
    };
    // The order has to match the index worked out in the loop: 200, 201, toplight, then the rest.
    const wchar_t* const pszOpening[] = {L"Kipp", L"Kipp links", L"Oberlicht", L"Dreh-Kipp"};
    m_pField->SetOpeningCode(s_lOutwardRight);
    // Both joints live outside the loop because the workings are given their addresses. Each row
    // changes their types again before it asks.
    CPbzConnection first;
    CPbzConnection second;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CPbzMDFAluFacade facade;
        facade.SetVantrixLine(c.lVantrixLine);
        // The line is stored under the bar's own fabrication data number, which is how the rules
        // find it. Setting the whole map for each row also drops the line of the row before.
        CPbzDBHandling::GetObjectW()->SetMDFAluFacades({{m_bar.Piece()->GetFabricationDataNo(), facade}});
        const size_t nOpening = c.lOpeningType == 200 ? 0 : c.lOpeningType == 201 ? 1 : c.lOpeningType == s_lToplight ? 2 : 3;
        m_pField->SetOpeningType(pszOpening[nOpening], c.lOpeningType);
        m_pField->SetFittingSeries(c.lSeries);
        m_bar.Piece()->SetProfileType(c.lProfileType);
        CPbzWorking* pWorking = AddWorking(c.lType);
        pWorking->SetPbzUseCase(c.lUseCase);
        pWorking->SetProfileSide(c.eSide);
        // For an absent joint this stores -1 in an object that the working never gets to see,
        // since the pointer set below is null.
        first.SetConnectionType(static_cast<CElmJointingType::EJointingType>(c.lFirstJoint));
        second.SetConnectionType(static_cast<CElmJointingType::EJointingType>(c.lSecondJoint));
        pWorking->SetConnection(c.lFirstJoint == s_lNoJoint ? nullptr : &first);
        pWorking->SetConnection2(c.lSecondJoint == s_lNoJoint ? nullptr : &second);
        CTestWindowsFittingWorking working;
        working.SetWorkPiece(m_bar.Piece());
        EXPECT_EQ(working.Conditions(pWorking), c.bExpected);
        // The key is compared on accepted rows alone, because a refused working is not looked up
        // and its key has no agreed value.
        if (c.bExpected) {
            EXPECT_EQ(working.PrType(), c.lPrType);
        }
    }
    // Leaves the shared fabrication data empty, so the last row's Vantrix line cannot reach
    // another test.
    CPbzDBHandling::GetObjectW()->SetMDFAluFacades({});
}
