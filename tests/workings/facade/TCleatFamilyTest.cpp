// What the T-cleat workings share: the T-cleat type filter and the second-measure check in the rule
// pipeline (through a working made of the shared rules), the distance rules, the depth caps, the side
// word, the fire-rating message and the reference points.

#include "FacadeTestSupport.h"
#include "dbi/DirectSQL.h"
#include "eav/Texts.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexFacade.h"
#include "workings/facade/TarmexTCleatFamily.h"

#include <numbers>

namespace {

using Family = CTarmexTCleatFamily;
using Names = std::array<const wchar_t*, 6>;
// Shared by the rule rows and by the working on the bar, so both name the same working type.
constexpr long s_lWorkID = 223;

// A T-cleat working of the shared rules: the joint's T-cleat type filters the rows (R1), measure 2 must
// be above 0 (R2), each row may yield its mirror (R10), and the finished macros are marked and mirrored
// at side 4 (R9).
class CFakeTCleatWorking : public CTarmexFacade
{
public:
    // Hands on only the first four of the six names. Entries 5 and 6 of m_aNames are not read
    // here, so a test that puts a name there would see no effect.
    void SetNamesAndDatas() override
    {
        SetName1(m_aNames[0]);
        SetName2(m_aNames[1]);
        SetName3(m_aNames[2]);
        SetName4(m_aNames[3]);
        // Kept in a field because FilterEntries compares the rows with it; it has to be fetched
        // before the rows are filtered.
        m_lTCleatType = Family::GetTCleatType(GetWorking(), GetWorkPiece());
    }
    bool FilterEntries() override { return Family::FilterTCleatType(*this, m_lTCleatType); }
    bool AreMacroMassesOK(const CTarmexMacro&, const CString&, const std::map<long, long>& mapMasses) override
    {
        return Family::IsSecondMassPositive(mapMasses);
    }
    // With m_bSecond off, the && stops before MakeSecondEntry, so the macro is left untouched and
    // the row yields one macro.
    bool IsSecondEntry(CTarmexMacro& macro) override { return m_bSecond && Family::MakeSecondEntry(macro); }
    // Both steps run without a condition on system or bar, so a finished macro carries the mark,
    // and side 4 turns AOL into AOR.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override
    {
        Family::MarkUnchanged(vctMacros);
        Family::MirrorAtSide4(*this, vctMacros);
    }

    // Name 3 is the T-cleat column by default, so a row's data 3 lists the types it fits.
    Names m_aNames = {L"Key", L"-1", L"TCleatType", L"-1", L"-1", L"-1"};
    long m_lTCleatType = -1;
    bool m_bSecond = false;
};

// Builds a row for system 41, joint type 8 and use case 60, the values of the fixture's bar.
// Measure 1 is fixed at 1, which Run prints; measure 2 defaults to 5 and so passes the check for a
// value above 0.
CTarmexFacadeWorkingData Rule(long lCurrentNr, const Names& aNames, const wchar_t* pszData2, const wchar_t* pszData3,
                              const wchar_t* pszData4, const wchar_t* pszM2 = L"5")
{
    CTarmexFacadeWorkingData row = FacadeRule(lCurrentNr, 41, s_lWorkID, 8, 60, aNames, 100, {L"1", pszM2});
    row.SetData2(pszData2);
    row.SetData3(pszData3);
    row.SetData4(pszData4);
    return row;
}

class TCleatFamilyTest : public CFacadeTest
{
protected:
    // A facade post, 3000 mm, with a transom joined on side 4 at 1000 mm and a T-cleat working there.
    TCleatFamilyTest() : m_bar(60, 3000.0, L"322150", 41)
    {
        m_bar.Piece()->SetCreator(&m_creator);
        // Joint and working both sit on side 4, the side at which the fake working mirrors its
        // macros.
        m_bar.Joint(4, 8, 1000.0, 61).Working(2, s_lWorkID, 4, 0);
        m_pWorking = m_bar.Piece()->GetFirstWorking();
    }
    // The system data is one object shared by all tests, so it is reset here to keep one test's
    // entries out of the next.
    ~TCleatFamilyTest() override { CPbzDBHandling::GetObjectW()->GetSystemData()->Reset(); }

