// The long drilling hole: the hole measure from the facade file, the gasket and the joint's angles, and
// the key by facade system.

#include "FacadeTestSupport.h"
#include "dbi/DirectSQL.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexLongDrillingHoleFacade.h"

#include <numbers>
#include <vector>

namespace {

constexpr double s_dRight = std::numbers::pi / 2.0;
// The cases state angles in degrees and the joints take radians; a slope of 10 degrees becomes
// 0.1745.
constexpr double s_dDeg = std::numbers::pi / 180.0;
// Marks a name the working left unset. "TCleatType-1" is something else: a name that is set,
// ending in the -1 of a joint that records no T-cleat type.
const CString s_none = L"-1";
using N = std::array<CString, 6>;

// A bar of the tables below: system 7, use case 42, profile type 60, 150 deep, article 322150, joined at
// a right angle on side 4 by 322160 (profile type 77, 140 deep, 50 wide, offset 2) whose facade-file row
// gives the hole 6.5 and the notch 3.0. A joint on side 1 or 2 lies at the bar's start or end.
struct SHoleBar
{
    // The tables fill this with designated initialisers, which C++ accepts only in the order of
    // declaration. Moving a member therefore breaks the rows that name it, and a new member needs
    // a default that leaves the present rows as they are.
    long lSystem = 7;
    // Where a key names the slope, an angle above 90 reads "VariableUp" and one below 90
    // "VariableDown"; the tables use 100 and 80 for the two.
    double dAngleDeg = 90.0;
    // Positive is a rising joint, negative a falling one. The tables use 5 and -5 for moderate
    // slopes and -12 for one beyond the limit of 10 degrees downwards, where the measure is 0.
    double dAlphaDeg = 0.0;
    long lProfileType = 60;
    long lConnType = 77;
    long lUseCase = 42;
    long lTCleatType = -1;  // -1: the joint records none
    // On Korsa Plus systems a gasket takes a flat 2 mm off the hole, whatever its own depth: with
    // 3.0 the measure falls from 10.5 to 8.5, and with T-cleat 110 from 8.6 to 6.6. Mullions and
    // certain pairs of system and T-cleat are exempt.
    double dGasket = 0.0;
    std::vector<const wchar_t*> vctBarFamilies{};  // families of the bar's article
    std::vector<const wchar_t*> vctConnFamilies{}; // families of the joined article
    std::vector<const wchar_t*> vctSystemFamilies{}; // families of the system, where the row gives it some
    // In rule 9 of the hole table a mullion of 8 needs 3.5 mm more than one of 15: 12.5 against
    // 9.0 for a plain bar, and 10.0 against 6.5 for a transom.
    double dConnIMeasure = 0.0;
    // The key cases compare the two levels. On system 127 a joined level of 1 against the bar's 0
    // gives "LongDrillingHole", while equal levels leave Name1 unset.
    long lBarDrainage = 0;
    long lConnDrainage = 0;
    const wchar_t* pszArticle = L"322150";
    const wchar_t* pszConnArticle = L"322160";
    long lConnUseCase = 61;
    // To be read against the bar's fixed depth of 150. On system 127 an inner corner mullion of
    // 145.0 still counts as deep as the bar and one of 144.9 does not, so a difference of 5 mm is
    // allowed.
    double dConnDepth = 140.0;
    long lSide = 4;
    // Elements 0 to 3 are the cut angles 1 to 4. The first two belong to the bar's start (side 1),
    // the last two to its end (side 2). The default of zero is no right angle, so a rising joint
    // on an end needs its angles given.
    std::array<double, 4> adCutAngles{};
    PBZ::EPrRotation eRotation = PBZ::eRot0;
};

// There are two ways to a bar: MakeBar for the short tests, with the few values they vary as
// parameters, and Build for the tables, which takes a whole SHoleBar and also sets up the master
// data of both articles. Either way the working is made from the bar's piece and its first
// working, Run calls Go, and only then do Names, Variables and GetHoleMeasure give results. The
// facade-file row from the constructor stands behind every measure derived from 6.5.
class LongDrillingHoleTest : public CFacadeTest
{
protected:
    // The row is keyed by the joined article, not by the bar's. It has to be there before a
    // working runs, since the hole and the notch are read from it.
    LongDrillingHoleTest()
    {
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        // The file holds tenths of a millimetre: HoleMass 65 is the 6.5 and NotchMass 30 the 3.0
        // the tests expect. TVTypeNr is the number that both builders set on the joint with
        // SetTCleatTypeNr.
        sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, "
                    L"TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) "
                    L"VALUES (?, 65, 30, 100, 600, 802517, 0, 125, 240, 0)",
                    CDbiParams{CString(L"322160")});
    }

    // A 3000 mm bar (system, article, profile type 60, 150 deep) joined on side 4 by 322160 (type 77).
    std::unique_ptr<CTestBarBuilder> MakeBar(long lSystem, double dAngle = s_dRight, double dAlpha = 0.0,
                                             const wchar_t* pszArticle = L"322150", long lProfileType = 60)
    {
        auto pBar = std::make_unique<CTestBarBuilder>(42, 3000.0, pszArticle, lSystem);
        pBar->Piece()->SetCreator(&m_creator);
        pBar->Piece()->SetProfileType(lProfileType);
        pBar->Piece()->SetDepth(150.0);
        // Type 218 is the long drilling hole; the rule row in the angle test carries the same
        // number.
        pBar->Joint(4, 8, 1000.0, 61, 0, 0, dAngle).Working(2, 218, 4, 0);
        // Without this article number the joint would not lead to the facade-file row the
        // constructor inserted.
        pBar->GetJoined(0)->SetArticleNo(L"322160");
        pBar->GetJoined(0)->SetProfileType(77);
        pBar->GetJoint(0)->SetTCleatTypeNr(802517);
        pBar->GetJoint(0)->SetAlpha(dAlpha);
        return pBar;
    }
    // The caller keeps the working, so its measure and key can still be read after Go; the
    // returned list matters only to the test that adds a rule row.
    static CTVector<CTarmexMacro> Run(CTarmexLongDrillingHoleFacade& hole, CTestBarBuilder& bar)
    {
        CTVector<CTarmexMacro> vct;
        hole.Go(vct, bar.Piece()->GetFirstWorking(), bar.Piece());
        return vct;
    }

