#include "eav/EavPbzMessageHandling.h"
#include "eav/EavProgressDlg.h"
#include "eav/MessageBox.h"
#include "eav/TerminalUserInterface.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

// The boxes reach the installed interface with the buttons and icons their callers ask for.
TEST(UserInterface, BoxesReachTheScriptedInterface)
{
    CScriptedUserInterfaceScope ui;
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
    EXPECT_EQ(ui->GetQuestions()[0].nType & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_EQ(ui->GetQuestions()[2].strText, L"Update?");
    EXPECT_EQ(ui->GetQuestions()[2].nType & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(ui->GetPendingAnswers(), 0u);
}

TEST(UserInterface, UnexpectedQuestionFailsClearlyWithACautiousAnswer)
{
    CScriptedUserInterfaceScope ui;
    int iAnswer = 0;
    EXPECT_NONFATAL_FAILURE(iAnswer = DbiMessageBox(L"Nicht erwartet", MB_YESNOCANCEL), "unexpected question: Nicht erwartet");
    EXPECT_EQ(iAnswer, IDCANCEL);
    ui->QueueAnswer(IDCANCEL);
    bool bYes = true;
    EXPECT_NONFATAL_FAILURE(bYes = DbiYesNoQuestionBox(L"Ja oder nein"), "is not offered");
    EXPECT_FALSE(bYes);
}

TEST(UserInterface, ScopeRestoresThePreviousInterface)
{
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
        std::unique_ptr<CEavProgressDlg> pDlg(CEavProgressDlg::GetNewObject(L"Lesen", 0, 100, 10));
        pDlg->SetPos(0);
        pDlg->SetStep(1);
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
        std::rewind(m_pIn);
    }
    std::string Shown()
    {
        std::fflush(m_pOut);
        std::rewind(m_pOut);
        std::string str;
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
    const SCase aCases[] = {
        {0, MB_YESNOCANCEL, IDCANCEL}, {0, MB_YESNO, IDNO},         {IDYES, MB_YESNOCANCEL, IDYES},
        {IDYES, MB_OKCANCEL, IDOK},    {IDNO, MB_YESNOCANCEL, IDNO}, {IDCANCEL, MB_YESNO, IDNO},
        {IDNO, MB_OKCANCEL, IDCANCEL},
    };
    for (const SCase& c : aCases) {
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
    const SParse aParse[] = {{L"yes", IDYES}, {L" Ja ", IDYES}, {L"n", IDNO}, {L"abbrechen", IDCANCEL}, {L"x", 0}};
    for (const SParse& p : aParse)
        EXPECT_EQ(CTerminalUserInterface::ParseAnswer(p.pszText), p.iAnswer) << CString(p.pszText);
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
    std::FILE* pOut = std::tmpfile();
    quiet.Redirect(m_pIn, pOut, false, false);
    quiet.ShowProgress(L"Lesen", CString(), 5, 0, 10);
    EXPECT_EQ(std::ftell(pOut), 0L); // no bar where stderr is no terminal
    std::fclose(pOut);

    CString strValue = L"vorschlag";
    EXPECT_TRUE(terminal.EnterValue(L"Einbauabstand", strValue));
    EXPECT_EQ(strValue, L"vorschlag");
}