    // The macros' first measures (and reference points) for the joint's T-cleat type.
    std::vector<CString> Run(long lTCleatType, CFakeTCleatWorking facade = CFakeTCleatWorking())
    {
        m_bar.GetJoint(0)->SetTCleatType(lTCleatType);
        CTVector<CTarmexMacro> vctMacros;
        // Tests call Run several times on this one working, so the executed flag of the previous
        // pass is cleared first.
        m_pWorking->SetExecuted(false);
        facade.Go(vctMacros, m_pWorking, m_bar.Piece());
        std::vector<CString> vct;
        for (const CTarmexMacro& macro : vctMacros) {
            // A macro with measure 1 = 1, mirrored and marked, gives "1 AOR"; a missing mark would
            // give "1 AOR changeable". The plain expected strings therefore check the mark as
            // well.
            CString str;
            str.Format(L"%ld %s%s", macro.GetMasses().at(1), macro.GetReferencePoint().GetString(),
                       macro.GetDontChangeDuringAdd() ? L"" : L" changeable");
            vct.push_back(str);
        }
        return vct;
    }

    CTestBarBuilder m_bar;
    CPbzWorking* m_pWorking = nullptr;
};

using V = std::vector<CString>;

TEST_F(TCleatFamilyTest, ARowNamingTCleatTypeIsKeptWhenItsDataListTheJointsType)
{
    const Names names = {L"Key", L"-1", L"TCleatType", L"-1", L"-1", L"-1"};
    AddRows({Rule(1, names, L"-1", L"115,117", L"-1"), Rule(2, names, L"-1", L"111", L"-1")});
    // This row has another key name and measure 1 = 3, so it stays out of the runs with "Key" and
    // is easy to tell from the other two.
    AddRows({FacadeRule(3, 41, s_lWorkID, 8, 60, {L"Plain", L"-1", L"-1", L"-1", L"-1", L"-1"}, 100, {L"3", L"5"})});
    EXPECT_EQ(Run(115), (V{L"1 AOR"})) << "side 4: left and right exchanged";
    EXPECT_EQ(Run(116), V{});
    EXPECT_EQ(Run(11), (V{L"1 AOR", L"1 AOR"})) << "a substring: 11 lies in 111";
    EXPECT_EQ(Run(1), (V{L"1 AOR", L"1 AOR"}));

    CFakeTCleatWorking plain;
    plain.m_aNames = {L"Plain", L"-1", L"-1", L"-1", L"-1", L"-1"};
    EXPECT_EQ(Run(999, plain), (V{L"3 AOR"})) << "a row naming no T-cleat type is always kept";

    CFakeTCleatWorking second;
    second.m_bSecond = true;
    // Type 117 stands only in row 1. Its macro AOL and the mirror AOR are both exchanged at side
    // 4, which gives AOR first and AOL second.
    EXPECT_EQ(Run(117, second), (V{L"1 AOR", L"1 AOL"})) << "the second macro is the row's mirror";
}

// Names 2 and 4 both hold TCleatType, and the two rows carry 115 and 999 in opposite columns. For
// 115, row 1 matches by data 2, while row 2 is dropped although its data 4 holds 115.
TEST_F(TCleatFamilyTest, TheFirstNameColumnHoldingTCleatTypeDecides)
{
    const Names names = {L"Key", L"TCleatType", L"-1", L"TCleatType", L"-1", L"-1"};
    AddRows({Rule(1, names, L"115", L"-1", L"999"), Rule(2, names, L"999", L"-1", L"115")});
    CFakeTCleatWorking facade;
    facade.m_aNames = names;
    EXPECT_EQ(Run(115, facade), (V{L"1 AOR"}));
    EXPECT_EQ(Run(999, facade), (V{L"1 AOR"}));

    // The side drilling looks at the columns in the order 2, 3, 1, 4, 5, 6.
    CFakeTCleatWorking probe;
    // The filter needs only the names and data set on the facade, so the probe works without a bar
    // or a call of Go. Column 1 lists type 1 and column 3 lists type 3; the order of search
    // decides which of them counts.
    probe.SetName1(L"TCleatType");
    probe.SetData1(L"1");
    probe.SetName3(L"TCleatType");
    probe.SetData3(L"3");
    EXPECT_TRUE(Family::FilterTCleatType(probe, 1));
    EXPECT_FALSE(Family::FilterTCleatType(probe, 1, {2, 3, 1, 4, 5, 6}));
    EXPECT_TRUE(Family::FilterTCleatType(probe, 3, {2, 3, 1, 4, 5, 6}));
}

TEST_F(TCleatFamilyTest, ARowWhoseSecondMeasureIsNotAboveZeroYieldsNothing)
{
    const Names names = {L"Key", L"-1", L"TCleatType", L"-1", L"-1", L"-1"};
    AddRows({Rule(1, names, L"-1", L"115", L"-1", L"0"), Rule(2, names, L"-1", L"115", L"-1", L"-0.5"),
             Rule(3, names, L"-1", L"115", L"-1", L"0.9"), Rule(4, names, L"-1", L"115", L"-1", L"1")});
    EXPECT_EQ(Run(115), (V{L"1 AOR"})) << "0, -0.5 and 0.9 all truncate to 0 or less";
    // A map without measure 2 counts as not positive, even though measure 1 is 5.
    EXPECT_FALSE(Family::IsSecondMassPositive({{1, 5}}));
}

TEST(TCleatFamilyRulesTest, DistanceRangeEndTransomShiftDepthCapAndAllowance)
{
    // Both ends of the range belong to it: 0 and the limit itself pass.
    EXPECT_TRUE(Family::IsDistanceInRange(1250.0, 1250.0));
    EXPECT_TRUE(Family::IsDistanceInRange(0.0, 1250.0));
    EXPECT_FALSE(Family::IsDistanceInRange(1250.5, 1250.0));
    EXPECT_FALSE(Family::IsDistanceInRange(-0.1, 1250.0));

    CPbzDBHandling::GetObjectW()->GetSystemData()->GetArticleFamilies().Add(L"Korsa50sEndTransom", L"322170");
    // An end transom moves the position 17.5 mm away from the nearer end: 400 of 2000 becomes
    // 417.5 and 1600 becomes 1582.5. Exactly in the middle, at 1000, nothing is added.
    EXPECT_EQ(Family::ShiftForEndTransom(400.0, 2000.0, L"322170"), 417.5);
    EXPECT_EQ(Family::ShiftForEndTransom(1600.0, 2000.0, L"322170"), 1582.5);
    EXPECT_EQ(Family::ShiftForEndTransom(1000.0, 2000.0, L"322170"), 1000.0);
    EXPECT_EQ(Family::ShiftForEndTransom(400.0, 2000.0, L"322160"), 400.0) << "no end transom";
    // No fixture cleans up after this test, so it takes the article family out of the shared data
    // itself.
    CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();

    // A value that reaches the depth becomes 0, not the depth; just below it, 129.9 is kept.
    EXPECT_EQ(Family::CapAtDepth(130.0, 130.0), 0.0);
    EXPECT_EQ(Family::CapAtDepth(130.5, 130.0), 0.0);
    EXPECT_EQ(Family::CapAtDepth(129.9, 130.0), 129.9);

    // The 4 mm are added for 113 or 114 together with 42; if either argument differs, 20 stays 20.
    EXPECT_EQ(Family::AddFirstMassAllowance(20.0, 113, 42), 24.0);
    EXPECT_EQ(Family::AddFirstMassAllowance(20.0, 114, 42), 24.0);
    EXPECT_EQ(Family::AddFirstMassAllowance(20.0, 113, 43), 20.0);
    EXPECT_EQ(Family::AddFirstMassAllowance(20.0, 41, 42), 20.0);
}

TEST(TCleatFamilyRulesTest, JointQuantities)
{
    const double dRight = std::numbers::pi / 2.0;
    // The tolerance around the right angle lies between 0.00009 and 0.00011 rad.
    EXPECT_TRUE(Family::IsRectangular(dRight + 0.00009));
    EXPECT_FALSE(Family::IsRectangular(dRight - 0.00011));
    EXPECT_FALSE(Family::IsRising(dRight + 0.00009)) << "a rectangular joint never rises";
    EXPECT_TRUE(Family::IsRising(dRight + 0.2));
    EXPECT_FALSE(Family::IsRising(dRight - 0.2));

    CTestBarBuilder bar(60, 3000.0, L"322150", 41);
    bar.Joint(4, 8, 1000.0, 61);
    // The joint's own angle is set to a different value, so that reading it instead of the
    // partner's would show.
    bar.GetJoint(0)->SetAlpha(0.5);
    bar.GetJoint(0)->GetPartnerConnection()->SetAlpha(-0.002);
    EXPECT_EQ(Family::GetPartnerAlpha(*bar.GetJoint(0)), -0.002);
    // HasAlpha goes by the amount, so -0.002 counts, while IsPositiveAlpha also wants the sign. An
    // angle of 0.001 is still taken as none.
    EXPECT_TRUE(Family::HasAlpha(-0.002));
    EXPECT_FALSE(Family::IsPositiveAlpha(-0.002));
    EXPECT_FALSE(Family::HasAlpha(0.001));
    EXPECT_TRUE(Family::IsPositiveAlpha(0.0011));
    bar.GetJoint(0)->SetPartnerConnection(nullptr);
    EXPECT_EQ(Family::GetPartnerAlpha(*bar.GetJoint(0)), 0.0);
}

TEST(TCleatFamilyRulesTest, TheSideWordOfAJointOnSide5FollowsThePartnersSide)
{
    CTestBarBuilder bar(60, 3000.0, L"322150", 41);
    bar.Joint(5, 8, 1000.0, 61).Joint(4, 8, 2000.0, 61);
    CPbzConnection& joint = *bar.GetJoint(0);
    CPbzConnection& partner = *joint.GetPartnerConnection();
    auto partnerOn = [&](PBZ::EProfileSide eSide) {
        partner.SetConnectionSide(&bar.GetJoined(0)->EnsureConnectionSide(eSide));
    };
    struct SCase
    {
        PBZ::EProfileSide ePartnerSide;
        bool bRectangular;
        bool bRising;
        bool bWithSlope;
        const wchar_t* pszWord;
    };
    // The partner's end gives Links and its start Rechts. The two are exchanged only when the
    // slope is regarded and the joint is neither rectangular nor rising; a partner on another
    // side, such as the top, gives no word.
    const SCase aCases[] = {
        {PBZ::eSideEnd, true, false, true, L"Links"},    {PBZ::eSideEnd, false, false, true, L"Rechts"},
        {PBZ::eSideEnd, false, true, true, L"Links"},    {PBZ::eSideStart, true, false, true, L"Rechts"},
        {PBZ::eSideStart, false, false, true, L"Links"}, {PBZ::eSideStart, false, false, false, L"Rechts"},
        {PBZ::eSideEnd, false, false, false, L"Links"},  {PBZ::eSideTop, true, false, true, L""},
    };
    for (const SCase& c : aCases) {
        partnerOn(c.ePartnerSide);
        EXPECT_EQ(Family::GetSideWord(joint, c.bRectangular, c.bRising, c.bWithSlope), CString(c.pszWord))
            << "partner on " << c.ePartnerSide << ", rectangular " << c.bRectangular << ", rising " << c.bRising
            << ", slope " << c.bWithSlope;
    }
    EXPECT_EQ(Family::GetSideWord(*bar.GetJoint(1), true, false, true), CString()) << "a joint on side 4";
    joint.SetPartnerConnection(nullptr);
    EXPECT_EQ(Family::GetSideWord(joint, true, false, true), CString()) << "no partner: no word";
}

TEST_F(TCleatFamilyTest, TheFireRatingMessageIsJoinedFromItsTextsAndShownEveryTime)
{
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // Ties type 115 to text 90101. Type 116 gets no row, and its message below uses text 3569
    // instead.
    sql.Execute(L"INSERT INTO TCleatFacadeFile (TVTextNr, TVType, TVTypeNr) VALUES (90101, 'TV-A', 115)");
    EXPECT_EQ(Family::GetFireRatingText(115, false),
              CString(L"Ausklinkung an einem Brandschutzprofil [ T-Verbinder : T-Verbinder Standard  Brandschutz : G30/F30 ]"));
    EXPECT_EQ(Family::GetFireRatingText(115, true),
              CString(L"Ausklinkung an einem Brandschutzprofil [ T-Verbinder : T-Verbinder Standard  Brandschutz ]"));
    EXPECT_EQ(Family::GetFireRatingText(116, true),
              L"Ausklinkung an einem Brandschutzprofil [ T-Verbinder : " + DbiGetText(3569) + L"  Brandschutz ]");
    // The same message is asked for twice and must appear twice, so a repeat is not suppressed.
    Family::ShowFireRatingMessage(115, true);
    Family::ShowFireRatingMessage(115, true);
    EXPECT_EQ(m_ui->GetMessages().size(), 2u);
}

} // namespace