    // The bar of a table row, the master data of its articles set afresh.
    std::unique_ptr<CTestBarBuilder> Build(const SHoleBar& b)
    {
        CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
        // The reset must come before the families and values below. It drops what the previous
        // case entered, so that an article made a transom in one row is not still one in the next.
        data.Reset();
        for (const wchar_t* pszFamily : b.vctBarFamilies)
            ArticleFamily(pszFamily, b.pszArticle);
        for (const wchar_t* pszFamily : b.vctConnFamilies)
            ArticleFamily(pszFamily, b.pszConnArticle);
        // Type 900 is entered anew after every reset. A row makes its joined profile an inner
        // corner mullion simply by giving it this type.
        data.GetProfileTypeFamilies().Add(L"InnerCornerMullion", 900);
        CPbzSystemData::SArticleValues bar;
        bar.lDrainageLevel = b.lBarDrainage;
        data.SetArticleValues(b.pszArticle, bar);
        CPbzSystemData::SArticleValues conn;
        conn.lDrainageLevel = b.lConnDrainage;
        conn.dIMeasure = b.dConnIMeasure;
        data.SetArticleValues(b.pszConnArticle, conn);

        auto pBar = std::make_unique<CTestBarBuilder>(b.lUseCase, 3000.0, b.pszArticle, b.lSystem);
        pBar->Piece()->SetCreator(&m_creator);
        pBar->Piece()->SetProfileType(b.lProfileType);
        pBar->Piece()->SetDepth(150.0);
        pBar->Piece()->SetProfileRotation(b.eRotation);
        for (int i = 1; i <= 4; ++i)
            pBar->Piece()->SetCutAngle(i, b.adCutAngles[static_cast<size_t>(i - 1)]);
        // The position has to agree with the side: side 1 lies at 0 and side 2 at 3000, the ends
        // of the bar, and any other side gets a joint at 1000, well within it.
        const double dPosition = b.lSide == 1 ? 0.0 : b.lSide == 2 ? 3000.0 : 1000.0;
        pBar->Joint(b.lSide, 8, dPosition, b.lConnUseCase, 0, 0, b.dAngleDeg * s_dDeg).Working(2, 218, b.lSide, 0);
        CPbzWorkPiece* pJoined = pBar->GetJoined(0);
        pJoined->SetArticleNo(b.pszConnArticle);
        pJoined->SetProfileType(b.lConnType);
        // Depth, width and offset of the joint's partner are set here but not in MakeBar, so
        // expected values of inclined or slanted joints cannot be carried over from one builder to
        // the other.
        pJoined->SetDepth(b.dConnDepth);
        pJoined->SetWidth(50.0);
        CPbzConnection* pJoint = pBar->GetJoint(0);
        pJoint->SetTCleatTypeNr(802517);
        pJoint->SetAlpha(b.dAlphaDeg * s_dDeg);
        pJoint->SetOffset(2.0);
        pJoint->SetGasketDepth(b.dGasket);
        // The type is set only when a row gives one, so that the joint otherwise stays in its own
        // state of recording none, and the key reads "TCleatType-1".
        if (b.lTCleatType != -1)
            pJoint->SetTCleatType(b.lTCleatType);
        return pBar;
    }
    // Takes the base class, since the six names belong to what the facade workings share.
    static N Names(const CTarmexFacade& f)
    {
        return {f.GetName1(), f.GetName2(), f.GetName3(), f.GetName4(), f.GetName5(), f.GetName6()};
    }
    // The formula variables the working hands to its rows (after Go has set its key).
    static CEavCalcFormula Variables(CTarmexLongDrillingHoleFacade& hole)
    {
        // Filled by the working itself, so the test reads the variables under the very names a
        // rule's formula would use, such as "MassM1" or "HorzAngle".
        CEavCalcFormula formula;
        static_cast<CTarmexFacade&>(hole).SetFormulaMeasure(formula);
        return formula;
    }
};

