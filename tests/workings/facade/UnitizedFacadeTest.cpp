// The unitised-facade workings and the sealing-compound entry: keys from connectors, depths in tenths,
// transom kinds and profile types, and the mirrored reference points.

#include "FacadeTestSupport.h"
#include "eav/AttrList.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnector.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexUnitizedFacade.h"

#include <numbers>

namespace {

// MakeBar joins the transom at this angle, which is why the sealing entry's names below contain
// Rectangular.
constexpr double s_dRight = std::numbers::pi / 2.0;
using N = std::array<CString, 6>;
// Stands for a name that the working leaves unset.
const CString s_none = L"-1";

class UnitizedFacadeTest : public CFacadeTest
{
protected:
    // A 3000 mm bar (system, profile type, depth, article 322150) joined on lSide by 322160 (type lConnType).
    std::unique_ptr<CTestBarBuilder> MakeBar(long lSystem, long lWorkingType, long lProfileType = 60,
                                             double dDepth = 52.37, long lSide = 1, long lConnType = 77,
                                             std::initializer_list<long> lstConnectors = {}, long lInfoSide = 0)
    {
        // Use case 42 and the joint type 8 set below are fixed for every bar; a rule row must
        // carry the same values to match. Tests that need another use case or article overwrite it
        // on the finished bar.
        auto pBar = std::make_unique<CTestBarBuilder>(42, 3000.0, L"322150", lSystem);
        pBar->Piece()->SetCreator(&m_creator);
        pBar->Piece()->SetProfileType(lProfileType);
        pBar->Piece()->SetDepth(dDepth);
        pBar->Joint(lSide, 8, 1000.0, 61, 0, 0, s_dRight).Working(2, lWorkingType, lSide, 0);
        pBar->GetJoined(0)->SetArticleNo(L"322160");
        pBar->GetJoined(0)->SetProfileType(lConnType);
        CTVector<CPbzConnector> vct;
        // The connectors share one article number and differ only in type, which is what the keys
        // are built from. An empty list gives the joint no connectors.
        for (long lType : lstConnectors)
            vct.emplace_back(L"841908", lType);
        pBar->GetJoint(0)->SetConnectors(vct);
        CEavAttrList info;
        // The profile side reaches the workings through the working's info, not through the joint,
        // so a test can vary it independently of lSide.
        info.AddLong(L"ProfileSide", lInfoSide);
        pBar->Piece()->GetFirstWorking()->SetWorkingInfo(info);
        return pBar;
    }
    // Runs Go first, because the names are read from the facade afterwards. The macros land in a
    // local vector and are dropped unless the caller passes its own. T may also be the base class,
    // as in the test of system 42.
    template <class T>
    static N Run(T& facade, CTestBarBuilder& bar, CTVector<CTarmexMacro>* pMacros = nullptr)
    {
        CTVector<CTarmexMacro> vct;
        facade.Go(pMacros ? *pMacros : vct, bar.Piece()->GetFirstWorking(), bar.Piece());
        return {facade.GetName1(), facade.GetName2(), facade.GetName3(),
                facade.GetName4(), facade.GetName5(), facade.GetName6()};
    }
};

// System 42 builds the key from the two articles and the connector type. System 232 names a
// connector group instead: a lone 80 gives none, 80 with 82 gives eCC_Nailed, and 419 with 82
// gives the corner sashbar. ProfDe523 is the depth 52.37 in tenths, cut off rather than rounded:
// 523.7 becomes 523.
TEST_F(UnitizedFacadeTest, NailHoleKeys)
{
    const struct
    {
        long lSystem;
        std::initializer_list<long> lstConnectors;
        N names;
    } aCases[] = {
        {42, {80}, {L"322150", L"322160", L"80", s_none, s_none, s_none}},
        {42, {}, {L"322150", L"322160", s_none, s_none, s_none, s_none}},
        {232, {80, 82}, {L"UFFNailHole", L"eCC_Nailed", L"ProfDe523", s_none, s_none, s_none}},
        {232, {419, 82}, {L"UFFNailHole", L"eCC_NailedCornerSashbar", L"ProfDe523", s_none, s_none, s_none}},
        {232, {80}, {L"UFFNailHole", s_none, L"ProfDe523", s_none, s_none, s_none}},
        {232, {81, 417}, {L"UFFNailHole", L"eCC_Nailed", L"ProfDe523", s_none, s_none, s_none}},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 235, 60, 52.37, 1, 77, c.lstConnectors);
        CTarmexUFFNailHole hole;
        EXPECT_EQ(Run(hole, *pBar), c.names) << c.lSystem;
    }
}

