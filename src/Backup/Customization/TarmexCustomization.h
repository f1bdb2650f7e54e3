#pragma once

// CTarmexCustomization: the database-wide values of the user's rules in table "Customization"
// (logical database "pbzuser1"): whether the one-time table-number update is pending, and whether the
// rules use two- or three-digit table numbers. Holds nothing itself: every call goes to the table, so
// nothing can be left half-set in memory. Host thread only.

class CTarmexCustomization
{
public:
    enum ECustomization : long
    {
        ePerformTableNrUpdate = 1, // 1: the table-number update is pending; 0: it ran
        eTableNrRange = 2,         // 0 (or no row): two-digit table numbers; 3: three-digit ones
    };

    // The one accessor, created on the first call.
    static CTarmexCustomization& GetObjectW();

    // The Wert of the first row with that ID; 0 when the table has none. Database errors throw.
    long GetValue(ECustomization eID) const;
    // Stores the value: edits the first row with that ID, or adds the row. Database errors throw.
    void SetValue(ECustomization eID, long lValue);

    virtual ~CTarmexCustomization() = default;
    CTarmexCustomization(const CTarmexCustomization&) = delete;
    CTarmexCustomization& operator=(const CTarmexCustomization&) = delete;

private:
    CTarmexCustomization() = default;
};
