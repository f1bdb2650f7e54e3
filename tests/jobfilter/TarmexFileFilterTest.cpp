// The file filter command with its dialogs: what a cancelled dialog leaves, the rule data it releases,
// and failures the user is told about.

#include "JobFileText.h"
#include "dbi/DirectSQL.h"
#include "eav/EavFile.h"
#include "eav/EavSettings.h"
#include "eav/Texts.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/TarmexFileFilter.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace JobFileText;

namespace {

class TarmexFileFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CEavFile::SetRetry(1, 0);
        m_dir = FreshTestFolder("tarmex-file-filter-");
        m_strSource = CString::FromUtf8((m_dir / "Auftrag.pbz").string());
        WriteBytes(fs::path(m_strSource.ToUtf8()), FileBytes({L"Tarmex 1", HeadLine(12000), AngleLine(),
                                                               MacroLine(101, 1, L"AOL", {1000, 200, 80})}));
        m_strBytes = ReadBytes(fs::path(m_strSource.ToUtf8()));
        EavSettings::LoadFromJson(R"({"Company": {"PbzAddin": {"Filtername": "1", "PfadLetzteTarmexDatei": "/nirgends/Letzte.pbz"}}})");
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        EavSettings::Reset();
    }
    bool WasShown(const CString& strPart)
    {
        for (const auto& shown : m_ui->GetMessages())
            if (shown.strText.Find(strPart.GetString()) >= 0)
                return true;
        return false;
    }

    CTestRulesDatabase m_db; // the demo rules: filter "1" replaces the handle drilling 101
    CScriptedUserInterfaceScope m_ui;
    fs::path m_dir;
    CString m_strSource;
    std::string m_strBytes;
};

} // namespace

TEST_F(TarmexFileFilterTest, ACancelledOpenDialogKeepsTheRuleDataAndWritesNothing)
{
    CTarmexDBHandling::GetObjectW();
    m_ui->QueueDecline();
    CTarmexFileFilter().TarmexFileFilter();
    EXPECT_NE(CTarmexDBHandling::s_pObject, nullptr);
    ASSERT_EQ(m_ui->GetPrompts().size(), 1u);
    EXPECT_EQ(m_ui->GetPrompts()[0], DbiGetText(30658));
    EXPECT_TRUE(m_ui->GetMessages().empty());
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
}

TEST_F(TarmexFileFilterTest, TheChosenFileIsFilteredIntoTheChosenTargetAfterTheRuleDataWasReleased)
{
    CTarmexDBHandling::GetObjectW();
    const CString strTarget = CString::FromUtf8((m_dir / "Ziel.pbz").string());
    m_ui->QueueValue(m_strSource);
    m_ui->QueueValue(strTarget);
    CTarmexFileFilter().TarmexFileFilter();
    EXPECT_EQ(CTarmexDBHandling::s_pObject, nullptr);
    ASSERT_EQ(m_ui->GetPrompts().size(), 2u);
    EXPECT_EQ(m_ui->GetPrompts()[1], DbiGetText(31435));
    EXPECT_EQ(ReadBytes(fs::path(strTarget.ToUtf8())),
              FileBytes({L"Tarmex 1", HeadLine(12000), AngleLine(), L"BS0040010102AOLM01000M00200"}));
    EXPECT_TRUE(WasShown(DbiGetText(30675) + strTarget));

    // A cancelled save dialog writes nothing, the rule data is released all the same.
    CTarmexDBHandling::GetObjectW();
    fs::remove(fs::path(strTarget.ToUtf8()));
    m_ui->QueueValue(m_strSource);
    m_ui->QueueDecline();
    CTarmexFileFilter().TarmexFileFilter();
    EXPECT_EQ(CTarmexDBHandling::s_pObject, nullptr);
    EXPECT_FALSE(fs::exists(fs::path(strTarget.ToUtf8())));
    EXPECT_EQ(ReadBytes(fs::path(m_strSource.ToUtf8())), m_strBytes);
}

