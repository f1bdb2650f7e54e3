// The member dimensions of a facade joint: which facade-file row answers (customer first, the T-cleat use
// case and its adjustments, the key member) and what is told once per job.

#include "FacadeTestSupport.h"
#include "dbi/DirectSQL.h"
#include "eav/EavException.h"
#include "eav/Texts.h"
#include "host/Brantor2000App.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorkingMembers.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestBarBuilder.h"
#include "working/TarmexAppearOnceMessages.h"
#include "working/TarmexFacadeTool.h"
#include "workings/facade/TarmexWorkingMembers.h"

#include <map>

namespace {

using WM = CTarmexWorkingMembers;

// TCleatMass1 lMass1, the other measures fixed: hole 65, notch 30, mass2 600, mass3 0, fixings 120/240/0.
void InsertFacadeRow(const wchar_t* pszTable, const wchar_t* pszArticle, long lType, long lMass1, long lHole = 65)
{
    // Bound values follow the question marks in the column list (article, hole, first measure,
    // type number), not the argument order. The rest of the row is literal: notch 30, second
    // measure 600, third -7, fixings 125, 240 and 0. Tests expecting 3.0, 60.0 or -0.7 for a row
    // made here rest on those literals.
    CDirectSQL sql;
    sql.Connect(CString(pszTable) == L"PbzFacadeFileCustomer" ? L"pbzuser1" : L"PBZ");
    sql.Execute(CString(L"INSERT INTO ") + pszTable +
                    L" (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, TCleatFix1, "
                    L"TCleatFix2, TCleatFix3) VALUES (?, ?, 30, ?, 600, ?, -7, 125, 240, 0)",
                CDbiParams{CString(pszArticle), lHole, lMass1, lType});
}
void Maker(const wchar_t* pszArticle, long lType, long lMass1, long lHole = 65)
{
    InsertFacadeRow(L"PbzFacadeFileVelmora", pszArticle, lType, lMass1, lHole);
}
void Customer(const wchar_t* pszArticle, long lType, long lMass1, long lHole = 65)
{
    InsertFacadeRow(L"PbzFacadeFileCustomer", pszArticle, lType, lMass1, lHole);
}

// A facade post (322150, system 41, techId 7001) with a transom (322160) joined at 1000 mm, the joint of
// connection type 8 with the T-cleat type number 802517 and no connector, and a T-cleat working on it.
class WorkingMembersTest : public CFacadeTest
{
protected:
    WorkingMembersTest() : m_bar(60, 3000.0, L"322150", 41)
    {
        m_bar.Piece()->SetTechID(7001);
        m_bar.Joint(4, 8, 1000.0, 61).Working(2, 223, 4, 0);
        m_bar.GetJoined(0)->SetArticleNo(L"322160");
        Joint()->SetTCleatTypeNr(802517);
        m_pWorking = m_bar.Piece()->GetFirstWorking();
        // The record of texts already told belongs to the process, not to the fixture. Left as the
        // previous test filled it, it would hold back a text this test expects, and the result
        // would depend on the order the tests run in.
        CTarmexAppearOnceMessages::GetObjectW().Reinitialize();
    }
    ~WorkingMembersTest() override
    {
        // These singletons outlive the fixture. Type numbers, tech values, article families or
        // told texts left behind could change which row a later test finds or which message it
        // sees, so they are emptied here.
        CPbzWorkingMembers::GetObjectW().SetTCleatTypeNumbers({});
        EavGetComApp()->Reset();
        CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
        CTarmexAppearOnceMessages::GetObjectW().Reinitialize();
    }

