#pragma once

// The fixture of the job-record tests: a fresh rules database with empty tables, an in-memory settings
// store, a scripted user interface, the once-only messages forgotten, and afterwards no table service
// left alive. Macro numbers and the settings row are stored before the first record asks for them (the
// services load their tables once).

#include "afx/String.h"
#include "job/TarmexMacro.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

class CJobTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A row of the maker's (or, with bCustomer, the customer's) macro-number catalogue.
    static void AddMakroNumber(long lMakro, long lTable, long lQuantity, const wchar_t* pszDescription = L"",
                               bool bCustomer = false);
    // The settings row of the default machine type for nobody logged on (replacing any before).
    static void SetJobOptions(bool bRepetition, long lRepOption, long lInvalidTablesOption);
    // A row of the user's workgroups.
    static void AddWorkgroupRow(long lGroup, long lLine, const wchar_t* pszDescription, long lMakro, long lTable,
                                const wchar_t* pszReferencePoint, const wchar_t* pszMasse);
    // A macro with its number (its measure count from the catalogues), table, reference point and measures.
    static CTarmexMacro Macro(long lMakro, long lTable, const wchar_t* pszReference, std::map<long, long> mapMasses);
    // Replaces the settings store by this JSON text.
    static void SetSettings(const char* pszJson);

    CTestRulesDatabase m_db{false};
    CScriptedUserInterfaceScope m_ui;
};

// A file in the temporary folder, removed when the object goes.
class CTempFile
{
public:
    explicit CTempFile(const char* pszName);
    ~CTempFile();
    CString Path() const;
    std::string Bytes() const;

private:
    std::string m_strPath;
};