// On info side 2 connector 419 leaves the group name unset, although 80 is present too; on side 1
// it gives the corner sashbar. With 7 in place of 419, side 2 yields eCC_Nailed. One member of the
// nailed group is enough: 414 is not in it, but 415 beside it is. System 42 ignores the connectors
// and names the transom kinds.
TEST_F(UnitizedFacadeTest, AdhesiveHoleKeys)
{
    const struct
    {
        long lSystem;
        std::initializer_list<long> lstConnectors;
        long lInfoSide;
        N names;
    } aCases[] = {
        {41, {419, 80}, 2, {L"UFFAdhesiveHole", L"ProfileType60", s_none, L"ProfDe523", s_none, s_none}},
        {41, {419, 80}, 1,
         {L"UFFAdhesiveHole", L"ProfileType60", L"eCC_NailedCornerSashbar", L"ProfDe523", s_none, s_none}},
        {41, {7, 80}, 2, {L"UFFAdhesiveHole", L"ProfileType60", L"eCC_Nailed", L"ProfDe523", s_none, s_none}},
        // The nailed group: 80, 81, 82, 415, 416 and 417.
        {41, {81}, 0, {L"UFFAdhesiveHole", L"ProfileType60", L"eCC_Nailed", L"ProfDe523", s_none, s_none}},
        {41, {82}, 0, {L"UFFAdhesiveHole", L"ProfileType60", L"eCC_Nailed", L"ProfDe523", s_none, s_none}},
        {41, {414, 415}, 0, {L"UFFAdhesiveHole", L"ProfileType60", L"eCC_Nailed", L"ProfDe523", s_none, s_none}},
        {41, {416}, 0, {L"UFFAdhesiveHole", L"ProfileType60", L"eCC_Nailed", L"ProfDe523", s_none, s_none}},
        {41, {417}, 0, {L"UFFAdhesiveHole", L"ProfileType60", L"eCC_Nailed", L"ProfDe523", s_none, s_none}},
        {41, {418, 83}, 0, {L"UFFAdhesiveHole", L"ProfileType60", s_none, L"ProfDe523", s_none, s_none}},
        {42, {}, 0, {L"NormalTransom", L"ProfDe523", s_none, L"BarHeight0", L"ConnNormalTransom", s_none}},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 236, 60, 52.37, 1, 77, c.lstConnectors, c.lInfoSide);
        CTarmexUFFAdhesiveHole hole;
        EXPECT_EQ(Run(hole, *pBar), c.names) << c.lSystem << " " << c.lInfoSide;
    }
}

