-- Demo rows of the logical database "pbzuser1" (our own example data). One section per area.

-- Rules database core: the default settings row of machine type 30342 (UserID -1 belongs to no user)
INSERT INTO PbzSettings (CurrentPbz, LabelPrinting, MaxDepthStanding, MaxLengthStanding, Mullion,
                         OutputDirectory, OutPutPbzFile, PbzType, Repetition, RepOption, MaxLengthOption,
                         SawFile, TextNrPbz, InvalidTablesOption, MissingTVOption, UserID) VALUES
    (-1, 0, 120, 6500, 0, 'output', 0, 'Profilbearbeitungszentrum', -1, 1, 0, 0, 30342, 1, 0, -1);

-- Rules database core: the user's own macro numbers
INSERT INTO MakroNumbersCustomer (Description, MakroNumber, QuantityMasses, TableNumber) VALUES
    ('Kundenbohrung', 4001, 2, 1);

-- Rules database core: workgroups
INSERT INTO Workgroups (Description, GroupNumber, LineNumber, MakroNumber, Masse, QuantityMasses,
                        ReferencePoint, TableNumber) VALUES
    ('Griffbohrung', 1, 1, 101, '100;200;8', 3, 'AOL', 1),
    ('Griffbohrung', 1, 2, 101, '150;200;8', 3, 'AOL', 1);
