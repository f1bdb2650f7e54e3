/*
 * Runs the file dialog against a scripted user interface: each answer is queued first, then
 * DoModal takes it and checks the path. Opening needs an existing file, while saving over one
 * needs a yes.
 */
#include "eav/FileDialog.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(FileDialog, PathsAreAskedAndChecked)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-dialog-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const CString strExisting = CString::FromUtf8((dir / "job.pbz").string());
    std::ofstream(fs::path(strExisting.ToUtf8())) << "x";
    const CString strMissing = CString::FromUtf8((dir / "none.pbz").string());
    const CString strNoExt = CString::FromUtf8((dir / "out").string());

    CScriptedUserInterfaceScope ui;
    const CString strTitle = L"Auftragsdatei zum Filtern \u00f6ffnen";
    {
        CFileDialog open(true, nullptr, L"proposed.pbz", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"PBZ |*.pbz||");
        open.GetOFN().lpstrTitle = strTitle;
        ui->QueueValue(strExisting);
        EXPECT_EQ(open.DoModal(), IDOK);
        EXPECT_EQ(open.GetPathName(), strExisting);
        EXPECT_EQ(open.GetFileName(), L"job.pbz");
        EXPECT_EQ(ui->GetPrompts().back(), strTitle);
    }
    struct SCase
    {
        bool bOpen;
        const wchar_t* pszDefExt;
        CString strTyped;
        int iOverwriteAnswer; // 0: no question expected
        int iResult;
        CString strPath;
    };
    // The missing file and the blank input both cancel an open. For saving, "out" gets the default
    // extension and becomes out.pbz; no such file exists, so no overwrite question comes.
    const SCase aCases[] = {
        {true, nullptr, strMissing, 0, IDCANCEL, CString()},
        {true, nullptr, L"   ", 0, IDCANCEL, CString()},
        {false, nullptr, strExisting, IDNO, IDCANCEL, CString()},
        {false, nullptr, strExisting, IDYES, IDOK, strExisting},
        {false, L"pbz", strNoExt, 0, IDOK, strNoExt + L".pbz"},
    };
    for (const SCase& c : aCases) {
        CFileDialog dialog(c.bOpen, c.pszDefExt, nullptr, OFN_OVERWRITEPROMPT);
        ui->QueueValue(c.strTyped);
        // An answer is queued only where a question is expected; one left over would show in the
        // pending count at the end.
        if (c.iOverwriteAnswer)
            ui->QueueAnswer(c.iOverwriteAnswer);
        EXPECT_EQ(dialog.DoModal(), c.iResult) << c.strTyped;
        if (c.iResult == IDOK) {
            EXPECT_EQ(dialog.GetPathName(), c.strPath);
        }
    }
    // The user backs out of the prompt itself, which cancels the dialog without adding a message.
    ui->QueueDecline();
    CFileDialog declined(false);
    EXPECT_EQ(declined.DoModal(), IDCANCEL);
    EXPECT_EQ(ui->GetMessages().size(), 1u); // the missing file was named
    // Zero proves that each queued answer was asked for, the overwrite questions included.
    EXPECT_EQ(ui->GetPendingAnswers(), 0u);
    fs::remove_all(dir);
}
