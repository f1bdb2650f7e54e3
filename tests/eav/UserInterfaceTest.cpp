/*
 * Checks how message boxes, questions and progress reports reach the installed user interface, and
 * how the terminal version reads answers and draws its bar. The tests with a
 * CScriptedUserInterfaceScope queue the answers first, run the dialogs, then compare what was
 * recorded. Lifetimes carry meaning there: the end of a scope brings the previous interface back,
 * and the end of a progress dialog reports the end of its bar. The TerminalTest cases call
 * CTerminalUserInterface directly on two temporary files, so input has to be typed before a
 * question is asked and output is read back afterwards.
 */
#include "eav/EavPbzMessageHandling.h"
#include "eav/EavProgressDlg.h"
#include "eav/MessageBox.h"
#include "eav/TerminalUserInterface.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The boxes reach the installed interface with the buttons and icons their callers ask for.
TEST(UserInterface, BoxesReachTheScriptedInterface)
{
    CScriptedUserInterfaceScope ui;
    // Answers are used up in queue order, one per question. The plain messages in between take
    // none, so the four entries belong to the two filter questions, the update question and the
    // Pbz question.
    ui->QueueAnswer(IDNO);
    ui->QueueAnswer(IDCANCEL);
    ui->QueueAnswer(IDYES);
    ui->QueueAnswer(IDNO);

    EXPECT_EQ(DbiMessageBox(L"Hinweis", MB_ICONINFORMATION), IDOK);
    DbiInfoBox(L"Info");
    EXPECT_EQ(DbiMessageBox(L"Filter?", MB_YESNOCANCEL, nullptr, false), IDNO);
    EXPECT_EQ(DbiMessageBox(L"Filter?", MB_YESNOCANCEL, nullptr, false), IDCANCEL);
    EXPECT_TRUE(DbiQuestionBox(L"Update?", false));
    EXPECT_FALSE(CEavPbzMessageHandling::GetObjectW()->PbzQuestionBox(L"Weiter?"));
    CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(L"Text 30773");

    ASSERT_EQ(ui->GetMessages().size(), 3u);
    EXPECT_EQ(ui->GetMessages()[0].strText, L"Hinweis");
    EXPECT_EQ(ui->GetMessages()[0].nType, MB_ICONINFORMATION);
    EXPECT_EQ(ui->GetMessages()[1].nType, MB_ICONINFORMATION);
    EXPECT_EQ(ui->GetMessages()[2].strText, L"Text 30773");
    ASSERT_EQ(ui->GetQuestions().size(), 4u);
    // The mask keeps only the button set, so icon or default-button bits added on the way do not
    // matter here.
    EXPECT_EQ(ui->GetQuestions()[0].nType & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_EQ(ui->GetQuestions()[2].strText, L"Update?");
    EXPECT_EQ(ui->GetQuestions()[2].nType & MB_TYPEMASK, MB_YESNO);
    // An empty queue shows that each question took exactly one answer and that no message took
    // one.
    EXPECT_EQ(ui->GetPendingAnswers(), 0u);
}

TEST(UserInterface, UnexpectedQuestionFailsClearlyWithACautiousAnswer)
{
    CScriptedUserInterfaceScope ui;
    int iAnswer = 0;
    // The macro passes only if the statement raises exactly one non-fatal failure containing this
    // text. The expected failure is swallowed, and the answer can still be checked afterwards.
    EXPECT_NONFATAL_FAILURE(iAnswer = DbiMessageBox(L"Nicht erwartet", MB_YESNOCANCEL), "unexpected question: Nicht erwartet");
    EXPECT_EQ(iAnswer, IDCANCEL);
    // Cancel is not a button of a yes/no box, so a queued answer that does not fit is reported too
    // and counts as no.
    ui->QueueAnswer(IDCANCEL);
    // Starts as true so that the false checked below can only come from the call.
    bool bYes = true;
    EXPECT_NONFATAL_FAILURE(bYes = DbiYesNoQuestionBox(L"Ja oder nein"), "is not offered");
    EXPECT_FALSE(bYes);
}

TEST(UserInterface, ScopeRestoresThePreviousInterface)
{
    // Addresses are compared, because the same object must be back and not merely an equal one.
    // Nested scopes have to unwind in reverse order: inner to outer, then outer to this one.
    IUserInterface* pBefore = &GetUserInterface();
    {
        CScriptedUserInterfaceScope outer;
        {
            CScriptedUserInterfaceScope inner;
            EXPECT_EQ(&GetUserInterface(), &inner.Get());
        }
        EXPECT_EQ(&GetUserInterface(), &outer.Get());
    }
    EXPECT_EQ(&GetUserInterface(), pBefore);
}

TEST(UserInterface, UnattendedAnswersAreCautious)
{
    struct SCase
    {
        unsigned nType;
        int iAnswer;
    };
    // Without a default button the answer is the one that commits to least: cancel where it is
    // offered, otherwise no or abort. A default button named by the caller wins: the second of
    // yes/no/cancel gives IDNO instead of IDCANCEL, and the third of abort/retry/ignore gives
    // IDIGNORE.
    const SCase aCases[] = {
        {MB_OK, IDOK},           {MB_OKCANCEL, IDCANCEL},           {MB_YESNO, IDNO},
        {MB_YESNOCANCEL, IDCANCEL}, {MB_RETRYCANCEL, IDCANCEL},     {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_YESNO | MB_DEFBUTTON2, IDNO}, {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(UnattendedAnswer(c.nType), c.iAnswer) << c.nType;
}

TEST(UserInterface, ProgressIsClampedAndEndsWithTheDialog)
{
    CScriptedUserInterfaceScope ui;
    {
        // The pointer owns the dialog, so the closing brace of this block destroys it, and that is
        // what reports the end of the progress.
        std::unique_ptr<CEavProgressDlg> pDlg(CEavProgressDlg::GetNewObject(L"Lesen", 0, 100, 10));
        pDlg->SetPos(0);
        pDlg->SetStep(1);
        // The new range and the step of 1 replace the 0 to 100 by 10 of the creation, so four
        // steps from 0 give 1, 2, 3 and again 3.
        pDlg->SetRange(0, 3);
        pDlg->StepIt();
        pDlg->StepIt();
        pDlg->StepIt();
        pDlg->StepIt(); // beyond the upper limit: stays there
        EXPECT_EQ(pDlg->GetPos(), 3);
        pDlg->SetPos(-5);
        EXPECT_EQ(pDlg->GetPos(), 0);
        pDlg->SetText(L"Zeile 7");
        EXPECT_EQ(ui->GetProgressEnds(), 0);
    }
    EXPECT_EQ(ui->GetProgressEnds(), 1);
    ASSERT_FALSE(ui->GetProgress().empty());
    EXPECT_EQ(ui->GetProgress().front().strCaption, L"Lesen");
    EXPECT_EQ(ui->GetProgress().back().strText, L"Zeile 7");
    EXPECT_EQ(ui->GetProgress().back().lUpper, 3);
}

namespace {

// A terminal interface on temporary files: what the user "types" and what the terminal shows.
class TerminalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A file from tmpfile is open for reading and writing and disappears when it is closed, so
        // nothing is left behind.
        m_pIn = std::tmpfile();
        m_pOut = std::tmpfile();
        ASSERT_TRUE(m_pIn && m_pOut);
    }
    void TearDown() override
    {
        std::fclose(m_pIn);
        std::fclose(m_pOut);
    }
    void Type(const std::string& strInput)
    {
        std::fputs(strInput.c_str(), m_pIn);
        // Back to the start, so that the terminal reads what was just written. A stream open for
        // both also needs this repositioning between a write and a read.
        std::rewind(m_pIn);
    }
    std::string Shown()
    {
        std::fflush(m_pOut);
        // Reads from the beginning each time, so the result holds everything shown so far and not
        // only the newest output.
        std::rewind(m_pOut);
        std::string str;
        // The character stays an int until it is compared, since EOF must differ from every byte
        // value.
        for (int c; (c = std::fgetc(m_pOut)) != EOF;)
            str += static_cast<char>(c);
        return str;
    }

    FILE* m_pIn = nullptr;
    FILE* m_pOut = nullptr;
};

} // namespace

TEST_F(TerminalTest, TypedAnswersAreRead)
{
    CTerminalUserInterface terminal;
    terminal.Redirect(m_pIn, m_pOut, true, false);
    // The first question uses up two lines: "vielleicht" is no answer and brings the hint, then
    // "j" means yes. "NEIN" and "  c " show that case and surrounding blanks do not count.
    Type("vielleicht\nj\nNEIN\n  c \n");
    EXPECT_EQ(terminal.Ask(L"Filter anwenden?", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(terminal.Ask(L"Nochmals?", MB_YESNO), IDNO);
    EXPECT_EQ(terminal.Ask(L"Weiter?", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(terminal.Ask(L"Ende der Eingabe?", MB_YESNO), IDNO); // input ended: the cautious answer
    const std::string strShown = Shown();
    EXPECT_NE(strShown.find("Filter anwenden? [yes/no/cancel]"), std::string::npos) << strShown;
    EXPECT_NE(strShown.find("Please answer yes/no/cancel"), std::string::npos) << strShown;
}

TEST_F(TerminalTest, WithoutTerminalTheDefaultAnswerDecides)
{
    struct SCase
    {
        int iDefault;
        unsigned nType;
        int iAnswer;
    };
    // A default of 0 means none is set, and the cautious answer applies. A default the box does
    // not offer is mapped to its nearest button: yes becomes OK in an OK/cancel box, cancel
    // becomes no in a yes/no box, and no becomes cancel in an OK/cancel box.
    const SCase aCases[] = {
        {0, MB_YESNOCANCEL, IDCANCEL}, {0, MB_YESNO, IDNO},         {IDYES, MB_YESNOCANCEL, IDYES},
        {IDYES, MB_OKCANCEL, IDOK},    {IDNO, MB_YESNOCANCEL, IDNO}, {IDCANCEL, MB_YESNO, IDNO},
        {IDNO, MB_OKCANCEL, IDCANCEL},
    };
    for (const SCase& c : aCases) {
        // A new terminal for each case, so no default answer carries over. The output file is
        // shared, and the check after the loop sees the text of all cases.
        CTerminalUserInterface terminal;
        terminal.Redirect(m_pIn, m_pOut, false, false);
        terminal.SetDefaultAnswer(c.iDefault);
        Type("y\n"); // not read: this input is no terminal
        EXPECT_EQ(terminal.Ask(L"Frage", c.nType), c.iAnswer) << c.iDefault << " " << c.nType;
    }
    EXPECT_NE(Shown().find("(default answer)"), std::string::npos);
    struct SParse
    {
        const wchar_t* pszText;
        int iAnswer;
    };
    // Zero stands for text that is no answer; it differs from every button number.
    const SParse aParse[] = {{L"yes", IDYES}, {L" Ja ", IDYES}, {L"n", IDNO}, {L"abbrechen", IDCANCEL}, {L"x", 0}};
    for (const SParse& p : aParse)
        EXPECT_EQ(CTerminalUserInterface::ParseAnswer(p.pszText), p.iAnswer) << CString(p.pszText);
}

TEST(UserInterface, TheProgressDialogTellsTheDisplayOnlyOfAChange)
{
    CScriptedUserInterfaceScope ui;
    {
        CEavProgressDlg dlg(L"Auftrag", 0, 3, 1);
        dlg.SetText(L"Blendrahmen");
        dlg.StepIt();
        dlg.SetText(L"Blendrahmen"); // the same bar profile again: nothing new to show
        dlg.StepIt();
        dlg.SetRange(0, 3);
        dlg.SetCaption(L"Auftrag");
        dlg.SetPos(-4); // clamped to the lower limit
        dlg.SetPos(0);  // where it stands already
        dlg.SetText(L"Pfosten");
        dlg.OffsetPos(5); // clamped to the upper limit
        dlg.StepIt();     // stays there
    }
    struct SShown
    {
        const wchar_t* pszText;
        long lPos;
    };
    // Twelve calls, counting the constructor, give seven reports. Silent are the repeated text,
    // the unchanged range and caption, the move to 0 while at 0, and the last step at the limit of
    // 3.
    const SShown aExpected[] = {{L"", 0}, {L"Blendrahmen", 0}, {L"Blendrahmen", 1}, {L"Blendrahmen", 2},
                                {L"Blendrahmen", 0}, {L"Pfosten", 0}, {L"Pfosten", 3}};
    const auto& vctProgress = ui->GetProgress();
    // Must stop the test on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(vctProgress.size(), std::size(aExpected));
    for (size_t i = 0; i < vctProgress.size(); ++i) {
        EXPECT_EQ(vctProgress[i].strText, aExpected[i].pszText) << i;
        EXPECT_EQ(vctProgress[i].lPos, aExpected[i].lPos) << i;
    }
    EXPECT_EQ(ui->GetProgressEnds(), 1);
}

// The frames drawn on the terminal: the texts between the line clears, leaving out empty ones.
static std::vector<std::string> FramesOf(const std::string& strShown)
{
    std::vector<std::string> vctFrames;
    // Carriage return, then the terminal sequence that erases to the end of the line.
    const std::string strClear = "\r\033[K";
    for (size_t nAt = 0; nAt < strShown.size();) {
        const size_t nNext = strShown.find(strClear, nAt);
        const std::string strFrame = strShown.substr(nAt, nNext == std::string::npos ? std::string::npos : nNext - nAt);
        // Text starting with a clear, or two clears in a row, yields an empty piece. For a clear,
        // "A" and a clear, the pieces are "" and "A", and only "A" is kept.
        if (!strFrame.empty())
            vctFrames.push_back(strFrame);
        if (nNext == std::string::npos)
            break;
        nAt = nNext + strClear.size();
    }
    return vctFrames;
}

TEST_F(TerminalTest, TheBarIsRedrawnAtMostTenTimesASecondAndOnlyWhenItChanges)
{
    CTerminalUserInterface terminal;
    terminal.Redirect(m_pIn, m_pOut, false, true);
    auto tpNow = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
    // The lambda holds a reference, so time stands still for the terminal until the test adds to
    // tpNow.
    terminal.SetClock([&] { return tpNow; });

    terminal.ShowProgress(L"Auftrag", L"Pfosten", 0, 0, 1000);
    // A thousand bars within the same instant: only the first state was drawn.
    for (long l = 1; l <= 999; ++l)
        terminal.ShowProgress(L"Auftrag", L"Pfosten", l, 0, 1000);
    // A tenth of a second later, a change is drawn at once.
    tpNow += std::chrono::milliseconds(100);
    // 999 of 1000 counts as 99 percent: the value is cut off, not rounded, so 100 appears only at
    // the upper limit.
    terminal.ShowProgress(L"Auftrag", L"Riegel", 999, 0, 1000);
    // Much later, the same percent and text again: nothing to draw.
    tpNow += std::chrono::seconds(5);
    terminal.ShowProgress(L"Auftrag", L"Riegel", 995, 0, 1000);
    // Held back by the clock, then drawn before the bar ends.
    tpNow += std::chrono::seconds(5);
    terminal.ShowProgress(L"Auftrag", L"Riegel", 1000, 0, 1000);
    // No time has passed since the previous frame, so this text waits and EndProgress has to draw
    // it.
    terminal.ShowProgress(L"Auftrag", L"Sprosse", 1000, 0, 1000);
    terminal.EndProgress();
    // A held-back state that the next one takes back is not drawn.
    terminal.ShowProgress(L"Lesen", CString(), 0, 0, 10);
    terminal.ShowProgress(L"Lesen", CString(), 5, 0, 10);
    terminal.ShowProgress(L"Lesen", CString(), 0, 0, 10);
    terminal.EndProgress();

    const std::vector<std::string> vctExpected = {
        "[------------------------------]   0% Auftrag - Pfosten", "[#############################-]  99% Auftrag - Riegel",
        "[##############################] 100% Auftrag - Riegel", "[##############################] 100% Auftrag - Sprosse",
        "[------------------------------]   0% Lesen"};
    EXPECT_EQ(FramesOf(Shown()), vctExpected);
}

TEST_F(TerminalTest, MessagesAndProgressGoToTheTerminal)
{
    CTerminalUserInterface terminal;
    terminal.Redirect(m_pIn, m_pOut, false, true);
    terminal.ShowProgress(L"Lesen", CString(), 5, 0, 10);
    terminal.ShowMessage(L"Fl\u00fcgel fehlt", MB_ICONWARNING);
    terminal.EndProgress();
    const std::string strShown = Shown();
    EXPECT_NE(strShown.find("[###############---------------]  50% Lesen"), std::string::npos) << strShown;
    EXPECT_NE(strShown.find("Warning: Fl\xC3\xBCgel fehlt\n"), std::string::npos) << strShown;

    CTerminalUserInterface quiet;
    // A file of its own, since m_pOut already holds the output of the first terminal and could not
    // show that nothing was written.
    std::FILE* pOut = std::tmpfile();
    quiet.Redirect(m_pIn, pOut, false, false);
    quiet.ShowProgress(L"Lesen", CString(), 5, 0, 10);
    EXPECT_EQ(std::ftell(pOut), 0L); // no bar where stderr is no terminal
    std::fclose(pOut);

    CString strValue = L"vorschlag";
    // Without a terminal for input nobody can type a value, so the proposal passed in is accepted
    // unchanged and the call still reports success.
    EXPECT_TRUE(terminal.EnterValue(L"Einbauabstand", strValue));
    EXPECT_EQ(strValue, L"vorschlag");
}
