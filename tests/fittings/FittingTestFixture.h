#pragma once

// The fixture of the fitting-rule lookup tests: empty rules databases, no fitting service, cache or
// model left over from another test, the database switch on the delivered rules and the steady clock.

#include "afx/String.h"
#include "dbi/DbiParams.h"
#include "dbi/DirectSQL.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzModelOfFittingType.h"
#include "fittings/PbzWorkArticleDataCache.h"
#include "pbz/PbzWorkFromFitting.h"
#include "rulesdb/PbzDataBase.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

class CFittingTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CPbzFitting::DeleteObject();
        CPbzModelOfFittingType::DeleteObject();
        CPbzWorkArticleDataCache::DeleteObject();
        CPbzWorkFromFitting::GetObjectW()->SetData({});
        CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
        CPbzFitting::SetClock({});
    }

    static void Execute(const wchar_t* pszDatabase, const CString& strSQL, const CDbiParams& params = CDbiParams())
    {
        CDirectSQL sql;
        sql.Connect(pszDatabase);
        sql.Execute(strSQL, params);
    }

    CTestRulesDatabase m_db{false};
};
