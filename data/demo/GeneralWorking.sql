-- Demo rows of the logical database "GeneralWorking" (our own example data). One section per area.

-- Working framework: one drainage rule row (working type 101) and one joint rule row
INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, MacroNr, Name1, Name2, RefPoint, System, TableNr, Type,
                            UseCaseID, Wert1, Wert2, WorkID) VALUES
    (1, '100', 'L/2', '5', 310, 'Dummy', 'Dummy', 'AUL', 0, 2, 0, 0, '-1', '-1', 101);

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

-- General workings: the fixing holes (working type 104, macro 55) of the demo's window frame and mullion
-- (system 12, "FixingType" 2), the door's hinge jamb (system 30, type 1), the QV70F adjuster kit (system
-- 111, its own use case 178) and the QV160 frame (system 237). Measure 1 is 0: the driver adds the
-- fixing's position; measure 2 is the depth of the hole (tenths of a millimetre) from "Depth",
-- "Chamber", "OutReinforce" or "Reinforce" (millimetres).
INSERT INTO GeneralWorking (CurrentNr, M1, M2, MacroNr, Name1, Name2, RefPoint, System, TableNr, Type, UseCaseID,
                            Wert1, Wert2, WorkID) VALUES
    (1041, '0', 'Chamber*10', 55, 'TBL', 'left + right', 'AOL', 12, 1, 2, 8, '0', '1', 104),
    (1042, '0', 'Chamber*10', 55, 'TBL', 'ProfileType', 'AOL', 30, 1, 1, 8, '1', 'TBL', 104),
    (1043, '0', '200', 55, 'Dummy', 'Dummy', 'AOL', 111, 1, 0, 178, '-1', '-1', 104),
    (1044, '0', 'Chamber*10', 55, 'TBL', 'left + right', 'AOL', 237, 1, 0, 8, '0', '0', 104);