    CPbzConnection* Joint() const { return m_bar.GetJoint(0); }
    // Replaces the joint's connectors; an empty list leaves the joint without a use case (-1).
    // Order matters, since the first type is the one the lookups take.
    void Connectors(std::initializer_list<long> lstTypes)
    {
        CTVector<CPbzConnector> vct;
        for (long lType : lstTypes)
            vct.emplace_back(L"841908", lType);
        Joint()->SetConnectors(vct);
    }
    // 7001 is the tech id the constructor gives the bar. With a different number here the value
    // would not belong to the bar, and the rules that ask for kind 7 or kind 0 would not see it.
    static void TechValue(long lKind, long lValue) { EavGetComApp()->SetTechStammValues({{{7001, lKind}, lValue}}); }
    static void ArticleFamily(const wchar_t* pszFamily, const wchar_t* pszArticle)
    {
        CPbzDBHandling::GetObjectW()->GetSystemData()->GetArticleFamilies().Add(pszFamily, pszArticle);
    }
    std::vector<CString> Messages()
    {
        std::vector<CString> vct;
        for (const auto& shown : m_ui->GetMessages())
            vct.push_back(shown.strText);
        return vct;
    }
    // Starts the next job: the caches are read afresh and the once-only messages forgotten.
    static void NextJob()
    {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CTarmexAppearOnceMessages::GetObjectW().Reinitialize();
    }

    CTestBarBuilder m_bar;
    CPbzWorking* m_pWorking = nullptr;
};

TEST_F(WorkingMembersTest, TheCustomersRowWinsItsZeroTooAndMeasuresAreTenthsOfAMillimetre)
{
    // The customer's row holds 0 and the maker's 250 for the same article and type. An answer of
    // 0.0 shows that a customer row ends the search even when its measure is zero; treating zero
    // as no value would give 25.0.
    Customer(L"322160", 802517, 0);
    Maker(L"322160", 802517, 250);
    Maker(L"322170", 802517, 125, -7);
    EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 0.0);

    m_bar.GetJoined(0)->SetArticleNo(L"322170");
    EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 12.5);
    // EXPECT_EQ compares doubles exactly. Dividing -7 by 10.0 yields the double written as -0.7,
    // whereas multiplying by 0.1 yields -0.7000000000000001, so a change in how the tenths are
    // converted can break these lines.
    EXPECT_EQ(WM::GetHoleMass(m_pWorking, m_bar.Piece()), -0.7);
    EXPECT_EQ(WM::GetNotchMass(m_pWorking, m_bar.Piece()), 3.0);
    EXPECT_EQ(WM::GetTCleatMass2(m_pWorking, m_bar.Piece()), 60.0);
    EXPECT_EQ(WM::GetTCleatMass3(m_pWorking, m_bar.Piece()), -0.7);
    EXPECT_EQ(WM::GetTCleatFix1(m_pWorking, m_bar.Piece()), 12.5);
    EXPECT_EQ(WM::GetTCleatFix2(m_pWorking, m_bar.Piece()), 24.0);
    EXPECT_EQ(WM::GetTCleatFix3(m_pWorking, m_bar.Piece()), 0.0);
    EXPECT_TRUE(Messages().empty());
}

// Each public lookup answers its own measure of the row (tenths of a millimetre, every one different).
TEST_F(WorkingMembersTest, EachLookupAnswersItsOwnMeasure)
{
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, "
                L"TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) VALUES ('322160', 31, 42, 13, 24, 802517, 55, 66, 77, 88)");
    const struct
    {
        const char* pszLookup;
        double (*pfnLookup)(CPbzWorking*, CPbzWorkPiece*);
        double dMillimetres;
    } aCases[] = {
        {"TCleatMass1", &WM::GetTCleatMass1, 1.3}, {"TCleatMass2", &WM::GetTCleatMass2, 2.4},
        {"HoleMass", &WM::GetHoleMass, 3.1},       {"NotchMass", &WM::GetNotchMass, 4.2},
        {"TCleatMass3", &WM::GetTCleatMass3, 5.5}, {"TCleatFix1", &WM::GetTCleatFix1, 6.6},
        {"TCleatFix2", &WM::GetTCleatFix2, 7.7},   {"TCleatFix3", &WM::GetTCleatFix3, 8.8},
    };
    // With connector type 82 the joint has a use case outside the adjusted range, and no type
    // number is mapped to it, so the joint's own 802517 finds the row. A lookup that found none
    // would also be told, which gives the empty message list below its meaning.
    Connectors({82});
    for (const auto& c : aCases)
        EXPECT_EQ(c.pfnLookup(m_pWorking, m_bar.Piece()), c.dMillimetres) << c.pszLookup;
    EXPECT_TRUE(Messages().empty());
}

