// The demo project loaded on the demo rules, with a creator made on them: what the demo tests of the
// general workings run their bars through.

#pragma once

#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzProject.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"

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
        CScriptedUserInterfaceScope ui;
        m_creator.Init();
    }
    ~CDemoProjectFixture() override
    {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CHostDataFile::Clear();
    }

    CTestRulesDatabase m_db;
    CScriptedUserInterfaceScope m_ui;
    std::unique_ptr<CPbzProject> m_pProject;
    CPbzAluCreator m_creator;
};
