-- Logical database "GeneralWorking": the rule rows of the general, joint and facade workings and the
-- cleats. Plain SQL, one section per area. Column names and types as the tables are read:
-- text -> TEXT, whole number -> INTEGER, real number -> REAL, yes/no -> INTEGER (0 no, -1 yes).
-- The cleats table is created from its record's declaration; this file holds the rest.

-- Working framework: rule rows of the general workings ------------------------------------------------
CREATE TABLE GeneralWorking (
    CurrentNr INTEGER NOT NULL DEFAULT 0,
    M1        TEXT    NOT NULL DEFAULT '',
    M10       TEXT    NOT NULL DEFAULT '',
    M11       TEXT    NOT NULL DEFAULT '',
    M12       TEXT    NOT NULL DEFAULT '',
    M2        TEXT    NOT NULL DEFAULT '',
    M3        TEXT    NOT NULL DEFAULT '',
    M4        TEXT    NOT NULL DEFAULT '',
    M5        TEXT    NOT NULL DEFAULT '',
    M6        TEXT    NOT NULL DEFAULT '',
    M7        TEXT    NOT NULL DEFAULT '',
    M8        TEXT    NOT NULL DEFAULT '',
    M9        TEXT    NOT NULL DEFAULT '',
    MacroNr   INTEGER NOT NULL DEFAULT 0,
    Name1     TEXT    NOT NULL DEFAULT '',
    Name2     TEXT    NOT NULL DEFAULT '',
    RefPoint  TEXT    NOT NULL DEFAULT '',
    System    INTEGER NOT NULL DEFAULT 0,
    TableNr   INTEGER NOT NULL DEFAULT 0,
    Type      INTEGER NOT NULL DEFAULT 0,
    UseCaseID INTEGER NOT NULL DEFAULT 0,
    Wert1     TEXT    NOT NULL DEFAULT '',
    Wert2     TEXT    NOT NULL DEFAULT '',
    WorkID    INTEGER NOT NULL DEFAULT 0
);
-- Every general working reads its rows by working type first.
CREATE INDEX GeneralWorking_Work ON GeneralWorking (WorkID, Type, UseCaseID, System);

-- Working framework: rule rows of the joint workings -------------------------------------------------
CREATE TABLE JointWorking (
    CurrentNr INTEGER NOT NULL DEFAULT 0,
    JointID   INTEGER NOT NULL DEFAULT 0,
    M1        TEXT    NOT NULL DEFAULT '',
    M10       TEXT    NOT NULL DEFAULT '',
    M11       TEXT    NOT NULL DEFAULT '',
    M12       TEXT    NOT NULL DEFAULT '',
    M2        TEXT    NOT NULL DEFAULT '',
    M3        TEXT    NOT NULL DEFAULT '',
    M4        TEXT    NOT NULL DEFAULT '',
    M5        TEXT    NOT NULL DEFAULT '',
    M6        TEXT    NOT NULL DEFAULT '',
    M7        TEXT    NOT NULL DEFAULT '',
    M8        TEXT    NOT NULL DEFAULT '',
    M9        TEXT    NOT NULL DEFAULT '',
    MacroNr   INTEGER NOT NULL DEFAULT 0,
    Name1     TEXT    NOT NULL DEFAULT '',
    Name2     TEXT    NOT NULL DEFAULT '',
    Name3     TEXT    NOT NULL DEFAULT '',
    Name4     TEXT    NOT NULL DEFAULT '',
    RefPoint  TEXT    NOT NULL DEFAULT '',
    TableNr   INTEGER NOT NULL DEFAULT 0,
    Wert1     TEXT    NOT NULL DEFAULT '',
    Wert2     TEXT    NOT NULL DEFAULT '',
    Wert3     TEXT    NOT NULL DEFAULT '',
    Wert4     TEXT    NOT NULL DEFAULT '',
    WorkID    INTEGER NOT NULL DEFAULT 0
);
-- Every joint working reads its rows by working type and connection type.
CREATE INDEX JointWorking_Work ON JointWorking (WorkID, JointID);