// The T-cleat use case of the first connector, adjusted by the measure asked for: types 115 to 117 take
// 113 for the T-cleat measures (1, 2 and 5) when the kind-7 value is 1; types 115 to 120 take 113 for the
// hole and the notch; a Tolvo 50 bar keeps its type. What stays 115 to 117 is told once.
TEST_F(WorkingMembersTest, TheUseCaseAdjustmentByTypeAndMeasure)
{
    std::map<long, long> mapNumbers;
    for (long lUseCase = 113; lUseCase <= 121; ++lUseCase) {
        // Use case 115 gets type number 9115 and a row whose measures are all 115, so a lookup
        // answering 11.3 or 11.5 names the use case it really asked for.
        mapNumbers[lUseCase] = 9000 + lUseCase;
        // Every measure of the use case's row is the use case in tenths.
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, "
                    L"TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) VALUES ('322160', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    CDbiParams{lUseCase, lUseCase, lUseCase, lUseCase, 9000 + lUseCase, lUseCase, lUseCase, lUseCase,
                               lUseCase});
    }
    CPbzWorkingMembers::GetObjectW().SetTCleatTypeNumbers(mapNumbers);
    const struct
    {
        const char* pszPins;
        long lConnector;
        double (*pfnLookup)(CPbzWorking*, CPbzWorkPiece*);
        long lKind7;
        long lAsked;
        bool bTold;
        long lSystem = 41;
    } aCases[] = {
        {"115, first measure, kind 7 of 1", 115, &WM::GetTCleatMass1, 1, 113, false},
        {"115, second measure, kind 7 of 0", 115, &WM::GetTCleatMass2, 0, 115, true},
        {"117, third measure, kind 7 of 1", 117, &WM::GetTCleatMass3, 1, 113, false},
        {"117, first measure, kind 7 of 0", 117, &WM::GetTCleatMass1, 0, 117, true},
        {"116, a fixing, kind 7 of 1", 116, &WM::GetTCleatFix1, 1, 116, true},
        {"118, first measure, kind 7 of 1", 118, &WM::GetTCleatMass1, 1, 118, false},
        {"114, first measure, kind 7 of 1", 114, &WM::GetTCleatMass1, 1, 114, false},
        {"115, hole", 115, &WM::GetHoleMass, 0, 113, false},
        {"117, notch", 117, &WM::GetNotchMass, 0, 113, false},
        {"119, hole", 119, &WM::GetHoleMass, 0, 113, false},
        {"120, notch", 120, &WM::GetNotchMass, 0, 113, false},
        {"121, hole", 121, &WM::GetHoleMass, 0, 121, false},
        {"114, notch", 114, &WM::GetNotchMass, 0, 114, false},
        {"118, a fixing", 118, &WM::GetTCleatFix2, 0, 118, false},
        {"Tolvo 50: 116, hole", 116, &WM::GetHoleMass, 1, 116, true, 60},
        {"Tolvo 50: 115, first measure", 115, &WM::GetTCleatMass1, 1, 115, true, 60},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszPins);
        // Clearing only the once-only record lets each case tell its text anew, while the shown
        // messages pile up; hence the count is taken before the lookup and the difference
        // compared.
        CTarmexAppearOnceMessages::GetObjectW().Reinitialize();
        const size_t nBefore = Messages().size();
        // The same system id goes into all three places because the alternative ids take
        // precedence over the piece's own; one of them left at 41 could outrank the 60 of the
        // Tolvo 50 cases.
        m_bar.Piece()->SetSystemIDs(c.lSystem, c.lSystem, c.lSystem);
        Connectors({c.lConnector});
        TechValue(7, c.lKind7);
        EXPECT_EQ(c.pfnLookup(m_pWorking, m_bar.Piece()), c.lAsked / 10.0);
        EXPECT_EQ(Messages().size() - nBefore, c.bTold ? 1u : 0u);
    }
}