TEST_F(UnitizedFacadeTest, CutBackDrillSideAndNotchForScrew)
{
    {
        // Differs from the next block only in profile type: 77 leaves the first name unset, 60
        // gets the key with both articles.
        auto pBar = MakeBar(233, 248, 77);
        CTarmexUFFCutBack cut;
        EXPECT_EQ(Run(cut, *pBar)[0], s_none);
    }
    {
        auto pBar = MakeBar(233, 248, 60);
        CTarmexUFFCutBack cut;
        EXPECT_EQ(Run(cut, *pBar), (N{L"UFFCutBack", L"322150", L"322160", s_none, s_none, s_none}));
    }
    {
        // System 42 names the transom kinds and measures; other systems have no cut-back.
        auto pBar = MakeBar(42, 248, 60);
        CTarmexUFFCutBack cut;
        const N names = Run(cut, *pBar);
        // The sixth name is left out of the comparison. It tells whether the bar will be turned,
        // which depends on the machine and is checked with known settings in
        // System42TransomNamesAndTheFlatCutBack.
        EXPECT_EQ((N{names[0], names[1], names[2], names[3], names[4], s_none}),
                  (N{L"NormalTransom", L"ProfDe523", s_none, L"BarHeight0", L"ConnNormalTransom", s_none}));
        auto pOther = MakeBar(7, 248, 60);
        CTarmexUFFCutBack other;
        EXPECT_EQ(Run(other, *pOther)[0], s_none);
    }
    {
        auto pBar = MakeBar(7, 239);
        CTarmexUFFDrillSide drill;
        EXPECT_EQ(Run(drill, *pBar), (N{L"UFFDrillSide", L"ProfileType60", s_none, s_none, s_none, s_none}));
    }
    {
        auto pBar = MakeBar(42, 258);
        CTarmexUFFNotchForScrew notch;
        EXPECT_EQ(Run(notch, *pBar)[0], CString(L"UFFNotchForScrew"));
    }
    {
        // A bar whose article begins with the digit zero is a V8 bar.
        auto pBar = MakeBar(7, 239);
        // Replaces the article that MakeBar has set, so it must come after MakeBar and before Run.
        // The leading zero puts V8 into name 5.
        pBar->Piece()->SetArticleNo(L"032150");
        CTarmexUFFDrillSide drill;
        EXPECT_EQ(Run(drill, *pBar), (N{L"UFFDrillSide", L"ProfileType60", s_none, s_none, L"V8", s_none}));
    }
    // The notch for the screw: system 42 only, and not in a UF/SG member.
    {
        auto pBar = MakeBar(41, 258);
        CTarmexUFFNotchForScrew notch;
        EXPECT_EQ(Run(notch, *pBar)[0], s_none);
    }
    {
        // MakeBar gives this article to every bar, so the family would also apply to a bar built
        // after this point; the block therefore stands last.
        ArticleFamily(L"UF_SG", L"322150");
        auto pBar = MakeBar(42, 258);
        CTarmexUFFNotchForScrew notch;
        EXPECT_EQ(Run(notch, *pBar)[0], s_none);
    }
}

TEST_F(UnitizedFacadeTest, SealingEntryOfAType763BarNamesNoMore)
{
    // The last four fields have defaults, so a row lists them only as far as it departs from
    // system 42, joined type 77, article 322150 or machine 30343.
    const struct
    {
        long lProfileType;
        N names;
        long lSystem = 42;
        long lConnType = 77;
        const wchar_t* pszArticle = L"322150";
        long lMachineType = 30343;
    } aCases[] = {
        {763, {L"SealingMassEntry", L"PrType763", s_none, s_none, L"Rectangular", s_none}},
        {60, {L"SealingMassEntry", L"PrType60", L"BarHeight0", L"TCleatType-1", L"Rectangular", L"PbzType30343"}},
        {60, {L"SealingMassEntry", L"PrType60", L"BarHeight0", L"TCleatType-1", L"Rectangular", s_none}, 42, 77, L"322150", 30344},
        // A joined profile of type 763: its type instead of the T-cleat's, and no machine.
        {60, {L"SealingMassEntry", L"PrType60", L"BarHeight0", L"ConnPrType763", L"Rectangular", s_none}, 42, 763},
        {60, {L"SealingMassEntry", L"PrType60", L"BarHeight0", L"TCleatType-1", L"Rectangular", L"PbzType30343"}, 232},
        {60, {L"V8SealingMassEntry", L"PrType60", L"BarHeight0", L"TCleatType-1", L"Rectangular", L"PbzType30343"}, 232, 77, L"032150"},
        {60, {L"SealingMassEntry", L"PrType60", L"BarHeight0", L"TCleatType-1", L"Rectangular", L"PbzType30343"}, 42, 77, L"032150"},
        {763, {L"SealingMassEntry", L"PrType763", s_none, s_none, L"Rectangular", s_none}, 232, 77, L"032150"},
        // Only systems 42 and 232 have the entry.
        {60, {s_none, s_none, s_none, s_none, s_none, s_none}, 41},
        {763, {s_none, s_none, s_none, s_none, s_none, s_none}, 233},
    };
    for (const auto& c : aCases) {
        // The creator is shared by all cases, so each one sets its machine type anew before its
        // bar is run.
        m_creator.SetMachineType(c.lMachineType);
        auto pBar = MakeBar(c.lSystem, 237, c.lProfileType, 52.37, 1, c.lConnType);
        pBar->Piece()->SetArticleNo(c.pszArticle);
        CTarmexSealingMassEntry entry;
        EXPECT_EQ(Run(entry, *pBar), c.names) << "system " << c.lSystem << ", " << CString(c.pszArticle).ToUtf8()
                                              << " type " << c.lProfileType << " at type " << c.lConnType
                                              << ", machine " << c.lMachineType;
    }
}

