-- Demo rows of the logical database "WindowsFittings" (our own example data). One section per area.

-- Fittings catalogue: window fitting type 1 (turn-tilt) with its model 10, the article EG-85 of that
-- model, and the gear working (working type 85) that machines the model on any system-0 profile type
-- and use case: two macros whose measures come from the vent size, the fitting's position X and the
-- bar's length (tenths of a millimetre). The model's one measure is its cylinder offset.
INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES
    (1, 'DK', 32601);

INSERT INTO FittingModels (Description, ModelID, SubUseCaseID) VALUES
    ('Dreh-Kipp Standard', 10, 32602);

INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES
    (10, 1);

INSERT INTO Fittings (Article, FittingModelID) VALUES
    ('EG-85', 10);

INSERT INTO PbzUseCases (ID, TextNumber) VALUES
    (1, 30351);

INSERT INTO WorkingsTypes (Description, ID, TextNumber, WorkingType) VALUES
    ('Getriebe', 85, 32603, 'Getriebefräsung');

INSERT INTO FittingWorkingTypes (FittingTypeID, PbzUseCaseID, WorkingTypeID) VALUES
    (1, 0, 85);

INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID) VALUES
    (10, 0, -1, 1, 85, 0);

INSERT INTO Workings (ID, Macro, Mass1, Mass2, Mass3, Mass4, Mass5, Mass6, ReferencPoint, TableNumber) VALUES
    (1, 500, 'X*10', 'VentSize*5', '80', '', '', '', 'AUL', 1),
    (1, 516, '(Length-X)*10', 'VentSize*5', '120', '400', '', '', 'AOL', 1);

INSERT INTO Measures (ID, [Name], NameTextNumber, [Variable], VariableTextNumber) VALUES
    (1, 'Dornmass', 32604, 'Dorn', 32605);

INSERT INTO MeasuresDescription (Text, TextNumber) VALUES
    ('Zylindermaß', 30346);

INSERT INTO ModelMeasures (DescriptionTextNumber, DescriptionTextOhneNumber, MeasureID, ModelID, [Value]) VALUES
    (30346, 'Zylindermaß', 1, 10, 35.0);
