-- Demo rows of the logical database "pbzuser1" (our own example data). One section per area.

-- Rules database core: the default settings rows (UserID -1, taken over by a user without rows of their own),
-- one per machine type; the default machine type 30342 is current. PbzType is only the display text: the
-- service replaces it by the text table's text of TextNrPbz when it loads.
INSERT INTO PbzSettings (CurrentPbz, LabelPrinting, MaxDepthStanding, MaxLengthStanding, Mullion,
                         OutputDirectory, OutPutPbzFile, PbzType, Repetition, RepOption, MaxLengthOption,
                         SawFile, TextNrPbz, InvalidTablesOption, MissingTVOption, UserID) VALUES
    (-1, 0, 120, 6500, 0, 'output', 0, 'Velmora PBZ', -1, 1, 1, 0, 30342, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Velmora PBS', -1, 1, 1, 0, 30343, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Fremdmaschine PBZ', -1, 1, 1, 0, 30344, 1, 0, -1),
    ( 0, 0, 90, 4000, 0, 'output', 0, 'Velmora PBC', -1, 1, 1, 0, 30766, 1, 0, -1),
    ( 0, 0, 90, 4000, 0, 'output', 0, 'Velmora PBC 2', -1, 1, 1, 0, 31270, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Fremdmaschine PBZ 2', -1, 1, 1, 0, 31514, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Fremdmaschine PBZ 3', -1, 1, 1, 0, 31515, 1, 0, -1),
    ( 0, 0, 90, 4000, 0, 'output', 0, 'Velmora PBC 3', -1, 1, 1, 0, 31516, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Velmora PBS 2', -1, 1, 1, 0, 31517, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Fremdmaschine PBZ 4', -1, 1, 1, 0, 31518, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Fremdmaschine PBZ 5', -1, 1, 1, 0, 31519, 1, 0, -1),
    ( 0, 0, 90, 4000, 0, 'output', 0, 'Velmora PBC 4', -1, 1, 1, 0, 31520, 1, 0, -1),
    ( 0, 0, 90, 4000, 0, 'output', 0, 'Velmora PBC 5', -1, 1, 1, 0, 31521, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Fremdmaschine PBZ 6', -1, 1, 1, 0, 31522, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Fremdmaschine PBZ 7', -1, 1, 1, 0, 31523, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Fremdmaschine PBZ 8', -1, 1, 1, 0, 31524, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Velmora PBZ neu', -1, 1, 1, 0, 31699, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Fremdmaschine PBZ 9', -1, 1, 1, 0, 31918, 1, 0, -1),
    ( 0, 0, 90, 4000, 0, 'output', 0, 'Velmora PBC 6', -1, 1, 1, 0, 32077, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Fremdmaschine PBZ 10', -1, 1, 1, 0, 32078, 1, 0, -1),
    ( 0, 0, 120, 6500, 0, 'output', 0, 'Fremdmaschine PBZ 11', -1, 1, 1, 0, 32096, 1, 0, -1);

-- Rules database core: the user's own macro numbers
INSERT INTO MakroNumbersCustomer (Description, MakroNumber, QuantityMasses, TableNumber) VALUES
    ('Kundenbohrung', 4001, 2, 1),
    ('Kundenbohrung Griffseite', 4001, 2, 2),
    ('Kundenfräsung Schlitz', 4010, 4, 1),
    ('Kundenbohrung Tabelle 55', 4002, 2, 55);

-- Rules database core: workgroups. "Masse": the text before the first comma is not read, the items after
-- it are the measures 1, 2, 3 ... in tenths of a millimetre.
INSERT INTO Workgroups (Description, GroupNumber, LineNumber, MakroNumber, Masse, QuantityMasses,
                        ReferencePoint, TableNumber) VALUES
    ('Griffbohrungen', 1, 1, 101, 'M,1000,200,80', 3, 'AOL', 1),
    ('Griffbohrungen', 1, 2, 101, 'M,1500,200,80', 3, 'AOL', 1),
    ('Griffbohrungen', 1, 3, 4001, 'M,2000,150', 2, 'AOL', 1),
    ('Pfostenbohrungen', 2, 1, 101, 'M,10000,200,80', 3, 'AOL', 1),
    ('Pfostenbohrungen', 2, 2, 101, 'M,60000,200,80', 3, 'AOL', 1),
    ('Entwässerung Tabelle 60', 3, 1, 4002, 'M,500,100', 2, 'AOL', 60);

-- Rule-database backup: the table-number update is pending, the rules still use two-digit table numbers.
INSERT INTO Customization (ID, Wert) VALUES (1, 1), (2, 0);

-- Job filter: filter "1" makes the handle drilling 101 of three measures the customer drilling 4001 of
-- the first two; filter "2" has the facade posts (article 322150) machined from both ends.
INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES
    ('Griffbohrung als Kundenbohrung', '1', 0, '* Griffbohrung 101 wird Kundenbohrung 4001'),
    ('Griffbohrung als Kundenbohrung', '1', 1, 'BS000101??03???xBS004001??02???M?????M?????'),
    ('Fassadenpfosten von beiden Enden', '2', 0, '&&&322150??&&&$/');

-- Facade workings: the customer's own facade-file row for the facade post, which wins over the maker's.
INSERT INTO PbzFacadeFileCustomer (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3,
                                   TCleatFix1, TCleatFix2, TCleatFix3) VALUES
    ('322150', 70, 35, 255, 610, 802517, 0, 125, 245, 0);
