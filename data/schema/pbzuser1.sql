-- Logical database "pbzuser1": the user's settings and own rules.
-- Plain SQL, one section per area. Column names and types as the tables are read: text -> TEXT,
-- whole number -> INTEGER, real number -> REAL, yes/no -> INTEGER (0 no, -1 yes). The tables are
-- created from their records' declarations; this file adds their indexes.

-- Rules database core: job settings per machine type and user (UserID -1: default rows) ---------------
-- Rows are sought and written by machine-type number and user: the machine-type text is in the host's
-- language and changes with it, so it cannot identify a row.
CREATE INDEX PbzSettings_Key ON PbzSettings (TextNrPbz, UserID);

-- Rules database core: the user's own macro numbers ------------------------------------------------
CREATE INDEX MakroNumbersCustomer_Key ON MakroNumbersCustomer (MakroNumber, TableNumber);

-- Rules database core: workgroups (numbered groups of macro lines) ------------------------------------
-- A group is read by its number; the backup's restore seeks each row by group and line number.
CREATE INDEX Workgroups_Key ON Workgroups (GroupNumber, LineNumber);

-- Rule-database backup: database-wide values of the user's rules (1: table-number update pending,
-- 2: table-number range) ------------------------------------------------------------------------------
CREATE INDEX Customization_ID ON Customization (ID);

-- Job filter: the stored filters, one row per filter line ------------------------------------------------
-- A filter is read and rewritten by its name, its lines in LineNr order.
CREATE INDEX PbzFilterData_Name ON PbzFilterData (FilterName, LineNr);

-- Facade workings: the customer's facade file (member dimensions per article and T-cleat type) ---------
-- The backup's import seeks a row by article and type; the key is not unique (the first row counts).
CREATE INDEX PbzFacadeFileCustomer_Key ON PbzFacadeFileCustomer (ArticleNr, TVTypeNr);