TEST_F(WorkingMembersTest, HoleAndNotchOfAJointWithoutUseCaseAskForUseCase113UnlessTheOtherIsAKorsa50sMullionOrMiddleTransom)
{
    // Rows 900 and 802517 differ in the hole (30 against 60) and the first measure (10 against
    // 20), so a hole of 3.0 or 6.0 tells which type number was asked for. The notch is 30 in both.
    CPbzWorkingMembers::GetObjectW().SetTCleatTypeNumbers({{113, 900}});
    Maker(L"322160", 900, 10, 30);     // the row of use case 113
    Maker(L"322160", 802517, 20, 60);  // the joint's own type number
    struct SCase
    {
        const wchar_t* pszFamily; // of the bar, the other member
        long lSystem;
        double dHole;
        const char* pszWhy;
    };
    const SCase aCases[] = {
        {nullptr, 41, 3.0, "use case 113"},
        {L"Korsa50sMullion", 41, 6.0, "the other member is a Korsa 50 s mullion"},
        {L"Korsa50sMiddleTransom", 41, 6.0, "the other member is a Korsa 50 s middle transom"},
        {L"Korsa50sEndTransom", 41, 3.0, "an end transom is no exception"},
        {nullptr, 60, 6.0, "Tolvo 50: never adjusted"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhy);
        CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
        if (c.pszFamily)
            ArticleFamily(c.pszFamily, L"322150");
        m_bar.Piece()->SetSystemIDs(c.lSystem, c.lSystem, c.lSystem);
        EXPECT_EQ(WM::GetHoleMass(m_pWorking, m_bar.Piece()), c.dHole);
        EXPECT_EQ(WM::GetNotchMass(m_pWorking, m_bar.Piece()), 3.0);
        EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 2.0) << "T-cleat measures keep use case -1";
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WorkingMembersTest, TheFirstConnectorsTypeIsTheUseCaseAndHolesOfTypes115To120AskFor113)
{
    // Type 120 maps to a row with first measure 70 and hole 50, type 113 to one with 10 and 30.
    // With connectors 120 and 113 the first measure stays with 120 and gives 7.0, while the hole
    // is turned to 113 and gives 3.0, not 5.0.
    CPbzWorkingMembers::GetObjectW().SetTCleatTypeNumbers({{113, 900}, {118, 901}, {120, 902}});
    Maker(L"322160", 900, 10, 30);
    Maker(L"322160", 901, 20, 40);
    Maker(L"322160", 902, 70, 50);
    Connectors({120, 113});
    EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 7.0);
    EXPECT_EQ(WM::GetHoleMass(m_pWorking, m_bar.Piece()), 3.0);
    Connectors({118});
    EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 2.0);
    EXPECT_EQ(WM::GetNotchMass(m_pWorking, m_bar.Piece()), 3.0);
    m_bar.Piece()->SetSystemIDs(60, 60, 60);
    EXPECT_EQ(WM::GetHoleMass(m_pWorking, m_bar.Piece()), 4.0) << "Tolvo 50";
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WorkingMembersTest, TCleatType116AsksTheKind7ValueAndTellsOncePerJobWhenItStays)
{
    CPbzWorkingMembers::GetObjectW().SetTCleatTypeNumbers({{113, 900}, {116, 902}});
    Maker(L"322160", 900, 30);
    Maker(L"322160", 902, 50);
    Connectors({116});
    TechValue(7, 1);
    EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 3.0);
    EXPECT_TRUE(Messages().empty());

    // With the kind-7 value 0 type 116 is kept, so row 902 answers 5.0 instead of the 3.0 of row
    // 900. Both lookups here meet the kept type, yet text 31463 is expected once.
    TechValue(7, 0);
    EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 5.0);
    EXPECT_EQ(WM::GetTCleatMass2(m_pWorking, m_bar.Piece()), 60.0);
    EXPECT_EQ(Messages(), std::vector<CString>{DbiGetText(31463)});
    NextJob();
    WM::GetTCleatMass1(m_pWorking, m_bar.Piece());
    EXPECT_EQ(Messages().size(), 2u) << "the next job tells it again";
}

