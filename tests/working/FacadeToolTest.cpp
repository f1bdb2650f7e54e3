// Facade tools: the technical master values of a bar and the depth of an angled facade notch.

#include "eav/EavException.h"
#include "host/Brantor2000App.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzProfile.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexFacadeTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// One joint with a partner joint, and a working on that joint. The tests vary what the notch
// depends on: the bar's system and profile type, and the partner's angle.
class FacadeToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPamSystemVector vctSystems;
        auto add = [&](long lID, std::initializer_list<const wchar_t*> lstFamilies) {
            CPamSystem system(lID, L"System", 1);
            CTVector<CString> vct;
            for (const wchar_t* psz : lstFamilies)
                vct.Add(psz);
            system.SetFamilies(vct);
            vctSystems.Add(system);
        };
        // System 51 carries the family Korsa50Plus as well as its own, so a check for Korsa50Plus
        // alone would accept it; the notch test expects it to be refused.
        add(50, {L"Facade", L"Korsa50Plus"});
        add(51, {L"Facade", L"Korsa50Plus", L"Korsa50PlusS"});
        add(60, {L"Facade", L"Korsa60Plus"});
        add(12, {L"WF"});
        CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
        m_partner.SetAlpha(0.2);
        // The joint refers to m_partner itself, so a test can change the angle later with
        // m_partner.SetAlpha and need not link the two again.
        m_connection.SetPartnerConnection(&m_partner);
        m_working.SetConnection(&m_connection);
    }
    void TearDown() override
    {
        // The article admin and the application object are process-wide: without the resets, the
        // next test would start with this one's systems and master values.
        CPamArticleAdmin::GetObjectW()->Reset();
        EavGetComApp()->Reset();
    }

    static void MakeBar(CPbzWorkPiece& bar, long lSystem, long lProfileType)
    {
        bar.SetSystemIDs(lSystem, 0, 0);
        bar.SetProfileType(lProfileType);
    }

    CPbzConnection m_connection{1};
    CPbzConnection m_partner{2};
    CPbzWorking m_working;
};

TEST_F(FacadeToolTest, AngledNotchAppliesByTheSystemAndTheAngleOfThePartnerJoint)
{
    const double dDegree = std::numbers::pi / 180.0;
    struct SCase
    {
        long lSystem;
        long lProfileType;
        double dAlpha;
        bool bResult;
        // Kept apart from bResult because a refused angle still yields a depth, while a refused
        // bar leaves the caller's variable alone.
        double dDepth; // -1: not written
    };
    // The rows stand on both sides of each limit: system 50 takes 1 to 15 degrees with both ends
    // included, system 60 still takes 10 degrees but not 0.2 rad (about 11.46). The depth is
    // tan(angle) * 12.4, so 15 degrees gives about 3.32 and 1 degree about 0.22.
    const SCase aCases[] = {
        {50, 6, 0.2, true, std::tan(0.2) * 12.4},    // about 11.5 degrees: depth about 2.51
        {50, 6, -0.2, true, std::tan(0.2) * 12.4},   // the angle counts without its sign
        {60, 6, 0.2, false, std::tan(0.2) * 12.4},   // beyond 10 degrees, the depth is still written
        {50, 6, 15.0 * dDegree, true, std::tan(15.0 * dDegree) * 12.4},
        {50, 6, 15.01 * dDegree, false, std::tan(15.01 * dDegree) * 12.4},
        {60, 6, 10.0 * dDegree, true, std::tan(10.0 * dDegree) * 12.4},
        {50, 6, 1.0 * dDegree, true, std::tan(1.0 * dDegree) * 12.4},
        {50, 6, 0.99 * dDegree, false, std::tan(0.99 * dDegree) * 12.4},
        {51, 6, 0.2, false, -1.0}, // Korsa 50 Plus S
        {50, 5, 0.2, false, -1.0}, // another profile type
        {12, 6, 0.2, false, -1.0}, // no Korsa system
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lSystem << " / " << c.lProfileType << " / " << c.dAlpha);
        CPbzWorkPiece bar;
        MakeBar(bar, c.lSystem, c.lProfileType);
        m_partner.SetAlpha(c.dAlpha);
        // Set anew for each row: a depth computed from the unsigned angle is not negative, so a
        // remaining -1 proves that nothing was written.
        double dDepth = -1.0;
        EXPECT_EQ(GetAngledNotchDepth(&bar, &m_working, dDepth), c.bResult);
        EXPECT_DOUBLE_EQ(dDepth, c.dDepth);
    }
    m_partner.SetAlpha(0.2);
    CPbzWorkPiece bar;
    MakeBar(bar, 50, 6);
    double dDepth = 0.0;
    GetAngledNotchDepth(&bar, &m_working, dDepth);
    // The table repeats the formula, so this checks it against a plain number: tan(0.2) is about
    // 0.2027, times 12.4 about 2.514, which lies within 0.005 of 2.51.
    EXPECT_NEAR(dDepth, 2.51, 0.005);
}

