-- Demo rows of the logical database "GeneralWorking" (our own example data). One section per area.

-- Working framework: one joint rule row

INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, Name4, RefPoint,
                          TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) VALUES
    (1, 1, '20', '30', '8', 101, 'Dummy', 'Dummy', 'Dummy', 'Dummy', 'AOL', 1, '-1', '-1', '-1', '-1', 200);

-- Rules database core: the parameters of the T-cleat of the demo's mullion joint (millimetres, as text)
INSERT INTO CleatsData (Article, Parameter, Value) VALUES
    ('841908', 'OfProfile', '480020'),
    ('841908', 'HoleDistance', '20'),
    ('841908', 'CleatWidth', '38'),
    ('841908', 'Distance1', '12.5'),
    ('841908', 'Distance2', '25.5'),
    ('841908', 'AxisDistance1', '14'),
    ('841908', 'DrillingDistance', '30'),
    ('841908', 'ChamberAxisDistance1', '9.5'),
    ('841908', 'InverseSide', '0');

-- General workings: the drainage of the demo's bottom outer frame (system 12, profile type 1): cover
-- drainage (Type 1) of an outer frame (UseCaseID 8, "FEBL" 0), the rebate notch in front of each slot
-- (working type 106, Type 0) and the pressure-compensation slot midway between the vent's joints
-- (working type 108). Measure 1 is the distance from the slot's place (tenths of a millimetre). The
-- drainage formulas may name "Depth", "OutReinforce", "Chamber" and "Welt", the notch's "OutReinforce"
-- (millimetres); the pressure compensation's are constants.
INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, M4, MacroNr, Name1, Name2, RefPoint, System, TableNr, Type,
                            UseCaseID, Wert1, Wert2, WorkID) VALUES
    (101, '0', 'Chamber*10/2', '(Welt+5)*10', '50', 310, 'FEBL', 'Dummy', 'AUL', 12, 2, 1, 8, '0', '-1', 101),
    (102, '0', 'OutReinforce*10', '200', '120', 857, 'Dummy', 'Dummy', 'AOL', 12, 1, 0, 8, '-1', '-1', 106),
    (103, '0', '360', '250', '', 405, 'OpeningCode', 'Dummy', 'AOR', 12, 2, 0, 8, '1', '-1', 108);

-- General workings: the drainage of the demo's sliding and special bars. The QV120 bottom frame (system
-- 105, open drainage): the rail drainage of a vent on rail 1, the chamber drainage of its ends and the
-- top-rail drainage under a vent and under the fixed glazing; the retaining-pin plate's four kinds and
-- the parapet's cover drainage (system 12); the fold-sliding frame's cover drainage (system 111). All cut
-- with the drainage macro 310: the demo machine does not take the slot macro 404.
INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, M4, MacroNr, Name1, Name2, RefPoint, System, TableNr, Type,
                            UseCaseID, Wert1, Wert2, WorkID) VALUES
    (201, '0', '150', '60', '50', 310, 'DrainageSort', 'RailCount', 'AUL', 105, 2, 14, 8, 'SHFDrainageRail1Vent', '1', 101),
    (202, '0', 'Chamber*10/2', '80', '50', 310, 'DrainageSort', 'FalzA', 'AUL', 105, 2, 10, 8, 'ChamberDrainage', '1', 101),
    (203, '0', '300', '60', '50', 310, 'DrainageSort', 'RailCount', 'AUL', 105, 2, 11, 8, 'TopRailDrainage', '1', 101),
    (204, '0', '300', '60', '50', 310, 'DrainageSort', 'FixGlasing', 'AUL', 105, 2, 11, 8, 'TopRailDrainage', '1', 101),
    (205, '5000', '100', '40', '50', 310, 'Dummy', 'Dummy', 'AUL', 12, 2, 19, 1, '-1', '-1', 101),
    (206, '0', '100', '60', '50', 310, 'Dummy', 'Dummy', 'AUL', 12, 2, 20, 1, '-1', '-1', 101),
    (207, '0', '200', '60', '50', 310, 'Dummy', 'Dummy', 'AUL', 12, 2, 21, 1, '-1', '-1', 101),
    (208, '0', '100', '80', '50', 310, 'Dummy', 'Dummy', 'AUL', 12, 2, 22, 1, '-1', '-1', 101),
    (209, '0', '100', '60', '50', 310, 'Dummy', 'Dummy', 'AUL', 12, 2, 1, 331, '-1', '-1', 101),
    (210, '0', 'Chamber*10/2', '80', '50', 310, 'ProfileType', 'OpeningCode', 'AUL', 111, 2, 1, 8, 'Blendrahmen', '0', 101);
