// The base of the fitting helpers: the measures its Init hands to the formulas, the install distance it
// asks once per fitting part, and the rules that decide whether a last lookup can be reused.

#include "FittingHelperFixture.h"

#include "eav/Texts.h"
#include "fittings/PbzWorkArticleData.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzConnection.h"
#include "support/TraceCapture.h"
#include "workings/fitting/TarmexWorkingHelper.h"

#include <string>
#include <vector>

namespace {

// The names of a measure list in their order, with their values.
std::vector<std::pair<std::string, double>> Measures(const CEavAttrList& list)
{
    // Reading by index keeps the order of the list, so a comparison with a MeasureList fails on an
    // extra measure or a swapped pair as well as on a wrong value.
    std::vector<std::pair<std::string, double>> vct;
    for (long i = 0; i < list.GetCount(); ++i)
        vct.emplace_back(list.GetNameAt(i).ToUtf8(), list.GetDouble(list.GetNameAt(i)));
    return vct;
}

using MeasureList = std::vector<std::pair<std::string, double>>;

} // namespace

class WorkingHelperTest : public CFittingHelperTest
{
protected:
    // A working with a joint at 100 (a joined bar of chamber 24) and at 1900 (chamber 36).
    CPbzWorking* AddJoinedWorking()
    {
        // The joints are made in this order, so GetJoined(0) is the bar at 100 and GetJoined(1)
        // the one at 1900. Their different chambers show which joint a value came from.
        m_bar.Joint(1, 2, 100.0, s_lVentUseCase).Joint(3, 2, 1900.0, s_lVentUseCase);
        m_bar.GetJoined(0)->SetChamber(24.0);
        m_bar.GetJoined(1)->SetChamber(36.0);
        CPbzWorking* pWorking = AddWorking(16);
        pWorking->SetConnection(m_bar.GetJoint(0));
        pWorking->SetConnection2(m_bar.GetJoint(1));
        return pWorking;
    }

    // A new helper is built for each call, so nothing carries over inside the helper; what a
    // second call finds again was kept elsewhere, such as in the fitting part. The list goes back
    // by value because the helper ends with the call.
    CEavAttrList Init(CPbzWorking* pWorking)
    {
        CTarmexWorkingHelper helper(pWorking, m_bar.Piece(), nullptr);
        EXPECT_TRUE(helper.Init());
        return helper.GetFormulaMeasure();
    }
};

TEST_F(WorkingHelperTest, AVerticalBarWithoutConnectionsGetsOnlyTheChamber)
{
    m_bar.Piece()->SetChamber(13.5);
    m_bar.Piece()->SetPositionCode(1);
    CPbzWorking* pWorking = AddWorking(16);
    EXPECT_EQ(Measures(Init(pWorking)), (MeasureList{{"Chamber", 13.5}}));

    // The vertical bar takes HandlePosInside from the working info and lists it after the chamber.
    // Working type 16 brings no question for an install distance, hence the empty prompt list at
    // the end.
    CEavAttrList info;
    info.AddDouble(L"HandlePosInside", 1050.0);
    pWorking->SetWorkingInfo(info);
    EXPECT_EQ(Measures(Init(pWorking)), (MeasureList{{"Chamber", 13.5}, {"HandlePosInside", 1050.0}}));
    EXPECT_TRUE(m_ui->GetPrompts().empty());
}

