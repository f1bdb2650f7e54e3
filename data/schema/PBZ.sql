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

-- work-type tables: work types 1 to 10 -------------------------------------------------------------
-- The door-fitting rules. Split work types keep an A table (article part) and a B table (working part)
-- joined on WorkNumber; the B tables are indexed by it for the joined reads and deletes. The columns
-- follow the record declarations in src/worktypes, which a test holds them to.
CREATE TABLE WorkType1A (
    Article TEXT NOT NULL DEFAULT '',
    Mass1 TEXT NOT NULL DEFAULT '',
    Mass2 TEXT NOT NULL DEFAULT '',
    OpeningDirection INTEGER NOT NULL DEFAULT 0,
    [System] INTEGER NOT NULL DEFAULT 0,
    [Type] INTEGER NOT NULL DEFAULT 0,
    Type2 TEXT NOT NULL DEFAULT '',
    WorkNumber INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE WorkType1B (
    Description TEXT NOT NULL DEFAULT '',
    I_Side INTEGER NOT NULL DEFAULT 0,
    InstallationType INTEGER NOT NULL DEFAULT 0,
    Macro INTEGER NOT NULL DEFAULT 0,
    Mass10 TEXT NOT NULL DEFAULT '',
    Mass11 TEXT NOT NULL DEFAULT '',
    Mass12 TEXT NOT NULL DEFAULT '',
    Mass3 TEXT NOT NULL DEFAULT '',
    Mass4 TEXT NOT NULL DEFAULT '',
    Mass5 TEXT NOT NULL DEFAULT '',
    Mass6 TEXT NOT NULL DEFAULT '',
    Mass7 TEXT NOT NULL DEFAULT '',
    Mass8 TEXT NOT NULL DEFAULT '',
    Mass9 TEXT NOT NULL DEFAULT '',
    Profil_PBZ INTEGER NOT NULL DEFAULT 0,
    ReferencPoint TEXT NOT NULL DEFAULT '',
    TableNumber INTEGER NOT NULL DEFAULT 0,
    WorkNumber INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX WorkType1B_WorkNumber ON WorkType1B (WorkNumber);
CREATE TABLE WorkType2 (
    Article TEXT NOT NULL DEFAULT '',
    BottomRailDoor INTEGER NOT NULL DEFAULT 0,
    Macro INTEGER NOT NULL DEFAULT 0,
    Mass1 TEXT NOT NULL DEFAULT '',
    Mass10 TEXT NOT NULL DEFAULT '',
    Mass11 TEXT NOT NULL DEFAULT '',
    Mass12 TEXT NOT NULL DEFAULT '',
    Mass2 TEXT NOT NULL DEFAULT '',
    Mass3 TEXT NOT NULL DEFAULT '',
    Mass4 TEXT NOT NULL DEFAULT '',
    Mass5 TEXT NOT NULL DEFAULT '',
    Mass6 TEXT NOT NULL DEFAULT '',
    Mass7 TEXT NOT NULL DEFAULT '',
    Mass8 TEXT NOT NULL DEFAULT '',
    Mass9 TEXT NOT NULL DEFAULT '',
    OpeningDirection INTEGER NOT NULL DEFAULT 0,
    DoubleVentDoor INTEGER NOT NULL DEFAULT 30404,
    PanelVent INTEGER NOT NULL DEFAULT 30404,
    PBZUseCaseID INTEGER NOT NULL DEFAULT 0,
    ProfileFaceFitted INTEGER NOT NULL DEFAULT 0,
    ReferencPoint TEXT NOT NULL DEFAULT '',
    [System] INTEGER NOT NULL DEFAULT 0,
    TableNumber INTEGER NOT NULL DEFAULT 0,
    [Type] INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE WorkType3 (
    Article TEXT NOT NULL DEFAULT '',
    DoorRail INTEGER NOT NULL DEFAULT 0,
    DoubleVentDoor INTEGER NOT NULL DEFAULT 0,
    BottomRailDoor INTEGER NOT NULL DEFAULT 0,
    DoorMiddleCut INTEGER NOT NULL DEFAULT 0,
    Macro INTEGER NOT NULL DEFAULT 0,
    Mass1 TEXT NOT NULL DEFAULT '',
    Mass10 TEXT NOT NULL DEFAULT '',
    Mass11 TEXT NOT NULL DEFAULT '',
    Mass12 TEXT NOT NULL DEFAULT '',
    Mass2 TEXT NOT NULL DEFAULT '',
    Mass3 TEXT NOT NULL DEFAULT '',
    Mass4 TEXT NOT NULL DEFAULT '',
    Mass5 TEXT NOT NULL DEFAULT '',
    Mass6 TEXT NOT NULL DEFAULT '',
    Mass7 TEXT NOT NULL DEFAULT '',
    Mass8 TEXT NOT NULL DEFAULT '',
    Mass9 TEXT NOT NULL DEFAULT '',
    OpeningDirection INTEGER NOT NULL DEFAULT 0,
    ProfileFaceFitted INTEGER NOT NULL DEFAULT 0,
    PanelVent INTEGER NOT NULL DEFAULT 0,
    PBZUseCaseID INTEGER NOT NULL DEFAULT 0,
    ReferencPoint TEXT NOT NULL DEFAULT '',
    [System] INTEGER NOT NULL DEFAULT 0,
    TableNumber INTEGER NOT NULL DEFAULT 0,
    [Type] INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE WorkType4A (
    Article TEXT NOT NULL DEFAULT '',
    [Type] INTEGER NOT NULL DEFAULT 0,
    WorkNumber INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE WorkType4B (
    Macro INTEGER NOT NULL DEFAULT 0,
    Mass1 TEXT NOT NULL DEFAULT '',
    Mass10 TEXT NOT NULL DEFAULT '',
    Mass11 TEXT NOT NULL DEFAULT '',
    Mass12 TEXT NOT NULL DEFAULT '',
    Mass2 TEXT NOT NULL DEFAULT '',
    Mass3 TEXT NOT NULL DEFAULT '',
    Mass4 TEXT NOT NULL DEFAULT '',
    Mass5 TEXT NOT NULL DEFAULT '',
    Mass6 TEXT NOT NULL DEFAULT '',
    Mass7 TEXT NOT NULL DEFAULT '',
    Mass8 TEXT NOT NULL DEFAULT '',
    Mass9 TEXT NOT NULL DEFAULT '',
    OpeningDirection INTEGER NOT NULL DEFAULT 0,
    PanelVent INTEGER NOT NULL DEFAULT 0,
    PBZUseCaseID INTEGER NOT NULL DEFAULT 0,
    ReferencPoint TEXT NOT NULL DEFAULT '',
    [System] INTEGER NOT NULL DEFAULT 0,
    TableNumber INTEGER NOT NULL DEFAULT 0,
    WorkNumber INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX WorkType4B_WorkNumber ON WorkType4B (WorkNumber);
CREATE TABLE WorkType5A (
    Article TEXT NOT NULL DEFAULT '',
    [Type] INTEGER NOT NULL DEFAULT 0,
    WorkNumber INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE WorkType5B (
    Macro INTEGER NOT NULL DEFAULT 0,
    Mass1 TEXT NOT NULL DEFAULT '',
    Mass10 TEXT NOT NULL DEFAULT '',
    Mass11 TEXT NOT NULL DEFAULT '',
    Mass12 TEXT NOT NULL DEFAULT '',
    Mass2 TEXT NOT NULL DEFAULT '',
    Mass3 TEXT NOT NULL DEFAULT '',
    Mass4 TEXT NOT NULL DEFAULT '',
    Mass5 TEXT NOT NULL DEFAULT '',
    Mass6 TEXT NOT NULL DEFAULT '',
    Mass7 TEXT NOT NULL DEFAULT '',
    Mass8 TEXT NOT NULL DEFAULT '',
    Mass9 TEXT NOT NULL DEFAULT '',
    PBZUseCaseID INTEGER NOT NULL DEFAULT 0,
    ProfileFaceFitted INTEGER NOT NULL DEFAULT 0,
    ReferencPoint TEXT NOT NULL DEFAULT '',
    [System] INTEGER NOT NULL DEFAULT 0,
    TableNumber INTEGER NOT NULL DEFAULT 0,
    WorkNumber INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX WorkType5B_WorkNumber ON WorkType5B (WorkNumber);
CREATE TABLE WorkType6A (
    Article TEXT NOT NULL DEFAULT '',
    Macro REAL NOT NULL DEFAULT 0,
    Mass1 TEXT NOT NULL DEFAULT '',
    Mass10 TEXT NOT NULL DEFAULT '',
    Mass11 TEXT NOT NULL DEFAULT '',
    Mass12 TEXT NOT NULL DEFAULT '',
    Mass2 TEXT NOT NULL DEFAULT '',
    Mass3 TEXT NOT NULL DEFAULT '',
    Mass4 TEXT NOT NULL DEFAULT '',
    Mass5 TEXT NOT NULL DEFAULT '',
    Mass6 TEXT NOT NULL DEFAULT '',
    Mass7 TEXT NOT NULL DEFAULT '',
    Mass8 TEXT NOT NULL DEFAULT '',
    Mass9 TEXT NOT NULL DEFAULT '',
    PBZUseCaseID INTEGER NOT NULL DEFAULT 0,
    Position REAL NOT NULL DEFAULT 0,
    ProfileFaceFitted INTEGER NOT NULL DEFAULT 0,
    ReferencPoint TEXT NOT NULL DEFAULT '',
    [System] REAL NOT NULL DEFAULT 0,
    TableNumber REAL NOT NULL DEFAULT 0,
    WorkNumber INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE WorkType6B (
    EDoorOpenerOffset REAL NOT NULL DEFAULT 0,
    HandleOffsetYPassiveLeaf REAL NOT NULL DEFAULT 0,
    LeverDoorHandleOutsideOffset REAL NOT NULL DEFAULT 0,
    LockingPlateOffset REAL NOT NULL DEFAULT 0,
    TurningHandleOffset REAL NOT NULL DEFAULT 0,
    [Type] INTEGER NOT NULL DEFAULT 0,
    WorkNumber INTEGER NOT NULL DEFAULT 0,
    XCylinderOffset REAL NOT NULL DEFAULT 0,
    YCylinderOffset REAL NOT NULL DEFAULT 0,
    BoltOffset REAL NOT NULL DEFAULT 0,
    LockBoltDistance REAL NOT NULL DEFAULT 0,
    LockHandleHeight REAL NOT NULL DEFAULT 0
);
CREATE INDEX WorkType6B_WorkNumber ON WorkType6B (WorkNumber);
CREATE TABLE WorkType7 (
    Article TEXT NOT NULL DEFAULT '',
    LfdNr INTEGER NOT NULL DEFAULT 0,
    Macro INTEGER NOT NULL DEFAULT 0,
    Mass1 TEXT NOT NULL DEFAULT '',
    Mass10 TEXT NOT NULL DEFAULT '',
    Mass11 TEXT NOT NULL DEFAULT '',
    Mass12 TEXT NOT NULL DEFAULT '',
    Mass2 TEXT NOT NULL DEFAULT '',
    Mass3 TEXT NOT NULL DEFAULT '',
    Mass4 TEXT NOT NULL DEFAULT '',
    Mass5 TEXT NOT NULL DEFAULT '',
    Mass6 TEXT NOT NULL DEFAULT '',
    Mass7 TEXT NOT NULL DEFAULT '',
    Mass8 TEXT NOT NULL DEFAULT '',
    Mass9 TEXT NOT NULL DEFAULT '',
    PBZUseCaseID INTEGER NOT NULL DEFAULT 0,
    ReferencPoint TEXT NOT NULL DEFAULT '',
    [System] INTEGER NOT NULL DEFAULT 0,
    TableNumber INTEGER NOT NULL DEFAULT 0,
    [Type] INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE WorkType8 (
    Article TEXT NOT NULL DEFAULT '',
    InstallationType INTEGER NOT NULL DEFAULT 0,
    Macro INTEGER NOT NULL DEFAULT 0,
    Mass1 TEXT NOT NULL DEFAULT '',
    Mass10 TEXT NOT NULL DEFAULT '',
    Mass11 TEXT NOT NULL DEFAULT '',
    Mass12 TEXT NOT NULL DEFAULT '',
    Mass2 TEXT NOT NULL DEFAULT '',
    Mass3 TEXT NOT NULL DEFAULT '',
    Mass4 TEXT NOT NULL DEFAULT '',
    Mass5 TEXT NOT NULL DEFAULT '',
    Mass6 TEXT NOT NULL DEFAULT '',
    Mass7 TEXT NOT NULL DEFAULT '',
    Mass8 TEXT NOT NULL DEFAULT '',
    Mass9 TEXT NOT NULL DEFAULT '',
    ProfileFaceFitted INTEGER NOT NULL DEFAULT 0,
    ReferencPoint TEXT NOT NULL DEFAULT '',
    [System] INTEGER NOT NULL DEFAULT 0,
    TableNumber INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE WorkType9A (
    Article TEXT NOT NULL DEFAULT '',
    WorkNumber INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE WorkType9B (
    InstallationType INTEGER NOT NULL DEFAULT 0,
    Macro INTEGER NOT NULL DEFAULT 0,
    Mass1 TEXT NOT NULL DEFAULT '',
    Mass10 TEXT NOT NULL DEFAULT '',
    Mass11 TEXT NOT NULL DEFAULT '',
    Mass12 TEXT NOT NULL DEFAULT '',
    Mass2 TEXT NOT NULL DEFAULT '',
    Mass3 TEXT NOT NULL DEFAULT '',
    Mass4 TEXT NOT NULL DEFAULT '',
    Mass5 TEXT NOT NULL DEFAULT '',
    Mass6 TEXT NOT NULL DEFAULT '',
    Mass7 TEXT NOT NULL DEFAULT '',
    Mass8 TEXT NOT NULL DEFAULT '',
    Mass9 TEXT NOT NULL DEFAULT '',
    ReferencPoint TEXT NOT NULL DEFAULT '',
    [System] INTEGER NOT NULL DEFAULT 0,
    TableNumber INTEGER NOT NULL DEFAULT 0,
    WorkNumber INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX WorkType9B_WorkNumber ON WorkType9B (WorkNumber);
CREATE TABLE WorkType10A (
    Article TEXT NOT NULL DEFAULT '',
    WorkNumber INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE WorkType10B (
    InstallationType INTEGER NOT NULL DEFAULT 0,
    LockType INTEGER NOT NULL DEFAULT 30404,
    Macro INTEGER NOT NULL DEFAULT 0,
    Mass1 TEXT NOT NULL DEFAULT '',
    Mass10 TEXT NOT NULL DEFAULT '',
    Mass11 TEXT NOT NULL DEFAULT '',
    Mass12 TEXT NOT NULL DEFAULT '',
    Mass2 TEXT NOT NULL DEFAULT '',
    Mass3 TEXT NOT NULL DEFAULT '',
    Mass4 TEXT NOT NULL DEFAULT '',
    Mass5 TEXT NOT NULL DEFAULT '',
    Mass6 TEXT NOT NULL DEFAULT '',
    Mass7 TEXT NOT NULL DEFAULT '',
    Mass8 TEXT NOT NULL DEFAULT '',
    Mass9 TEXT NOT NULL DEFAULT '',
    ReferencPoint TEXT NOT NULL DEFAULT '',
    [System] INTEGER NOT NULL DEFAULT 0,
    TableNumber INTEGER NOT NULL DEFAULT 0,
    WorkNumber INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX WorkType10B_WorkNumber ON WorkType10B (WorkNumber);
