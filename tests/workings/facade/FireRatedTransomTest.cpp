// The fire-rated transom workings: the fixing hole's keys by article and securing device and its
// fire-rating messages, and the drainage of Bf systems only.

#include "TCleatDrillingTestSupport.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzMDFAluFacade.h"
#include "workings/facade/TarmexBFTrFixingHole.h"
#include "workings/facade/TarmexDrainageTrTrBF.h"

namespace {

// The three systems differ only in their fire-rating families: 90 has Bf, 91 has Korsa_BF and 92
// has both. Which of them the piece belongs to decides how the hole is keyed.
class FireRatedTransomTest : public CTCleatDrillingTest
{
protected:
    FireRatedTransomTest() : CTCleatDrillingTest(217)
    {
        SetSystems({{90, {L"Facade", L"Bf"}}, {91, {L"Facade", L"Korsa_BF"}}, {92, {L"Facade", L"Bf", L"Korsa_BF"}}});
        Joint()->SetTCleatType(111);
    }
    // Empties the list that a test may have filled, so that its entry does not reach the next
    // test.
    ~FireRatedTransomTest() override { CPbzDBHandling::GetObjectW()->SetMDFAluFacades({}); }
    // Makes a new working for each call, because the key depends on the piece and the joint as
    // they stand at that moment. The use case and the article stay set on the piece.
    std::string HoleNames(long lUseCase, const wchar_t* pszArticle)
    {
        Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
        Piece()->SetArticleNo(pszArticle);
        CTarmexBFTrFixingHole facade(Piece(), m_pWorking);
        return Names(facade);
    }
    // Needs at least one message, so the tests assert the number of messages first.
    std::string LastMessage() { return m_ui->GetMessages().back().strText.ToUtf8(); }
};

TEST_F(FireRatedTransomTest, BfTransomsAreKeyedByTheirArticle)
{
    SetSystem(90);
    // With use case 40, article 804127 enters Name2 but Name1 stays "-1". With use case 42 the
    // same article gets both names.
    EXPECT_EQ(HoleNames(40, L"804127"), "-1|804127|-1|-1|-1|-1");
    EXPECT_EQ(HoleNames(40, L"804113"), "BfTrFixingHole|804113|-1|-1|-1|-1");
    EXPECT_EQ(HoleNames(42, L"804113"), "BfTrFixingHole|804113|-1|-1|-1|-1");
    EXPECT_EQ(HoleNames(42, L"804127"), "BfTrFixingHole|804127|-1|-1|-1|-1");
    EXPECT_EQ(HoleNames(42, L"804100"), "-1|-1|-1|-1|-1|-1");
    EXPECT_TRUE(m_ui->GetMessages().empty());

    // Article 804113 was keyed under type 111; type 115 alone now empties the key and brings up
    // the message.
    Joint()->SetTCleatType(115);
    EXPECT_EQ(HoleNames(42, L"804113"), "-1|-1|-1|-1|-1|-1");
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_TRUE(LastMessage().ends_with(" : G30/F30 ]")) << LastMessage();
    SetSystem(91);
    EXPECT_EQ(HoleNames(42, L"804113"), "-1|-1|-1|-1|-1|-1");
    ASSERT_EQ(m_ui->GetMessages().size(), 2u) << "every time";
    EXPECT_TRUE(LastMessage().ends_with("  Brandschutz ]")) << LastMessage();
}

TEST_F(FireRatedTransomTest, KorsaFireRatedTransomsAreKeyedBySecuringDevice)
{
    SetSystem(92);
    // No entry exists for number 5 yet, and that counts as having no securing device.
    Piece()->SetFabricationDataNo(5);
    EXPECT_EQ(HoleNames(42, L"804113"), "BfTrFixingHole|WithoutSecuringDevice|-1|-1|-1|-1");
    CPbzMDFAluFacade data;
    data.SetSecuringDevice(true);
    CPbzDBHandling::GetObjectW()->SetMDFAluFacades({{5, data}});
    // The article no longer matters: 804127 with use case 40 had no Name1 under system 90 but gets
    // it here.
    EXPECT_EQ(HoleNames(40, L"804127"), "BfTrFixingHole|WithSecuringDevice|-1|-1|-1|-1");
}

TEST_F(FireRatedTransomTest, DrainageOfBfSystemsKeepsTheRowsOfTheJointsType)
{
    CTarmexFacadeWorkingData row = FacadeRule(1, 90, 222, 8, 60, {L"DrainageTrTrBF", L"TCleatType", L"-1", L"-1", L"-1", L"-1"}, 100, {L"Distance", L"1"});
    // Data2 lists the T-cleat types the row is meant for, here only 111.
    row.SetData2(L"111");
    AddRows({row});
    CTarmexDrainageTrTrBF outside(Piece(), m_pWorking);
    m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(222));
    // The piece is not yet in a Bf system, so the key stays empty although the row exists.
    EXPECT_EQ(Names(outside), "-1|-1|-1|-1|-1|-1");
    SetSystem(90);
    CTarmexDrainageTrTrBF drainage(Piece(), m_pWorking);
    // The row was written with reference point AOL, and the macro comes out with AOR.
    EXPECT_EQ(Macros(drainage), (std::vector<std::string>{"1000,1,0 AOR"}));
    // Type 115 is not in the row's Data2, so the row yields no macro.
    Joint()->SetTCleatType(115);
    CTarmexDrainageTrTrBF other(Piece(), m_pWorking);
    EXPECT_EQ(Macros(other), std::vector<std::string>{});
}

} // namespace