TEST_F(WorkingHelperTest, TheConnectionsGiveTheirPositionsAndTheChambersOfTheJoinedBars)
{
    m_bar.Piece()->SetChamber(20.0);
    CPbzWorking* pWorking = AddJoinedWorking();
    const MeasureList firstFirst{{"Chamber", 20.0}, {"ConnPos", 100.0}, {"ConnChamber", 24.0}, {"ConnPos2", 1900.0},
                                 {"ConnChamber2", 36.0}};
    const MeasureList secondFirst{{"Chamber", 20.0}, {"ConnPos", 1900.0}, {"ConnChamber", 36.0}, {"ConnPos2", 100.0},
                                  {"ConnChamber2", 24.0}};
    struct SCase
    {
        const char* pszName;
        // Codes 3 and 1 act as vertical, 2 and 4 as horizontal. 0x1002 gives the horizontal order
        // too, while a vertical bar with the same opening code 0 keeps the first joint first, so
        // the code is not compared as a whole number.
        long lPositionCode;
        long lOpeningCode;
        const MeasureList* pExpected;
    };
    // On a horizontal bar the joint on the hinge side is "ConnPos": the first one for an outward door
    // hinged right or an inward one hinged left, else the second one.
    const SCase aCases[] = {
        {"vertical", 3, s_lOutwardDinRight, &firstFirst},
        {"vertical, other code", 1, 0, &firstFirst},
        {"horizontal, outward DIN right", 2, s_lOutwardDinRight, &firstFirst},
        {"horizontal, inward DIN left", 4, s_lInwardDinLeft, &firstFirst},
        {"horizontal, neither", 0x1002, 0, &secondFirst},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bar.Piece()->SetPositionCode(c.lPositionCode);
        m_pLeaf->SetOpeningCode(c.lOpeningCode);
        EXPECT_EQ(Measures(Init(pWorking)), *c.pExpected);
    }

    // A connection without a joined bar adds nothing; "HandlePosInside" is not read on a horizontal bar.
    CEavAttrList info;
    info.AddDouble(L"HandlePosInside", 1050.0);
    pWorking->SetWorkingInfo(info);
    CPbzConnection loose;
    // The 500 would come back as ConnPos2 if Init took the position of a connection that has no
    // bar. Position code 2 with an outward DIN right opening keeps the first joint as ConnPos, so
    // the loose one is the second.
    loose.SetPosition(500.0);
    pWorking->SetConnection2(&loose);
    m_bar.Piece()->SetPositionCode(2);
    m_pLeaf->SetOpeningCode(s_lOutwardDinRight);
    EXPECT_EQ(Measures(Init(pWorking)), (MeasureList{{"Chamber", 20.0}, {"ConnPos", 100.0}, {"ConnChamber", 24.0}}));
}

TEST_F(WorkingHelperTest, AMissingInstallDistanceIsAskedOncePerFittingPart)
{
    m_pPart->SetFittingPartCode(31718);
    m_pPart->SetArticle(L"TS-93");
    CPbzWorking* pFirst = AddWorking(21);
    CPbzWorking* pSecond = AddWorking(56);
    // One answer is queued for two workings: the first Init asks and stores 850 in the info of the
    // fitting part, and the second finds it there. Working types 21 and 56 differ, so the value
    // belongs to the part and not to the type.
    m_ui->QueueValue(L"850");

    EXPECT_EQ(Init(pFirst).GetDouble(L"InstallDistance", -1.0), 850.0);
    EXPECT_EQ(Init(pSecond).GetDouble(L"InstallDistance", -1.0), 850.0);
    ASSERT_EQ(m_ui->GetPrompts().size(), 1u);
    EXPECT_EQ(m_pPart->GetInfo().GetDouble(L"InstallDistance", -1.0), 850.0) << "kept with the fitting part";
    // The job, the item, the field and the fitting part, then the missing value.
    const CString strPrompt = m_ui->GetPrompts().front();
    EXPECT_EQ(strPrompt.Left(strPrompt.Find(L"\n")),
              CString(L"Auftrag 4711, Position 815, Feld 3, ") + DbiGetText(31718) + L" TS-93");
    EXPECT_EQ(strPrompt.Mid(strPrompt.Find(L"\n") + 1), CString(L"Einbauabstand = 0."));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages().front().strText, strPrompt);
    EXPECT_FALSE(m_creator.IsCancel());
}

