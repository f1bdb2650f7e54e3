#pragma once

// CTarmexProfilesFixingPosition: the clamping positions of table "ProfileTypeFixingPosition" in memory.
// A row names either one profile article or, with the article "standard" (exactly; "Standard" is an
// article of that name), every article of its profile type. An article's own row wins over its type's
// row, and of two rows with one key the later in table order counts.
//
// An article that the host's profile master does not know is looked up as the article it was split
// from (CPamProfileOrderNumber::GetArticleNoFromSplitArtilceNo), by its own row as well as by its type.
// Positions come back as stored (0 and negative values included); -1 means the article has none, which
// a stored -1 cannot be told from.
//
// A table singleton: the access hub hands it out (GetObjectFixingPositions) and its clean-up deletes it.
// The table is read once when the instance is made and never again while it lives; a lookup is two map
// searches and touches no database. Host thread only.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "pbz/PbzEnums.h"

#include <map>
#include <utility>

class CTarmexProfilesFixingPosition : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexProfilesFixingPosition)
public:
    // The instance, created on the first call by reading the whole table. When reading fails the
    // exception passes on and no instance is kept; the next call tries again.
    static CTarmexProfilesFixingPosition* GetObjectW();
    // Deletes the instance if there is one; the next GetObjectW reads the table again.
    static void DeleteObject();

    // A copy is an ordinary object (not the instance) with the same maps.
    CTarmexProfilesFixingPosition(const CTarmexProfilesFixingPosition& other) = default;
    CTarmexProfilesFixingPosition& operator=(const CTarmexProfilesFixingPosition& other) = default;
    ~CTarmexProfilesFixingPosition() override;

    // The master (or help) clamping position of the article, or -1 when neither the article nor its
    // profile type has a row.
    PBZ::EPrRotation GetMasterFixingPosition(const CString& strArticle) const;
    PBZ::EPrRotation GetHelpFixingPosition(const CString& strArticle) const;

    // The one instance; null until the first GetObjectW and after DeleteObject.
    static CTarmexProfilesFixingPosition* s_pObject;

protected:
    // Reads the whole table.
    CTarmexProfilesFixingPosition();

private:
    using CPositions = std::pair<long, long>; // (master position, help position)

    // The positions of the article, or null.
    const CPositions* Find(const CString& strArticle) const;

    std::map<CString, CPositions> m_mapArticles; // article row: article -> positions
    std::map<long, CPositions> m_mapTypes;       // "standard" row: profile type -> positions
};
