-- Demo rows of the logical database "PBZ" (our own example data). One section per area.

-- Rules database core: macro-number catalogue of the maker: every macro the demo rules and the machine
-- models name, with the number of measures it takes.
INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) VALUES
    ('Ausklinkung Blendrahmen', 1, 4, 1),
    ('Ausklinkung Flügel', 11, 4, 1),
    ('Ausklinkung Pfosten', 12, 4, 1),
    ('Ausklinkung Riegel', 16, 4, 1),
    ('Ausklinkung Sprosse', 17, 4, 1),
    ('Ausklinkung Kämpfer', 18, 4, 1),
    ('Langloch längs', 22, 3, 1),
    ('Stirnfräsung', 30, 4, 1),
    ('V-Schnitt', 50, 3, 1),
    ('V-Schnitt schräg', 51, 3, 1),
    ('Befestigungsbohrung', 55, 2, 1),
    ('Bohrung', 100, 3, 1),
    ('Bohrung', 101, 3, 1),
    ('Bohrung Stulp', 104, 2, 1),
    ('Ausklinkung Türflügel', 162, 4, 1),
    ('Bohrung unten', 173, 2, 1),
    ('Fräsung Langloch', 205, 5, 1),
    ('Schlitz', 257, 3, 1),
    ('Schlitz quer', 259, 3, 1),
    ('Schlitz schräg', 266, 3, 1),
    ('Ausklinkung Sockel', 270, 4, 1),
    ('Entwässerung', 310, 4, 2),
    ('Entwässerungsschlitz', 404, 3, 2),
    ('Entwässerungsschlitz', 404, 3, 5),
    ('Belüftungsschlitz', 405, 3, 2),
    ('Belüftungsschlitz', 405, 3, 5),
    ('Beschlagbohrung', 500, 3, 1),
    ('Schlossfräsung', 516, 4, 1),
    ('Senkbohrung', 600, 2, 1),
    ('Bohrung von unten', 640, 2, 1),
    ('Langloch von unten', 642, 3, 1),
    ('Ausklinkung Glashalter', 701, 4, 1),
    ('Markierung', 712, 1, 1),
    ('Markierung Rückseite', 724, 1, 1),
    ('Dübelbohrung', 760, 2, 2),
    ('Schraubkanal', 770, 2, 1),
    ('Profilausklinkung', 857, 4, 1);

-- Rules database core: rebate profiles per article and opening direction (measures in millimetres, as text)
INSERT INTO RebateProfileData (Article, BackWidthVisible, FrontWidthVisible, LengthOffset, OpeningDirection,
                               PBZDepth, WeltOuter, PBZWorkDistance, Working) VALUES
    ('470020', '22.5', '18', '4', '1', '12', '6.5', '30', 2),
    ('470020', '22.5', '18', '4', '2', '12', '6.5', '30', 1),
    ('480020', '28', '22', '5', '1', '14', '8', '35', 0);

-- Job creation: clamping positions
INSERT INTO ProfileTypeFixingPosition (Article, HelpPosition, MasterPosition, ProfileTypeID, ProfileTypeName) VALUES
    ('standard', 2, 0, 1, 'Blendrahmen'),
    ('P-4711', 3, 1, 1, 'Blendrahmen');

INSERT INTO TarmexFlatPos (ArticleNr, Flat1, Flat2) VALUES
    ('F-200', 1, 3),
    ('F-300', 2, 0);
