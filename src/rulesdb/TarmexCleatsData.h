#pragma once

// CTarmexCleatsData: the rows of table "CleatsData" in memory, read once, handing out per cleat article
// all its parameters as one attribute list. The joint workings of T-cleat holes and markings, screw holes
// and nail and adhesive holes read their cleat measures from it.
//
// An article matches exactly (case and blanks count). Its list holds one text attribute per row of the
// article, added in table order (a Parameter that repeats follows the attribute list's rule: the later
// value replaces the earlier in place). The lists are built once when the table is read, so a lookup
// touches no database and scans nothing.
//
// A plain singleton: the access hub hands it out and its clean-up deletes it. Host thread only.

#include "afx/String.h"
#include "eav/AttrList.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "rulesdb/PbzCleatsData.h"

#include <unordered_map>

class CTarmexCleatsData : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexCleatsData)
public:
    // The instance, created on the first call by reading the whole table. When reading fails the
    // exception passes on and no instance is kept; the next call tries again.
    static CTarmexCleatsData* GetObjectW();
    // Deletes the instance if there is one.
    static void DeleteObject();

    // A copy is an ordinary object with the same rows.
    CTarmexCleatsData(const CTarmexCleatsData& other) = default;
    CTarmexCleatsData& operator=(const CTarmexCleatsData& other) = default;
    ~CTarmexCleatsData() override;

    // The parameters of the article as text attributes (Parameter -> Value, unconverted); an empty list
    // when the article has no row.
    CEavAttrList GetData(CString strArticle) const;

protected:
    // Reads the whole table.
    CTarmexCleatsData();

private:
    void Read();

    static CTarmexCleatsData* s_pObject; // the instance; null until the first GetObjectW

    CTVector<CPbzCleatsData> m_vctData;                      // the rows in table order
    std::unordered_map<CString, CEavAttrList> m_mapArticles; // article -> its parameters
};