TEST_F(FacadeToolTest, WithoutPartnerTheAngleIsZeroAndWithoutJointNothingIsWritten)
{
    CPbzWorkPiece bar;
    MakeBar(bar, 50, 6);
    m_connection.SetPartnerConnection(nullptr);
    double dDepth = -1.0;
    EXPECT_FALSE(GetAngledNotchDepth(&bar, &m_working, dDepth));
    // The -1 has become 0, so the depth was written for angle zero; the answer is false because
    // zero lies below the 1 degree limit.
    EXPECT_EQ(dDepth, 0.0);

    // A working without a joint, a null working and a null bar are all refused before the depth is
    // touched.
    CPbzWorking noJoint;
    dDepth = -1.0;
    EXPECT_FALSE(GetAngledNotchDepth(&bar, &noJoint, dDepth));
    EXPECT_EQ(dDepth, -1.0);
    EXPECT_FALSE(GetAngledNotchDepth(&bar, nullptr, dDepth));
    EXPECT_FALSE(GetAngledNotchDepth(nullptr, &m_working, dDepth));
    EXPECT_EQ(dDepth, -1.0);
}

TEST_F(FacadeToolTest, TechnicalMasterValuesOfTheKindsByTheBarsTechnicalId)
{
    // Each entry maps a pair of technical ID and kind to a value. The entry of 7002 has the same
    // kind 7 but another value, so a lookup that ignored the ID could be noticed.
    EavGetComApp()->SetTechStammValues({{{7001, 7}, 1}, {{7001, 4}, 2}, {{7001, 5}, 3}, {{7002, 7}, 9}});
    CPbzWorkPiece bar;
    bar.SetTechID(7001);
    EXPECT_EQ(GetTechStammValueKind7(&bar), 1);
    EXPECT_EQ(GetTechStammValueKind4(&bar), 2);
    EXPECT_EQ(GetTechStammValueKind5(&bar), 3);
    // No entry has this ID: a missing value reads as 0, whereas a null bar throws.
    bar.SetTechID(7003);
    EXPECT_EQ(GetTechStammValueKind7(&bar), 0);
    EXPECT_THROW(GetTechStammValueKind7(nullptr), CEavException);
}

TEST_F(FacadeToolTest, TheTechnicalMasterValueOfKindZeroIsReadLikeTheOthers)
{
    // The kind 7 entry of the same bar shows that kind 0 is matched as a kind of its own and does
    // not stand for any kind.
    EavGetComApp()->SetTechStammValues({{{7001, 0}, 12}, {{7001, 7}, 1}});
    CPbzWorkPiece bar;
    bar.SetTechID(7001);
    EXPECT_EQ(GetTechStammValueKind0(&bar), 12);
    bar.SetTechID(7002);
    EXPECT_EQ(GetTechStammValueKind0(&bar), 0);
    EXPECT_THROW(GetTechStammValueKind0(nullptr), CEavException);
}

TEST_F(FacadeToolTest, ALinkedUseCaseIsFoundOnlyAmongTheLinksOfTheJointsSide)
{
    CPbzWorkPiece bar;
    CPbzProfile linked, joined;
    linked.SetUseCase(static_cast<PamUseCase::EUseCase>(167));
    joined.SetUseCase(static_cast<PamUseCase::EUseCase>(44));
    CPbzConnection link{3}, joint{4}, bareLink{5};
    link.SetConnectedProfile(&linked);
    joint.SetConnectedProfile(&joined);
    CPbzConnectionSide side(&bar, PBZ::eSideLeft);
    EXPECT_FALSE(HasLinkedUseCase(m_connection, 167)) << "a joint without side";
    m_connection.SetConnectionSide(&side);
    side.AddConnection(&joint);
    // Added before the real link, so the later search has to get past a link with a null profile
    // and still find 167.
    side.AddLink(&bareLink); // a link without profile counts as none
    EXPECT_FALSE(HasLinkedUseCase(m_connection, 44)) << "a joined profile is no link";
    EXPECT_FALSE(HasLinkedUseCase(m_connection, 167));
    side.AddLink(&link);
    EXPECT_TRUE(HasLinkedUseCase(m_connection, 167));
    EXPECT_FALSE(HasLinkedUseCase(m_connection, 40));
    // The side is a local and is destroyed before the fixture's joint, which must not keep a
    // pointer to it.
    m_connection.SetConnectionSide(nullptr);
}

} // namespace