// The save dialog's name is taken through the one door every command takes a name through: a link chosen stays that
// link, to the filtered job written where it leads; a file of two names (a snapshot's) is refused with the way that
// keeps both, and neither name changes.
TEST_F(TarmexFileFilterTest, TheChosenTargetIsTheFileItsNameLeadsTo)
{
    const std::string strFiltered = FileBytes({L"Tarmex 1", HeadLine(12000), AngleLine(), L"BS0040010102AOLM01000M00200"});
    const fs::path real = m_dir / "Ablage" / "Ziel.pbz";
    fs::create_directories(real.parent_path());
    WriteBytes(real, "old");
    const fs::path link = m_dir / "Ziel.pbz";
    fs::create_symlink(real, link);
    m_ui->QueueValue(m_strSource);
    m_ui->QueueValue(CString::FromUtf8(link.string()));
    m_ui->QueueAnswer(IDYES); // the dialog's question whether it replaces the file
    CTarmexFileFilter().TarmexFileFilter();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), strFiltered);

    const fs::path second = m_dir / "Schnappschuss.pbz";
    WriteBytes(real, "old");
    fs::create_hard_link(real, second);
    m_ui->QueueValue(m_strSource);
    m_ui->QueueValue(CString::FromUtf8(real.string()));
    m_ui->QueueAnswer(IDYES);
    CTarmexFileFilter().TarmexFileFilter();
    EXPECT_TRUE(WasShown(CString::FromUtf8("is one file of 2 names (a hard link")));
    EXPECT_TRUE(WasShown(CString::FromUtf8("cp -p '" + real.string() + "' '" + real.string() + ".new' && mv '" + real.string() + ".new' '" +
                                           real.string() + "'")));
    EXPECT_EQ(ReadBytes(real), "old");
    EXPECT_EQ(ReadBytes(second), "old");
}

TEST_F(TarmexFileFilterTest, NoFilterChosenEndsAfterTheOpenDialogWithoutSaveDialog)
{
    EavSettings::LoadFromJson(R"({"Company": {"PbzAddin": {"Filtername": ""}}})");
    m_ui->QueueValue(m_strSource);
    CTarmexFileFilter().TarmexFileFilter();
    EXPECT_EQ(m_ui->GetPrompts().size(), 1u);
    EXPECT_TRUE(WasShown(DbiGetText(30695)));
}

TEST_F(TarmexFileFilterTest, AFailingRunIsShownToTheUserAndNothingIsWritten)
{
    const CString strTarget = CString::FromUtf8((m_dir / "Ziel.pbz").string());
    {
        CPbzFilter broken;
        CPbzFilterLine line;
        line.ParseFromString(L"BS000101??03???xBS?????????????M?????");
        broken.InsertLine(line, 0);
        broken.Save(L"1", L"");
    }
    m_ui->QueueValue(m_strSource);
    CTarmexFileFilter().TarmexFileFilter();
    EXPECT_TRUE(WasShown(L"Filter \"1\", LineNr 0"));
    EXPECT_EQ(m_ui->GetPrompts().size(), 1u); // the run failed before the save dialog
    EXPECT_EQ(ReadBytes(fs::path(m_strSource.ToUtf8())), m_strBytes);
}

TEST_F(TarmexFileFilterTest, AMachineThatWorksFromTheProfileKeepsBarsWithoutMachiningLines)
{
    // Filter "1" of the demo rules turns nothing of this bar; the bar has no machining line at all.
    WriteBytes(fs::path(m_strSource.ToUtf8()), FileBytes({L"Tarmex 1", HeadLine(12000), AngleLine()}));
    const CString strTarget = CString::FromUtf8((m_dir / "Ziel.pbz").string());
    const CPbzFilter::TargetChooser chooseTarget = [&](CString& strChosen) {
        strChosen = strTarget;
        return true;
    };
    CString strWritten;
    // Without a bar the job file would be none: nothing is written, and the user hears why.
    ASSERT_EQ(CTarmexFileFilter().FilterFile(m_strSource, CString(), chooseTarget, strWritten), CPbzFilter::JobFailed);
    EXPECT_FALSE(fs::exists(fs::path(strTarget.ToUtf8())));
    EXPECT_TRUE(WasShown(L"would hold no bar"));

    // The foreign machine 30344 works from the profile: the bar is written.
    CDirectSQL sql;
    sql.Connect(L"pbzuser1");
    sql.Execute(L"UPDATE PbzSettings SET CurrentPbz = CASE WHEN TextNrPbz = ? THEN -1 ELSE 0 END", CDbiParams{30344L});
    ASSERT_EQ(CTarmexFileFilter().FilterFile(m_strSource, L"1", chooseTarget, strWritten), CPbzFilter::JobWritten);
    EXPECT_EQ(ReadBytes(fs::path(strTarget.ToUtf8())), FileBytes({L"Tarmex 1", HeadLine(12000), AngleLine()}));
}
