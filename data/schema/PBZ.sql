-- Logical database "PBZ": the maker's delivered rules.
-- Plain SQL, one section per area. Column names and types as the tables are read: text -> TEXT,
-- whole number -> INTEGER, real number -> REAL, yes/no -> INTEGER (0 no, -1 yes). The tables whose
-- records declare their columns (the macro-number catalogue, the rebate profiles, the work types) are
-- created from those declarations; this file holds the rest.

-- Job creation: clamping positions per profile article or profile type ("standard" rows) --------------
CREATE TABLE ProfileTypeFixingPosition (
    Article         TEXT    NOT NULL DEFAULT '',
    HelpPosition    INTEGER NOT NULL DEFAULT 0,
    MasterPosition  INTEGER NOT NULL DEFAULT 0,
    ProfileTypeID   INTEGER NOT NULL DEFAULT 0,
    ProfileTypeName TEXT    NOT NULL DEFAULT ''
);

-- Job creation: clamping positions of bars laid flat ----------------------------------------------------
CREATE TABLE TarmexFlatPos (
    ArticleNr TEXT    NOT NULL DEFAULT '',
    Flat1     INTEGER NOT NULL DEFAULT 0,
    Flat2     INTEGER NOT NULL DEFAULT 0
);

.read WorkTypes.sql
