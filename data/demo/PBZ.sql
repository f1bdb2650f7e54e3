-- Demo rows of the logical database "PBZ" (our own example data). One section per area.

-- Rules database core: macro-number catalogue of the maker
INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) VALUES
    ('Bohrung', 101, 3, 1),
    ('Fräsung Langloch', 205, 5, 1),
    ('Entwässerung', 310, 4, 2);

-- Rules database core: rebate profiles
INSERT INTO RebateProfileData (Article, BackWidthVisible, FrontWidthVisible, LengthOffset, OpeningDirection,
                               PBZDepth, WeltOuter, PBZWorkDistance, Working) VALUES
    ('RP-100', '22.5', '18', '4', '1', '12', '6.5', '30', 2),
    ('RP-100', '22.5', '18', '4', '2', '12', '6.5', '30', 0);

-- Job creation: clamping positions
INSERT INTO ProfileTypeFixingPosition (Article, HelpPosition, MasterPosition, ProfileTypeID, ProfileTypeName) VALUES
    ('standard', 2, 0, 1, 'Blendrahmen'),
    ('P-4711', 3, 1, 1, 'Blendrahmen');

INSERT INTO TarmexFlatPos (ArticleNr, Flat1, Flat2) VALUES
    ('F-200', 1, 3),
    ('F-300', 2, 0);
