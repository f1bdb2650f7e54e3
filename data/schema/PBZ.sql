-- Logical database "PBZ": the maker's delivered rules.
-- Plain SQL, one section per area. Column names and types as the tables are read: text -> TEXT,
-- whole number -> INTEGER, real number -> REAL, yes/no -> INTEGER (0 no, -1 yes). The tables whose
-- records declare their columns (the macro-number catalogue, the rebate profiles, the clamping and flat
-- positions, the work types) are created from those declarations; this file holds the rest.

.read WorkTypes.sql