TEST_F(WorkingMembersTest, AMissingRowAnswersZeroAndIsToldOncePerJobForEachArticleAndType)
{
    Connectors({82});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 0.0);
    const CString strFirst =
        CEavException::FormatText(DbiGetText(30750), CString(L"322160"), DbiGetText(3569));
    EXPECT_EQ(Messages(), std::vector<CString>{strFirst});

    // A format sign inside the article number checks that it is passed as an argument only. If the
    // finished text went through formatting a second time, the %s in the article would be taken as
    // a placeholder.
    m_bar.GetJoined(0)->SetArticleNo(L"32%s2");
    WM::GetHoleMass(m_pWorking, m_bar.Piece());
    Joint()->SetTCleatTypeNr(802518);
    WM::GetHoleMass(m_pWorking, m_bar.Piece());
    WM::GetHoleMass(m_pWorking, m_bar.Piece());
    ASSERT_EQ(Messages().size(), 3u) << "a second article, then a second type number";
    EXPECT_EQ(Messages()[1], CEavException::FormatText(DbiGetText(30750), CString(L"32%s2"), DbiGetText(3569)));

    // Without connectors the T-cleat measures ask with use case -1, so the unknown article 999
    // answers 0.0 and the count stays at three. The first measure is used because the hole would
    // turn to use case 113.
    Connectors({});
    m_bar.GetJoined(0)->SetArticleNo(L"999");
    EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 0.0);
    EXPECT_EQ(Messages().size(), 3u) << "use case -1 tells nothing";
}

TEST_F(WorkingMembersTest, AtAJointOfConnectionType1TheBarItselfIsTheKeyMember)
{
    // The first measure separates the rows: 11 for the bar's article, 22 for the transom's. The
    // joint starts with connection type 8, which looks up the connected profile, and type 1
    // switches to the bar.
    Maker(L"322150", 802517, 11);
    Maker(L"322160", 802517, 22);
    EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 2.2);
    Joint()->SetConnectionType(static_cast<CElmJointingType::EJointingType>(1));
    EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 1.1);
}

TEST_F(WorkingMembersTest, AJointWithoutConnectedProfileAnswersZeroAndTellsNothing)
{
    // A matching row exists and connector type 82 would have a failed search told. With both in
    // place, 0.0 and an empty message list mean that the lookup gave up before searching, first
    // without a connected profile, then without a joint at all.
    Maker(L"322160", 802517, 22);
    Connectors({82});
    Joint()->SetConnectedProfile(nullptr);
    EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 0.0);
    m_pWorking->SetConnection(nullptr);
    EXPECT_EQ(WM::GetTCleatMass1(m_pWorking, m_bar.Piece()), 0.0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WorkingMembersTest, TheMemberKindOfAJointWithoutConnectorsFollowsTheSystemAndTheMembers)
{
    struct SCase
    {
        long lSystem;
        long lKey;   // the connected profile's use case (system 42) or profile type
        long lOther; // the bar's
        long lKind;
    };
    // Key and other are not interchangeable: in system 42 the pair 397/396 gives 123 but 396/397
    // gives -1. Equal partners such as 758/758 give 113. The last two rows mix values of different
    // systems, as 758/812 in system 232, to show that a pair from the wrong system is refused.
    const SCase aCases[] = {
        {42, 397, 396, 123}, {42, 399, 400, 123}, {42, 397, 397, 113}, {42, 397, 399, 113}, {42, 397, 398, -1},
        {42, 396, 397, -1},  {232, 758, 753, 123}, {232, 758, 758, 113}, {232, 753, 758, -1}, {233, 814, 806, 123},
        {233, 814, 812, 123}, {233, 814, 814, 113}, {233, 812, 814, -1}, {41, 397, 396, -1},
        {42, 399, 399, 113}, {42, 399, 398, -1}, {232, 758, 812, -1}, {233, 814, 753, -1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lSystem << ": " << c.lKey << "/" << c.lOther);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        if (c.lSystem == 42) {
            m_bar.GetJoined(0)->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lKey));
            m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lOther));
        } else {
            m_bar.GetJoined(0)->SetProfileType(c.lKey);
            m_bar.Piece()->SetProfileType(c.lOther);
        }
        EXPECT_EQ(WM::GetFacadeMemberKind(m_bar.Piece(), m_pWorking), c.lKind);
    }
    // The piece's system is its first alternative system id, else its second, else its own.
    m_bar.GetJoined(0)->SetUseCase(static_cast<PamUseCase::EUseCase>(397));
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(396));
    // The arguments are the piece's own id, then the two alternatives. Here 42 in the third place
    // beats the own 7 and gives 123; in the next call 7 in the second place hides the own 42 and
    // gives -1.
    m_bar.Piece()->SetSystemIDs(7, 0, 42);
    EXPECT_EQ(WM::GetFacadeMemberKind(m_bar.Piece(), m_pWorking), 123) << "the second alternative system";
    m_bar.Piece()->SetSystemIDs(42, 7, 0);
    EXPECT_EQ(WM::GetFacadeMemberKind(m_bar.Piece(), m_pWorking), -1) << "the first alternative system";
    m_bar.Piece()->SetSystemIDs(42, 0, 0);
    EXPECT_EQ(WM::GetFacadeMemberKind(m_bar.Piece(), m_pWorking), 123);
    TechValue(0, 12);
    EXPECT_TRUE(WM::IsTechStammValue12(m_bar.Piece()));
    EXPECT_EQ(WM::GetFacadeMemberKind(m_bar.Piece(), m_pWorking), -1) << "kind-0 value 12";
}

