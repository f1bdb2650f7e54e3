#pragma once

// CTarmexRebateProfileData: the rows of table "RebateProfileData" in memory, read once, answering the
// measures of a rebate profile per (article, opening direction). The fitting helpers ask it for the
// measures and HasWorking, the job creator for the outer rebate.
//
// Matching: the first row in table order whose Article equals the article exactly (case-sensitive) and
// whose OpeningDirection equals the direction written in decimal ("-1" matches -1; "01" never matches 1).
// Lookups go through an index over the rows and touch no database. Without a matching row the measures
// are 0.0 and HasWorking is false.
//
// A plain singleton: the access hub hands it out and its clean-up deletes it. Host thread only.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "pam/PamUseCase.h"
#include "rulesdb/RebateProfileData.h"

#include <unordered_map>
#include <utility>

class CTarmexRebateProfileData : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexRebateProfileData)
public:
    // The instance, created on the first call by reading the whole table. When reading fails the
    // exception passes on and no instance is kept; the next call tries again.
    static CTarmexRebateProfileData* GetObjectW();
    // Deletes the instance if there is one.
    static void DeleteObject();

    // A copy is an ordinary object with the same rows.
    CTarmexRebateProfileData(const CTarmexRebateProfileData& other) = default;
    CTarmexRebateProfileData& operator=(const CTarmexRebateProfileData& other) = default;
    ~CTarmexRebateProfileData() override;

    // The column of that name of the matching row, converted from text with UtilConvert (0.0 for an empty
    // text, a text that is no number, or no matching row).
    double GetBackWidthVisible(CString strArticle, long lOpeningDirection) const;
    double GetFrontWidthVisible(CString strArticle, long lOpeningDirection) const;
    double GetLengthOffset(CString strArticle, long lOpeningDirection) const;
    double GetWeltOuter(CString strArticle, long lOpeningDirection) const;
    double GetPBZWorkDistance(CString strArticle, long lOpeningDirection) const;
    double GetPBZDepth(CString strArticle, long lOpeningDirection) const;

    // Whether a machining is made: with use case 58 or a double-vent use case, when the row's Working is
    // above 0; with any other use case, when it is 2. False without a matching row.
    bool HasWorking(CString strArticle, long lOpeningDirection, PamUseCase::EUseCase eUseCase) const;

    // A copy of the matching row; a record in its initial state when there is none.
    CRebateProfileData GetData(CString strArticle, long lOpeningDirection) const;

protected:
    // Reads the whole table.
    CTarmexRebateProfileData();

private:
    struct SKeyHash
    {
        size_t operator()(const std::pair<CString, CString>& key) const noexcept
        {
            return std::hash<CString>()(key.first) * 31u ^ std::hash<CString>()(key.second);
        }
    };

    void Read();
    const CRebateProfileData* Find(const CString& strArticle, long lOpeningDirection) const;
    double GetMeasure(const CString& strArticle, long lOpeningDirection,
                      CString (CRebateProfileData::*pfnColumn)() const) const;

    static CTarmexRebateProfileData* s_pObject; // the instance; null until the first GetObjectW

    CTVector<CRebateProfileData> m_vctData; // the rows in table order
    // (Article, OpeningDirection) -> position of the first row with that pair.
    std::unordered_map<std::pair<CString, CString>, size_t, SKeyHash> m_mapFirstOfKey;
};
