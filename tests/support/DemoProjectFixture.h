// The demo project loaded on the demo rules, with a creator made on them that drives the project: what
// the demo tests of the workings run their bars through.

#pragma once

#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexMacro.h"
#include "job/TarmexPartData.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "support/ReleaseRuleTables.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "working/PbzWorker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class CDemoProjectFixture : public ::testing::Test
{
protected:
    CDemoProjectFixture()
    {
        const std::filesystem::path pathProject = TestDataDirectory() / "demo" / "DemoProject.json";
        CHostDataFile::Load(*CHostProjectFile::GetHostDataPath(pathProject));
        m_pProject = CHostProjectFile::Load(pathProject);
        {
            // What the creator says while it is made is not the test's to see.
            CScriptedUserInterfaceScope ui;
            m_creator.Init();
        }
        m_creator.SetProject(m_pProject.get());
    }
    ~CDemoProjectFixture() override
    {
        ReleaseRuleTables();
        CHostDataFile::Clear();
    }

    // The macros the dispatcher gives the demo bar lID, in a part of its own.
    CTVector<CTarmexMacro> DispatchBar(long lID)
    {
        CPbzWorkPiece* pBar = m_pProject->FindWorkPiece(lID);
        CTarmexPartData part;
        part.SetWorkPiece(pBar);
        CPbzWorker(pBar).Go(part);
        return part.GetMacros();
    }

    CTestRulesDatabase m_db;
    CScriptedUserInterfaceScope m_ui;
    std::unique_ptr<CPbzProject> m_pProject;
    CPbzAluCreator m_creator;
};
