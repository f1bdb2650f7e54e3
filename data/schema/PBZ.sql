-- Logical database "PBZ": the maker's delivered rules.
-- Plain SQL, one section per area. Column names and types as the tables are read: text -> TEXT,
-- whole number -> INTEGER, real number -> REAL, yes/no -> INTEGER (0 no, -1 yes).

-- Rules database core: macro-number catalogue of the maker ------------------------------------------
CREATE TABLE MakroNumbersVelmora (
    Description     TEXT    NOT NULL DEFAULT '',
    MakroNumber     INTEGER NOT NULL DEFAULT 0,
    QuantityMasses  INTEGER NOT NULL DEFAULT 0,
    TableNumber     INTEGER NOT NULL DEFAULT 0
);

-- Rules database core: rebate profiles ----------------------------------------------------------------
-- The measures are texts holding numbers; the cache converts them when asked.
CREATE TABLE RebateProfileData (
    Article           TEXT    NOT NULL DEFAULT '',
    BackWidthVisible  TEXT    NOT NULL DEFAULT '',
    FrontWidthVisible TEXT    NOT NULL DEFAULT '',
    LengthOffset      TEXT    NOT NULL DEFAULT '',
    OpeningDirection  TEXT    NOT NULL DEFAULT '',
    PBZDepth          TEXT    NOT NULL DEFAULT '',
    WeltOuter         TEXT    NOT NULL DEFAULT '',
    PBZWorkDistance   TEXT    NOT NULL DEFAULT '',
    Working           INTEGER NOT NULL DEFAULT 0
);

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