// The measure is formed whether or not a rule matches: no row is added here, and the value is read
// from the working and not from a macro.
TEST_F(LongDrillingHoleTest, HoleMeasureByFacadeFileGasketAndAlpha)
{
    const struct
    {
        long lSystem;
        double dAlphaDeg;
        double dGasket;
        double dHole;
    } aCases[] = {
        {9, 0.0, 0.0, 6.5},    // the facade file's hole dimension
        {41, 0.0, 0.0, 10.5},  // Korsa Plus default
        {41, 0.0, 3.0, 8.5},   // 2 mm less with a gasket and no mullion
        {7, -12.0, 0.0, 0.0},  // steeper than 10 degrees downwards
        {7, 0.0, 0.0, 10.0},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, s_dRight, c.dAlphaDeg * s_dDeg);
        pBar->GetJoint(0)->SetGasketDepth(c.dGasket);
        CTarmexLongDrillingHoleFacade hole(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(hole, *pBar);
        EXPECT_NEAR(hole.GetHoleMeasure(), c.dHole, 1e-9) << c.lSystem << " " << c.dAlphaDeg;
    }
    // A joint falling by 5 degrees stays within the limit of 10 and keeps a measure, unlike the
    // case of -12 above. The bar is made 50 deep for it in place of MakeBar's 150.
    auto pBar = MakeBar(7, s_dRight, -5.0 * s_dDeg);
    pBar->Piece()->SetDepth(50.0);
    CTarmexLongDrillingHoleFacade hole(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    Run(hole, *pBar);
    // The expected value is rounded to three decimals, hence the wider tolerance.
    EXPECT_NEAR(hole.GetHoleMeasure(), 11.368, 0.001);
}

TEST_F(LongDrillingHoleTest, KeysBySystem)
{
    // The last two systems show the limits of the key: system 7 has no branch and leaves every
    // name unset, while system 232 puts "V8" before the type only because the article starts with
    // a zero. KeyTable has the counterparts, system 232 without that zero and system 233 with it,
    // and neither gets the prefix.
    const struct
    {
        long lSystem;
        double dAngle;
        const wchar_t* pszArticle;
        long lProfileType;
        std::array<CString, 6> names;
    } aCases[] = {
        {51, s_dRight + 10.0 * s_dDeg, L"322150", 60,
         {L"PrType60", s_none, L"TCleatType-1", L"VariableUp", s_none, s_none}},
        {9, s_dRight, L"322150", 60, {L"LongDrillingHole", s_none, s_none, L"Rectangular", s_none, s_none}},
        {232, s_dRight, L"0322150", 60, {L"V8PrType60", s_none, L"TCleatType-1", L"Rectangular", s_none, s_none}},
        {127, s_dRight, L"322150", 449, {L"", s_none, s_none, s_none, s_none, s_none}},
        {7, s_dRight, L"322150", 60, {s_none, s_none, s_none, s_none, s_none, s_none}},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, c.dAngle, 0.0, c.pszArticle, c.lProfileType);
        CTarmexLongDrillingHoleFacade hole(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(hole, *pBar);
        const std::array<CString, 6> names = {hole.GetName1(), hole.GetName2(), hole.GetName3(),
                                              hole.GetName4(), hole.GetName5(), hole.GetName6()};
        EXPECT_EQ(names, c.names) << c.lSystem;
    }
}

// At a convex joint on an end of a system-51 bar the hole and the name "Convex90" follow the bar's cut
// angles at that end: the first one keeps the hole, both make "Convex90".
TEST_F(LongDrillingHoleTest, AtAConvexJointOnAnEndTheCutAnglesThereDecide)
{
    // Each side reads only its own pair of angles. In the third row the first angle is 45, so the
    // hole is 0 although the other three are right; in the second only the first is right, which
    // keeps the 6.5 but not the name.
    const struct
    {
        long lSide;
        std::array<double, 4> adCutAngles;
        double dHole;
        CString strName5;
    } aCases[] = {
        {1, {90.0, 90.0, 0.0, 0.0}, 6.5, L"Convex90"},
        {1, {90.0, 45.0, 0.0, 0.0}, 6.5, s_none},
        {1, {45.0, 90.0, 90.0, 90.0}, 0.0, s_none},
        {2, {45.0, 45.0, 90.0, 90.0}, 6.5, L"Convex90"},
        {2, {90.0, 90.0, 60.0, 90.0}, 0.0, s_none},
    };
    for (const auto& c : aCases) {
        // The bar is built by hand because MakeBar puts its joint on side 4, where there is no cut
        // of the bar to read.
        CTestBarBuilder bar(42, 3000.0, L"322150", 51);
        bar.Piece()->SetCreator(&m_creator);
        bar.Piece()->SetProfileType(60);
        bar.Piece()->SetDepth(150.0);
        bar.Joint(c.lSide, 8, c.lSide == 1 ? 0.0 : 3000.0, 61).Working(2, 218, c.lSide, 0);
        bar.GetJoined(0)->SetArticleNo(L"322160");
        bar.GetJoined(0)->SetProfileType(77);
        bar.GetJoint(0)->SetTCleatTypeNr(802517);
        // The positive alpha makes the joint convex. At alpha 0 the cut angles would have no say
        // in the hole of system 51, which is then 6.5.
        bar.GetJoint(0)->SetAlpha(5.0 * s_dDeg);
        for (int i = 1; i <= 4; ++i)
            bar.Piece()->SetCutAngle(i, c.adCutAngles[static_cast<size_t>(i - 1)]);
        CTarmexLongDrillingHoleFacade hole(bar.Piece(), bar.Piece()->GetFirstWorking());
        Run(hole, bar);
        EXPECT_NEAR(hole.GetHoleMeasure(), c.dHole, 1e-9) << "side " << c.lSide << ", cut " << c.adCutAngles[0] << "/"
                                                          << c.adCutAngles[1] << "/" << c.adCutAngles[2] << "/" << c.adCutAngles[3];
        EXPECT_EQ(hole.GetName5(), c.strName5) << "side " << c.lSide << ", cut " << c.adCutAngles[0] << "/" << c.adCutAngles[1]
                                               << "/" << c.adCutAngles[2] << "/" << c.adCutAngles[3];
    }
}

TEST_F(LongDrillingHoleTest, RulesSeeTheAngleAndMacrosTwoAndFifteenNeedAFirstMeasure)
{
    // "HorzAngle" is the deviation from the right angle in degrees, here 10. The result is cut to
    // a whole number, so the added 0.5 rounds it: 10000.5 gives 10000, and a conversion that ends
    // just below 10 still does.
    AddRows({FacadeRule(1, 51, 218, 8, 42, {L"PrType60", L"-1", L"TCleatType-1", L"VariableUp", L"-1", L"-1"}, 100,
                        {L"HorzAngle*1000+0.5"})});
    auto pBar = MakeBar(51, s_dRight + 10.0 * s_dDeg);
    CTarmexLongDrillingHoleFacade hole(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    CTVector<CTarmexMacro> vct = Run(hole, *pBar);
    ASSERT_EQ(vct.size(), 1u);
    EXPECT_EQ(vct[0].GetMasses().at(1), 10000L);

    // Only macros 2 and 15 insist on a first measure other than 0; macro 3 passes with 0.
    const struct
    {
        long lMakroNr;
        long lM1;
        bool bKept;
    } aCases[] = {{15, 0, false}, {2, 0, false}, {15, 4, true}, {3, 0, true}};
    for (const auto& c : aCases) {
        CTarmexMacro macro;
        macro.SetMakroNr(c.lMakroNr);
        EXPECT_EQ(hole.AreMacroMassesOK(macro, L"", {{1, c.lM1}}), c.bKept) << c.lMakroNr;
    }
    // A first measure that is absent altogether is refused just like one of 0, so the check must
    // cope with an empty map.
    CTarmexMacro macro;
    macro.SetMakroNr(15);
    EXPECT_FALSE(hole.AreMacroMassesOK(macro, L"", {}));
}

// The hole measure "MassM1", rule by rule from the top: the first rule whose condition holds decides.
TEST_F(LongDrillingHoleTest, HoleMeasureTable)
{
    // These systems join the Korsa Plus family for the gasket cases at the end of the table, which
    // need systems that the deduction applies to and exempts. The setting outlasts the single
    // case, as Build resets only the article data.
    SetSystems({{177, {L"Facade", L"KorsaPlus"}}, {139, {L"Facade", L"KorsaPlus"}}, {143, {L"Facade", L"KorsaPlus"}},
                {176, {L"Facade", L"KorsaPlus"}}, {127, {L"Facade", L"KorsaPlus"}}, {129, {L"Facade", L"KorsaPlus"}}});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // A second joined article with a notch of 1, which is 0.1 mm, for the one case in which system
    // 232 must not add its 2 mm.
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, "
                L"TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) VALUES ('322170', 65, 1, 0, 0, 802517, 0, 0, 0, 0)");
    const wchar_t* const pszMullion = L"Korsa50sMullion";
    const wchar_t* const pszTransom = L"Korsa50sTransom";
    const wchar_t* const pszMiddle = L"Korsa50sMiddleTransom";
    struct SCase
    {
        // The label goes into the failure trace. Its leading number is the rule that has to
        // decide, counted from the top.
        const char* pszPins;
        SHoleBar bar;
        // One of the odd values can be followed: with T-cleat 119 on Tolvo 50 at a slope of 10
        // degrees, 6.5 / cos 10 + 25 * tan 10 = 6.6003 + 4.4082 = 11.0084, where 25 is half the
        // joined width of 50 that Build sets. At the right angle the same sum falls back to 6.5.
        double dHole;
        // Systems 42 and 233 take the 3.0 of the facade file as it is. System 232 makes it 5.0,
        // except at a joined UF/SG member, where it stays 3.0, and for a file value of 0.1, which
        // stays 0.1.
        double dNotch = 0.0; // the variable "NotchMass" of systems 42, 233 and 232
    };
    // The order of the rules is part of what is tested. The "not" cases show where a bar lands
    // that just misses a rule: system 50 with type 6 at 951 is passed over by rule 2 and ends in
    // rule 15 with 10.0, and system 41 at 952 ends in rule 14 with 10.5. The cases "3 before 4"
    // and "2 before 5" fit two rules at once, and the earlier must win.
    const SCase aCases[] = {
        {"1: system 51", {.lSystem = 51}, 6.5},
        {"2: Korsa 50 Plus, type 6 at 951", {.lSystem = 41, .lProfileType = 6, .lConnType = 951}, 6.5},
        {"2: not for Korsa 50 Plus S", {.lSystem = 50, .lProfileType = 6, .lConnType = 951}, 10.0},
        {"2: not at another joined type", {.lSystem = 41, .lProfileType = 6, .lConnType = 952}, 10.5},
        {"3: Tolvo 50", {.lSystem = 60, .dAngleDeg = 100.0, .lTCleatType = 118}, 6.5},
        {"3: Tolvo 50, T-cleat 119 at 10 degrees", {.lSystem = 60, .dAngleDeg = 100.0, .lTCleatType = 119}, 11.008447494968967},
        {"3: Tolvo 50, T-cleat 119 at the right angle", {.lSystem = 60, .lTCleatType = 119}, 6.5},
        {"4: system 42 and the notch", {.lSystem = 42}, 6.5, 3.0},
        {"4: system 233 and the notch", {.lSystem = 233}, 6.5, 3.0},
        {"5: system 232, the notch 2 mm more", {.lSystem = 232}, 6.5, 5.0},
        {"5: system 232 at a UF/SG member", {.lSystem = 232, .vctConnFamilies = {L"UF_SG"}}, 6.5, 3.0},
        {"5: system 232, a notch of 0.1", {.lSystem = 232, .pszConnArticle = L"322170"}, 6.5, 0.1},
        // A system of the notch that the host data put in a family measured by an earlier row: measured by that
        // row, its notch never read, "NotchMass" 0.
        {"3 before 4: system 42 of the Tolvo 50 family", {.lSystem = 42, .lTCleatType = 118, .vctSystemFamilies = {L"Facade", L"Tolvo50"}}, 6.5, 0.0},
        {"2 before 5: system 232 of the Korsa 50 Plus family, type 6 at 951", {.lSystem = 232, .lProfileType = 6, .lConnType = 951, .vctSystemFamilies = {L"Facade", L"Korsa50Plus"}}, 6.5, 0.0},
        {"6: middle transom at a mullion of I 8", {.vctBarFamilies = {pszMiddle, pszTransom}, .vctConnFamilies = {pszMullion}, .dConnIMeasure = 8.0}, 16.5},
        {"7: the same of drainage level 2", {.vctBarFamilies = {pszMiddle, pszTransom, L"DrainageL2"}, .vctConnFamilies = {pszMullion}, .dConnIMeasure = 8.0}, 15.2},
        {"8: a transom at no mullion", {.vctBarFamilies = {pszTransom}}, 6.5},
        {"9: at a mullion of I 15", {.vctConnFamilies = {pszMullion}, .dConnIMeasure = 15.0}, 9.0},
        {"9: at a mullion of I 8", {.vctConnFamilies = {pszMullion}, .dConnIMeasure = 8.0}, 12.5},
        {"9: an end transom at a mullion of I 8", {.vctBarFamilies = {L"Korsa50sEndTransom", pszTransom}, .vctConnFamilies = {pszMullion}, .dConnIMeasure = 8.0}, 10.0},
        {"9: a transom at a mullion of I 15", {.vctBarFamilies = {pszTransom}, .vctConnFamilies = {pszMullion}, .dConnIMeasure = 15.0}, 6.5},
        {"9: not for use case 43: 13 keeps 0", {.lUseCase = 43, .vctConnFamilies = {pszMullion}, .dConnIMeasure = 15.0}, 0.0},
        {"10: at a split mullion", {.vctConnFamilies = {L"Korsa50sSplitMullion"}}, 9.0},
        {"10: a transom at a split mullion is 8", {.vctBarFamilies = {pszTransom}, .vctConnFamilies = {L"Korsa50sSplitMullion"}}, 6.5},
        {"10: not for a transom at a split mullion that is a mullion: 13 keeps 0", {.lUseCase = 43, .vctBarFamilies = {pszTransom}, .vctConnFamilies = {pszMullion, L"Korsa50sSplitMullion"}}, 0.0},
        {"11: at a middle transom", {.vctConnFamilies = {pszMiddle}}, 9.0},
        {"11: not for a transom at a middle transom that is a mullion: 13 keeps 0", {.lUseCase = 43, .vctBarFamilies = {pszTransom}, .vctConnFamilies = {pszMullion, pszMiddle}}, 0.0},
        {"12: a transom at a mullion of type 126", {.lConnType = 126, .vctBarFamilies = {pszTransom}, .vctConnFamilies = {pszMullion}}, 11.3},
        {"12: a transom at a mullion of type 127", {.lConnType = 127, .vctBarFamilies = {pszTransom}, .vctConnFamilies = {pszMullion}}, 11.3},
        {"13: at a mullion of type 126: kept 0", {.lConnType = 126, .vctConnFamilies = {pszMullion}}, 0.0},
        {"14: Korsa Plus, T-cleat 110", {.lSystem = 41, .lTCleatType = 110}, 8.6},
        {"14: Korsa Plus", {.lSystem = 41, .lTCleatType = 111}, 10.5},
        {"15: any other", {}, 10.0},
        // The gasket: 2 mm less on Korsa Plus systems but at a mullion and for the pairs named.
        {"gasket outside Korsa Plus", {.dGasket = 3.0}, 10.0},
        {"gasket at a mullion", {.lSystem = 41, .dGasket = 3.0, .vctConnFamilies = {pszMullion}}, 6.5},
        {"gasket, 177 with 121", {.lSystem = 177, .lTCleatType = 121, .dGasket = 3.0}, 10.5},
        {"gasket, 139 with 121", {.lSystem = 139, .lTCleatType = 121, .dGasket = 3.0}, 10.5},
        {"gasket, 143 with 121", {.lSystem = 143, .lTCleatType = 121, .dGasket = 3.0}, 10.5},
        {"gasket, 177 with 110", {.lSystem = 177, .lTCleatType = 110, .dGasket = 3.0}, 6.6},
        {"gasket, 176 with 110", {.lSystem = 176, .lTCleatType = 110, .dGasket = 3.0}, 8.6},
        {"gasket, 127 with 110", {.lSystem = 127, .lTCleatType = 110, .dGasket = 3.0}, 8.6},
        {"gasket, 129 with 110", {.lSystem = 129, .lTCleatType = 110, .dGasket = 3.0}, 8.6},
        {"gasket, 176 with 121", {.lSystem = 176, .lTCleatType = 121, .dGasket = 3.0}, 8.5},
        // The inclined joint.
        {"51, falling", {.lSystem = 51, .dAlphaDeg = -5.0}, 0.0},
        {"51, rising on side 4: no first right angle", {.lSystem = 51, .dAlphaDeg = 5.0}, 0.0},
        {"Tolvo 50, rising", {.lSystem = 60, .dAlphaDeg = 5.0, .lTCleatType = 118}, 6.5},
        {"Tolvo 50, falling", {.lSystem = 60, .dAlphaDeg = -5.0, .lTCleatType = 118}, 6.5},
        {"rising", {.dAlphaDeg = 5.0}, 30.620427919739228},
        {"rising at a joined type 6", {.dAlphaDeg = 5.0, .lConnType = 6}, 30.64716678254266},
        {"falling by 12 degrees", {.dAlphaDeg = -12.0}, 0.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszPins);
        // The families must be in place before the working is made and run, since the rules ask
        // for them.
        if (!c.bar.vctSystemFamilies.empty())
            SetSystems({{c.bar.lSystem, c.bar.vctSystemFamilies}});
        auto pBar = Build(c.bar);
        CTarmexLongDrillingHoleFacade hole(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(hole, *pBar);
        EXPECT_NEAR(hole.GetHoleMeasure(), c.dHole, 1e-9);
        const CEavCalcFormula formula = Variables(hole);
        // The variable handed to the formulas must equal the measure the getter returns, or the
        // macros would be drilled to another value than the one tested.
        EXPECT_NEAR(formula.CalculateDoubleResult(L"MassM1"), c.dHole, 1e-9);
        CEavAttrList::EAttrType eType;
        // The variable goes by the system number alone. A bar of system 42 or 232 that an earlier
        // rule has measured still offers "NotchMass", with the value 0, so a formula that names it
        // finds it.
        const bool bNotch = c.bar.lSystem == 42 || c.bar.lSystem == 233 || c.bar.lSystem == 232;
        EXPECT_EQ(formula.GetMeasureList().GetType(L"NotchMass", eType), bNotch);
        if (bNotch) {
            EXPECT_NEAR(formula.CalculateDoubleResult(L"NotchMass"), c.dNotch, 1e-9);
        }
        // The variable is there only at a slope; at the right angle the formula list does not hold
        // it at all.
        EXPECT_EQ(formula.GetMeasureList().GetType(L"HorzAngle", eType), c.bar.dAngleDeg != 90.0);
        // Puts the system back to the plain facade family, because the setting would otherwise
        // last into the following cases.
        if (!c.bar.vctSystemFamilies.empty())
            SetSystems({{c.bar.lSystem, {L"Facade"}}});
    }
}

// The key, system branch by system branch, and within the Korsa branch by the alpha and the profile types.
TEST_F(LongDrillingHoleTest, KeyTable)
{
    // System 70 stands for the Korsa 60 Plus family, while 62 and 104 are in no family but the
    // facade's, so their keys must come from the system number.
    SetSystems({{70, {L"Facade", L"Korsa60Plus"}}, {62, {L"Facade"}}, {104, {L"Facade"}}});
    // Right angles at the start only. With the end at 0, a working that read the wrong pair would
    // fail the cases on side 1.
    const std::array<double, 4> adRightAtStart = {90.0, 90.0, 0.0, 0.0};
    struct SCase
    {
        const char* pszPins;
        SHoleBar bar;
        N names;
    };
    // Short names keep each row of the table on one line.
    const CString r = L"Rectangular";
    const CString h = L"LongDrillingHole";
    // The rows follow the branches of the key, and neighbours often differ in one value only. For
    // the transom names on system 127 the partner decides Name4: a mullion with I 8 gives
    // "ConnIMeasure8", a mullion of type 127 gives the split mullion's name, and I 8 on a profile
    // that is no mullion gives nothing. With alpha 5 both cut angles at the joint's end must be
    // right for "LongDrillingHole" at the start; with alpha -5 the name is "DrillingHoleConcav",
    // and beyond 10 degrees downwards nothing is left.
    const SCase aCases[] = {
        {"51, right angle", {.lSystem = 51}, {L"PrType60", s_none, L"TCleatType-1", r, s_none, s_none}},
        {"51, falling slope", {.lSystem = 51, .dAngleDeg = 80.0}, {L"PrType60", s_none, L"TCleatType-1", L"VariableDown", s_none, s_none}},
        {"51, convex at the start", {.lSystem = 51, .dAlphaDeg = 5.0, .lSide = 1, .adCutAngles = adRightAtStart}, {L"PrType60", s_none, L"TCleatType-1", r, L"Convex90", s_none}},
        {"9, slope", {.lSystem = 9, .dAngleDeg = 80.0}, {h, s_none, s_none, s_none, s_none, s_none}},
        // System 9 is asked before the Tolvo50 family, also where the host data puts it there.
        {"9 of the Tolvo 50 family", {.lSystem = 9, .lTCleatType = 115, .vctSystemFamilies = {L"Facade", L"Tolvo50"}}, {h, s_none, s_none, r, s_none, s_none}},
        {"Tolvo 50", {.lSystem = 60, .dAngleDeg = 100.0, .lTCleatType = 118}, {L"PrType60", s_none, L"TCleatType118", L"VariableUp", s_none, s_none}},
        {"Tolvo 50, convex at the start", {.lSystem = 60, .dAlphaDeg = 5.0, .lSide = 1, .adCutAngles = adRightAtStart}, {L"PrType60", s_none, L"TCleatType-1", r, L"Convex90", s_none}},
        {"42", {.lSystem = 42, .lTCleatType = 111}, {L"PrType60", s_none, L"TCleatType111", r, s_none, s_none}},
        {"233 at joined type 763, slope", {.lSystem = 233, .dAngleDeg = 80.0, .lConnType = 763}, {L"PrType60", s_none, L"TCleatType-1", s_none, L"ConnPrType763", s_none}},
        {"233, a V8 article is no V8 key", {.lSystem = 233, .pszArticle = L"0322150"}, {L"PrType60", s_none, L"TCleatType-1", r, s_none, s_none}},
        {"232, no V8 article", {.lSystem = 232}, {L"PrType60", s_none, L"TCleatType-1", r, s_none, s_none}},
        // The Korsa branch without alpha, by the bar's profile type.
        {"127, 531", {.lSystem = 127, .lProfileType = 531, .lConnDrainage = 1}, {s_none, s_none, s_none, s_none, s_none, s_none}},
        {"127, 1154 turned", {.lSystem = 127, .lProfileType = 1154, .eRotation = PBZ::eRot5}, {h, s_none, r, s_none, L"PrType1154", L"PrRot5"}},
        {"127, 530 at a slope", {.lSystem = 127, .dAngleDeg = 80.0, .lProfileType = 530}, {h, s_none, s_none, s_none, L"PrType530", L"PrRot0"}},
        {"127, inner corner mullion as deep", {.lSystem = 127, .lConnType = 900, .dConnDepth = 145.0}, {h, s_none, r, s_none, s_none, s_none}},
        {"127, inner corner mullion shallower, slope", {.lSystem = 127, .dAngleDeg = 100.0, .lConnType = 900, .dConnDepth = 144.9}, {s_none, s_none, L"VariableUp", s_none, s_none, s_none}},
        {"127, 6 at 951", {.lSystem = 127, .lProfileType = 6, .lConnType = 951, .lTCleatType = 110}, {L"PrType6", s_none, L"TCleatType110", r, L"ConnPrType951", s_none}},
        {"127, 6 at an inner corner mullion", {.lSystem = 127, .lProfileType = 6, .lConnType = 900, .lConnDrainage = 1}, {s_none, s_none, s_none, s_none, s_none, s_none}},
        {"127, 449", {.lSystem = 127, .lProfileType = 449, .lConnDrainage = 1}, {L"", s_none, s_none, s_none, s_none, s_none}},
        {"127, 450", {.lSystem = 127, .lProfileType = 450, .lConnDrainage = 1}, {L"", s_none, s_none, s_none, s_none, s_none}},
        {"127, lower drainage", {.lSystem = 127, .lConnDrainage = 1}, {h, s_none, r, s_none, s_none, s_none}},
        {"127, same drainage, falling slope", {.lSystem = 127, .dAngleDeg = 80.0}, {s_none, s_none, L"VariableDown", s_none, s_none, s_none}},
        {"127, slope at joined type 485", {.lSystem = 127, .dAngleDeg = 80.0, .lConnType = 485, .lConnDrainage = 1}, {h, s_none, s_none, s_none, s_none, s_none}},
        {"176", {.lSystem = 176, .lConnDrainage = 1}, {h, s_none, r, s_none, s_none, s_none}},
        {"129", {.lSystem = 129, .lConnDrainage = 1}, {h, s_none, r, s_none, s_none, s_none}},
        {"32", {.lSystem = 32, .lConnDrainage = 1}, {h, s_none, r, s_none, s_none, s_none}},
        {"144", {.lSystem = 144, .lConnDrainage = 1}, {h, s_none, r, s_none, s_none, s_none}},
        {"Korsa 60 Plus", {.lSystem = 70, .lConnDrainage = 1}, {h, s_none, r, s_none, s_none, s_none}},
        // The transom names.
        {"127, end transom", {.lSystem = 127, .vctBarFamilies = {L"Korsa50sEndTransom"}}, {s_none, L"Korsa50sFinishTr", r, s_none, s_none, s_none}},
        {"127, middle transom at a middle transom", {.lSystem = 127, .vctBarFamilies = {L"Korsa50sMiddleTransom"}, .vctConnFamilies = {L"Korsa50sMiddleTransom"}, .dConnIMeasure = 8.0}, {s_none, L"Korsa50sMiddleTr", r, L"ConnKorsa50sMiddleTr", s_none, s_none}},
        {"127, middle transom of level 2 at I 8", {.lSystem = 127, .vctBarFamilies = {L"Korsa50sMiddleTransom", L"DrainageL2"}, .vctConnFamilies = {L"Korsa50sMullion"}, .dConnIMeasure = 8.0}, {s_none, L"Korsa50sMiddleTrL2", r, L"ConnIMeasure8", s_none, s_none}},
        {"127, middle transom at a split mullion of type 127", {.lSystem = 127, .lConnType = 127, .vctBarFamilies = {L"Korsa50sMiddleTransom"}, .vctConnFamilies = {L"Korsa50sMullion"}, .dConnIMeasure = 15.0}, {s_none, L"Korsa50sMiddleTr", r, L"ConnKorsa50+SSplitMu", s_none, s_none}},
        {"127, middle transom at a profile of I 8 that is no mullion", {.lSystem = 127, .vctBarFamilies = {L"Korsa50sMiddleTransom"}, .dConnIMeasure = 8.0}, {s_none, L"Korsa50sMiddleTr", r, s_none, s_none, s_none}},
        {"127, middle transom at a mullion of type 77", {.lSystem = 127, .vctBarFamilies = {L"Korsa50sMiddleTransom"}, .vctConnFamilies = {L"Korsa50sMullion"}, .dConnIMeasure = 15.0}, {s_none, L"Korsa50sMiddleTr", r, s_none, s_none, s_none}},
        // The Korsa branch with alpha: the adapt angles at the joint's end decide.
        {"127, rising, right at the start", {.lSystem = 127, .dAlphaDeg = 5.0, .lConnDrainage = 1, .lSide = 1, .adCutAngles = adRightAtStart}, {h, s_none, r, s_none, s_none, s_none}},
        {"127, rising, second angle not right", {.lSystem = 127, .dAlphaDeg = 5.0, .lConnDrainage = 1, .lSide = 1, .adCutAngles = {90.0, 45.0, 0.0, 0.0}}, {s_none, s_none, s_none, s_none, s_none, s_none}},
        {"127, rising on side 4", {.lSystem = 127, .dAlphaDeg = 5.0, .lConnDrainage = 1}, {s_none, s_none, s_none, s_none, s_none, s_none}},
        {"127, rising, type 6", {.lSystem = 127, .dAlphaDeg = 5.0, .lProfileType = 6, .lConnDrainage = 1, .lSide = 1, .adCutAngles = adRightAtStart}, {s_none, s_none, s_none, s_none, s_none, s_none}},
        {"127, rising at the end, slope", {.lSystem = 127, .dAngleDeg = 100.0, .dAlphaDeg = 5.0, .lSide = 2, .adCutAngles = {0.0, 0.0, 45.0, 90.0}}, {s_none, s_none, L"VariableUp", s_none, s_none, s_none}},
        {"127, falling by 5", {.lSystem = 127, .dAlphaDeg = -5.0, .lSide = 1, .adCutAngles = adRightAtStart}, {L"DrillingHoleConcav", s_none, r, s_none, s_none, s_none}},
        {"127, falling by 5 at a slope", {.lSystem = 127, .dAngleDeg = 80.0, .dAlphaDeg = -5.0, .lSide = 1, .adCutAngles = adRightAtStart}, {L"DrillingHoleConcav", s_none, s_none, s_none, s_none, s_none}},
        {"127, falling by 12", {.lSystem = 127, .dAlphaDeg = -12.0, .lSide = 1, .adCutAngles = adRightAtStart}, {s_none, s_none, s_none, s_none, s_none, s_none}},
        {"127, falling, type 6", {.lSystem = 127, .dAlphaDeg = -5.0, .lProfileType = 6, .lSide = 1, .adCutAngles = adRightAtStart}, {s_none, s_none, s_none, s_none, s_none, s_none}},
        // Korsa 50 Plus S.
        {"Korsa 50 Plus S", {.lSystem = 50}, {h, s_none, r, s_none, s_none, s_none}},
        {"Korsa 50 Plus S, type 6, end transom", {.lSystem = 50, .lProfileType = 6, .vctBarFamilies = {L"Korsa50sEndTransom"}}, {s_none, L"Korsa50sFinishTr", r, s_none, s_none, s_none}},
        {"Korsa 50 Plus S at a corner mullion", {.lSystem = 50, .dAngleDeg = 80.0, .lConnUseCase = 44}, {s_none, s_none, s_none, s_none, s_none, s_none}},
        {"62", {.lSystem = 62}, {h, s_none, r, s_none, s_none, s_none}},
        {"104, slope", {.lSystem = 104, .dAngleDeg = 80.0}, {h, s_none, s_none, s_none, s_none, s_none}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszPins);
        // A row may move its system into another family for its own run only; the call after the
        // check takes it out again.
        if (!c.bar.vctSystemFamilies.empty())
            SetSystems({{c.bar.lSystem, c.bar.vctSystemFamilies}});
        auto pBar = Build(c.bar);
        CTarmexLongDrillingHoleFacade hole(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(hole, *pBar);
        // All six names are compared at once, so a name set by mistake fails the case just as a
        // missing one does.
        EXPECT_EQ(Names(hole), c.names);
        if (!c.bar.vctSystemFamilies.empty())
            SetSystems({{c.bar.lSystem, {L"Facade"}}});
    }
}

// On side 2 the start and end are exchanged, and at a right angle left and right too, unless the bar is
// one of the turned profile types; other sides keep the reference point.
TEST_F(LongDrillingHoleTest, SideTwoMirrorsByAngleAndTurnedProfile)
{
    // The unchanged point is "AOL", as sides 1 and 4 show. On side 2 the A becomes E, and at a
    // right angle the L becomes R too, giving "EOR". At a slope, or for the turned types 1154 and
    // 530 even at a right angle, only the first letter changes and the result is "EOL".
    const struct
    {
        const char* pszPins;
        SHoleBar bar;
        const char* pszReferencePoint;
    } aCases[] = {
        {"side 2, right angle", {.lSystem = 62, .lSide = 2}, "EOR"},
        {"side 2, slope", {.lSystem = 62, .dAngleDeg = 80.0, .lSide = 2}, "EOL"},
        {"side 2, turned 1154", {.lSystem = 127, .lProfileType = 1154, .lSide = 2}, "EOL"},
        {"side 2, turned 530", {.lSystem = 127, .lProfileType = 530, .lSide = 2}, "EOL"},
        {"side 1", {.lSystem = 62, .lSide = 1}, "AOL"},
        {"side 4", {.lSystem = 62}, "AOL"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszPins);
        auto pBar = Build(c.bar);
        CTarmexLongDrillingHoleFacade hole(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        // The working has to run first, because the mirroring depends on the side, the angle and
        // the profile type it reads from the joint and the bar.
        Run(hole, *pBar);
        EXPECT_EQ(ChangedReferencePoint(hole), c.pszReferencePoint);
    }
}

} // namespace