TEST_F(UnitizedFacadeTest, TheBaseMirrorsByProfileSideAndJointSide)
{
    // The row's system, working type, joint type and use case are those of the bars built below,
    // so each run yields exactly one macro to look at.
    AddRows({FacadeRule(1, 7, 239, 8, 42, {L"UFFDrillSide", L"ProfileType60", L"-1", L"-1", L"-1", L"-1"}, 100, {L"1"})});
    const struct
    {
        long lSide;
        long lInfoSide;
        const wchar_t* pszReference;
        bool bTopField = false;
    } aCases[] = {{4, 2, L"EOR"}, {4, 0, L"AOR"}, {1, 2, L"EOL"}, {3, 0, L"AOL"},
                  // Sides 3 and 5 mirror R/L when a field lies above the bar.
                  {3, 0, L"AOR", true}, {5, 0, L"AOR", true}, {5, 0, L"AOL"}, {2, 0, L"AOL", true}, {1, 0, L"AOL", true}};
    for (const auto& c : aCases) {
        auto pBar = MakeBar(7, 239, 60, 52.37, c.lSide, 77, {}, c.lInfoSide);
        pBar->Piece()->SetHasTopField(c.bTopField);
        CTarmexUFFDrillSide drill;
        CTVector<CTarmexMacro> vct;
        Run(drill, *pBar, &vct);
        // Stops the test when there is no macro, since the next line reads the first element.
        ASSERT_EQ(vct.size(), 1u);
        EXPECT_EQ(vct[0].GetReferencePoint(), CString(c.pszReference)) << c.lSide << " " << c.lInfoSide << " " << c.bTopField;
    }
}

// The sealing entry marks the macros of a system 42 or 232 bar of use case 398 and profile type 763 to stay
// as they are when added, and exchanges R/L and A/E on a joint on side 2.
TEST_F(UnitizedFacadeTest, SealingEntryMarksTheType763BarAndMirrorsOnSideTwo)
{
    // The third, fourth and fifth rows each change one of system, use case and profile type, and
    // each loses the mark. The row for side 2 with use case 42 shows that the exchange does not
    // depend on the mark.
    const struct
    {
        long lSystem;
        long lUseCase;
        long lProfileType;
        long lSide;
        const char* pszExpected;
    } aCases[] = {
        {42, 398, 763, 4, "AOL unchanged"}, {232, 398, 763, 2, "EOR unchanged"}, {41, 398, 763, 4, "AOL"},
        {42, 397, 763, 4, "AOL"},           {42, 398, 762, 4, "AOL"},           {42, 42, 60, 2, "EOR"},
        {42, 42, 60, 4, "AOL"},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 237, c.lProfileType, 52.37, c.lSide);
        // MakeBar always builds use case 42, so the case's own value is set before the run.
        pBar->Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        CTarmexSealingMassEntry entry;
        // The names are of no interest here; the run gives the entry its bar and working before
        // the reference point is changed.
        Run(entry, *pBar);
        EXPECT_EQ(ChangedReferencePoint(entry), c.pszExpected)
            << "system " << c.lSystem << ", use case " << c.lUseCase << ", type " << c.lProfileType << ", side " << c.lSide;
    }
}

