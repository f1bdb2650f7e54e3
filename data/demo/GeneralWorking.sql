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

-- Notches: the mullion's ends (bar-end notch 200; the demo's top frame carries no rebate, so its end is
-- keyed with welt depth and welt 0), the brow notch of one vent corner (240 on the bottom vent bar, 241 on
-- the upright) and the door leaf's corners (door-vent notch 205, measures from constants).
INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, M4, MacroNr, Name1, Name2, Name3, Name4, RefPoint,
                          TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) VALUES
    (2001, 1, '0', '(ConnChamber+Zugabe)*10', 'Width*10', 'ProfDe*10', 12, 'Dummy', 'DoorMullion', 'WeltDe', 'Welt', 'AOL',
     1, '-1', '0', '6', '23', 200),
    (2002, 1, '0', '(ConnChamber+Zugabe)*10', 'Width*10', 'ProfDe*10', 12, 'Dummy', 'DoorMullion', 'WeltDe', 'Welt', 'AOL',
     1, '-1', '0', '0', '0', 200),
    (2003, 2, '0', '(ConnChamber+Zugabe)*10', 'Width*10', 'ProfDe*10', 11, 'Dummy', 'Dummy', 'Dummy', 'Dummy', 'AOL',
     1, '-1', '-1', '-1', '-1', 240),
    (2004, 2, '0', '(ConnChamber+Zugabe)*10', 'Width*10', 'ProfDe*10', 11, 'Dummy', 'Dummy', 'Dummy', 'Dummy', 'AOL',
     1, '-1', '-1', '-1', '-1', 241),
    (2005, 2, '0', '150', '600', '280', 162, 'System', 'ConnProfilePanic', 'Dummy', 'Dummy', 'AOL',
     1, '30', '0', '-1', '-1', 205);
