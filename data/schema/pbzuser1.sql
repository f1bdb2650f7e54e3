-- Logical database "pbzuser1": the user's settings and own rules.
-- Plain SQL, one section per area. Column names and types as the tables are read: text -> TEXT,
-- whole number -> INTEGER, real number -> REAL, yes/no -> INTEGER (0 no, -1 yes).

-- Rules database core: job settings per machine type and user (UserID -1: default rows) ---------------
CREATE TABLE PbzSettings (
    CurrentPbz          INTEGER NOT NULL DEFAULT 0,
    LabelPrinting       INTEGER NOT NULL DEFAULT 0,
    MaxDepthStanding    REAL    NOT NULL DEFAULT 0,
    MaxLengthStanding   REAL    NOT NULL DEFAULT 0,
    Mullion             INTEGER NOT NULL DEFAULT 0,
    OutputDirectory     TEXT    NOT NULL DEFAULT '',
    OutPutPbzFile       INTEGER NOT NULL DEFAULT 0,
    PbzType             TEXT    NOT NULL DEFAULT '',
    Repetition          INTEGER NOT NULL DEFAULT 0,
    RepOption           INTEGER NOT NULL DEFAULT 0,
    MaxLengthOption     INTEGER NOT NULL DEFAULT 0,
    SawFile             INTEGER NOT NULL DEFAULT 0,
    TextNrPbz           INTEGER NOT NULL DEFAULT 0,
    InvalidTablesOption INTEGER NOT NULL DEFAULT 0,
    MissingTVOption     INTEGER NOT NULL DEFAULT 0,
    UserID              INTEGER NOT NULL DEFAULT 0
);
-- Rows are sought and written by machine-type number and user: the machine-type text is in the host's
-- language and changes with it, so it cannot identify a row.
CREATE INDEX PbzSettings_Key ON PbzSettings (TextNrPbz, UserID);

-- Rules database core: the user's own macro numbers ------------------------------------------------
CREATE TABLE MakroNumbersCustomer (
    Description     TEXT    NOT NULL DEFAULT '',
    MakroNumber     INTEGER NOT NULL DEFAULT 0,
    QuantityMasses  INTEGER NOT NULL DEFAULT 0,
    TableNumber     INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX MakroNumbersCustomer_Key ON MakroNumbersCustomer (MakroNumber, TableNumber);

-- Rules database core: workgroups (numbered groups of macro lines) ------------------------------------
CREATE TABLE Workgroups (
    Description     TEXT    NOT NULL DEFAULT '',
    GroupNumber     INTEGER NOT NULL DEFAULT 0,
    LineNumber      INTEGER NOT NULL DEFAULT 0,
    MakroNumber     INTEGER NOT NULL DEFAULT 0,
    Masse           TEXT    NOT NULL DEFAULT '',
    QuantityMasses  INTEGER NOT NULL DEFAULT 0,
    ReferencePoint  TEXT    NOT NULL DEFAULT '',
    TableNumber     INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Workgroups_Group ON Workgroups (GroupNumber);
