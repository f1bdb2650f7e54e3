// The layouts' shared rules: the interval count under a maximum spacing, the rebate offset of an
// article, and what each driver does with a macro placed off the bar.

#include "FixingFixture.h"
#include "GeneralWorkingsFixture.h"

#include "eav/EavException.h"
#include "eav/Texts.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexLayoutTools.h"
#include "workings/general/TarmexPlacement.h"

#include <limits>

TEST(LayoutToolsTest, IntervalCountIsTheSmallestWithinTheSpacing)
{
    struct SCase
    {
        double dLength;
        double dMaxSpacing;
        long lExpected;
    };
    const SCase aCases[] = {
        {1700.0, 700.0, 3},  // 850 > 700, 566.7 is not
        {1600.0, 800.0, 2},  // exactly the spacing is within it
        {1600.0, 0.0, 2},    // no limit
        {1600.0, -5.0, 2},   // a negative limit is no limit
        {900.0, 250.0, 4},   // 300, 225
        {std::numeric_limits<double>::infinity(), 1.0, 2}, // a broken length does not spin
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.dLength);
        EXPECT_EQ(CTarmexLayoutTools::GetIntervalCount(c.dLength, c.dMaxSpacing), c.lExpected);
    }
}

TEST_F(FixingTest, RebateOffsetIsTheArticlesOrZero)
{
    EXPECT_EQ(CTarmexLayoutTools::GetOffsetX(L"QV-SCHIENE"), 12.5);
    EXPECT_EQ(CTarmexLayoutTools::GetOffsetX(L"470010"), 0.0);
    EXPECT_EQ(CTarmexLayoutTools::GetOffsetX(L"unbekannt"), 0.0);
}

namespace {

// A bar of 1000 mm in the job and a drainage working whose fitting is "BESCHLAG-7"; Drainage(m1) is a
// drainage macro with measure 1 m1.
class PlacementTest : public GeneralWorkingsTest
{
protected:
    PlacementTest()
    {
        Join(m_bar);
        m_fitting.SetArticle(L"BESCHLAG-7");
        m_working.SetFittingPart(&m_fitting);
    }
    static CTarmexMacro Drainage(long lMass1)
    {
        CTarmexMacro macro;
        macro.SetMakroNr(310);
        macro.SetReferencePoint(L"AUL");
        macro.SetMasses({{1, lMass1}, {2, 10}, {3, 20}, {4, 30}});
        return macro;
    }

    CTestBarBuilder m_bar{8, 1000.0};
    CPbzFittingPart m_fitting{7};
    CPbzWorking m_working{PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft};
};

} // namespace

// Off the bar a macro is dropped and told; the drivers differ in whether a comment line is spared and
// whether the message names the host working's fitting.
TEST_F(PlacementTest, MacroOffTheBarIsDroppedAndToldByTheDriversRule)
{
    struct SCase
    {
        const char* pszName;
        CTarmexPlacement::SOffBar offBar;
        size_t nKept;              // of the macro and the comment line, both placed off the bar
        const wchar_t* pszFitting; // in every message
    };
    const SCase aCases[] = {
        {"workings that lay out positions", {}, 0, L"BESCHLAG-7"},
        {"drainage", {.bKeepComments = true, .bNameFitting = false, .bTrace = true}, 1, L", ?:"},
        {"fixing", {.bNameFitting = false}, 0, L", ?:"},
    };
    CTarmexMacro comment;
    comment.SetDescription(L"Entwässerung");
    CTVector<CTarmexMacro> vctMacros;
    vctMacros.Add(Drainage(0));
    vctMacros.Add(comment);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const size_t nBefore = m_ui->GetMessages().size();
        CTVector<CTarmexMacro> vctResult;
        CTarmexPlacement(m_bar.Piece(), &m_working, c.offBar).Add(1000.5, vctMacros, vctResult);
        ASSERT_EQ(vctResult.size(), c.nKept);
        if (c.nKept == 1) {
            EXPECT_TRUE(vctResult[0].IsComment());
        }
        ASSERT_EQ(m_ui->GetMessages().size() - nBefore, 2u - c.nKept);
        for (size_t i = nBefore; i < m_ui->GetMessages().size(); ++i) {
            EXPECT_NE(m_ui->GetMessages()[i].strText.Find(c.pszFitting), -1) << m_ui->GetMessages()[i].strText;
        }
    }
    // On the bar's very end both stay, untold.
    const size_t nBefore = m_ui->GetMessages().size();
    CTVector<CTarmexMacro> vctResult;
    CTarmexPlacement(m_bar.Piece(), &m_working).Add(1000.0, vctMacros, vctResult);
    EXPECT_EQ(vctResult.size(), 2u);
    EXPECT_EQ(m_ui->GetMessages().size(), nBefore);
}

// Only the macro that lands off the bar is left out: the macros placed with it stay, and the message
// says just that (not that the bar's further rules were dropped).
TEST_F(PlacementTest, TheMessageSaysOnlyThatMacroIsLeftOutAndTheOthersArePlaced)
{
    CTVector<CTarmexMacro> vctMacros;
    vctMacros.Add(Drainage(0));
    vctMacros.Add(Drainage(-10));
    const size_t nBefore = m_ui->GetMessages().size();
    CTVector<CTarmexMacro> vctResult;
    CTarmexPlacement(m_bar.Piece(), &m_working).Add(1000.5, vctMacros, vctResult);
    ASSERT_EQ(vctResult.size(), 1u);
    EXPECT_EQ(vctResult[0].GetMass1(), 9995);
    ASSERT_EQ(m_ui->GetMessages().size(), nBefore + 1);
    EXPECT_EQ(m_ui->GetMessages().back().strText,
              CEavException::FormatText(DbiGetText(91704), m_bar.Piece()->GetProfileName(), GetWorkingTypeName(101),
                                        L"BESCHLAG-7", 1000.5));
    EXPECT_EQ(m_ui->GetMessages().back().strText.Find(L"nicht ausgewertet"), -1);
}