TEST_F(WorkingMembersTest, AnAngledNotchTakesThePartnersAlpha)
{
    m_bar.Piece()->SetProfileType(6);
    m_bar.GetJoint(0)->GetPartnerConnection()->SetAlpha(0.2);
    double dDepth = 0.0;
    EXPECT_TRUE(GetAngledNotchDepth(m_bar.Piece(), m_pWorking, dDepth));
    EXPECT_NEAR(dDepth, 2.5136, 1e-4);
    m_bar.GetJoint(0)->SetAlpha(0.1);
    // dDepth still holds 2.5136 from the first call, so the 0.0 expected afterwards shows that a
    // refused notch also clears the output.
    m_bar.GetJoint(0)->GetPartnerConnection()->SetAlpha(0.0);
    EXPECT_FALSE(GetAngledNotchDepth(m_bar.Piece(), m_pWorking, dDepth)) << "the joint's own alpha does not count";
    EXPECT_EQ(dDepth, 0.0);
}

// The bundled databases and the demo project: the mullion's joint finds the maker's row of the transom,
// the transom's joint the customer's row of the mullion.
TEST(WorkingMembersDemoTest, TheDemoFacadeJointsFindTheirRows)
{
    CTestRulesDatabase db;
    CScriptedUserInterfaceScope ui;
    const std::filesystem::path pathDemo = TestDataDirectory() / "demo" / "DemoProject.json";
    CHostDataFile::Load(*CHostProjectFile::GetHostDataPath(pathDemo));
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(pathDemo);
    CTarmexAppearOnceMessages::GetObjectW().Reinitialize();

    // Takes the first piece of that name that carries a working of that type; a piece with the
    // right name but no such working is passed over. A pair of null pointers reports failure,
    // which the assertion below has to catch before the pieces are used.
    auto find = [&](const wchar_t* pszName, long lType) -> std::pair<CPbzWorkPiece*, CPbzWorking*> {
        for (CPbzWorkPiece* pPiece : pProject->GetWorkPieces()) {
            if (pPiece->GetProfileName() != pszName)
                continue;
            for (CPbzWorking* pWorking : pPiece->GetWorkingCollection()) {
                if (pWorking->GetWorkingType() == lType)
                    return {pPiece, pWorking};
            }
        }
        return {nullptr, nullptr};
    };
    const auto [pMullion, pMullionWorking] = find(L"Fassadenpfosten", 223);
    const auto [pTransom, pTransomWorking] = find(L"Fassadenriegel unten", 220);
    ASSERT_TRUE(pMullionWorking && pTransomWorking);
    EXPECT_EQ(CPbzWorkingMembers::GetObjectW().GetTCleatType(pMullionWorking, pMullion), 115);
    EXPECT_EQ(CPbzWorkingMembers::GetObjectW().GetTCleatType(pTransomWorking, pTransom), 115) << "the partner's";
    EXPECT_EQ(CPbzWorkingMembers::GetObjectW().GetTVTypeNr(pTransomWorking, pTransom, -1), 802517);
    // The rows differ, 25.0 against 25.5, so these values also show which member's article each
    // joint asked for.
    EXPECT_EQ(CTarmexWorkingMembers::GetTCleatMass1(pMullionWorking, pMullion), 25.0);
    EXPECT_EQ(CTarmexWorkingMembers::GetTCleatMass1(pTransomWorking, pTransom), 25.5);
    EXPECT_TRUE(ui->GetMessages().empty());

    // Loaded host data and cached rows belong to the process; without this step later tests could
    // find the demo's data instead of their own.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CHostDataFile::Clear();
}

} // namespace