TEST_F(WorkingHelperTest, AnInstallDistanceThatIsNoNumberAboveZeroEndsTheJob)
{
    m_pPart->SetFittingPartCode(31718);
    CPbzWorking* pWorking = AddWorking(21);
    const wchar_t* const apszAnswers[] = {L"0", L"-12", L"abc", L"", L"nan", nullptr};
    for (const wchar_t* pszAnswer : apszAnswers) {
        SCOPED_TRACE(pszAnswer ? CString(pszAnswer).ToUtf8() : std::string("declined"));
        // Each answer gets its own user interface, so a prompt or an unused answer from the round
        // before cannot mix in.
        CScriptedUserInterfaceScope ui;
        if (pszAnswer)
            ui->QueueValue(pszAnswer);
        else
            ui->QueueDecline();
        // The round before left the creator cancelled; without this reset IsCancel below would be
        // true whatever Init did.
        m_creator.SetCancel(false);
        CTraceCapture trace;
        // The helper is built by hand because the Init of this class expects success, while here
        // the exception has to reach EXPECT_THROW.
        CTarmexWorkingHelper helper(pWorking, m_bar.Piece(), nullptr);
        EXPECT_THROW(helper.Init(), CPbzCancelException);
        EXPECT_TRUE(m_creator.IsCancel());
        EXPECT_TRUE(trace.Contains(DbiGetText(30680)));
        EXPECT_FALSE(m_pPart->GetInfo().Includes(L"InstallDistance")) << "nothing kept";
    }

    // Given by the host: nobody is asked.
    CEavAttrList info;
    info.AddDouble(L"InstallDistance", 300.0);
    m_pPart->SetInfo(info);
    EXPECT_EQ(Init(pWorking).GetDouble(L"InstallDistance", -1.0), 300.0);
    EXPECT_TRUE(m_ui->GetPrompts().empty());
}

TEST_F(WorkingHelperTest, ALookupServesTheNextWorkingOfTheSameTypeArticleAndInstallType)
{
    CPbzWorking* pLast = AddWorking(1);
    CPbzWorking* pWorking = AddWorking(1);
    // One helper serves the whole test: it looks at the working when it is asked, so the changes
    // made to pWorking below show in its next answer.
    CTarmexWorkingHelper helper(pWorking, m_bar.Piece(), nullptr);
    EXPECT_FALSE(helper.IsDifferentWorking(pLast));

    CPbzFittingPart* pOther = AddPart(1, 30302, L"BAND-1");
    pWorking->SetFittingPart(pOther);
    EXPECT_FALSE(helper.IsDifferentWorking(pLast)) << "another part of the same article";
    pOther->SetInstallType(30376);
    EXPECT_TRUE(helper.IsDifferentWorking(pLast)) << "another install type";
    // Each difference is taken back before the next one is made, so a true answer rests on one
    // property alone: first the install type, then the article, then working type 23 against 1.
    pOther->SetInstallType(0);
    pOther->SetArticle(L"band-1");
    EXPECT_TRUE(helper.IsDifferentWorking(pLast)) << "articles compared case-sensitively";
    pOther->SetArticle(L"BAND-1");
    pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(23));
    EXPECT_TRUE(helper.IsDifferentWorking(pLast)) << "another working type";
    pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(1));
    pWorking->SetFittingPart(nullptr);
    EXPECT_TRUE(helper.IsDifferentWorking(pLast)) << "a working without fitting part";

    // The base's other answers.
    pWorking->SetFittingPart(m_pPart);
    EXPECT_FALSE(helper.IsFittingWorkingForPassiveLeaf());
    m_pPart->SetFittingPartCode(31995);
    EXPECT_TRUE(helper.IsFittingWorkingForPassiveLeaf());
    EXPECT_TRUE(helper.SetRefPointChangeParameter());
    CTVector<CTarmexMacro> vctMacros(1);
    EXPECT_TRUE(helper.ChangeMeasures(vctMacros));
    CPbzWorkArticleData key;
    EXPECT_FALSE(helper.ModifySearchData(key));
}