// System 42's adhesive hole and cut-back name the static transoms on either side, the bar's depth and bar
// height in tenths; the cut-back of a bar that the machine lays flat (its overall depth beyond the 120 mm
// the machine stands) is to be turned.
TEST_F(UnitizedFacadeTest, System42TransomNamesAndTheFlatCutBack)
{
    MachineSettings(30342, 120.0);
    // This test uses its own creator, initialised after the machine settings above, in place of
    // the fixture's.
    CPbzAluCreator creator;
    creator.Init();
    // Only the bar height is filled in. It appears in the key in tenths, cut off: 42.57 becomes
    // BarHeight425.
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322150", [] {
        CPbzSystemData::SArticleValues values;
        values.dBarHeight = 42.57;
        return values;
    }());
    // The limit itself still stands: 120.0 gives no sixth name, 120.1 gives WillBeTurned. Only the
    // cut-back, type 248, asks for it; the adhesive hole at 130.0 leaves the name unset.
    const struct
    {
        long lType;
        bool bStatic;     // the bar's article is a static transom
        bool bConnStatic; // the joined article is one
        double dOverallDepth;
        N names;
    } aCases[] = {
        {236, true, false, 120.0, {L"StaticTransom", L"ProfDe523", s_none, L"BarHeight425", L"ConnNormalTransom", s_none}},
        {236, false, true, 130.0, {L"NormalTransom", L"ProfDe523", s_none, L"BarHeight425", L"ConnStaticTransom", s_none}},
        {248, true, true, 120.0, {L"StaticTransom", L"ProfDe523", s_none, L"BarHeight425", L"ConnStaticTransom", s_none}},
        {248, false, false, 120.1, {L"NormalTransom", L"ProfDe523", s_none, L"BarHeight425", L"ConnNormalTransom", L"WillBeTurned"}},
        {248, true, false, 130.0, {L"StaticTransom", L"ProfDe523", s_none, L"BarHeight425", L"ConnNormalTransom", L"WillBeTurned"}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.lType << ", static " << c.bStatic << "/" << c.bConnStatic
                                        << ", overall depth " << c.dOverallDepth);
        CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
        // Families outlast a case, so they are cleared first; otherwise the static transom of the
        // first case would still be one in the second.
        data.GetArticleFamilies().Reset();
        if (c.bStatic)
            ArticleFamily(L"StaticTransom", L"322150");
        if (c.bConnStatic)
            ArticleFamily(L"StaticTransom", L"322160");
        auto pBar = MakeBar(42, c.lType);
        // Overrides the creator that MakeBar has just set, so that the 120 mm limit applies to
        // this bar.
        pBar->Piece()->SetCreator(&creator);
        pBar->Piece()->SetOverallDepth(c.dOverallDepth);
        std::unique_ptr<CTarmexFacade> pFacade;
        if (c.lType == 236)
            pFacade = std::make_unique<CTarmexUFFAdhesiveHole>();
        else
            pFacade = std::make_unique<CTarmexUFFCutBack>();
        EXPECT_EQ(Run(*pFacade, *pBar), c.names);
        CEavCalcFormula formula;
        pFacade->SetFormulaMeasure(formula);
        // The formula's depth is the sum of bar depth and bar height, 94.94, taken from the full
        // values and not from the shortened tenths in the names.
        EXPECT_NEAR(formula.CalculateDoubleResult(L"Depth"), 52.37 + 42.57, 1e-9);
    }
}

} // namespace
