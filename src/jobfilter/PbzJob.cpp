#include "jobfilter/PbzJob.h"

#include "afx/StdioFile.h"
#include "eav/CatchChain.h"
#include "eav/EavFile.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "job/TarmexJobFile.h"
#include "jobfilter/PbzFilterTools.h"
#include "jobfilter/PbzRejectedLines.h"

static const wchar_t* const s_pszSource = L".\\PbzJob.cpp";

bool CPbzJob::LoadFromFile(const CString& strPath)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_vctBlocks.clear();
        CStdioFile file; // its destructor closes the file on every early return and exception
        if (!CEavFile::ReadFileRepeat(strPath, file))
            return false;

        CPbzRejectedLines rejected;
        CString strPending;
        if (file.ReadString(m_strFirstLine))
            rejected.CountLine();
        if (file.ReadString(strPending))
            rejected.CountLine();
        // The head line as the line parser reads it: 'S' first and the head columns.
        if (strPending.IsEmpty() || strPending.GetAt(0) != L'S' || !CPbzFilterTools().IsHeader(strPending)) {
            file.Close();
            DbiInfoBox(DbiGetText(30678), false, nullptr);
            return false;
        }

        bool bEndOfFile = false;
        while (!bEndOfFile) {
            CPbzJobProcess block;
            block.ReadBlock(file, strPending, &rejected);
            bEndOfFile = block.IsEndOfFile();
            m_vctBlocks.push_back(std::move(block));
        }
        file.Close();
        rejected.Report();
        return true;
    });
}

bool CPbzJob::Save(const CString& strPath, bool bWriteAll) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CStdioFile file; // discarded unless Close succeeds: a failed save leaves the target as it was
        if (!CEavFile::CreateFileRepeat(strPath, file))
            return false;
        file.WriteString(m_strFirstLine + L"\n");
        for (const CPbzJobProcess& block : m_vctBlocks)
            block.Save(file, bWriteAll);
        WriteJobFileEnd(&file, IsAutomaticTestMode());
        file.Close();
        return true;
    });
}

bool CPbzJob::SplitForMaxLength(const double& dMaxLength, const long& lRotateMode, const bool& bChangeStartEnd)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        (void)lRotateMode;
        (void)bChangeStartEnd;
        if (dMaxLength <= 0.0)
            return true;
        // The blocks are rebuilt into a new list, so that a split costs no move of the blocks behind it.
        CTVector<CPbzJobProcess> vctResult;
        vctResult.reserve(m_vctBlocks.size());
        bool bSplit = false;
        for (CPbzJobProcess& block : m_vctBlocks) {
            if (!(static_cast<double>(block.GetBarLength()) > dMaxLength * 10.0) || !block.HasHeadAndAngleLine()) {
                vctResult.push_back(std::move(block));
                continue;
            }
            CPbzJobProcess newBlock;
            const long lResult = block.SplitAE(newBlock);
            if (lResult == CPbzJobProcess::SplitNewBlock)
                vctResult.push_back(std::move(block));
            else if (lResult == CPbzJobProcess::SplitNone) {
                vctResult.push_back(std::move(block));
                continue;
            }
            vctResult.push_back(std::move(newBlock));
            bSplit = true;
        }
        m_vctBlocks = std::move(vctResult);
        if (bSplit) {
            const CString strText = DbiGetText(32086);
            DbiMessageBox(strText, MB_ICONINFORMATION, nullptr, false);
            CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
        }
        return true;
    });
}
