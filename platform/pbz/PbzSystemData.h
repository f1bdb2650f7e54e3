#pragma once

// The machining base library's system data: values of the profile systems (the welt) from the profile
// master, and the host's classification tables that the predicates of CPbzTools ask about: families of
// kind numbers (fitting and opening kinds; CPbzTools::IsWindow asks whether a kind is of the family
// "Window"), of profile types, opening codes, articles and texts, the opening types with their names
// and families, the articles' own values, and the lookup tables of the classifiers that answer a
// number or a text. Ids live only in these tables, never in the code.

#include "afx/String.h"
#include "eav/TVector.h"
#include "pbz/PbzFamilyTable.h"
#include "pbz/PbzLookupTable.h"

#include <map>

class CPbzSystemData
{
public:
    // The welt of the system in millimetres; 0 for an unknown system. bOpenOut asks for the open-out
    // variant's welt, which is the system's own welt where the master data gives no open-out welt.
    double GetSystemWelt(long lSystem, bool bOpenOut) const;
    // The depth of the system in millimetres; 0 for an unknown system.
    double GetSystemDepth(long lSystem) const;
    // The handle distance of the system in millimetres; 0 for an unknown system. The two flags (open-out
    // variant, double vent) select variants that the master data does not distinguish here.
    double GetSystemHandleDistance(long lSystem, bool bOpenOut, bool bDoubleVent) const;
    // The lock-cylinder distance of the system in millimetres; 0 for an unknown system.
    double GetSystemLockCylinderDistance(long lSystem) const;

    // True when the master data puts the kind number into the family (exact family name).
    bool IsKindOfFamily(long lKind, const CString& strFamily) const;
    // Replaces the kind numbers of a family.
    void SetKindFamily(const CString& strFamily, const CTVector<long>& vctKinds);
    const std::map<CString, CTVector<long>>& GetKindFamilies() const { return m_mapKindFamilies; }

    // Families of profile type numbers, opening codes, articles (profiles and fitting articles) and
    // texts (a bar's name). Filled by the loader of the host master data.
    CPbzFamilyTable<long>& GetProfileTypeFamilies() { return m_ProfileTypeFamilies; }
    const CPbzFamilyTable<long>& GetProfileTypeFamilies() const { return m_ProfileTypeFamilies; }
    CPbzFamilyTable<long>& GetOpeningCodeFamilies() { return m_OpeningCodeFamilies; }
    const CPbzFamilyTable<long>& GetOpeningCodeFamilies() const { return m_OpeningCodeFamilies; }
    CPbzFamilyTable<CString>& GetArticleFamilies() { return m_ArticleFamilies; }
    const CPbzFamilyTable<CString>& GetArticleFamilies() const { return m_ArticleFamilies; }
    CPbzFamilyTable<CString>& GetTextFamilies() { return m_TextFamilies; }
    const CPbzFamilyTable<CString>& GetTextFamilies() const { return m_TextFamilies; }

    // Opening types: number, name (the text a field carries) and families.
    struct SOpeningType
    {
        long lID = 0;
        CString strName;
        CTVector<CString> vctFamilies;
    };
    // True when the opening type of this number / name is of the family; false for an unknown type.
    bool IsOpeningTypeOfFamily(long lOpeningType, const CString& strFamily) const;
    bool IsOpeningTypeNameOfFamily(const CString& strName, const CString& strFamily) const;
    // The opening type of this number / name, or null when the master data has none.
    const SOpeningType* FindOpeningType(long lOpeningType) const;
    const SOpeningType* FindOpeningTypeByName(const CString& strName) const;
    // Every opening type the master data knows, by number.
    const std::map<long, SOpeningType>& GetOpeningTypes() const { return m_mapOpeningTypes; }
    // Adds an opening type. REQUIRES: its number is new (a name given twice keeps the first type).
    void AddOpeningType(const SOpeningType& openingType);

    // The values the master data gives an article (a profile or a fitting article).
    struct SArticleValues
    {
        CString strDoorVentType;               // the door-vent type text of a door profile
        double dInnerWidth = 0.0;              // mm
        double dConnectorCenterDeviation = 0.0; // mm, of a bottom-rail door profile's connector
        double dIsolatorSize = 0.0;            // mm, of a unitised-facade profile
        double dBarHeight = 0.0;               // mm, of a sash-bar profile
        long lDrainageLevel = 0;               // the drainage level of a facade profile
        double dDoorVentDistanceOfOuterFrame = 0.0; // mm, of a door vent from its outer frame
        double dIMeasure = 0.0;                // mm, the I-measure of a facade mullion or transom
    };
    // The article's values, or null when the master data gives none.
    const SArticleValues* FindArticleValues(const CString& strArticle) const;
    void SetArticleValues(const CString& strArticle, const SArticleValues& values);

    // The lookup table of a classifier by its name ("ventFrameType", "ventRailNo", "pbzUseCase",
    // "typeForNotchForSlidingOpeningVent"); null when the master data has none.
    const CPbzLookupTable* FindLookup(const CString& strName) const;
    void SetLookup(const CString& strName, const CPbzLookupTable& table);

    // Forgets every table.
    void Reset();

private:
    std::map<CString, CTVector<long>> m_mapKindFamilies;
    CPbzFamilyTable<long> m_ProfileTypeFamilies;
    CPbzFamilyTable<long> m_OpeningCodeFamilies;
    CPbzFamilyTable<CString> m_ArticleFamilies;
    CPbzFamilyTable<CString> m_TextFamilies;
    std::map<long, SOpeningType> m_mapOpeningTypes;
    std::map<CString, long> m_mapOpeningTypeByName;
    std::map<CString, SArticleValues> m_mapArticleValues;
    std::map<CString, CPbzLookupTable> m_mapLookups;
};
